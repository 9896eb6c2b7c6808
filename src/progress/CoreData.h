// The player's lasting progress (purse, opened level, booster stocks, best result per level),
// loaded from the save file once at start-up and rewritten whole after every change.
#pragma once

#include <array>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Notice.h"
#include "platform/Ref.h"
#include "progress/PurchaseLedger.h"

// Everything a save file holds, checked whole before any of it reaches the fields.
struct SavedProgress {
    std::array<int, 10> values{};  // the ten integers, in the order the file lists them
    std::vector<nlohmann::ordered_json> statistics;
    std::string text;  // the JSON text
};

// The bytes of a save file read as start-up reads them (envelope, JSON, every key and value), or
// nothing and `why`. No files, no log: the same check serves the start, every save and the fuzzer.
std::optional<SavedProgress> ParseSavedProgress(std::string_view bytes, std::string& why);

class CoreData : public Component {
public:
    static inline Ref<CoreData> instance;

    int playerCoin = 0;
    int openedLevel = 0;  // 0 is written as 1: see PrepareGameData
    int singleBreaker = 0;
    int rowBreaker = 0;
    int columnBreaker = 0;
    int rainbowBreaker = 0;
    int ovenBreaker = 0;
    int beginFiveMoves = 0;
    int beginRainbow = 0;
    int beginBombBreaker = 0;
    // One entry per finished level, in the order first saved: level_number, level_score, level_star.
    std::vector<nlohmann::ordered_json> levelStatistics;

    void Awake() override;

    // Reads the save into the fields and returns its JSON text; nothing when neither the file nor
    // its backup can be read, or there is neither (the fields then keep their defaults). A missing
    // or unreadable file is restored from the backup, which the restore never moves or replaces.
    std::optional<std::string> LoadGameData();
    std::string PrepareGameData();
    // Keeps the replaced file as the backup and never overwrites a file it could not read. False
    // when the progress did not reach the disk (the player is told once; the next save tries again).
    bool SaveGameData(const std::string& text);
    // The save operations inside `changes` only set their fields (and answer true); the one write
    // comes at the end, so changes that belong together (a win's stars, next level and bonus) land
    // together or not at all.
    bool SaveTogether(const std::function<void()>& changes);

    int GetPlayerCoin() const;
    bool SavePlayerCoin(int coins);
    // Given after every change of the purse; the screens that show it listen.
    static inline Notice<> coinsChanged;
    int GetOpendedLevel() const;
    bool SaveOpendedLevel(int level);
    int GetLevelScore(int level) const;
    int GetLevelStar(int level) const;
    bool SaveLevelStatistics(int level, int score, int star);

    int GetSingleBreaker() const;
    bool SaveSingleBreaker(int number);
    int GetRowBreaker() const;
    bool SaveRowBreaker(int number);
    int GetColumnBreaker() const;
    bool SaveColumnBreaker(int number);
    int GetRainbowBreaker() const;
    bool SaveRainbowBreaker(int number);
    int GetOvenBreaker() const;
    bool SaveOvenBreaker(int number);
    int GetBeginFiveMoves() const;
    bool SaveBeginFiveMoves(int number);
    int GetBeginRainbow() const;
    bool SaveBeginRainbow(int number);
    int GetBeginBombBreaker() const;
    bool SaveBeginBombBreaker(int number);

    // A purse plus coins that stops at the most a purse holds instead of wrapping.
    static int CoinsPlus(int purse, int coins);

    // Paid orders. `CreditOrder` adds the coins of an order unless the ledger says they are in the
    // save already; `Credited` and `AlreadyCredited` both mean the store may consume it, `NotSaved`
    // that nothing changed and the payment must stay with the store to be credited later.
    enum class Credit { Credited, AlreadyCredited, NotSaved };
    Credit CreditOrder(const std::string& order, const std::string& product, int coins);
    bool IsCredited(const std::string& order) const;
    // The store consumed the order, or no longer owns it: its entry goes.
    void ForgetOrder(const std::string& order);
    void ForgetOrdersOtherThan(const std::vector<std::string>& owned);
    const PurchaseLedger& ledger() const { return ledger_; }

    // Where the save and its backup live, for tools and tests.
    static std::string SavePath();
    static std::string BackupPath();

private:
    std::optional<std::string> ReadGameData();
    bool SaveField(int& field, int value);
    // The save write itself, once the ledger allows it.
    bool WriteSave(const std::string& text);
    // Before any save: the ledger on disk must say what memory says about an order being credited,
    // or the save that follows would hide whether that order's coins are in it.
    bool SettleLedger();
    // An order left half-way by an earlier run is decided by the save this run starts from.
    void SettleOrdersFrom(const std::string& loadedText);
    void Failed(const std::string& why);

    PurchaseLedger ledger_;
    bool ledgerUnsettled_ = false;
    bool restored_ = false;  // the last load came from the backup
    int holding_ = 0;        // inside SaveTogether
    bool saveFailing_ = false;
};
