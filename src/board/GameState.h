// The level's state: whether the board takes taps, and who owns the screen when it does not.
#pragma once

#include <cstdint>

enum class GAME_STATE : std::int32_t {
    PREPARING_LEVEL = 0,
    WAITING_USER_SWAP = 1,
    PRE_WIN_AUTO_PLAYING = 2,
    OPENING_POPUP = 3,
    NO_MATCHES_REGENERATING = 4,
    DESTROYING_ITEMS = 5,
};
