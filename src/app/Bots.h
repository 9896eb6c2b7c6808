// The autoplay bots of `tapfall sim`: given a board that takes taps, which cell to tap. They read
// the board only; the move itself goes through the same tap a finger makes.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string_view>
#include <vector>

class itemGrid;

enum class BotKind { Random, Greedy };

std::optional<BotKind> BotByName(std::string_view name);

struct BotCell {
    int row = 0;
    int column = 0;
    bool operator==(const BotCell&) const = default;
};

// The cells a tap is worth making on: a piece that joins a group of two or more, or a special
// piece. In cell order.
std::vector<BotCell> PlayableCells(const itemGrid& board);

// What a tap on a cell is expected to do at once: the pieces it clears (the group, or what a
// special piece's blast reaches, with the obstacles they hit and the specials they set off) and
// the share of the open targets that takes, each target weighing its share of the level's amount.
// Falls, refills and the colour a cone in a blast picks are not foreseen.
struct TapForecast {
    int groupSize = 0;  // a plain group's size; for a special piece, the pieces its blast clears
    double targetShare = 0.0;
};
TapForecast Forecast(const itemGrid& board, BotCell cell);

class Bot {
public:
    // The seed drives the random bot's own draws, never the game's generator: a bot's choice does
    // not change what the board deals.
    Bot(BotKind kind, std::uint64_t seed);

    // Nothing when the board offers no cell worth tapping.
    std::optional<BotCell> Choose(const itemGrid& board);
    BotKind kind() const { return kind_; }

private:
    std::optional<BotCell> ChooseGreedy(const itemGrid& board) const;

    BotKind kind_;
    std::mt19937_64 draws_;
};
