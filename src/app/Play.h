// The windowed game: opens the SDL backend and runs the frame loop on the real clock.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct PlayOptions {
    std::string scene = "Title";
    // A level to open at once instead of the first scene; 0 for the test level.
    std::optional<int> level;
    // A level file to play instead of the level's own; `level` is then the number it stands for.
    // A file that cannot be played is refused before the window opens.
    std::string levelFile;
    // When set: write a PNG after `screenshotAfter` seconds of game time, then quit. Those frames run
    // on fixed 1/60 s steps as fast as they draw, so a screenshot is the same on any machine.
    std::string screenshotPath;
    double screenshotAfter = 1.0;
    // The window's size in pixels (0: fitted to the screen or as last closed) and fullscreen.
    int windowWidth = 0, windowHeight = 0;
    bool fullscreen = false;
    // With a level: seeds the shared generator as `tapfall sim --seed` does, so the board dealt is
    // the one the simulator deals.
    std::optional<std::uint64_t> seed;
    // The output of a `tapfall sim` run to play again in the window (`levelFile`: the file it played).
    std::string replayFile;
    bool noAds = false;  // no house ads, whatever the settings say
};

// Returns 2 for a level file that cannot be played, 1 when the game cannot start.
// With TAPFALL_TIMING=1 it prints to stderr when the first frame was on screen and when the first
// scene was drawn with all its art, in milliseconds after start and as wall-clock seconds.
int RunGame(const PlayOptions& options);

class World;
// Draws the world as it is into a PNG through the window's renderer (opened on first use, with
// SDL_VIDEODRIVER=offscreen it needs no screen), once every picture is ready: `tapfall drive`'s
// `shot` step. False when no window can be opened or the file cannot be written.
bool ShootWorld(World& world, const std::string& path);
class Renderer;
// The window `tapfall drive --window` draws every frame in (opened on first use; the same window
// then takes the `shot` pictures); nothing when no window can be opened.
Renderer* OpenDriveWindow();
// Closes that window, its sound and the pictures taken through it, once the driven world is gone:
// before SDL itself shuts down (or the sound's keeper would find the library gone under it), and
// while the data folder the window remembers its place in is still known.
void CloseDriveWindows();
