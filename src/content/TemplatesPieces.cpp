// Everything that stands in a cell and can be tapped, cleared or collected: the coloured pieces
// and their breakers, the colour cone, the obstacles and the twenty toys, plus the neutral target
// icons that stand for "any colour" in the target panel.
#include <array>
#include <string>
#include <vector>

#include "content/TemplateKit.h"
#include "model/Configuration.h"
#include "model/Item.h"
#include "model/PieceKinds.h"
#include "platform/Image.h"
#include "platform/Physics2D.h"
#include "platform/RectTransform.h"
#include "platform/SceneObject.h"

using namespace kit;

namespace {

// A piece: its picture, the box a touch must land in (the whole cell, so taps between pieces
// still count) and its record. The board overwrites type and colour when it places the piece;
// the template carries them so a piece made from it alone is already the right kind.
Build Piece(std::string picture, ITEM_TYPE kind) {
    return [picture = std::move(picture), kind](SceneObject& o) {
        AddSprite(o, Picture(picture, kPiece, kPiece), "Items");
        o.AddComponent<BoxCollider2D>()->size = {kCell, kCell, 0};
        auto* item = o.AddComponent<Item>();
        item->type = kind;
        item->color = Item::ColorOfKind(kind);
    };
}

// Target icons are read two ways: a flight to the target panel copies the sprite renderer's
// picture, the panel's own slot copies the image's.
Build Icon(std::string picture) {
    return [picture = std::move(picture)](SceneObject& o) {
        const Sprite sprite = Picture(picture, kPiece, kPiece);
        AddSprite(o, sprite, "Items");
        auto* rt = o.AddComponent<RectTransform>();
        rt->width = rt->height = 90;
        o.AddComponent<Image>()->sprite = sprite;
    };
}

// The target panel's icons for "any colour" of a kind.
const Entry kSingles[] = {
    {&Configuration::RocketGeneric, Icon("rocket_generic")},
    {&Configuration::LegoBoxGeneric, Icon("lego_box_generic")},
    {&Configuration::ColumnRowBreaker, Icon("column_row_breaker")},
    {&Configuration::GenericBombBreaker, Icon("generic_bomb")},
    {&Configuration::GenericXBreaker, Icon("generic_cross")},
};

}  // namespace

void RegisterPieceTemplates() {
    Register(kSingles);
    std::vector<Entry> entries;
    for (const PieceKind& kind : PieceKinds())
        if (kind.path) entries.push_back({kind.path, Piece(kind.picture, kind.type)});
    Register(entries);
}
