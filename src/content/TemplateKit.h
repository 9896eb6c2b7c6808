// Small builders the template files share: pictures, layers, the piece colours and the table
// form every file registers its templates in.
#pragma once

#include <array>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "platform/Color.h"
#include "platform/SpriteRenderer.h"

class SceneObject;

namespace kit {

// Board geometry in world units: the cell pitch, and the pieces a little smaller so the floor
// (and a waffle under them) shows round each one.
constexpr float kCell = 0.75f;
constexpr float kPiece = 0.68f;

// "sprites/<file>.svg" drawn at w x h world units; the picture's own aspect must match.
Sprite Picture(std::string_view file, float w, float h);
SpriteRenderer* AddSprite(SceneObject& obj, const Sprite& sprite, const char* layer, int order = 0);

// The six piece colours in colour-number order (1 blue ... 6 yellow): the file-name stem the
// art uses and a tint for effects.
struct PieceColour {
    const char* name;
    Color tint;
};
extern const std::array<PieceColour, 6> kColours;

using Accessor = std::string (*)();
using Build = std::function<void(SceneObject&)>;
struct Entry {
    Accessor path;
    Build build;
};
void Register(std::span<const Entry> entries);

}  // namespace kit

// The template files, each registering its own part of the table.
void RegisterBoardTemplates();
void RegisterPieceTemplates();
void RegisterEffectTemplates();
void RegisterUiTemplates();
