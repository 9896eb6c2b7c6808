// Builders the scene files share: the objects every screen needs (created by whichever screen
// starts first), the toy-box palette and the blocks screens and popups are made of.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "platform/Animator.h"
#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/SceneObject.h"
#include "platform/Vec3.h"

class AnimatedButton;
class Image;
class SceneObject;
class Text;
class World;

namespace kit {

// Spreads its shown children evenly along a row (left to right) or a column (top down), so a
// hidden one leaves no gap: target slots, a popup's offers.
class LineLayout : public Component {
public:
    float pitch = 130;
    bool column = false;
    void Update() override {
        int shown = 0;
        for (size_t k = 0; k < gameObject->childCount(); ++k) shown += gameObject->GetChild(k)->activeSelf() ? 1 : 0;
        int placed = 0;
        for (size_t k = 0; k < gameObject->childCount(); ++k) {
            SceneObject* child = gameObject->GetChild(k);
            if (!child->activeSelf()) continue;
            const float along = (static_cast<float>(placed++) - (shown - 1) * 0.5f) * pitch;
            if (column)
                child->localPosition.y = -along;
            else
                child->localPosition.x = along;
        }
    }
};

// ---- objects every screen needs ----

// First in a scene, so it routes a frame's press before any other component updates.
void CreateEventSystem(World& world);
// The process-wide objects; a copy of one kept from an earlier screen removes itself.
void CreateProcessObjects(World& world);
SceneObject* CreateMainCanvas(World& world);

// ---- the toy-box palette ----

constexpr float kPi = 3.14159265f;
constexpr Color kSky{0.55f, 0.82f, 1.0f, 1};
constexpr Color kMeadow{0.55f, 0.85f, 0.45f, 1};
constexpr Color kMeadowHigh{0.68f, 0.92f, 0.52f, 1};
constexpr Color kGreen{0.33f, 0.80f, 0.40f, 1};
constexpr Color kViolet{0.56f, 0.45f, 0.95f, 1};
constexpr Color kOrange{1.0f, 0.62f, 0.25f, 1};
constexpr Color kPink{1.0f, 0.48f, 0.62f, 1};
constexpr Color kRed{0.96f, 0.36f, 0.36f, 1};
constexpr Color kCream{1.0f, 0.97f, 0.90f, 1};
constexpr Color kInk{0.30f, 0.16f, 0.42f, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kSun{1.0f, 0.84f, 0.26f, 1};
constexpr Color kWood{0.80f, 0.50f, 0.28f, 1};
constexpr Color kStone{0.66f, 0.64f, 0.72f, 1};

Color Shade(Color c, float f);
Color Tint(Color c, float f);

// ---- building blocks ----

SceneObject* Rect(World& world, SceneObject* parent, const std::string& name, Vec3 pos, float w, float h,
                  Vec3 anchor = {0.5f, 0.5f, 0});
SceneObject* Stretched(World& world, SceneObject* parent, const std::string& name);
// A flat-colour picture (or a sprite) that does not catch presses: decoration.
Image* Paint(SceneObject* o, Color color, const std::string& sprite = {});
SceneObject* Block(World& world, SceneObject* parent, const std::string& name, Vec3 pos, float w, float h, Color c,
                   Vec3 anchor = {0.5f, 0.5f, 0});
Text* Label(World& world, SceneObject* parent, const std::string& name, const std::string& text, Vec3 pos, float w,
            float h, float size, Color color, float outline = 0);
AnimationClip PressedClip(const std::string& next);
// A chunky toy-block button: a darker base, a raised face with a shine, and its label.
AnimatedButton* ToyButton(World& world, SceneObject* parent, const std::string& name, const std::string& text, Vec3 pos,
                          float w, float h, Color face, float fontSize, Vec3 anchor = {0.5f, 0.5f, 0});
// A round button showing a picture from sprites/<icon>.svg instead of a word.
AnimatedButton* IconButton(World& world, SceneObject* parent, const std::string& name, const std::string& icon,
                           Vec3 pos, float size, Color face, Vec3 anchor = {0.5f, 0.5f, 0});
// Every popup's look: the rounded card (which takes the presses meant for it) with its Popup and
// clips, the ribbon with its title across the top, and a round close button at the top right that
// the back key presses.
SceneObject& PopupCard(SceneObject& root, float w, float h);
Text* PopupRibbon(World& world, SceneObject* parent, const std::string& text, Vec3 pos, float scale = 1.0f);
AnimatedButton* CloseCorner(World& world, SceneObject& card, float w, float h);
// A popup's "Open" (springing in) and "Close" (shrinking away) clips, opening as it starts.
void AddPopupClips(SceneObject& popup);
void ClickSound();
// A question popup's "Stay": answering no closes the popup, and the back key answers it.
AnimatedButton* StayButton(World& world, SceneObject& popup, Vec3 pos);
// The round red "X" in a dialog's corner that closes it (the back key presses it).
AnimatedButton* PopupCloseButton(World& world, SceneObject& popup, Vec3 pos);
// A coin shop's five packages, the first row at `topY`: each row's coin and price labels; its buy
// button ("BuyProductNButton") calls `buy` with the package's number.
struct PackageRow {
    Text* coins;
    Text* price;
};
std::array<PackageRow, 5> CoinPackageRows(World& world, SceneObject& popup, float topY,
                                          const std::function<void(int)>& buy);
void Bob(World& world, SceneObject* o, float height, float seconds);
bool SpriteExists(const std::string& path);
// A piece sprite where the art exists, a flat toy block where it does not yet.
SceneObject* Toy(World& world, SceneObject* parent, const std::string& piece, Vec3 pos, float size, Color fallback);

}  // namespace kit
