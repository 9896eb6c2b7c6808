// What the game knows about each of the eight boosters: where it unlocks, which stock in the save
// holds it, its sound, its tutorial, its two prices and the popup that sells it. One table, so the
// bar, the purchase popup, the start popup and the simulator never disagree.
#pragma once

#include <string>
#include <string_view>

#include "board/BoosterType.h"

class Configuration;
class CoreData;
class SFXManager;

struct BoosterKind {
    BOOSTER_TYPE type;
    const char* word;        // its name on the command line: "single", "row", ... "moves", "bomb"
    const char* buttonName;  // its button's object name, for drivers
    // The unlock level: fixed for the in-level boosters, a tuning value for the begin boosters.
    int firstLevel;
    int Configuration::*firstLevelSetting;
    int CoreData::*stock;
    bool (CoreData::*saveStock)(int);
    void (SFXManager::*firedSound)();  // in-level boosters only
    int tutorialLevel;
    std::string (*secondStep)();  // in-level boosters' tutorial step 2 template
    const char* secondStepName;
    int Configuration::*cost1;
    int Configuration::*cost2;
    const char* popupPath;  // the purchase popup's template; its clone is "<last part>(Clone)"

    bool inLevel() const { return static_cast<int>(type) >= 1 && static_cast<int>(type) <= 5; }
    int FirstLevel() const;  // reads the setting when there is one
    bool UnlockedAt(int level) const { return FirstLevel() <= level; }
    int Stock() const;  // 0 without a save
    void SaveStock(int number) const;
    int Price(int package) const;   // package 1 or 2; 0 without a configuration
    int Amount(int package) const;  // units a package gives
    std::string PopupName() const;  // the open popup's object name
};

// The kind of `type`; null for NONE and values outside the eight.
const BoosterKind* FindBooster(BOOSTER_TYPE type);
const BoosterKind* FindBooster(std::string_view word);
// The in-level boosters in the bar's order (single, row, column, rainbow, oven), then the begin
// boosters by slot.
const BoosterKind* const* AllBoosters();
constexpr int kBoosterKinds = 8;
