// The player's lasting progress (purse, opened level, booster stocks, best result per level),
// loaded from the save file once at start-up and rewritten whole after every change.
#pragma once

#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Notice.h"
#include "platform/Ref.h"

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
    // Keeps the replaced file as the backup and never overwrites a file it could not read.
    void SaveGameData(const std::string& text);

    int GetPlayerCoin() const;
    void SavePlayerCoin(int coins);
    // Given after every change of the purse; the screens that show it listen.
    static inline Notice<> coinsChanged;
    int GetOpendedLevel() const;
    void SaveOpendedLevel(int level);
    int GetLevelScore(int level) const;
    int GetLevelStar(int level) const;
    void SaveLevelStatistics(int level, int score, int star);

    int GetSingleBreaker() const;
    void SaveSingleBreaker(int number);
    int GetRowBreaker() const;
    void SaveRowBreaker(int number);
    int GetColumnBreaker() const;
    void SaveColumnBreaker(int number);
    int GetRainbowBreaker() const;
    void SaveRainbowBreaker(int number);
    int GetOvenBreaker() const;
    void SaveOvenBreaker(int number);
    int GetBeginFiveMoves() const;
    void SaveBeginFiveMoves(int number);
    int GetBeginRainbow() const;
    void SaveBeginRainbow(int number);
    int GetBeginBombBreaker() const;
    void SaveBeginBombBreaker(int number);

    // Where the save and its backup live, for tools and tests.
    static std::string SavePath();
    static std::string BackupPath();

private:
    void SaveField(int& field, int value);
};
