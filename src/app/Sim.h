// `tapfall sim`: one level played headless on the virtual clock with scripted taps, each settled
// move printed as a JSON line on stdout. Scripts and bots read that output, so its shape is fixed.
// The same driver serves the benchmarks, which play moves and levels without printing.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/Bots.h"
#include "board/BoosterType.h"
#include "platform/Ref.h"

class BoardCopy;
class CourseCopy;
class InputSource;
class itemGrid;
class Renderer;
class World;

// `args` are the words after "sim". Exit status: 0 when the run ended (won, lost or unfinished),
// 2 on bad arguments or a level that cannot be played (one line on stderr), 1 on anything else.
int RunSim(const std::vector<std::string>& args);

using SimCell = BotCell;

// One step of a script: a tap on a cell, or a booster fired on it ("row:4,4"); the oven booster
// takes a second cell ("oven:0,0:8,8").
struct SimStep : SimCell {
    BOOSTER_TYPE booster = BOOSTER_TYPE::NONE;
    SimCell second;
};

struct SimOptions {
    std::string level;  // a level number, or a file when it is anything else
    int stage = 0;      // the number of a level read from a file
    bool stageGiven = false;
    std::uint64_t seed = 1;
    std::vector<SimStep> taps;
    int boosters = -1;                     // every booster's stock for the run; -1: the save's
    std::vector<BOOSTER_TYPE> begin;       // begin boosters ticked before the board is built
    std::optional<BotKind> bot;            // plays instead of the taps
    bool botBoosters = false;              // the bot may use boosters
    int rollouts = Bot::kDefaultRollouts;  // the rollout bot's plays forward per candidate tap
    int runs = 0;                          // with a bot: seeds seed … seed + runs - 1, one result line each
    int jobs = 0;                          // worker processes for the runs; 0: one per core
    std::string dataDir;                   // empty: a fresh temporary folder, removed afterwards
    // A kind's own stock, over `boosters` (what a replay fired of it).
    std::map<BOOSTER_TYPE, int> stocks;
    bool help = false;
    bool tutorial = false;  // play the level's tutorial (a fresh player's first visit)
    // Game seconds without any change on the board after which a wait gives up ("unfinished");
    // 0: two minutes. Not on the command line: tests shorten it.
    double stuckSeconds = 0;
};

// The error text (one line, no program name) when the words are not a valid use.
std::optional<std::string> ParseSimArgs(const std::vector<std::string>& args, SimOptions& out);

// The taps a board takes in this frame: play is waiting for the player and nothing holds it.
bool AcceptsTaps(const itemGrid& board);
// A move has settled when an end-of-move decision taken after `decisionsBefore` has run its
// routine to the end and nothing is destroying, dropping, flying or being cleared; or, once
// the level has left play, when every routine has run out.
bool MoveSettled(const itemGrid& board, int decisionsBefore);

enum class SimResult { Unfinished, Won, Lost };

// One level on a headless world. Only one exists at a time: the runtime's services are shared.
class Simulation {
public:
    explicit Simulation(const SimOptions& options);
    ~Simulation();
    Simulation(const Simulation&) = delete;
    Simulation& operator=(const Simulation&) = delete;

    // Empty when the level is ready to play; otherwise why it cannot be.
    const std::string& error() const { return error_; }

    // Runs the start sequence; false when the board never came up.
    bool Start();
    // Waits for the board to take taps, taps the cell and waits until the move has settled or
    // a result popup opened. True when the board took the tap (it spent a move).
    bool Tap(SimCell cell) {
        if (!TapCell(cell)) return false;
        Settle();
        return true;
    }
    // The two halves: the tap, then the wait for the move it started.
    bool TapCell(SimCell cell);
    void Settle();
    // A look ahead, in a copy of the run that is thrown away afterwards: the frames grow coarser
    // and the wait ends once the board has refilled and stands still (or the targets are met),
    // without waiting for flights and the end-of-move decision.
    bool PlayAhead(SimCell cell);
    // Presses the booster's button when the bar takes it, touches the cell(s) and waits until the
    // move has settled. True when the booster fired; one that could not (none in stock, locked at
    // this level, a piece it cannot act on) is disarmed again and the board is left as it was.
    bool FireBooster(const SimStep& step);
    // One step of a script, a tap or a booster.
    bool Step(const SimStep& step) { return step.booster == BOOSTER_TYPE::NONE ? Tap(step) : FireBooster(step); }
    // The bot taps until the level leaves play; `onTap` hears each tap as it settles. A board
    // that takes taps but offers the bot nothing (a dead board before its reshuffle) is waited on.
    // With boosters allowed (--bot-boosters) it fires them too; `onTap` hears each booster step.
    // A looking bot without foresight of its own is given this run's (MakeForesee).
    void PlayBot(Bot& bot, const std::function<void(const SimStep&, bool)>& onTap = {});
    // After the script: lets a running end of level (bonus play, a pending popup) finish.
    SimResult Finish();
    SimResult result() const;

    // The output lines; they need the board.
    nlohmann::ordered_json FirstLine() const;
    nlohmann::ordered_json TapLine(SimCell cell, bool accepted) const;
    nlohmann::ordered_json StepLine(const SimStep& step, bool accepted) const;
    nlohmann::ordered_json ResultLine(SimResult result) const;

    // Called on every frame the simulation waits through, after the frame: checks can watch the
    // board's bookkeeping all the way, not only between moves.
    std::function<void(const itemGrid&)> onFrame;
    // The moves left when every target was first met (before the bonus play spends them).
    std::optional<int> movesLeftAtTargetsMet() const { return movesLeftAtTargetsMet_; }

    // The looking bots' foresight: each probe is played on this run and the run is then put back
    // exactly as it was (the board, its pieces and routines, the random stream, the clock), in this
    // process. Exact, however many taps a probe plays, on a board at rest, waiting in its idle
    // chain or with its one cascade routine polling short of its decision (CanCopyExactly); a
    // board caught anywhere else is forked instead where the build can
    // fork; the browser build plays it on the copy all the same.
    Foresee MakeForesee();
    // The copy alone: a probe it cannot play comes back unplayed.
    Foresee CopiedForesee();
    bool CanCopyExactly() const;

    // Shows the run in a window: frames are drawn there, and the window's own events (closing it,
    // resizing) are read before the script's taps, which alone play. Before Start.
    void Watch(InputSource& window, Renderer& renderer);

    // Empty once the level scene has gone (nothing in a run leaves it, but a broken level could).
    itemGrid* board() const { return board_.get(); }
    World* world() const;

private:
    struct Impl;
    bool Prepare(const SimOptions& options);
    bool BuildLevel();
    // Runs frames until `done` holds or `seconds` of game time pass, watching every frame.
    bool RunUntil(const std::function<bool()>& done, double seconds);
    // Runs frames until `done` holds, for as long as the board keeps changing: a level that shows
    // no change for `stuckSeconds` of game time is stuck.
    bool RunWhileBusy(const std::function<bool()>& done);
    // Waits for the board to take a tap; false when the level has left play instead.
    bool WaitForTurn();
    void SetBoosters(const SimOptions& options);
    bool PressBoosterButton(BOOSTER_TYPE type);
    void Touch(SimCell cell);
    // A booster the bot may fire now instead of a tap, by the bot's kind.
    std::optional<SimStep> BoosterChoice(BotKind kind, std::uint64_t draw) const;

    // One probe on a copy of the run; nothing when the run cannot step aside now.
    std::optional<Foresight> ForeseeInProcess(const Probe& probe, const BoardCopy& copy, const CourseCopy& course);

    std::unique_ptr<Impl> impl_;
    Ref<itemGrid> board_;
    std::string error_;
    int level_ = 0;
    std::uint64_t seed_ = 1;
    int decisionsBeforeTap_ = 0;
    double stuckSeconds_ = 0;
    std::optional<int> movesLeftAtTargetsMet_;
    std::vector<BOOSTER_TYPE> begun_;  // the begin boosters ticked for the run
    bool botBoosters_ = false;
};
