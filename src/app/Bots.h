// The autoplay bots of `tapfall sim`: given a board that takes taps, which cell to tap. They read
// the board only; the move itself goes through the same tap a finger makes.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string_view>
#include <vector>

class itemGrid;

enum class BotKind { Random, Greedy, Lookahead, Rollout };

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

// One cell per group (its first in cell order) or special piece, in cell order, with its forecast.
std::vector<std::pair<BotCell, TapForecast>> GroupCandidates(const itemGrid& board);

// What the lookahead bot learns from playing one tap forward: the board once the move has settled.
struct Foresight {
    bool played = false;  // the tap was taken and the move ran
    bool won = false;     // every target met
    std::array<int, 4> targetLeft{};
    int score = 0;
    double toyDepth = 0;   // how far down the toys that are still wanted stand, 0 top .. 1 bottom row
    double nextShare = 0;  // the best next tap's forecast share of the open targets
    int nextGroup = 0;     // the largest group the next tap could clear
    int playable = 0;      // cells worth tapping
    int taps = 0;          // taps the play forward took, its first included
};

// One play forward: the cell tapped first, the seed of the refills the copy draws (a player never
// sees what falls in, so no copy deals from the run's own stream), and how many greedy taps follow.
struct Probe {
    BotCell cell;
    std::uint64_t refills = 0;
    int followUp = 0;
};

// Plays each probe forward on a copy of the board and returns what came of each, leaving the board
// as it was. The simulator gives the looking bots one; without it they fall back to the greedy choice.
using Foresee = std::function<std::vector<Foresight>(const std::vector<Probe>&)>;

// One probe played forward on the run as it stands, which it changes: the shared random stream is
// reseeded with the probe's own seed first, so what falls in is a guess, not the run's future.
// `play` taps a cell and waits for the board to settle; `board` is the board afterwards.
Foresight PlayProbe(const Probe& probe, const std::function<bool(BotCell)>& play,
                    const std::function<const itemGrid*()>& board);

// Foresight by a forked copy of this process per probe, which holds the whole game (board,
// generators, routines). The simulator keeps it for a run it cannot copy in the process
// (Simulation::Foresee). The caller makes sure no other thread runs when it is used.
Foresee ForkedForesee(std::function<bool(BotCell)> play, std::function<const itemGrid*()> board);

// How far a tap on a cell lands from the nearest piece, cage or waffle a target still wants, in
// steps across the board (from its group's nearest member for a plain group); kFarAway when nothing
// is wanted. What the looking bots aim at once no tap takes anything off a target.
constexpr int kFarAway = 1 << 20;
int DistanceToWanted(const itemGrid& board, BotCell cell);

// What the board shows now, as the lookahead bot weighs it; the same measure the children report.
Foresight Measure(const itemGrid& board);

class Bot {
public:
    // The seed drives the random bot's own draws, never the game's generator: a bot's choice does
    // not change what the board deals.
    Bot(BotKind kind, std::uint64_t seed);

    // The rollout bot's budget: plays forward per candidate tap, each with refills of its own.
    static constexpr int kDefaultRollouts = 4;
    void SetRollouts(int rollouts) { rollouts_ = rollouts; }

    // Nothing when the board offers no cell worth tapping.
    std::optional<BotCell> Choose(const itemGrid& board);
    BotKind kind() const { return kind_; }

    bool needsForesight() const { return kind_ == BotKind::Lookahead || kind_ == BotKind::Rollout; }
    void SetForesee(Foresee foresee) { foresee_ = std::move(foresee); }
    bool hasForesee() const { return static_cast<bool>(foresee_); }

private:
    std::optional<BotCell> ChooseGreedy(const itemGrid& board) const;

    std::optional<BotCell> ChooseLookahead(const itemGrid& board);
    std::optional<BotCell> ChooseRollout(const itemGrid& board);
    // The candidates worth playing forward, best first: by the greedy order, or, when no tap takes
    // anything off a target, by how close each comes to what the targets still want.
    std::vector<std::pair<BotCell, TapForecast>> Shortlist(const itemGrid& board, size_t width) const;

    Foresee foresee_;
    int rollouts_ = kDefaultRollouts;

    BotKind kind_;
    std::mt19937_64 draws_;
};
