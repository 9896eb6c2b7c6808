// `tapfall drive`: the whole game headless on the virtual clock, from the title scene, driven by
// steps that name what a player would touch ("click PlayButton; wait 2; dump"). Every screen can
// be checked this way without a window; a run on the same data folder continues one player's story.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Bots.h"
#include "platform/Vec3.h"

class Renderer;
class World;

// What a driven game may show itself on, where the program has a window to offer.
struct DriveScreen {
    // Writes a picture of the screen for the `shot FILE` step.
    std::function<bool(World&, const std::string&)> shoot;
    // Opens the window every frame is drawn in (`--window`); nothing when none can be opened.
    std::function<Renderer*()> window;
};

// `args` are the words after "drive". Exit status: 0 when every step ran, 2 on bad arguments or a
// step that cannot be done (one line on stderr naming it), 1 on anything else. With "-" for the
// steps they are read from standard input, a line at a time, each answered before the next is read.
int RunDrive(const std::vector<std::string>& args, DriveScreen screen = {});

struct DriveOptions {
    std::string dataDir;  // empty: a fresh temporary folder, removed afterwards
    std::uint64_t seed = 1;
    std::optional<std::string> now;      // "YYYY-MM-DDTHH:MM:SS", local time; the wall clock starts there
    std::string steps;                   // "-": read from standard input
    std::optional<std::string> sandbox;  // how the test store answers: "succeed", "fail", "cancel"
    bool noAds = false;                  // no house ads
    // Every frame is drawn in a window, at the display's pace, as a player's game draws them: its
    // drawing and its memory are the game's own, on a clock that still steps 1/60 s a frame.
    bool window = false;
    std::function<Renderer*()> openWindow;
    // Writes a picture of the screen for the `shot FILE` step; empty where no window exists.
    std::function<bool(World&, const std::string&)> shoot;
};

// The error text when the words are not a valid use.
std::optional<std::string> ParseDriveArgs(const std::vector<std::string>& args, DriveOptions& out);
// "a; b; c" into its steps, blanks around each trimmed, empty ones dropped.
std::vector<std::string> SplitSteps(const std::string& steps);

// Where a player would touch the first active object of that name, in screen pixels; none when
// there is no such object (`offScreen` set when there is one, but out of sight). The browser page's
// test finds its buttons with it too.
std::optional<Vec3> FindOnScreen(const World& world, const std::string& name, bool& offScreen);
// The cell a player would tap next (`tap best`): the greedy bot's, or while a lesson waits for its
// tap, the largest group it lights; a careless one (`tap worst`, the quick way to a lost level) the
// smallest group there is. None when nothing is worth tapping.
std::optional<BotCell> PlayersChoice(const itemGrid& board, bool careless = false);
// Where the board's cell is on the screen; none without a board or such a cell.
std::optional<Vec3> CellOnScreen(World& world, int row, int column);
// The screen as one JSON line: scene, popups, texts, lives, coins, boosters, the tutorial (`dump`).
std::string DescribeWorld(const World& world);

// One game on a headless world. Only one exists at a time: the runtime's services are shared.
class Driver {
public:
    explicit Driver(const DriveOptions& options);
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // Empty when the game is running; otherwise why it could not start.
    const std::string& error() const { return error_; }

    // Runs one step. The error text when it cannot be done; a `dump` adds a line to `output`.
    std::optional<std::string> Step(const std::string& step);
    // The game has ended (a `quit` step, or the game itself ended the app).
    bool ended() const;
    // The state `dump` prints, as one JSON line.
    std::string Dump() const;

    std::vector<std::string> output;
    World& world();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string error_;
};
