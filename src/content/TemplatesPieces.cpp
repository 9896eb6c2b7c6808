// Everything that stands in a cell and can be tapped, cleared or collected: the coloured pieces
// and their breakers, the colour cone, the obstacles and the twenty toys, plus the neutral target
// icons that stand for "any colour" in the target panel.
#include <array>
#include <string>
#include <vector>

#include "content/TemplateKit.h"
#include "model/Configuration.h"
#include "model/Item.h"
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

ITEM_TYPE Kind(int first, int offset) { return static_cast<ITEM_TYPE>(first + offset); }

// Per colour n = 1..6: the plain piece, its four breaker forms, its gingerbread rocket and its
// rock-candy lego box.
struct ColourAccessors {
    Accessor plain, column, row, bomb, cross, rocket, lego;
};
const std::array<ColourAccessors, 6> kByColour{{
    {&Configuration::Item1, &Configuration::Item1Column, &Configuration::Item1Row, &Configuration::Item1Bomb,
     &Configuration::Item1Cross, &Configuration::Rocket1, &Configuration::LegoBox1},
    {&Configuration::Item2, &Configuration::Item2Column, &Configuration::Item2Row, &Configuration::Item2Bomb,
     &Configuration::Item2Cross, &Configuration::Rocket2, &Configuration::LegoBox2},
    {&Configuration::Item3, &Configuration::Item3Column, &Configuration::Item3Row, &Configuration::Item3Bomb,
     &Configuration::Item3Cross, &Configuration::Rocket3, &Configuration::LegoBox3},
    {&Configuration::Item4, &Configuration::Item4Column, &Configuration::Item4Row, &Configuration::Item4Bomb,
     &Configuration::Item4Cross, &Configuration::Rocket4, &Configuration::LegoBox4},
    {&Configuration::Item5, &Configuration::Item5Column, &Configuration::Item5Row, &Configuration::Item5Bomb,
     &Configuration::Item5Cross, &Configuration::Rocket5, &Configuration::LegoBox5},
    {&Configuration::Item6, &Configuration::Item6Column, &Configuration::Item6Row, &Configuration::Item6Bomb,
     &Configuration::Item6Cross, &Configuration::Rocket6, &Configuration::LegoBox6},
}};

const std::array<Accessor, 6> kToyMines{&Configuration::ToyMine1, &Configuration::ToyMine2, &Configuration::ToyMine3,
                                        &Configuration::ToyMine4, &Configuration::ToyMine5, &Configuration::ToyMine6};

const std::array<Accessor, 20> kToys{
    &Configuration::Collectible1,  &Configuration::Collectible2,  &Configuration::Collectible3,
    &Configuration::Collectible4,  &Configuration::Collectible5,  &Configuration::Collectible6,
    &Configuration::Collectible7,  &Configuration::Collectible8,  &Configuration::Collectible9,
    &Configuration::Collectible10, &Configuration::Collectible11, &Configuration::Collectible12,
    &Configuration::Collectible13, &Configuration::Collectible14, &Configuration::Collectible15,
    &Configuration::Collectible16, &Configuration::Collectible17, &Configuration::Collectible18,
    &Configuration::Collectible19, &Configuration::Collectible20};

const Entry kSingles[] = {
    {&Configuration::ItemColorCone, Piece("colorcone", ITEM_TYPE::ITEM_COLORCONE)},
    {&Configuration::Breakable, Piece("breakable", ITEM_TYPE::BREAKABLE)},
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
    for (int n = 1; n <= 6; ++n) {
        const ColourAccessors& a = kByColour[n - 1];
        const std::string c = kColours[n - 1].name;
        const ITEM_TYPE plain = Kind(ToInt(ITEM_TYPE::BlueBox), 4 * (n - 1));
        entries.push_back({a.plain, Piece(c + "box", plain)});
        entries.push_back({a.column, Piece(c + "_column", Item::GetColumnBreaker(plain))});
        entries.push_back({a.row, Piece(c + "_row", Item::GetRowBreaker(plain))});
        entries.push_back({a.bomb, Piece(c + "_bomb", Item::GetBombBreaker(plain))});
        entries.push_back({a.cross, Piece(c + "_cross", Item::GetXBreaker(plain))});
        entries.push_back({a.rocket, Piece("rocket_" + std::to_string(n), Kind(ToInt(ITEM_TYPE::ROCKET_1), n - 1))});
        entries.push_back(
            {a.lego, Piece("lego_box_" + std::to_string(n), Kind(ToInt(ITEM_TYPE::ROCK_CANDY_1), n - 1))});
        entries.push_back(
            {kToyMines[n - 1], Piece("toymine_" + std::to_string(n), Kind(ToInt(ITEM_TYPE::MINE_1_LAYER), n - 1))});
    }
    for (int k = 1; k <= 20; ++k)
        entries.push_back(
            {kToys[k - 1], Piece("toy_" + std::to_string(k), Kind(ToInt(ITEM_TYPE::COLLECTIBLE_1), k - 1))});
    Register(entries);
}
