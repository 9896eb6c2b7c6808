#include "progress/CoreData.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <functional>

#include "model/Configuration.h"
#include "platform/Files.h"
#include "platform/JsonText.h"
#include "platform/Log.h"
#include "platform/SingleInstance.h"
#include "progress/SaveFile.h"
#include "progress/SaveNotice.h"

namespace {
using json = nlohmann::ordered_json;

constexpr int kPurseWhenEmpty = 250;
const char* const kUnreadableSuffix = ".unreadable";

// The ten integer fields, in the order the file lists them.
struct IntField {
    const std::string& key;
    int CoreData::*field;
};
// Position i here is position i in SavedProgress::values, so an added field needs both array sizes
// raised, and older files without its key would then be refused.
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
    // A string gives its content, anything else its JSON text. The replace handler puts a
    // substitute character for invalid UTF-8, where dump would otherwise throw.
    const std::string text =
        value.is_string() ? value.get<std::string>() : value.dump(-1, ' ', false, json::error_handler_t::replace);
    int result = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, result);
    // The number must use up the whole text: 1.5 stops at the dot and is refused, and 3000000000
    // comes back as out of range.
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

// Stops at the first failed check. Unknown top-level keys are ignored and vanish with the next
// save, while extra keys inside a statistics entry stay with it.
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
    // The text as decoded, so numbers quoted in the file are still quoted here, though the entries
    // above now hold them as integers.
    save.text = std::move(*text);
    return save;
}

namespace {
std::optional<SavedProgress> ReadSave(const std::string& path, std::string& why) {
    if (!Files::Exists(path)) return Fail(why, "there is no such file");
    bool tooLarge = false;
    auto bytes = Files::ReadAll(path, Files::kMostDataFileBytes, tooLarge);
    if (tooLarge) return Fail(why, "it is larger than " + std::to_string(Files::kMostDataFileBytes) + " bytes");
    if (!bytes) return Fail(why, "it cannot be opened");
    return ParseSavedProgress(*bytes, why);
}

// The first entry for the level counts; a later duplicate (a hand-edited file) is never consulted.
template <class Entries>
auto FindStatistics(Entries& entries, int level) -> decltype(&entries.front()) {
    // An entry whose level does not read as an integer matches nothing. The result points into the
    // list, so it is valid only until an entry is added.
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

// A duplicate instance leaves before touching any file. With nothing to load, the defaults are
// written at once, and that save also moves an unreadable main file aside.
void CoreData::Awake() {
    if (!ClaimSingleInstance(this, instance)) return;
    if (!LoadGameData()) SaveGameData(PrepareGameData());
}

std::optional<std::string> CoreData::LoadGameData() {
    std::optional<std::string> text = ReadGameData();
    SettleOrdersFrom(text.value_or(""));
    // Restored from the backup: rewrite the main file now, so the next start finds a good one. The
    // backup is never touched on the way, so a restore cut short at any point is simply done again.
    if (restored_) SaveGameData(PrepareGameData());
    return text;
}

std::optional<std::string> CoreData::ReadGameData() {
    restored_ = false;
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
    restored_ = restored;
    return std::move(save->text);
}

// Changes the field too, not just the text: level 0 becomes 1 in memory. The ordered JSON type
// keeps insertion order, so the keys come out in table order with the statistics last.
std::string CoreData::PrepareGameData() {
    if (openedLevel == 0) openedLevel = 1;
    json root = json::object();
    for (const auto& f : IntFields()) root[f.key] = this->*f.field;
    root[Configuration::level_statistics] = levelStatistics;
    return root.dump(-1, ' ', false, json::error_handler_t::replace);
}

bool CoreData::SaveGameData(const std::string& text) {
    if (holding_ > 0) return true;  // SaveTogether writes once at its end
    if (!SettleLedger()) {
        Failed("progress not saved: " + PurchaseLedger::Path() + " cannot be written");
        return false;
    }
    return WriteSave(text);
}

bool CoreData::WriteSave(const std::string& text) {
    const std::string path = SavePath();
    if (Files::Exists(path)) {
        std::string why;
        bool tooLarge = false;
        auto bytes = Files::ReadAll(path, Files::kMostDataFileBytes, tooLarge);
        if (bytes && ParseSavedProgress(*bytes, why)) {
            if (!Files::WriteAtomic(BackupPath(), *bytes)) Log::Warning("cannot back up " + path);
        } else if (!SetAside(path, kUnreadableSuffix)) {
            Failed("progress not saved: " + path + " cannot be read and cannot be moved aside");
            return false;
        }
    }
    if (!Files::WriteAtomic(path, SaveFile::Encode(text))) {
        Failed("progress not saved to " + path);
        return false;
    }
    saveFailing_ = false;
    return true;
}

void CoreData::Failed(const std::string& why) {
    Log::Error(why);
    // Once for a run of failures; a save that works again ends it.
    if (!saveFailing_) SaveNotice::Show();
    saveFailing_ = true;
}

bool CoreData::SaveTogether(const std::function<void()>& changes) {
    ++holding_;
    changes();
    --holding_;
    return SaveGameData(PrepareGameData());
}

bool CoreData::SaveField(int& field, int value) {
    field = value;
    return SaveGameData(PrepareGameData());
}

int CoreData::CoinsPlus(int purse, int coins) {
    const long long sum = static_cast<long long>(purse) + coins;
    return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

// ---- paid orders ----
//
// The ledger and the save are two files, so no single write holds both. An order's coins go in
// three writes: the ledger notes the order as being credited together with the fingerprint of the
// save text that holds its coins; the save is written; the ledger moves the order to the credited.
// No other save is written while a noted order is unsettled (SettleLedger), so at any moment the
// save on disk is either the one before the coins or the one noted: a start that finds the note
// looks at the save it loaded and knows.

bool CoreData::SettleLedger() {
    if (!ledgerUnsettled_) return true;
    if (!ledger_.Write()) return false;
    ledgerUnsettled_ = false;
    return true;
}

void CoreData::SettleOrdersFrom(const std::string& loadedText) {
    ledger_ = PurchaseLedger::Read();
    ledgerUnsettled_ = false;
    if (ledger_.crediting.empty()) return;
    const std::string loaded = PurchaseLedger::Fingerprint(loadedText);
    for (const PurchaseLedger::Crediting& c : ledger_.crediting) {
        // An entry of the older form knew only the purse it would leave.
        const bool inSave = c.save.empty() ? playerCoin == c.after : c.save == loaded;
        if (inSave && !ledger_.IsCredited(c.order)) ledger_.credited.push_back(c.order);
        Log::Debug("order " + c.order + (inSave ? " was credited" : " was not credited") + " before the game ended");
    }
    ledger_.crediting.clear();
    ledgerUnsettled_ = !ledger_.Write();
}

CoreData::Credit CoreData::CreditOrder(const std::string& order, const std::string& product, int coins) {
    if (!order.empty() && ledger_.IsCredited(order)) return Credit::AlreadyCredited;
    const int before = playerCoin;
    if (order.empty()) {
        // A store that names no order cannot be held to once; the coins still wait for the save.
        playerCoin = CoinsPlus(before, coins);
        if (SaveGameData(PrepareGameData())) {
            coinsChanged.Raise();
            return Credit::Credited;
        }
        playerCoin = before;
        return Credit::NotSaved;
    }
    if (!SettleLedger()) {
        Failed("progress not saved: " + PurchaseLedger::Path() + " cannot be written");
        return Credit::NotSaved;
    }
    // The purse holds the coins only from the moment the note is on disk.
    playerCoin = CoinsPlus(before, coins);
    const std::string text = PrepareGameData();
    playerCoin = before;
    ledger_.crediting.push_back({order, product, PurchaseLedger::Fingerprint(text), 0});
    if (!ledger_.Write()) {
        ledger_.DropCrediting(order);
        Failed("progress not saved: the order " + order + " cannot be noted in " + PurchaseLedger::Path());
        return Credit::NotSaved;
    }
    playerCoin = CoinsPlus(before, coins);
    const bool saved = WriteSave(text);
    ledger_.DropCrediting(order);
    if (saved)
        ledger_.credited.push_back(order);
    else
        playerCoin = before;  // the coins are not in the save: not in the purse either
    ledgerUnsettled_ = !ledger_.Write();
    if (saved) coinsChanged.Raise();
    return saved ? Credit::Credited : Credit::NotSaved;
}

bool CoreData::IsCredited(const std::string& order) const { return ledger_.IsCredited(order); }

void CoreData::ForgetOrder(const std::string& order) {
    if (!ledger_.IsCredited(order) && !ledger_.FindCrediting(order)) return;
    ledger_.Forget(order);
    ledgerUnsettled_ = !ledger_.Write();
}

void CoreData::ForgetOrdersOtherThan(const std::vector<std::string>& owned) {
    const auto stale = [&](const std::string& order) {
        return std::find(owned.begin(), owned.end(), order) == owned.end();
    };
    const std::size_t before = ledger_.credited.size();
    std::erase_if(ledger_.credited, stale);
    if (ledger_.credited.size() == before) return;
    Log::Debug("forgot " + std::to_string(before - ledger_.credited.size()) +
               " credited orders the store no longer owns");
    ledgerUnsettled_ = !ledger_.Write();
}

int CoreData::GetLevelScore(int level) const {
    const auto* entry = FindStatistics(levelStatistics, level);
    return entry ? ReadInt(*entry, Configuration::level_score).value_or(0) : 0;
}

int CoreData::GetLevelStar(int level) const {
    const auto* entry = FindStatistics(levelStatistics, level);
    return entry ? ReadInt(*entry, Configuration::level_star).value_or(0) : 0;
}

bool CoreData::SaveLevelStatistics(int level, int score, int star) {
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
    return SaveGameData(PrepareGameData());
}

int CoreData::GetPlayerCoin() const { return playerCoin; }
bool CoreData::SavePlayerCoin(int coins) {
    const bool saved = SaveField(playerCoin, coins);
    coinsChanged.Raise();
    return saved;
}
int CoreData::GetOpendedLevel() const { return openedLevel; }
bool CoreData::SaveOpendedLevel(int level) { return SaveField(openedLevel, level); }
int CoreData::GetSingleBreaker() const { return singleBreaker; }
bool CoreData::SaveSingleBreaker(int number) { return SaveField(singleBreaker, number); }
int CoreData::GetRowBreaker() const { return rowBreaker; }
bool CoreData::SaveRowBreaker(int number) { return SaveField(rowBreaker, number); }
int CoreData::GetColumnBreaker() const { return columnBreaker; }
bool CoreData::SaveColumnBreaker(int number) { return SaveField(columnBreaker, number); }
int CoreData::GetRainbowBreaker() const { return rainbowBreaker; }
bool CoreData::SaveRainbowBreaker(int number) { return SaveField(rainbowBreaker, number); }
int CoreData::GetOvenBreaker() const { return ovenBreaker; }
bool CoreData::SaveOvenBreaker(int number) { return SaveField(ovenBreaker, number); }
int CoreData::GetBeginFiveMoves() const { return beginFiveMoves; }
bool CoreData::SaveBeginFiveMoves(int number) { return SaveField(beginFiveMoves, number); }
int CoreData::GetBeginRainbow() const { return beginRainbow; }
bool CoreData::SaveBeginRainbow(int number) { return SaveField(beginRainbow, number); }
int CoreData::GetBeginBombBreaker() const { return beginBombBreaker; }
bool CoreData::SaveBeginBombBreaker(int number) { return SaveField(beginBombBreaker, number); }
