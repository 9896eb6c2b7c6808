// What the game knows about each of the eight boosters, one row each: its names, its look, where it
// unlocks, which stock in the save holds it, its prices and the popup that sells it, its sound and
// tutorial, and what firing it does. The bar, the purchase popups, the start popup, the save's
// readers, the drivers and the simulator all read it, so a new booster is one more row.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "board/BoosterType.h"
#include "platform/Ref.h"

class Booster;
class Configuration;
class CoreData;
class Item;
class PopupOpener;
class SFXManager;
class SceneObject;
class Text;
class itemGrid;

struct BoosterKind {
    BOOSTER_TYPE type;
    const char* word;        // its name on the command line: "single", "row", ... "moves", "bomb"
    const char* buttonName;  // its button's object name, for drivers
    // How the player meets it: the picture (sprites/<picture>.svg), the popup's title and line.
    const char* picture;
    const char* title;
    const char* tells;
    // The unlock level: fixed for the in-level boosters, a tuning value for the begin boosters.
    int firstLevel;
    int Configuration::*firstLevelSetting;
    const std::string* saveKey;  // the save's key for the stock
    int CoreData::*stock;
    bool (CoreData::*saveStock)(int);
    int Configuration::*cost1;
    int Configuration::*cost2;
    const char* popupPath;  // the purchase popup's template; its clone is "<last part>(Clone)"
    int tutorialLevel;      // the level that teaches it

    // In-level boosters: the bar's fields for it, the cascade counter its press sets, the piece it
    // can be fired on, how many pieces a firing picks, the board's firing routine and its sound.
    Ref<SceneObject> Booster::*button = nullptr;
    Ref<SceneObject> Booster::*marker = nullptr;
    Ref<Text> Booster::*amount = nullptr;
    Ref<PopupOpener> Booster::*opener = nullptr;
    void (Booster::*click)() = nullptr;
    int dropTime = 1;
    bool (*takes)(const Item&) = nullptr;
    int picks = 1;
    void (itemGrid::*fire)(Item*) = nullptr;
    void (SFXManager::*firedSound)() = nullptr;

    // Begin boosters: the start popup's slot picture and the caption over it (for what the picture
    // alone does not say), its tick, and what the new board turns a plain piece into
    // (nothing: the booster gives moves instead).
    const char* slotPicture = "";
    const char* slotCaption = "";
    bool Configuration::*ticked = nullptr;
    void (Item::*startPiece)() = nullptr;

    bool inLevel() const { return button != nullptr; }
    int FirstLevel() const;  // reads the setting when there is one
    bool UnlockedAt(int level) const { return FirstLevel() <= level; }
    int Stock() const;  // 0 without a save
    void SaveStock(int number) const;
    int Price(int package) const;   // package 1 or 2; 0 without a configuration
    int Amount(int package) const;  // units a package gives
    std::string PopupName() const;  // the open popup's object name
    bool Ticked() const;            // begin boosters: chosen in the start popup
    void Tick(bool chosen) const;
};

// The kind of `type`; null for NONE and values outside the eight.
const BoosterKind* FindBooster(BOOSTER_TYPE type);
// The in-level word wins: "rainbow" names the in-level booster in a tap step.
const BoosterKind* FindBooster(std::string_view word);
const BoosterKind* FindBeginBooster(std::string_view word);
// The in-level boosters in the bar's order (single, row, column, rainbow, oven), then the begin
// boosters by slot.
std::span<const BoosterKind> AllBoosters();
std::span<const BoosterKind> InLevelBoosters();
std::span<const BoosterKind> BeginBoosters();  // slot 1, 2, 3 of the start popup
const BoosterKind* BeginBoosterInSlot(int slot);
int BeginSlotOf(const BoosterKind& kind);  // 1-based; 0 for an in-level booster

// The words for the command line's help: "single:r,c row:r,c ... oven:r,c:r2,c2" and
// "moves,rainbow,bomb".
std::string BoosterStepForms();
std::string BeginBoosterWords();
