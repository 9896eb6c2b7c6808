// The board's vocabulary: piece kinds, floors, waffle layers, cages, targets, explosion
// overrides and search orders. The numbers bind: level files and the kind arithmetic use them.
#pragma once

#include <cstdint>

// Colour families 1..6 (blue, green, orange, purple, red, yellow); the plain piece of colour c
// is 3 + 4 * (c - 1). Collectible k has colour k.
enum class ITEM_TYPE : std::int32_t {
    NONE = 0,
    // This and the two other random kinds, 28 and 41, get colour 0 and no family in the kind
    // table.
    ITEM_RAMDOM = 1,
    ITEM_COLORCONE = 2,
    // Within a family the order is plain, column, row, bomb, four values per colour: GreenBox_BOMB
    // is 3 + 4 + 3 = 10.
    BlueBox = 3,
    BlueBox_COLUMN = 4,
    BlueBox_ROW = 5,
    BlueBox_BOMB = 6,
    GreenBox = 7,
    GreenBox_COLUMN = 8,
    GreenBox_ROW = 9,
    GreenBox_BOMB = 10,
    ORANGEBOX = 11,
    ORANGEBOX_COLUMN = 12,
    ORANGEBOX_ROW = 13,
    ORANGEBOX_BOMB = 14,
    PURPLEBOX = 15,
    PURPLEBOX_COLUMN = 16,
    PURPLEBOX_ROW = 17,
    PURPLEBOX_BOMB = 18,
    REDBOX = 19,
    REDBOX_COLUMN = 20,
    REDBOX_ROW = 21,
    REDBOX_BOMB = 22,
    YELLOWBOX = 23,
    YELLOWBOX_COLUMN = 24,
    YELLOWBOX_ROW = 25,
    YELLOWBOX_BOMB = 26,
    BREAKABLE = 27,
    ROCKET_RANDOM = 28,
    // Item::IsGingerbread and the colour table count upward from here, so the six values must stay
    // consecutive and in colour order.
    ROCKET_1 = 29,
    ROCKET_2 = 30,
    ROCKET_3 = 31,
    ROCKET_4 = 32,
    ROCKET_5 = 33,
    ROCKET_6 = 34,
    // Item::IsChocolate tests the range 35 to 40; a value inserted between the layers would count
    // as one.
    MINE_1_LAYER = 35,
    MINE_2_LAYER = 36,
    MINE_3_LAYER = 37,
    MINE_4_LAYER = 38,
    MINE_5_LAYER = 39,
    MINE_6_LAYER = 40,
    ROCK_CANDY_RANDOM = 41,
    ROCK_CANDY_1 = 42,
    ROCK_CANDY_2 = 43,
    ROCK_CANDY_3 = 44,
    ROCK_CANDY_4 = 45,
    ROCK_CANDY_5 = 46,
    ROCK_CANDY_6 = 47,
    // The cross kinds lie outside the blocks of four, so 3 + 4 * (c - 1) plus an offset never
    // reaches a family's cross.
    BlueBox_Cross = 48,
    GreenBox_Cross = 49,
    ORANGEBOX_Cross = 50,
    PURPLEBOX_Cross = 51,
    REDBOX_Cross = 52,
    YELLOWBOX_Cross = 53,
    COLLECTIBLE_1 = 54,
    COLLECTIBLE_2 = 55,
    COLLECTIBLE_3 = 56,
    COLLECTIBLE_4 = 57,
    COLLECTIBLE_5 = 58,
    COLLECTIBLE_6 = 59,
    COLLECTIBLE_7 = 60,
    COLLECTIBLE_8 = 61,
    COLLECTIBLE_9 = 62,
    COLLECTIBLE_10 = 63,
    COLLECTIBLE_11 = 64,
    COLLECTIBLE_12 = 65,
    COLLECTIBLE_13 = 66,
    COLLECTIBLE_14 = 67,
    COLLECTIBLE_15 = 68,
    COLLECTIBLE_16 = 69,
    COLLECTIBLE_17 = 70,
    COLLECTIBLE_18 = 71,
    COLLECTIBLE_19 = 72,
    COLLECTIBLE_20 = 73,
};

// Highest kind plus one, 73 + 1. It sizes the table in model/Item.cpp and bounds its lookups, so
// raise it together with a new last kind.
constexpr int kItemTypeCount = 74;

enum class TILE_TYPE : std::int32_t {
    NONE = 0,
    PASS_THROUGH = 1,
    LIGHT_TILE = 2,
    DARD_TILE = 3,
};

enum class WAFFLE_TYPE : std::int32_t {
    NONE = 0,
    WAFFLE_1 = 1,
    WAFFLE_2 = 2,
    WAFFLE_3 = 3,
};

enum class LOCK_TYPE : std::int32_t {
    NONE = 0,
    LOCK_1 = 1,
};

enum class TARGET_TYPE : std::int32_t {
    NONE = 0,
    SCORE = 1,
    ITEM = 2,
    BREAKABLE = 3,
    WAFFLE = 4,
    COLLECTIBLE = 5,
    COLUMN_ROW_BREAKER = 6,
    BOMB_BREAKER = 7,
    X_BREAKER = 8,
    LOCK = 9,
    COLORCONE = 10,
    ROCKET = 11,
    TOYMINE = 12,
    ROCK_CANDY = 13,
};

// NORMAL, not NONE, is the zero value, and it is what a new Item starts with.
enum class BREAKER_EFFECT : std::int32_t {
    NORMAL = 0,
    BIG_ROW_BREAKER = 1,
    BIG_COLUMN_BREAKER = 2,
    CROSS = 3,
    CROSS_X_BREAKER = 4,
    BOMB_X_BREAKER = 5,
    COLUMN_EFFECT = 6,
    ROW_EFFECT = 7,
    NONE = 8,
};

enum class FIND_DIRECTION : std::int32_t {
    NONE = 0,
    ROW = 1,
    COLUMN = 2,
};

// Scoped enums do not convert to integers by themselves; table indexing and range tests go through
// this cast.
template <class E>
constexpr std::int32_t ToInt(E e) {
    return static_cast<std::int32_t>(e);
}
