/*
 * Gives a map level's three states fixed 32-bit values.
 */
#pragma once

#include <cstdint>

enum class MAP_LEVEL_STATUS : std::int32_t { LOCKED = 0, CURRENT = 1, OPENED = 2 };
