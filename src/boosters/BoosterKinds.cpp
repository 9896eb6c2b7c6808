/*
 * Keeps one row of constants and member pointers per booster, and answers every question about a
 * booster by applying its row to the live Configuration and CoreData. Nothing is cached: levels,
 * stocks and prices are read again on each call, with a fallback when the instance is absent. The
 * lookups hand out pointers into the constant table, so callers may keep them and must not free
 * them.
 */
#include "boosters/BoosterKinds.h"

#include <array>

#include "audio/SFXManager.h"
#include "model/Configuration.h"
#include "progress/CoreData.h"

namespace {
using C = Configuration;
using D = CoreData;
using S = SFXManager;

// Row order matters: the word lookup stops at the first match, and kOrder refers to the rows by
// index. The fields are filled by position, so a new one in BoosterKind needs a value at the same
// place in each row.
const std::array<BoosterKind, kBoosterKinds> kKinds = {{
    {BOOSTER_TYPE::SINGLE_BREAKER, "single", "SingleBoosterButton", 7, nullptr, &D::singleBreaker,
     &D::SaveSingleBreaker, &S::SingleBoosterAudio, 7, &C::Level7Step2, "Level 7 Step 2", &C::singleBreakerCost1,
     &C::singleBreakerCost2, "Prefabs/Popups/SingleBoosterPopup"},
    {BOOSTER_TYPE::ROW_BREAKER, "row", "RowBoosterButton", 12, nullptr, &D::rowBreaker, &D::SaveRowBreaker,
     &S::RowBoosterAudio, 12, &C::Level12Step2, "Level 12 Step 2", &C::rowBreakerCost1, &C::rowBreakerCost2,
     "Prefabs/Popups/RowBoosterPopup"},
    {BOOSTER_TYPE::COLUMN_BREAKER, "column", "ColumnBoosterButton", 15, nullptr, &D::columnBreaker,
     &D::SaveColumnBreaker, &S::ColumnBoosterAudio, 15, &C::Level15Step2, "Level 15 Step 2", &C::columnBreakerCost1,
     &C::columnBreakerCost2, "Prefabs/Popups/ColumnBoosterPopup"},
    {BOOSTER_TYPE::RAINBOW_BREAKER, "rainbow", "RainbowBoosterButton", 18, nullptr, &D::rainbowBreaker,
     &D::SaveRainbowBreaker, &S::RainbowBoosterAudio, 18, &C::Level18Step2, "Level 18 Step 2", &C::rainbowBreakerCost1,
     &C::rainbowBreakerCost2, "Prefabs/Popups/RainbowBoosterPopup"},
    {BOOSTER_TYPE::OVEN_BREAKER, "oven", "OvenBoosterButton", 25, nullptr, &D::ovenBreaker, &D::SaveOvenBreaker,
     &S::OvenBoosterAudio, 25, &C::Level25Step2, "Level 25 Step 2", &C::ovenBreakerCost1, &C::ovenBreakerCost2,
     "Prefabs/Popups/OvenBoosterPopup"},
    {BOOSTER_TYPE::BEGIN_FIVE_MOVES, "moves", "BeginBooster1Button", 0, &C::beginFiveMovesLevel, &D::beginFiveMoves,
     &D::SaveBeginFiveMoves, nullptr, 10, nullptr, nullptr, &C::beginFiveMovesCost1, &C::beginFiveMovesCost2,
     "Prefabs/Popups/BeginBooster1Popup"},
    {BOOSTER_TYPE::BEGIN_RAINBOW_BREAKER, "rainbow", "BeginBooster2Button", 0, &C::beginRainbowLevel, &D::beginRainbow,
     &D::SaveBeginRainbow, nullptr, 20, nullptr, nullptr, &C::beginRainbowCost1, &C::beginRainbowCost2,
     "Prefabs/Popups/BeginBooster2Popup"},
    {BOOSTER_TYPE::BEGIN_BOMB_BREAKER, "bomb", "BeginBooster3Button", 0, &C::beginBombBreakerLevel,
     &D::beginBombBreaker, &D::SaveBeginBombBreaker, nullptr, 23, nullptr, nullptr, &C::beginBombBreakerCost1,
     &C::beginBombBreakerCost2, "Prefabs/Popups/BeginBooster3Popup"},
}};

// The bar's layout takes the first five entries as its buttons, so the in-level boosters must stay
// in front.
const std::array<const BoosterKind*, kBoosterKinds> kOrder = {&kKinds[0], &kKinds[1], &kKinds[2], &kKinds[3],
                                                              &kKinds[4], &kKinds[5], &kKinds[6], &kKinds[7]};
}  // namespace

int BoosterKind::FirstLevel() const {
    // A begin booster has 0 in its row, so without a configuration it counts as unlocked from
    // level 0.
    if (!firstLevelSetting) return firstLevel;
    return Configuration::instance ? Configuration::instance.get()->*firstLevelSetting : firstLevel;
}

int BoosterKind::Stock() const { return CoreData::instance ? CoreData::instance.get()->*stock : 0; }

void BoosterKind::SaveStock(int number) const {
    // Without a save the number is dropped silently.
    if (CoreData* data = CoreData::instance.get()) (data->*saveStock)(number);
}

int BoosterKind::Price(int package) const {
    const Configuration* config = Configuration::instance.get();
    if (!config) return 0;
    // Any package but 1 is priced as package 2; BuyButtonClick turns other numbers away before it
    // asks.
    return package == 1 ? config->*cost1 : config->*cost2;
}

int BoosterKind::Amount(int package) const {
    const Configuration* config = Configuration::instance.get();
    if (!config) return 0;
    return package == 1 ? config->package1Amount : config->package2Amount;
}

std::string BoosterKind::PopupName() const {
    // "Prefabs/Popups/RowBoosterPopup" gives "RowBoosterPopup(Clone)". With no slash, rfind's npos
    // plus one wraps to 0 and the whole path is kept.
    const std::string path = popupPath;
    return path.substr(path.rfind('/') + 1) + "(Clone)";
}

const BoosterKind* FindBooster(BOOSTER_TYPE type) {
    for (const BoosterKind& kind : kKinds)
        if (kind.type == type) return &kind;
    return nullptr;
}

// The in-level word wins: "rainbow" names the in-level booster in a tap step.
const BoosterKind* FindBooster(std::string_view word) {
    // Compares the characters, not the pointers, and the case must match.
    for (const BoosterKind& kind : kKinds)
        if (word == kind.word) return &kind;
    return nullptr;
}

// The list has no end marker; callers count to kBoosterKinds.
const BoosterKind* const* AllBoosters() { return kOrder.data(); }
