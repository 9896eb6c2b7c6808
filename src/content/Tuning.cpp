#include "content/Tuning.h"

#include <array>
#include <type_traits>

namespace {

// clang-format off
#define TUNE(field, value, why) TuningValue{#field, &Configuration::field, value, why}
// clang-format on

// Coins are valued against the shop: the cheapest product gives 60 coins for $0.99, so a coin is
// worth about 1.6 cents. A 3-star win pays a sixth of that pack; a booster package costs about
// half of it; the bigger package (the Cost2 prices) costs an eighth less per unit.
const std::array kTuning{
    // Pace of the board.
    TUNE(swapTime, 0.2, "oven swap reads as a quick slide; the idle chain re-checks the board every 0.4 s"),
    TUNE(destroyTime, 0.2, "a visible pop without holding up the cascade"),
    TUNE(dropTime, 0.1, "per cell: a full 9-row fall lands in under a second"),
    TUNE(hintDelay, 4.0, "long enough to look around the board, short enough to help a stuck player"),
    TUNE(showHint, 1 /* on */, "hints also drive the dead-board reshuffle, which every board needs"),
    TUNE(encouragingPopup, 2, "cheer only chained cascades, not every ordinary tap"),

    // Score.
    TUNE(scoreItem, 10, "ten a piece keeps star thresholds in level files easy to write"),
    TUNE(finishedScoreItem, 20, "moves left at the end are worth more than spending them"),

    // Coin rewards.
    TUNE(bonus1Star, 3, "a win always pays something"),
    TUNE(bonus2Star, 6, "doubles the 1-star pay"),
    TUNE(bonus3Star, 10, "three stars pay a sixth of the cheapest coin pack"),

    // Booster packages: same amounts for every booster.
    TUNE(package1Amount, 3, "enough to try a booster over a few levels"),
    TUNE(package2Amount, 8, "the stock-up package"),

    // Begin boosters unlock where their tutorials teach them.
    TUNE(beginFiveMovesLevel, 10, "tutorial Level10BeginStep1"),
    TUNE(beginRainbowLevel, 20, "tutorial Level20BeginStep1"),
    TUNE(beginBombBreakerLevel, 23, "tutorial Level23BeginStep1"),
    TUNE(beginFiveMovesCost1, 30, "five moves rescue a close level; half a coin pack"),
    TUNE(beginFiveMovesCost2, 70, "the bigger package at the bulk rate"),
    TUNE(beginRainbowCost1, 45, "a colour cone clears a whole colour, the strongest start"),
    TUNE(beginRainbowCost2, 105, "the bigger package at the bulk rate"),
    TUNE(beginBombBreakerCost1, 36, "a bomb clears a 3x3 patch: between moves and a cone"),
    TUNE(beginBombBreakerCost2, 84, "the bigger package at the bulk rate"),

    // In-level boosters, priced by how much of the board they clear.
    TUNE(singleBreakerCost1, 24, "one cell: the cheapest"),
    TUNE(singleBreakerCost2, 56, "the bigger package at the bulk rate"),
    TUNE(rowBreakerCost1, 30, "a whole row"),
    TUNE(rowBreakerCost2, 70, "the bigger package at the bulk rate"),
    TUNE(columnBreakerCost1, 30, "a whole column, same as a row"),
    TUNE(columnBreakerCost2, 70, "the bigger package at the bulk rate"),
    TUNE(rainbowBreakerCost1, 45, "a whole colour"),
    TUNE(rainbowBreakerCost2, 105, "the bigger package at the bulk rate"),
    TUNE(ovenBreakerCost1, 30, "a free exchange of two pieces"),
    TUNE(ovenBreakerCost2, 70, "the bigger package at the bulk rate"),

    // Second chances.
    TUNE(keepPlayingCost, 0, "the rewarded video is the price; the purse is never charged for it"),
    TUNE(skipLevelCost, 60, "a whole coin pack: skipping should be the last resort"),

    // Coin shop: the shown amounts are what the store credits.
    TUNE(product1Price, 0.99, "the impulse price"),
    TUNE(product2Price, 1.99, "each step up gives more coins per dollar"),
    TUNE(product3Price, 2.99, "keeps the coins-per-dollar climb"),
    TUNE(product4Price, 4.99, "keeps the coins-per-dollar climb"),
    TUNE(product5Price, 6.99, "keeps the coins-per-dollar climb"),
    TUNE(product1Coin, 60, "the store credits exactly this"),
    TUNE(product2Coin, 128, "the store credits exactly this"),
    TUNE(product3Coin, 218, "the store credits exactly this"),
    TUNE(product4Coin, 400, "the store credits exactly this"),
    TUNE(product5Coin, 600, "the store credits exactly this"),

    // Lives.
    TUNE(maxLife, 5, "five tries per sitting"),
    TUNE(lifeRecoveryHour, 0, "under an hour, so the countdown shows mm:ss"),
    TUNE(lifeRecoveryMinute, 30, "a full refill takes two and a half hours: a break, not a wall"),
    TUNE(lifeRecoverySecond, 0, "whole minutes"),
    TUNE(recoveryCostPerLife, 12, "a full refill costs about a coin pack"),
};

#undef TUNE

}  // namespace

std::span<const TuningValue> TuningTable() { return kTuning; }

void ApplyTuning(Configuration& config) {
    for (const TuningValue& t : kTuning)
        std::visit(
            [&](auto field) {
                using Field = std::remove_reference_t<decltype(config.*field)>;
                config.*field = static_cast<Field>(t.value);
            },
            t.field);
}
