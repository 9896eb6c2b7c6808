// Every resource path the game loads has a template carrying the parts the game reads from it,
// and every picture it names is an SVG file that the window's renderer can draw as sized.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "board/Cage.h"
#include "board/Node.h"
#include "board/Tile.h"
#include "board/Waffle.h"
#include "content/Content.h"
#include "content/Templates.h"
#include "model/Configuration.h"
#include "model/Item.h"
#include "platform/Image.h"
#include "platform/ParticlePool.h"
#include "platform/Physics2D.h"
#include "platform/RectTransform.h"
#include "platform/Resources.h"
#include "platform/SpriteRenderer.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "tutorial/HelpPopup.h"

namespace {

// The role picks which components ExpectRole demands. Folder is the odd one out: it marks an
// accessor that gives the start of a path rather than a template, so nothing is instantiated for
// it.
enum class Role { Piece, Floor, Waffle, Cage, Cell, Picture, Effect, Beam, Icon, Screen, Hint, Folder };

// The defaults let an entry name its role alone, as {Role::Cell} does. Roles other than Piece,
// Floor and Waffle ignore both kind and value.
struct Expect {
    Role role;
    ITEM_TYPE kind = ITEM_TYPE::NONE;  // pieces
    int value = 0;                     // pieces: colour; floors: TILE_TYPE; waffles: layers
};

Expect PieceOf(ITEM_TYPE kind, int colour) { return {Role::Piece, kind, colour}; }
// k counts from 1 and the enumerators must be consecutive: Nth(COLLECTIBLE_1, 3) is the value two
// after COLLECTIBLE_1. Nothing checks k against the end of the run.
ITEM_TYPE Nth(ITEM_TYPE first, int k) { return static_cast<ITEM_TYPE>(ToInt(first) + k - 1); }

// What each accessor's template must be, written from the game's tables: the kind and colour a
// piece of that accessor is created with, the floor types, the waffle depths.
std::map<std::string, Expect> Expectations() {
    using T = ITEM_TYPE;
    // The rows below are filled by position, so this member order and the order inside each row
    // must change together.
    struct Family {
        T plain, column, row, bomb, cross, rocket, legoBox;
    };
    // The row index is the colour minus one: families[0] describes Item1, Rocket1 and LegoBox1.
    // Moving a row shifts the expected kind of every piece of that colour.
    const Family families[6] = {
        {T::BlueBox, T::BlueBox_COLUMN, T::BlueBox_ROW, T::BlueBox_BOMB, T::BlueBox_Cross, T::ROCKET_1,
         T::ROCK_CANDY_1},
        {T::GreenBox, T::GreenBox_COLUMN, T::GreenBox_ROW, T::GreenBox_BOMB, T::GreenBox_Cross, T::ROCKET_2,
         T::ROCK_CANDY_2},
        {T::ORANGEBOX, T::ORANGEBOX_COLUMN, T::ORANGEBOX_ROW, T::ORANGEBOX_BOMB, T::ORANGEBOX_Cross, T::ROCKET_3,
         T::ROCK_CANDY_3},
        {T::PURPLEBOX, T::PURPLEBOX_COLUMN, T::PURPLEBOX_ROW, T::PURPLEBOX_BOMB, T::PURPLEBOX_Cross, T::ROCKET_4,
         T::ROCK_CANDY_4},
        {T::REDBOX, T::REDBOX_COLUMN, T::REDBOX_ROW, T::REDBOX_BOMB, T::REDBOX_Cross, T::ROCKET_5, T::ROCK_CANDY_5},
        {T::YELLOWBOX, T::YELLOWBOX_COLUMN, T::YELLOWBOX_ROW, T::YELLOWBOX_BOMB, T::YELLOWBOX_Cross, T::ROCKET_6,
         T::ROCK_CANDY_6},
    };
    // These accessor names carry no number, so they are listed in colour order and picked with the
    // same n - 1 index as the families.
    const char* plainExplosions[6] = {"BlueBoxExplosion",      "GreenBoxExplosion",  "OrangeCookieExplosion",
                                      "PurpleCookieExplosion", "RedCookieExplosion", "YellowCookieExplosion"};
    // Accessors that the numbered loops below cannot produce are written out one by one.
    std::map<std::string, Expect> m = {
        {"NodePrefab", {Role::Cell}},
        {"LightTilePrefab", {Role::Floor, T::NONE, ToInt(TILE_TYPE::LIGHT_TILE)}},
        {"DarkTilePrefab", {Role::Floor, T::NONE, ToInt(TILE_TYPE::DARD_TILE)}},
        {"NoneTilePrefab", {Role::Floor, T::NONE, ToInt(TILE_TYPE::NONE)}},
        {"TileBorderTop", {Role::Folder}},
        {"TileBorderBottom", {Role::Folder}},
        {"TileBorderLeft", {Role::Folder}},
        {"TileBorderRight", {Role::Folder}},
        {"Mask", {Role::Picture}},
        {"CollectibleBox", {Role::Picture}},
        {"ItemColorCone", PieceOf(T::ITEM_COLORCONE, 0)},
        {"Breakable", PieceOf(T::BREAKABLE, 0)},
        {"Waffle1", {Role::Waffle, T::NONE, 1}},
        {"Waffle2", {Role::Waffle, T::NONE, 2}},
        {"Waffle3", {Role::Waffle, T::NONE, 3}},
        {"Lock1", {Role::Cage}},
        {"RocketGeneric", {Role::Icon}},
        {"LegoBoxGeneric", {Role::Icon}},
        {"ColumnRowBreaker", {Role::Icon}},
        {"GenericBombBreaker", {Role::Icon}},
        {"GenericXBreaker", {Role::Icon}},
        {"StarGold", {Role::Icon}},
        {"ProgressGoldStar", {Role::Icon}},
        {"RainbowExplosion", {Role::Effect}},
        {"RingExplosion", {Role::Effect}},
        {"BreakableExplosion", {Role::Effect}},
        {"MineExplosion", {Role::Effect}},
        {"BoosterActive", {Role::Effect}},
        {"StarExplode", {Role::Effect}},
        {"LoadingImage", {Role::Screen}},
    };
    // One pass per colour. For n = 3 the family is families[2], so Item3 must be an ORANGEBOX of
    // colour 3, Item3Row an ORANGEBOX_ROW of colour 3 and Rocket3 a ROCKET_3 of colour 3.
    for (int n = 1; n <= 6; ++n) {
        const std::string d = std::to_string(n);
        const Family& f = families[n - 1];
        m["Item" + d] = PieceOf(f.plain, n);
        m["Item" + d + "Column"] = PieceOf(f.column, n);
        m["Item" + d + "Row"] = PieceOf(f.row, n);
        m["Item" + d + "Bomb"] = PieceOf(f.bomb, n);
        m["Item" + d + "Cross"] = PieceOf(f.cross, n);
        m["Rocket" + d] = PieceOf(f.rocket, n);
        m["LegoBox" + d] = PieceOf(f.legoBox, n);
        // The digit of a mine counts its layers and is not a colour, so n moves the kind while the
        // expected colour stays 0.
        m["ToyMine" + d] = PieceOf(Nth(T::MINE_1_LAYER, n), 0);
        m[plainExplosions[n - 1]] = {Role::Effect};
        m["BreakerExplosion" + d] = {Role::Effect};
        m["ColRowBreaker" + d] = {Role::Effect};
        m["ColumnBreakerAnimation" + d] = {Role::Beam};
        m["BigColumnBreakerAnimation" + d] = {Role::Beam};
    }
    // A collectible carries its own number as its colour, 1 to 20, unlike the coloured pieces,
    // which stop at 6.
    for (int k = 1; k <= 20; ++k) m["Collectible" + std::to_string(k)] = PieceOf(Nth(T::COLLECTIBLE_1, k), k);
    // Tutorial steps are recognised by where their path starts, not by name, so a step added under
    // that folder is expected here without editing this table. rfind with position 0 is a "starts
    // with" test.
    for (const auto& [name, path] : Configuration::AllResourcePaths())
        if (path.rfind("Prefabs/Play/Help/", 0) == 0) m[name] = {Role::Hint};
    // An accessor that none of the blocks above covers is simply absent from the map;
    // EveryAccessorHasAnExpectation reports it.
    return m;
}

// A box in its parent's units: its centre and half sizes.
struct Box {
    float x, y, hw, hh;
    // The comparison is strict, so boxes that only share an edge do not overlap: centres 10 apart
    // with half widths 4 and 6 give 10 < 10, which is false.
    bool Overlaps(const Box& b) const { return std::abs(x - b.x) < hw + b.hw && std::abs(y - b.y) < hh + b.hh; }
};
// Positions are local, so two boxes can be compared only when both objects have the same parent.
// An object without a RectTransform becomes a point of zero size.
Box BoxOf(const SceneObject* o) {
    const auto* r = o->GetComponent<RectTransform>();
    return {o->localPosition.x, o->localPosition.y, r ? r->width / 2 : 0, r ? r->height / 2 : 0};
}

// A step's sentence stays inside its panel's stitched border, off the sparkles in two corners and
// the buttons, with the lines its words need (bold letters about 0.55 of the size wide, lines 1.2
// high): it ran over the border and under the sparkle.
void ExpectTheSentenceFitsItsPanel(const SceneObject* panel) {
    // A failed ASSERT leaves only this function; the caller carries on with its remaining checks.
    // The pointer must be tested before anything below reads the panel's children.
    ASSERT_NE(panel, nullptr);
    const SceneObject* hint = nullptr;
    std::vector<const SceneObject*> buttons;
    // Only direct children are looked at. Anything with a RectTransform that is not called Hint
    // counts as a button, so a decoration added beside the sentence has to stay clear of it too.
    for (size_t k = 0; k < panel->childCount(); ++k) {
        const SceneObject* c = panel->GetChild(k);
        if (c->name == "Hint")
            hint = c;
        else if (c->GetComponent<RectTransform>())
            buttons.push_back(c);
    }
    ASSERT_NE(hint, nullptr);
    // The hint's position is measured from the panel's centre, so only the panel's half sizes are
    // used below, never its own position.
    const Box p = BoxOf(panel), h = BoxOf(hint);
    constexpr float kBorder = 24, kSparkle = 60;
    // For a panel 600 wide, p.hw is 300 and the limit is 276: a hint centred at x = 20 may be at
    // most 256 to either side. Taking the absolute value of the position covers both edges with
    // one test.
    EXPECT_LE(std::abs(h.x) + h.hw, p.hw - kBorder);
    EXPECT_LE(std::abs(h.y) + h.hh, p.hh - kBorder);
    // Each sparkle is a 60 by 60 square tucked into its corner, with y growing upwards. On a 600
    // by 400 panel the top left one is centred at (-270, 170) with half sizes of 30.
    EXPECT_FALSE(h.Overlaps({-p.hw + kSparkle / 2, p.hh - kSparkle / 2, kSparkle / 2, kSparkle / 2})) << "top left";
    EXPECT_FALSE(h.Overlaps({p.hw - kSparkle / 2, -p.hh + kSparkle / 2, kSparkle / 2, kSparkle / 2})) << "bottom right";
    for (const SceneObject* b : buttons) EXPECT_FALSE(h.Overlaps(BoxOf(b))) << b->name;
    const Text& t = *hint->GetComponent<Text>();
    // Estimated letters per line. A box 440 wide at font size 40 gives 440 / 22 = 20.
    const float perLine = 2 * h.hw / (0.55f * t.fontSize);
    // Rounded up because a part-filled line still takes a whole line's height: 50 letters at 20
    // per line make 3 lines, which at size 40 need 3 * 1.2 * 40 = 144. The length is in bytes, so
    // letters outside ASCII count more than once and push the estimate up.
    const int lines = static_cast<int>(std::ceil(static_cast<float>(t.text.size()) / perLine));
    EXPECT_LE(lines * 1.2f * t.fontSize, 2 * h.hh) << t.text;
}

// With no slash in the path, find_last_of gives npos, adding 1 wraps it to 0, and the whole string
// comes back.
std::string LastPart(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

// Looks an accessor's path up by name with a linear search. An unknown name gives an empty string,
// not an error.
std::string PathOf(const std::string& accessor) {
    for (const auto& [name, path] : Configuration::AllResourcePaths())
        if (name == accessor) return path;
    return {};
}

// The 36 border names as a floor tile composes them: prefix, the part for the corner before the
// side (diagonal floor: bevel; side floor: straight on; else an outer corner), then the part for
// the corner after it.
std::vector<std::pair<std::string, std::string>> BorderTemplates() {
    // The parts in first end with an underscore and those in second do not, because the name is
    // built by plain concatenation.
    struct Side {
        std::string folder, prefix;
        std::vector<std::string> first, second;
    };
    const Side sides[] = {
        {Configuration::TileBorderTop(),
         "top_",
         {"left_bevel_", "top_", "left_corner_"},
         {"right_bevel", "top", "right_corner"}},
        {Configuration::TileBorderBottom(),
         "bottom_",
         {"left_bevel_", "bottom_", "left_corner_"},
         {"right_bevel", "bottom", "right_corner"}},
        {Configuration::TileBorderLeft(),
         "left_",
         {"top_bevel_", "left_", "top_corner_"},
         {"bottom_bevel", "left", "bottom_corner"}},
        {Configuration::TileBorderRight(),
         "right_",
         {"top_bevel_", "right_", "top_corner_"},
         {"bottom_bevel", "right", "bottom_corner"}},
    };
    std::vector<std::pair<std::string, std::string>> out;
    // 4 sides with 3 x 3 endings give the 36 names. The first one is "top_" + "left_bevel_" +
    // "right_bevel". The folder is kept apart from the name because callers check the two
    // differently.
    for (const Side& s : sides)
        for (const std::string& a : s.first)
            for (const std::string& b : s.second) out.emplace_back(s.folder, s.prefix + a + b);
    return out;
}

// A file that cannot be opened yields an empty string, so the caller tests for existence first to
// get a clear failure.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The picture exists under the asset folder, is an SVG using only what the window's renderer
// draws, and is shaped like the size it is drawn at (the renderer keeps the picture's aspect,
// then the quad stretches it).
void ExpectDrawable(const std::string& path, float width, float height) {
    // Adds the picture's path to every failure below, since one template may hold several
    // pictures.
    SCOPED_TRACE(path);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.rfind("sprites/", 0), 0u);
    const auto file = std::filesystem::path(Resources::AssetRoot()) / path;
    ASSERT_TRUE(std::filesystem::exists(file));
    const std::string svg = ReadFile(file);
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    // A plain substring search over the whole file: one of these words in an SVG comment fails as
    // well. Attribute forms such as filter= are listed beside the elements so that either one is
    // caught.
    for (const char* unsupported :
         {"<text", "<filter", "filter=", "clip-path", "<clipPath", "<mask", "mask=", "<use", "<image"})
        EXPECT_EQ(svg.find(unsupported), std::string::npos) << unsupported;
    const auto vb = svg.find("viewBox=\"");
    ASSERT_NE(vb, std::string::npos);
    float x = 0, y = 0, w = 0, h = 0;
    // Skips the 9 characters of viewBox=" and reads four numbers separated by spaces; reading
    // stops at the closing quote. With commas between them the second read fails and w and h stay
    // 0, which the next line reports.
    std::istringstream(svg.substr(vb + 9)) >> x >> y >> w >> h;
    // One product checks all four sizes: a zero in any of them makes it 0 and stops here, before
    // the divisions below.
    ASSERT_GT(w * h * width * height, 0);
    // The tolerance is one per cent of the picture's own ratio. A 200 x 100 viewBox has ratio 2
    // and accepts 1.98 to 2.02, so 100 x 50 passes and 100 x 52, about 1.92, fails.
    EXPECT_NEAR(width / height, w / h, 0.01f * (w / h)) << "drawn " << width << " x " << height;
}

// Every picture anywhere in the object: sprites, canvas images and burst particles.
void ExpectPicturesDrawable(SceneObject* obj) {
    std::vector<SpriteRenderer*> sprites;
    obj->GetComponentsInChildren(sprites);
    for (auto* s : sprites) ExpectDrawable(s->sprite.path, s->sprite.width, s->sprite.height);
    std::vector<ParticleBurst*> bursts;
    obj->GetComponentsInChildren(bursts);
    for (auto* b : bursts) ExpectDrawable(b->particle.path, b->particle.width, b->particle.height);
    std::vector<Image*> images;
    obj->GetComponentsInChildren(images);
    for (auto* i : images) {
        const auto* rt = i->gameObject->GetComponent<RectTransform>();
        ASSERT_NE(rt, nullptr);
        // A stretched image fills its parent, so its own width and height do not tell the drawn
        // size and the full screen is used instead.
        if (rt->stretch)
            ExpectDrawable(i->sprite.path, 720, 1280);  // the reference screen
        else
            ExpectDrawable(i->sprite.path, rt->width, rt->height);
    }
}

// Depth first, with the object itself tested before its children, so the first match in that order
// wins. Gives nullptr when no object has the name.
const SceneObject* FindDeep(const SceneObject* o, const std::string& name) {
    if (o->name == name) return o;
    for (size_t k = 0; k < o->childCount(); ++k)
        if (const SceneObject* found = FindDeep(o->GetChild(k), name)) return found;
    return nullptr;
}

// Only the root's sprite renderer is fetched here. What it means depends on the role: most need
// one, while Screen and Hint must not have one.
void ExpectRole(SceneObject* o, const Expect& e) {
    auto* sprite = o->GetComponent<SpriteRenderer>();
    switch (e.role) {
        case Role::Piece: {
            ASSERT_NE(sprite, nullptr);
            // The cage case compares its own layer and order against this same "Items" layer, so
            // the two must agree on the name.
            EXPECT_EQ(sprite->sortingLayerName, "Items");
            auto* box = o->GetComponent<BoxCollider2D>();
            ASSERT_NE(box, nullptr);
            EXPECT_FLOAT_EQ(box->size.x, 0.75f);  // a touch anywhere in the cell reaches the piece
            EXPECT_FLOAT_EQ(box->size.y, 0.75f);
            auto* item = o->GetComponent<Item>();
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(ToInt(item->type), ToInt(e.kind));
            EXPECT_EQ(item->color, e.value);
            break;
        }
        case Role::Floor: {
            ASSERT_NE(sprite, nullptr);
            auto* tile = o->GetComponent<Tile>();
            ASSERT_NE(tile, nullptr);
            EXPECT_EQ(ToInt(tile->type), e.value);
            break;
        }
        case Role::Waffle: {
            ASSERT_NE(sprite, nullptr);
            auto* waffle = o->GetComponent<Waffle>();
            ASSERT_NE(waffle, nullptr);
            EXPECT_EQ(ToInt(waffle->type), e.value);
            break;
        }
        case Role::Cage: {
            ASSERT_NE(sprite, nullptr);
            auto* cage = o->GetComponent<Cage>();
            ASSERT_NE(cage, nullptr);
            EXPECT_EQ(cage->type, LOCK_TYPE::LOCK_1);
            // Drawn over the caged piece.
            EXPECT_GT(std::make_pair(SortingLayerIndex(sprite->sortingLayerName), sprite->sortingOrder),
                      std::make_pair(SortingLayerIndex("Items"), 0));
            break;
        }
        case Role::Cell:
            EXPECT_NE(o->GetComponent<Node>(), nullptr);
            break;
        case Role::Picture:
            EXPECT_NE(sprite, nullptr);
            break;
        case Role::Effect: {
            std::vector<ParticleBurst*> bursts;
            o->GetComponentsInChildren(bursts);
            // The bursts may sit on any child, so the whole tree is searched rather than the root
            // alone.
            EXPECT_FALSE(bursts.empty());
            break;
        }
        case Role::Beam:
            ASSERT_NE(sprite, nullptr);
            // The product is 13.5. Centred on its piece, the beam reaches 6.75 each way, the full
            // length of nine cells of 0.75, so it still spans the column when the piece sits at
            // one end.
            EXPECT_GE(sprite->sprite.height, 2 * 9 * 0.75f);  // from the piece to either end of a 9-row column
            EXPECT_LT(sprite->sprite.width, sprite->sprite.height);
            break;
        case Role::Icon: {
            // Flights copy the sprite renderer's picture, the target panel the image's.
            ASSERT_NE(sprite, nullptr);
            auto* image = o->GetComponent<Image>();
            ASSERT_NE(image, nullptr);
            EXPECT_NE(o->GetComponent<RectTransform>(), nullptr);
            EXPECT_EQ(image->sprite.path, sprite->sprite.path);
            break;
        }
        case Role::Screen: {
            EXPECT_EQ(sprite, nullptr);
            auto* rt = o->GetComponent<RectTransform>();
            ASSERT_NE(rt, nullptr);
            EXPECT_TRUE(rt->stretch);
            EXPECT_NE(o->GetComponent<Image>(), nullptr);
            break;
        }
        case Role::Hint: {
            // A step: its controller, the skip control every step offers, and its sentence.
            EXPECT_EQ(sprite, nullptr);
            EXPECT_NE(o->GetComponent<HelpPopup>(), nullptr);
            const SceneObject* skip = FindDeep(o, "SkipButton");
            ASSERT_NE(skip, nullptr);
            EXPECT_NE(skip->GetComponent<HelpControl>(), nullptr);
            auto* text = o->GetComponentInChildren<Text>();
            ASSERT_NE(text, nullptr);
            EXPECT_FALSE(text->text.empty());
            // FindDeep may return nullptr here; the callee asserts on it first, so a step without
            // a Panel is reported as a failure.
            ExpectTheSentenceFitsItsPanel(FindDeep(o, "Panel"));
            break;
        }
        // There is no object to inspect; the pieces inside these folders are covered by the border
        // test below.
        case Role::Folder:
            break;
    }
}

class Templates : public ::testing::Test {
protected:
    // Templates have to be registered before any Instantiate call. The fixture is built anew for
    // each test, so this runs each time and every test starts with its own world.
    void SetUp() override { RegisterContent(); }
    World world;
};

// The next test skips accessors without an expectation, so this one is what makes a forgotten
// entry in the table fail.
TEST_F(Templates, EveryAccessorHasAnExpectation) {
    const auto expected = Expectations();
    for (const auto& [name, path] : Configuration::AllResourcePaths()) EXPECT_TRUE(expected.count(name)) << name;
}

TEST_F(Templates, EveryAccessorsTemplateCarriesWhatTheGameReadsAndDrawablePictures) {
    const auto expected = Expectations();
    for (const auto& [name, path] : Configuration::AllResourcePaths()) {
        SCOPED_TRACE(name + " at " + path);
        const auto it = expected.find(name);
        if (it == expected.end() || it->second.role == Role::Folder) continue;
        SceneObject* o = world.Instantiate(path);
        ASSERT_NE(o, nullptr);
        // An instance is named after the last part of its path with a suffix: a path ending in
        // /Waffle1 gives "Waffle1(Clone)".
        EXPECT_EQ(o->name, LastPart(path) + "(Clone)");
        ExpectRole(o, it->second);
        ExpectPicturesDrawable(o);
    }
}

TEST_F(Templates, EachOfTheThirtySixBorderNamesHasAPieceAlongItsSide) {
    const auto borders = BorderTemplates();
    std::set<std::string> distinct;
    for (const auto& [folder, name] : borders) {
        SCOPED_TRACE(folder + name);
        // Collected so that two combinations composing the same path show up as a count below 36.
        distinct.insert(folder + name);
        SceneObject* o = world.Instantiate(folder + name);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->name, name + "(Clone)");
        auto* sprite = o->GetComponent<SpriteRenderer>();
        ASSERT_NE(sprite, nullptr);
        // A piece covers its tile's whole side and reaches round both corners.
        const bool across = folder == Configuration::TileBorderTop() || folder == Configuration::TileBorderBottom();
        // Top and bottom pieces run horizontally and left and right ones vertically, so width and
        // height swap meaning between them.
        const float along = across ? sprite->sprite.width : sprite->sprite.height;
        const float depth = across ? sprite->sprite.height : sprite->sprite.width;
        // Half a tile is 0.375 and the piece reaches 0.55 from the tile's centre, 0.175 past each
        // corner, so the least length is 0.75 + 0.35 = 1.1.
        EXPECT_GE(along, 0.75f + 2 * (0.55f - 0.375f));
        EXPECT_LT(depth, along);
        ExpectPicturesDrawable(o);
    }
    EXPECT_EQ(distinct.size(), 36u);
    // The gallery lists the same names.
    std::set<std::string> listed;
    for (const std::string& folder : {Configuration::TileBorderTop(), Configuration::TileBorderBottom(),
                                      Configuration::TileBorderLeft(), Configuration::TileBorderRight()})
        for (const std::string& name : BorderTemplateNames(folder)) listed.insert(folder + name);
    // Comparing whole sets catches both directions: a name missing from the list and a listed name
    // that no combination composes.
    EXPECT_EQ(listed, distinct);
}

TEST_F(Templates, EveryKindOfPieceHasAPictureOfItsOwn) {
    std::map<std::string, std::string> pictureOf;  // picture -> first accessor using it
    for (const auto& [name, e] : Expectations()) {
        if (e.role != Role::Piece) continue;
        SceneObject* o = world.Instantiate(PathOf(name));
        ASSERT_NE(o, nullptr) << name;
        const std::string picture = o->GetComponent<SpriteRenderer>()->sprite.path;
        // emplace leaves an existing entry alone, so when fresh is false, it still points at the
        // earlier accessor. If Item2Row shared its picture with Item2, the message would read
        // "Item2Row looks like Item2".
        const auto [it, fresh] = pictureOf.emplace(picture, name);
        EXPECT_TRUE(fresh) << name << " looks like " << it->second;
    }
}

TEST_F(Templates, PooledEffectsBurstAndReturnToThePool) {
    // Particles are made only for a world that is drawn.
    struct NoPicture : Renderer {
        // Does nothing: having a renderer set is enough to count as drawn, so no window is needed.
        void Draw(World&) override {}
    } screen;
    world.SetRenderer(&screen);
    auto* pool = world.CreateObject("Particle Pool")->AddComponent<ParticlePool>();
    for (const auto& [name, e] : Expectations()) {
        // BoosterActive is meant to stay in place after its burst, so it would fail the inactive
        // check below; the oven marker test covers it.
        if (e.role != Role::Effect || name == "BoosterActive") continue;
        SCOPED_TRACE(name);
        const std::string path = PathOf(name);
        SceneObject* fx = pool->Spawn(path, {1, 2, 0});
        ASSERT_NE(fx, nullptr);
        std::vector<SpriteRenderer*> particles;
        fx->GetComponentsInChildren(particles);
        EXPECT_FALSE(particles.empty());
        // Every pooled effect has to finish and switch itself off within this time.
        world.RunFor(1.5);
        EXPECT_FALSE(fx->activeSelf()) << "still playing";
        // Getting the same pointer back proves the first spawn was returned. The count of 1 below
        // includes the object just handed out, so it also shows that no second copy was made.
        EXPECT_EQ(pool->Spawn(path, {0, 0, 0}), fx);  // taken back and handed out again
        EXPECT_EQ(pool->pooledCount(path), 1u);
    }
    // The renderer lives on this function's stack while the world belongs to the fixture and
    // outlives it, so the pointer is cleared before returning.
    world.SetRenderer(nullptr);
}

TEST_F(Templates, TheOvenMarkerStaysOnItsCellAfterItsSparkle) {
    SceneObject* marker = world.Instantiate(Configuration::BoosterActive());
    ASSERT_NE(marker, nullptr);
    std::vector<ParticleBurst*> bursts;
    marker->GetComponentsInChildren(bursts);
    ASSERT_FALSE(bursts.empty());
    // The marker is instantiated directly and not spawned by a pool, so its bursts are started by
    // hand.
    for (auto* b : bursts) b->Restart();
    // Longer than the 1.5 given to the pooled effects, so a marker that switched itself off like
    // them would be caught.
    world.RunFor(2.0);
    EXPECT_TRUE(marker->activeInHierarchy());
    EXPECT_NE(marker->GetComponent<SpriteRenderer>(), nullptr);
}

TEST_F(Templates, ATouchAnywhereInACellFindsItsPiece) {
    SceneObject* piece = world.Instantiate(Configuration::Item3(), {2, 1, 0});
    ASSERT_NE(piece, nullptr);
    auto* box = piece->GetComponent<BoxCollider2D>();
    // The 0.75 box centred at (2, 1) spans 2 ± 0.375 and 1 ± 0.375. This point is 0.36 away on
    // both axes and so just inside; the next one is 0.4 away in x and just outside.
    EXPECT_EQ(Physics2D::OverlapPoint({2.36f, 0.64f, 0}), box);  // near the cell's corner
    EXPECT_EQ(Physics2D::OverlapPoint({2.4f, 1, 0}), nullptr);   // the next cell
}

}  // namespace
