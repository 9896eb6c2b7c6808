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

#include "platform/Vec3.h"

class World;

// `args` are the words after "drive". Exit status: 0 when every step ran, 2 on bad arguments or a
// step that cannot be done (one line on stderr naming it), 1 on anything else.
int RunDrive(const std::vector<std::string>& args, std::function<bool(World&, const std::string&)> shoot = {});

struct DriveOptions {
    std::string dataDir;  // empty: a fresh temporary folder, removed afterwards
    std::uint64_t seed = 1;
    std::optional<std::string> now;  // "YYYY-MM-DDTHH:MM:SS", local time; the wall clock starts there
    std::string steps;
    std::optional<std::string> sandbox;  // how the test store answers: "succeed", "fail", "cancel"
    bool noAds = false;                  // no house ads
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
