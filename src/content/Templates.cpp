/*
 * Shared tools for the template files: a short picture name becomes a Sprite, and a table of
 * entries becomes templates in Resources. Builders such as Floor pass Picture's result to
 * AddSprite when they fill an object. RegisterTemplates runs the registration of four groups, one
 * after the other.
 */
#include "content/Templates.h"

#include "content/Content.h"
#include "content/TemplateKit.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"

namespace kit {

Sprite Picture(std::string_view file, float w, float h) {
    return Sprite{"sprites/" + std::string(file) + ".svg", w, h};
}

// Returns the new renderer so a caller can go on changing it, as Floor does with its alpha.
SpriteRenderer* AddSprite(SceneObject& obj, const Sprite& sprite, const char* layer, int order) {
    auto* r = obj.AddComponent<SpriteRenderer>();
    r->sprite = sprite;
    r->sortingLayerName = layer;
    r->sortingOrder = order;
    return r;
}

// The middle tone of each piece's gradient, so bursts look like bits of the piece.
const std::array<PieceColour, 6> kColours{{
    {"blue", {0.27f, 0.60f, 0.93f, 1}},
    {"green", {0.37f, 0.78f, 0.39f, 1}},
    {"orange", {0.98f, 0.62f, 0.26f, 1}},
    {"purple", {0.69f, 0.44f, 0.91f, 1}},
    {"red", {0.93f, 0.37f, 0.40f, 1}},
    {"yellow", {0.98f, 0.84f, 0.24f, 1}},
}};

void Register(std::span<const Entry> entries) {
    for (const Entry& e : entries) Resources::RegisterTemplate(e.path(), e.build);
}

}  // namespace kit

void RegisterTemplates() {
    RegisterBoardTemplates();
    RegisterPieceTemplates();
    RegisterEffectTemplates();
    RegisterUiTemplates();
}
