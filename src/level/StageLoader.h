// The loaded level, kept across scene changes so the map's load is the board's level: typed
// layers, size, moves, targets, stars and markers, plus the weighted draws of new colours.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "level/LevelError.h"
#include "model/Types.h"
#include "platform/Component.h"
#include "platform/Ref.h"

class StageLoader : public Component {
public:
    static inline Ref<StageLoader> instance;

    int Stage = 0;
    // Not part of the level: set by a driver that loaded the level itself (a file), so the board
    // uses what is loaded instead of loading `Stage`, a retry included; choosing a level clears it.
    bool preloaded = false;
    // What a preloaded level that stands for no level number (`Stage` 0) is called on screen.
    std::string preloadedName;
    int column = 0;
    int row = 0;
    int moves = 0;
    std::vector<TILE_TYPE> tileLayerData;
    std::vector<WAFFLE_TYPE> breakableLayerData;
    std::vector<ITEM_TYPE> itemLayerData;
    std::vector<LOCK_TYPE> lockLayerData;
    std::map<std::string, std::string> names;
    std::vector<ITEM_TYPE> usingItems;
    std::vector<int> usingColors;
    std::vector<int> itemWeight;
    std::vector<ITEM_TYPE> rocketToys;
    std::vector<int> rockettoysWeight;
    std::vector<int> rocketToysMarkers;
    int maxRockettoys = 0;
    TARGET_TYPE target1Type = TARGET_TYPE::NONE;
    TARGET_TYPE target2Type = TARGET_TYPE::NONE;
    TARGET_TYPE target3Type = TARGET_TYPE::NONE;
    TARGET_TYPE target4Type = TARGET_TYPE::NONE;
    int target1Amount = 0;
    int target2Amount = 0;
    int target3Amount = 0;
    int target4Amount = 0;
    int target1Color = 0;
    int target2Color = 0;
    int target3Color = 0;
    int target4Color = 0;
    int score_Star_1 = 0;
    int score_Star_2 = 0;
    int score_Star_3 = 0;
    std::string targetlbl;
    std::vector<int> collectibleCollectColumnMarkers;
    std::vector<int> collectibleCollectNodeMarkers;
    std::vector<int> collectibleGenerateMarkers;
    int collectibleMaxOnBoard = 0;
    int marshmallowMoreThanTarget = 0;
    int doll = 0;

    // "target_lbl" as the file holds it (any JSON value; members of an object come sorted by
    // name); `targetlbl` is its text.
    nlohmann::ordered_json targetlblValue;

    void Awake() override;

    // Loads the resource "Levels/<Stage>" (Stage 999 when `debug`). A missing resource is
    // logged and changes nothing; a malformed file throws LevelError.
    void LoadLevel(bool debug);
    // Clear, then parse one level file's text. Throws LevelError saying what and where; what
    // was stored before the faulty member stays, later fields keep what Clear gave them.
    void LoadLevelText(const std::string& text);
    void Clear();

    // Cell values: 0 is NONE, v > 0 names tile id v - 1. Unknown ids and names give NONE here;
    // the load itself refuses unknown ids.
    TILE_TYPE DataToTileType(int data) const;
    WAFFLE_TYPE DataToWaffleType(int data) const;
    ITEM_TYPE DataToItemType(int data) const;
    LOCK_TYPE DataToLockType(int data) const;
    TARGET_TYPE DataToTargetType(int data) const;

    // Weighted draws from the shared generator. With nothing to draw from (no colour or
    // gingerbread of positive weight) they return NONE / 0 and draw no number.
    ITEM_TYPE RandomItems() const;
    int RandomColor() const;
    ITEM_TYPE RandomRockets() const;

private:
    void Read(const nlohmann::json& root);
    const std::string* TileName(int data) const;
};
