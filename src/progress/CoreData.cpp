#include "progress/CoreData.h"

#include <array>
#include <charconv>
#include <functional>

#include "model/Configuration.h"
#include "platform/Files.h"
#include "platform/JsonText.h"
#include "platform/Log.h"
#include "platform/SingleInstance.h"
#include "progress/SaveFile.h"

namespace {
using json = nlohmann::ordered_json;

constexpr int kPurseWhenEmpty = 250;
const char* const kUnreadableSuffix = ".unreadable";

// The ten integer fields, in the order the file lists them.
struct IntField {
    const std::string& key;
    int CoreData::*field;
};
const std::array<IntField, 10>& IntFields() {
    static const std::array<IntField, 10> fields = {{
        {Configuration::player_coin, &CoreData::playerCoin},
        {Configuration::opened_level, &CoreData::openedLevel},
        {Configuration::single_breaker, &CoreData::singleBreaker},
        {Configuration::row_breaker, &CoreData::rowBreaker},
        {Configuration::column_breaker, &CoreData::columnBreaker},
        {Configuration::rainbow_breaker, &CoreData::rainbowBreaker},
        {Configuration::oven_breaker, &CoreData::ovenBreaker},
        {Configuration::begin_five_moves, &CoreData::beginFiveMoves},
        {Configuration::begin_rainbow, &CoreData::beginRainbow},
        {Configuration::begin_bomb_breaker, &CoreData::beginBombBreaker},
    }};
    return fields;
}

const std::array<std::reference_wrapper<const std::string>, 3>& StatisticsKeys() {
    static const std::array<std::reference_wrapper<const std::string>, 3> keys = {
        Configuration::level_number, Configuration::level_score, Configuration::level_star};
    return keys;
}

// A value counts as an integer when its decimal text parses as a 32-bit signed number, so the
// string "12" reads as 12 while 1.5, true and 3000000000 do not read at all.
std::optional<int> ReadInt(const json& value) {
    const std::string text =
        value.is_string() ? value.get<std::string>() : value.dump(-1, ' ', false, json::error_handler_t::replace);
    int result = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, result);
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return result;
}

std::optional<int> ReadInt(const json& object, const std::string& key) {
    auto it = object.find(key);
    return it == object.end() ? std::nullopt : ReadInt(*it);
}

std::optional<SavedProgress> Fail(std::string& why, std::string reason) {
    why = std::move(reason);
    return std::nullopt;
}
}  // namespace

std::optional<SavedProgress> ParseSavedProgress(std::string_view bytes, std::string& why) {
    SavedProgress save;
    auto text = SaveFile::Decode(bytes, &why);
    if (!text) return std::nullopt;
    // Bounded nesting: every later copy and print of a value recurses once per level.
    JsonText::Failure failure;
    auto parsed = JsonText::ParseOrdered(*text, failure);
    if (!parsed)
        return Fail(why, (failure.tooDeep ? "the JSON is too deep: " : "the text is not JSON: ") + failure.Located());
    json& root = *parsed;
    if (!root.is_object()) return Fail(why, "the JSON is not an object");

    for (std::size_t i = 0; i < IntFields().size(); ++i) {
        const std::string& key = IntFields()[i].key;
        if (!root.contains(key)) return Fail(why, "no \"" + key + "\"");
        auto value = ReadInt(root, key);
        if (!value) return Fail(why, "\"" + key + "\" is not a 32-bit integer");
        save.values[i] = *value;
    }

    auto list = root.find(Configuration::level_statistics);
    if (list == root.end()) return Fail(why, "no \"" + Configuration::level_statistics + "\"");
    if (!list->is_array()) return Fail(why, "\"" + Configuration::level_statistics + "\" is not an array");
    for (json& entry : *list) {
        if (!entry.is_object()) return Fail(why, "a level statistics entry is not an object");
        for (const std::string& key : StatisticsKeys()) {
            auto value = ReadInt(entry, key);
            if (!value) return Fail(why, "a level statistics entry has no integer \"" + key + "\"");
            entry[key] = *value;  // unquoted from now on; an existing key keeps its place
        }
        save.statistics.push_back(std::move(entry));
    }
    save.text = std::move(*text);
    return save;
}

namespace {
std::optional<SavedProgress> ReadSave(const std::string& path, std::string& why) {
    if (!Files::Exists(path)) return Fail(why, "there is no such file");
    auto bytes = Files::ReadAll(path);
    if (!bytes) return Fail(why, "it cannot be opened");
    return ParseSavedProgress(*bytes, why);
}

// The first entry for the level counts; a later duplicate (a hand-edited file) is never consulted.
template <class Entries>
auto FindStatistics(Entries& entries, int level) -> decltype(&entries.front()) {
    for (auto& entry : entries)
        if (ReadInt(entry, Configuration::level_number) == level) return &entry;
    return nullptr;
}

// Files that could not be read are kept for a person to look at, never overwritten.
bool SetAside(const std::string& path, const char* suffix) {
    const std::string moved = Files::MoveAside(path, suffix);
    if (moved.empty()) {
        Log::Error("cannot move " + path + " aside");
        return false;
    }
    Log::Warning("kept " + path + " as " + moved);
    return true;
}
}  // namespace

std::string CoreData::SavePath() { return Files::PersistentDataPath() + "/" + Configuration::game_data; }
std::string CoreData::BackupPath() { return SavePath() + ".bak"; }

void CoreData::Awake() {
    if (!ClaimSingleInstance(this, instance)) return;
    if (!LoadGameData()) SaveGameData(PrepareGameData());
}

std::optional<std::string> CoreData::LoadGameData() {
    const std::string path = SavePath();
    // A write cut short leaves its temporary file behind; the file it was to replace is still whole.
    for (const std::string& file : {path, BackupPath()})
        if (Files::Exists(Files::TemporaryPath(file)) && Files::Remove(Files::TemporaryPath(file)))
            Log::Debug("removed " + Files::TemporaryPath(file) + ", left by a write cut short");

    std::string why;
    std::optional<SavedProgress> save;
    if (Files::Exists(path)) {
        save = ReadSave(path, why);
        if (!save) Log::Warning(path + " cannot be read: " + why + "; trying the backup");
    } else if (Files::Exists(BackupPath())) {
        // A restore cut short (a crash, a full disk) leaves the backup alone: it still holds the progress.
        Log::Warning("no " + path + "; trying the backup");
    } else {
        Log::Debug("no save file; starting fresh progress");
        return std::nullopt;
    }
    const bool restored = !save;
    if (restored) {
        save = ReadSave(BackupPath(), why);
        if (!save) {
            Log::Warning("the backup cannot be read: " + why + "; starting fresh progress");
            if (Files::Exists(BackupPath())) SetAside(BackupPath(), kUnreadableSuffix);
            return std::nullopt;  // the caller writes the defaults, which sets the main file aside
        }
        Log::Warning("progress restored from " + BackupPath());
    }

    for (std::size_t i = 0; i < IntFields().size(); ++i) this->*IntFields()[i].field = save->values[i];
    if (playerCoin <= 0) playerCoin = kPurseWhenEmpty;
    if (openedLevel < 1) openedLevel = 1;
    Log::Debug("openedLevel ++++++++++++++++++ " + std::to_string(openedLevel));
    for (auto& entry : save->statistics) levelStatistics.push_back(std::move(entry));

    // Restored from the backup: rewrite the main file now, so the next start finds a good one. The
    // backup is never touched on the way, so a restore cut short at any point is simply done again.
    if (restored) SaveGameData(PrepareGameData());
    return std::move(save->text);
}

std::string CoreData::PrepareGameData() {
    if (openedLevel == 0) openedLevel = 1;
    json root = json::object();
    for (const auto& f : IntFields()) root[f.key] = this->*f.field;
    root[Configuration::level_statistics] = levelStatistics;
    return root.dump(-1, ' ', false, json::error_handler_t::replace);
}

void CoreData::SaveGameData(const std::string& text) {
    const std::string path = SavePath();
    if (Files::Exists(path)) {
        std::string why;
        auto bytes = Files::ReadAll(path);
        if (bytes && ParseSavedProgress(*bytes, why)) {
            if (!Files::WriteAtomic(BackupPath(), *bytes)) Log::Warning("cannot back up " + path);
        } else if (!SetAside(path, kUnreadableSuffix)) {
            Log::Error("progress not saved: " + path + " cannot be read and cannot be moved aside");
            return;
        }
    }
    if (!Files::WriteAtomic(path, SaveFile::Encode(text))) Log::Error("progress not saved to " + path);
}

void CoreData::SaveField(int& field, int value) {
    field = value;
    SaveGameData(PrepareGameData());
}

int CoreData::GetLevelScore(int level) const {
    const auto* entry = FindStatistics(levelStatistics, level);
    return entry ? ReadInt(*entry, Configuration::level_score).value_or(0) : 0;
}

int CoreData::GetLevelStar(int level) const {
    const auto* entry = FindStatistics(levelStatistics, level);
    return entry ? ReadInt(*entry, Configuration::level_star).value_or(0) : 0;
}

void CoreData::SaveLevelStatistics(int level, int score, int star) {
    if (json* entry = FindStatistics(levelStatistics, level)) {
        if (ReadInt(*entry, Configuration::level_score).value_or(0) < score)
            (*entry)[Configuration::level_score] = score;
        if (ReadInt(*entry, Configuration::level_star).value_or(0) < star) (*entry)[Configuration::level_star] = star;
    } else {
        json created = json::object();
        created[Configuration::level_number] = level;
        created[Configuration::level_score] = score;
        created[Configuration::level_star] = star;
        levelStatistics.push_back(std::move(created));
    }
    SaveGameData(PrepareGameData());
}

int CoreData::GetPlayerCoin() const { return playerCoin; }
void CoreData::SavePlayerCoin(int coins) {
    SaveField(playerCoin, coins);
    coinsChanged.Raise();
}
int CoreData::GetOpendedLevel() const { return openedLevel; }
void CoreData::SaveOpendedLevel(int level) { SaveField(openedLevel, level); }
int CoreData::GetSingleBreaker() const { return singleBreaker; }
void CoreData::SaveSingleBreaker(int number) { SaveField(singleBreaker, number); }
int CoreData::GetRowBreaker() const { return rowBreaker; }
void CoreData::SaveRowBreaker(int number) { SaveField(rowBreaker, number); }
int CoreData::GetColumnBreaker() const { return columnBreaker; }
void CoreData::SaveColumnBreaker(int number) { SaveField(columnBreaker, number); }
int CoreData::GetRainbowBreaker() const { return rainbowBreaker; }
void CoreData::SaveRainbowBreaker(int number) { SaveField(rainbowBreaker, number); }
int CoreData::GetOvenBreaker() const { return ovenBreaker; }
void CoreData::SaveOvenBreaker(int number) { SaveField(ovenBreaker, number); }
int CoreData::GetBeginFiveMoves() const { return beginFiveMoves; }
void CoreData::SaveBeginFiveMoves(int number) { SaveField(beginFiveMoves, number); }
int CoreData::GetBeginRainbow() const { return beginRainbow; }
void CoreData::SaveBeginRainbow(int number) { SaveField(beginRainbow, number); }
int CoreData::GetBeginBombBreaker() const { return beginBombBreaker; }
void CoreData::SaveBeginBombBreaker(int number) { SaveField(beginBombBreaker, number); }
