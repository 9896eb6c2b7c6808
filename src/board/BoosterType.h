// The booster the player has armed in the booster bar, and the begin boosters of the start popup.
// Declared with the board because the board record holds the armed one.
#pragma once

#include <cstdint>

enum class BOOSTER_TYPE : std::int32_t {
    NONE = 0,
    SINGLE_BREAKER = 1,
    COLUMN_BREAKER = 2,
    ROW_BREAKER = 3,
    RAINBOW_BREAKER = 4,
    OVEN_BREAKER = 5,
    BEGIN_FIVE_MOVES = 6,
    BEGIN_RAINBOW_BREAKER = 7,
    BEGIN_BOMB_BREAKER = 8,
};
