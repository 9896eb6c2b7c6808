#include "level/StageLoader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "level/LevelNumbers.h"
#include "level/TileNames.h"
#include "platform/JsonText.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/SingleInstance.h"

namespace {
// Parsed into the sorted-map flavour: twice as fast as the insertion-ordered one, and nothing
// the loader reads depends on member order (object keys are unique once parsed).
using Json = nlohmann::json;

constexpr std::array<ITEM_TYPE, 6> kPlainKinds = {ITEM_TYPE::BlueBox,   ITEM_TYPE::GreenBox, ITEM_TYPE::ORANGEBOX,
                                                  ITEM_TYPE::PURPLEBOX, ITEM_TYPE::REDBOX,   ITEM_TYPE::YELLOWBOX};
constexpr std::array<ITEM_TYPE, 6> kRocketKinds = {ITEM_TYPE::ROCKET_1, ITEM_TYPE::ROCKET_2, ITEM_TYPE::ROCKET_3,
                                                   ITEM_TYPE::ROCKET_4, ITEM_TYPE::ROCKET_5, ITEM_TYPE::ROCKET_6};

constexpr std::array<TARGET_TYPE StageLoader::*, 4> kTargetType = {
    &StageLoader::target1Type, &StageLoader::target2Type, &StageLoader::target3Type, &StageLoader::target4Type};
constexpr std::array<int StageLoader::*, 4> kTargetAmount = {&StageLoader::target1Amount, &StageLoader::target2Amount,
                                                             &StageLoader::target3Amount, &StageLoader::target4Amount};
constexpr std::array<int StageLoader::*, 4> kTargetColor = {&StageLoader::target1Color, &StageLoader::target2Color,
                                                            &StageLoader::target3Color, &StageLoader::target4Color};

// A key or text from the file, quoted and escaped so an error stays one line.
std::string Quoted(std::string_view text) {
    return Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

[[noreturn]] void Fail(const std::string& where, const std::string& what) { throw LevelError(where + ": " + what); }

// A value as it appears in the file, kept short so an error stays one readable line.
std::string Shown(const Json& value) {
    std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    constexpr size_t kMax = 60;
    if (text.size() > kMax) text = text.substr(0, kMax) + "...";
    return text;
}

enum class IntProblem { None, NotInteger, TooBig };
struct IntRead {
    int value = 0;
    IntProblem problem = IntProblem::None;
};

IntRead Checked(std::optional<std::int64_t> v) {
    if (!v) return {0, IntProblem::NotInteger};
    if (*v < std::numeric_limits<std::int32_t>::min() || *v > std::numeric_limits<std::int32_t>::max())
        return {0, IntProblem::TooBig};
    return {static_cast<int>(*v), IntProblem::None};
}

// Numbers are read through their decimal text: 7 and "7" are the same, 7.5 is not an integer.
IntRead TryInt(const Json& value) {
    if (value.is_string()) return Checked(ParseDecimal(value.get_ref<const std::string&>()));
    if (value.is_number_unsigned())
        return value.get<std::uint64_t>() > std::uint64_t{std::numeric_limits<std::int32_t>::max()}
                   ? IntRead{0, IntProblem::TooBig}
                   : Checked(value.get<std::int64_t>());
    if (value.is_number_integer()) return Checked(value.get<std::int64_t>());
    return {0, IntProblem::NotInteger};
}

// Error texts are built only on failure: the cell loop reads hundreds of numbers per load.
[[noreturn]] void FailInt(IntProblem problem, const std::string& where, const std::string& shown) {
    Fail(where, (problem == IntProblem::TooBig ? "not a 32-bit integer: " : "not an integer: ") + shown);
}

int ReadInt(const Json& value, const std::string& where) {
    const IntRead r = TryInt(value);
    if (r.problem != IntProblem::None) FailInt(r.problem, where, Shown(value));
    return r.value;
}

std::string At(const std::string& where, size_t index) { return where + "[" + std::to_string(index) + "]"; }

// Entry `index` of the comma-separated list at `where`.
int ReadPart(std::string_view part, const std::string& where, size_t index) {
    const IntRead r = Checked(ParseDecimal(part));
    if (r.problem != IntProblem::None) FailInt(r.problem, At(where, index), Quoted(part));
    return r.value;
}

// The text of a value: a string's content, otherwise how the file writes it.
std::string TextOf(const Json& value) {
    return value.is_string() ? value.get<std::string>() : value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

const Json* Member(const Json& object, std::string_view key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

const Json& Need(const Json& object, std::string_view key, const std::string& where) {
    if (const Json* v = Member(object, key)) return *v;
    Fail(where, "no " + Quoted(key));
}

const Json& NeedArray(const Json& value, const std::string& where) {
    if (!value.is_array()) Fail(where, "not an array");
    return value;
}

const Json& NeedObject(const Json& value, const std::string& where) {
    if (!value.is_object()) Fail(where, "not an object");
    return value;
}

const std::string& NeedString(const Json& value, const std::string& where) {
    if (!value.is_string()) Fail(where, "not a string");
    return value.get_ref<const std::string&>();
}

// Both layouts of "properties" read the same way: the editor's array of {name, type, value}
// becomes the flat object the older layout writes.
Json FlatProperties(const Json& list) {
    Json flat = Json::object();
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string where = At("properties", i);
        const Json& entry = NeedObject(list[i], where);
        const std::string& name = NeedString(Need(entry, "name", where), where + ".name");
        const Json& value = Need(entry, "value", where);
        if (flat.contains(name)) Fail(where, "second property named " + Quoted(name));
        flat[name] = value;
    }
    return flat;
}

// The rules of the level: "properties" with the location of every value it reads.
class Properties {
public:
    explicit Properties(const Json& root) {
        const Json& props = Need(root, "properties", "root");
        if (props.is_array()) {
            converted_ = FlatProperties(props);
            object_ = &converted_;
        } else {
            object_ = &NeedObject(props, "properties");
        }
    }

    const Json* Find(std::string_view key) const { return Member(*object_, key); }
    const Json& Get(std::string_view key) const { return Need(*object_, key, "properties"); }
    static std::string Where(std::string_view key) { return "properties." + std::string(key); }

    const std::string& String(std::string_view key) const { return NeedString(Get(key), Where(key)); }
    int Int(std::string_view key) const { return ReadInt(Get(key), Where(key)); }

    // Optional number that an empty text leaves unset.
    std::optional<int> OptionalInt(std::string_view key) const {
        const Json* v = Find(key);
        if (!v || TextOf(*v).empty()) return std::nullopt;
        return ReadInt(*v, Where(key));
    }

    // Optional list of integers; empty entries are skipped.
    void AppendList(std::string_view key, std::vector<int>& out) const {
        const Json* v = Find(key);
        if (!v) return;
        const auto parts = SplitCommas(NeedString(*v, Where(key)));
        for (size_t k = 0; k < parts.size(); ++k)
            if (!parts[k].empty()) out.push_back(ReadPart(parts[k], Where(key), k));
    }

    // Flags and weights side by side: a flag of 1 adds the weight, and within the six colours
    // also the colour's kind (and its number when asked).
    void AppendWeighted(std::string_view flagsKey, std::string_view weightsKey, const std::array<ITEM_TYPE, 6>& kinds,
                        std::vector<ITEM_TYPE>& outKinds, std::vector<int>* outColors,
                        std::vector<int>& outWeights) const {
        const auto flags = SplitCommas(String(flagsKey));
        const auto weights = SplitCommas(String(weightsKey));
        for (size_t k = 0; k < flags.size(); ++k) {
            const int flag = ReadPart(flags[k], Where(flagsKey), k);
            if (k >= weights.size())
                Fail(Where(weightsKey), std::to_string(weights.size()) +
                                            (weights.size() == 1 ? " entry, " : " entries, ") + Quoted(flagsKey) +
                                            " has " + std::to_string(flags.size()));
            const int weight = ReadPart(weights[k], Where(weightsKey), k);
            if (flag != 1) continue;
            if (k < kinds.size()) {
                outKinds.push_back(kinds[k]);
                if (outColors) outColors->push_back(static_cast<int>(k) + 1);
            }
            outWeights.push_back(weight);
        }
    }

private:
    Json converted_;
    const Json* object_ = nullptr;
};

// Tile id -> tile name, from either layout of the first tile set; ids already known keep
// their name, so every level shares the first file's numbering.
void ReadTileNames(const Json& root, std::map<std::string, std::string>& names) {
    const Json& tilesets = NeedArray(Need(root, "tilesets", "root"), "tilesets");
    if (tilesets.empty()) Fail("tilesets", "empty");
    const Json& tiles = Need(NeedObject(tilesets[0], "tilesets[0]"), "tiles", "tilesets[0]");
    const std::string where = "tilesets[0].tiles";
    // `at` builds the location only when something is wrong.
    auto imageName = [](const Json& tile, auto at) {
        if (const Json* image = tile.is_object() ? Member(tile, "image") : nullptr; image && image->is_string())
            return TileNameFromImage(image->get_ref<const std::string&>());
        return TileNameFromImage(NeedString(Need(NeedObject(tile, at()), "image", at()), at() + ".image"));
    };
    if (tiles.is_object()) {
        for (const auto& entry : tiles.items()) {
            const std::string& id = entry.key();
            names.emplace(id, imageName(entry.value(), [&] { return where + "[" + Quoted(id) + "]"; }));
        }
    } else if (tiles.is_array()) {
        for (size_t i = 0; i < tiles.size(); ++i) {
            auto at = [&] { return At(where, i); };
            const Json& tile = NeedObject(tiles[i], at());
            const int id = ReadInt(Need(tile, "id", at()), at() + ".id");
            if (id < 0) Fail(at() + ".id", "negative: " + std::to_string(id));
            names.emplace(std::to_string(id), imageName(tile, at));
        }
    } else {
        Fail(where, "neither an object nor an array");
    }
}
}  // namespace

void StageLoader::Awake() { ClaimSingleInstance(this, instance); }

void StageLoader::LoadLevel(bool debug) {
    if (debug) Stage = 999;
    const auto text = Resources::Text("Levels/" + std::to_string(Stage));
    if (!text) {
        Log::Debug("Can not load level data");
        return;
    }
    LoadLevelText(*text);
}

void StageLoader::Clear() {
    tileLayerData.clear();
    breakableLayerData.clear();
    itemLayerData.clear();
    lockLayerData.clear();
    usingItems.clear();
    usingColors.clear();
    itemWeight.clear();
    rocketToys.clear();
    rockettoysWeight.clear();
    rocketToysMarkers.clear();
    collectibleCollectColumnMarkers.clear();
    collectibleCollectNodeMarkers.clear();
    collectibleGenerateMarkers.clear();
    maxRockettoys = 0;
    for (size_t k = 0; k < kTargetType.size(); ++k) {
        this->*kTargetType[k] = TARGET_TYPE::NONE;
        this->*kTargetAmount[k] = 0;
        this->*kTargetColor[k] = 0;
    }
    collectibleMaxOnBoard = 0;
    marshmallowMoreThanTarget = 0;
}

void StageLoader::LoadLevelText(const std::string& text) {
    Clear();
    // Refused before parsing: a file this large is no level and would only exhaust memory.
    if (text.size() > kMostLevelFileBytes)
        throw LevelError("root: " + std::to_string(text.size()) + " bytes, more than a level file may hold (" +
                         std::to_string(kMostLevelFileBytes) + " bytes)");
    JsonText::Failure failure;
    auto root = JsonText::Parse(text, failure);
    if (!root) throw LevelError((failure.tooDeep ? "too deep: " : "not JSON: ") + failure.Located());
    try {
        Read(*root);
    } catch (const Json::exception& e) {
        // Every value's type is checked before it is used; this only keeps a slip from escaping.
        throw LevelError(std::string("unreadable: ") + e.what());
    }
}

void StageLoader::Read(const nlohmann::json& root) {
    NeedObject(root, "root");

    column = ReadInt(Need(root, "width", "root"), "width");
    row = ReadInt(Need(root, "height", "root"), "height");

    ReadTileNames(root, names);

    const Json& layers = NeedArray(Need(root, "layers", "root"), "layers");
    for (size_t i = 0; i < layers.size(); ++i) {
        const std::string where = At("layers", i);
        const Json& layer = NeedObject(layers[i], where);
        const Json& data = NeedArray(Need(layer, "data", where), where + ".data");
        const std::string& name = NeedString(Need(layer, "name", where), where + ".name");
        // A layer name that occurs twice appends twice; other names are not decoded at all.
        auto decode = [&](auto& out, auto dataTo) {
            // A layer repeats a handful of values: each distinct small one is looked up once.
            std::array<std::int32_t, 128> memo;
            memo.fill(-1);
            for (size_t k = 0; k < data.size(); ++k) {
                const IntRead value = TryInt(data[k]);
                if (value.problem != IntProblem::None) FailInt(value.problem, At(where + ".data", k), Shown(data[k]));
                const int v = value.value;
                const bool small = v >= 0 && v < static_cast<int>(memo.size());
                if (small && memo[v] >= 0) {
                    out.push_back(static_cast<typename std::decay_t<decltype(out)>::value_type>(memo[v]));
                    continue;
                }
                if (v != 0 && !TileName(v))
                    Fail(At(where + ".data", k), "unknown tile id " + std::to_string(std::int64_t{v} - 1));
                out.push_back((this->*dataTo)(v));
                if (small) memo[v] = ToInt(out.back());
            }
        };
        if (name == "Tiles")
            decode(tileLayerData, &StageLoader::DataToTileType);
        else if (name == "breakable")
            decode(breakableLayerData, &StageLoader::DataToWaffleType);
        else if (name == "items")
            decode(itemLayerData, &StageLoader::DataToItemType);
        else if (name == "Lock")
            decode(lockLayerData, &StageLoader::DataToLockType);
    }

    const Properties props(root);
    props.AppendWeighted("items", "items_weight", kPlainKinds, usingItems, &usingColors, itemWeight);

    // Gingerbread only when both lists are given; an empty weight list switches it off too.
    if (const Json* rocket = props.Find("rocket"); rocket && !NeedString(*rocket, Properties::Where("rocket")).empty())
        if (!props.String("rocket_weight").empty())
            props.AppendWeighted("rocket", "rocket_weight", kRocketKinds, rocketToys, nullptr, rockettoysWeight);

    if (auto v = props.OptionalInt("rocket_max")) maxRockettoys = *v;
    props.AppendList("rocket_maker", rocketToysMarkers);

    moves = props.Int("moves");

    for (size_t slot = 0; slot < kTargetType.size(); ++slot) {
        const std::string key = "target_" + std::to_string(slot + 1);
        const auto parts = SplitCommas(props.String(key));
        if (parts.size() < 2) continue;
        const std::string where = Properties::Where(key);
        this->*kTargetType[slot] = DataToTargetType(ReadPart(parts[0], where, 0));
        this->*kTargetAmount[slot] = ReadPart(parts[1], where, 1);
        // A fourth part means the colour is not read at all.
        if (parts.size() == 3) this->*kTargetColor[slot] = ReadPart(parts[2], where, 2);
    }

    score_Star_1 = props.Int("score_star_1");
    score_Star_2 = props.Int("score_star_2");
    score_Star_3 = props.Int("score_star_3");
    doll = props.Int("doll");
    targetlbl = TextOf(props.Get("target_lbl"));
    targetlblValue = nlohmann::ordered_json(props.Get("target_lbl"));

    props.AppendList("collectible_signs", collectibleCollectColumnMarkers);
    props.AppendList("collectible_node", collectibleCollectNodeMarkers);
    props.AppendList("collectible_maker", collectibleGenerateMarkers);
    if (auto v = props.OptionalInt("collectible_max")) collectibleMaxOnBoard = *v;
    if (auto v = props.OptionalInt("color_toy")) marshmallowMoreThanTarget = *v;
}

const std::string* StageLoader::TileName(int data) const {
    if (data == 0) return nullptr;
    auto it = names.find(std::to_string(std::int64_t{data} - 1));
    return it == names.end() ? nullptr : &it->second;
}

TILE_TYPE StageLoader::DataToTileType(int data) const {
    const std::string* name = TileName(data);
    return name ? TileTypeFromName(*name) : TILE_TYPE::NONE;
}

WAFFLE_TYPE StageLoader::DataToWaffleType(int data) const {
    const std::string* name = TileName(data);
    return name ? WaffleTypeFromName(*name) : WAFFLE_TYPE::NONE;
}

ITEM_TYPE StageLoader::DataToItemType(int data) const {
    const std::string* name = TileName(data);
    return name ? ItemTypeFromName(*name) : ITEM_TYPE::NONE;
}

LOCK_TYPE StageLoader::DataToLockType(int data) const {
    const std::string* name = TileName(data);
    return name ? LockTypeFromName(*name) : LOCK_TYPE::NONE;
}

TARGET_TYPE StageLoader::DataToTargetType(int data) const {
    return data >= 1 && data <= 13 ? static_cast<TARGET_TYPE>(data) : TARGET_TYPE::NONE;
}

namespace {
bool IsOneOf(ITEM_TYPE kind, const std::array<ITEM_TYPE, 6>& kinds) {
    for (ITEM_TYPE k : kinds)
        if (k == kind) return true;
    return false;
}

// Uniform in [0, length). A length an int holds is one Range draw, as it always was, so seeded runs
// replay; a longer one (weights near the int limit) takes 64 bits, with rejection against bias.
std::int64_t DrawBelow(std::int64_t length) {
    if (length <= std::numeric_limits<int>::max()) return Random::Range(0, static_cast<int>(length));
    const auto span = static_cast<std::uint64_t>(length);
    const std::uint64_t top = std::numeric_limits<std::uint64_t>::max();
    const std::uint64_t excess = (top % span + 1) % span;  // 2^64 mod span
    std::uint64_t bits = 0;
    do {
        const std::uint64_t high = Random::Next();  // two statements: the order of the draws is fixed
        bits = (high << 32) | Random::Next();
    } while (excess != 0 && bits > top - excess);
    return static_cast<std::int64_t>(bits % span);
}

// The draw over the list in which each kind appears `weight` times: r = Range(0, length) and
// the entry at r. Walking the running sums picks the same entry for the same r without
// building the list, so a level with weights in the millions costs nothing extra.
ITEM_TYPE WeightedDraw(const std::vector<ITEM_TYPE>& kinds, const std::vector<int>& weights,
                       const std::array<ITEM_TYPE, 6>& accepted) {
    auto weightAt = [&](size_t k) {
        return k < weights.size() && weights[k] > 0 && IsOneOf(kinds[k], accepted) ? std::int64_t{weights[k]} : 0;
    };
    std::int64_t length = 0;
    for (size_t k = 0; k < kinds.size(); ++k) length += weightAt(k);
    if (length == 0) return ITEM_TYPE::NONE;
    std::int64_t r = DrawBelow(length);
    for (size_t k = 0; k < kinds.size(); ++k) {
        r -= weightAt(k);
        if (r < 0) return kinds[k];
    }
    return ITEM_TYPE::NONE;  // unreachable: r < length
}
}  // namespace

ITEM_TYPE StageLoader::RandomItems() const { return WeightedDraw(usingItems, itemWeight, kPlainKinds); }

int StageLoader::RandomColor() const {
    const ITEM_TYPE kind = RandomItems();
    for (size_t k = 0; k < kPlainKinds.size(); ++k)
        if (kPlainKinds[k] == kind) return static_cast<int>(k) + 1;
    return 0;
}

ITEM_TYPE StageLoader::RandomRockets() const { return WeightedDraw(rocketToys, rockettoysWeight, kRocketKinds); }
