// The player's lasting progress (purse, opened level, booster stocks, best result per level),
// loaded from the save file once at start-up and rewritten whole after every change.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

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

    // Reads the save into the fields and returns its JSON text; nothing when there is no file or
    // neither the file nor its backup can be read (the fields then keep their defaults).
    std::optional<std::string> LoadGameData();
    std::string PrepareGameData();
    // Keeps the replaced file as the backup and never overwrites a file it could not read.
    void SaveGameData(const std::string& text);

    int GetPlayerCoin() const;
    void SavePlayerCoin(int coins);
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
