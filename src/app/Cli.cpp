/*
 * Turns the process arguments into one action and an exit status. RunCli wraps RunCommand, which
 * first hands `sim` and `drive` the rest of their words untouched, then takes the data folder out
 * of the list, answers help and `level check`, and otherwise gathers a PlayOptions for RunGame.
 * Options are read in one pass, and rules that span several of them are checked after it, so their
 * order on the line does not matter there. Status 2 means the command line was refused and 1 that
 * an exception escaped; other statuses come from the command that ran.
 */
#include "app/Cli.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Drive.h"
#include "app/LevelCheck.h"
#include "app/Play.h"
#include "app/Sim.h"
#include "boosters/BoosterKinds.h"
#include "content/Content.h"
#include "level/LevelNumbers.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Resources.h"

namespace {
// The caller picks the stream: stdout when help was asked for, stderr after an unknown word. The
// two %s take the booster words and then the booster step forms, so a placeholder added to the
// text needs its argument in the same order.
void PrintUsage(std::FILE* to) {
    std::fprintf(to,
                 "usage:\n"
                 "  tapfall [--data-dir DIR]          play\n"
                 "  tapfall --level [N]               play level N at once (no N: the test level)\n"
                 "  tapfall --level FILE [--stage N]  play a level file as level N (no N: 0)\n"
                 "  tapfall gallery [--page N]        every template laid out for review (arrows turn pages)\n"
                 "  tapfall [gallery] --screenshot FILE [--after SECONDS]   write a PNG, then quit\n"
                 "  tapfall ... [--window WxH] [--fullscreen]   the window's size in pixels; F11 toggles\n"
                 "  tapfall --level N|FILE --seed S   deal the board `tapfall sim` deals with that seed\n"
                 "  tapfall --replay FILE [--level LEVELFILE]   watch a sim's output played again\n"
                 "  tapfall ... --no-ads               no house ads (also \"house_ads\": false in services.json)\n"
                 "  tapfall level check FILE...       load level files and print what was read\n"
                 "  tapfall sim --level N|FILE [--stage N] [--seed S] [--taps \"r,c ...\"] [--data-dir DIR]\n"
                 "  tapfall sim --level N|FILE [--stage N] [--seed S] --bot random|greedy|lookahead|rollout [--runs K "
                 "[--jobs J]]\n"
                 "      either with [--boosters N] [--begin %s]; taps may fire boosters\n"
                 "      (%s); bots with --bot-boosters\n"
                 "                                    play a level headless, one JSON line per move\n"
                 "  tapfall drive [--data-dir DIR] [--seed S] [--now YYYY-MM-DDTHH:MM:SS] [--window] \"STEP; ...\"|-\n"
                 "                                    the whole game headless, driven by object names\n",
                 BeginBoosterWords().c_str(), BoosterStepForms().c_str());
}

// Pulls "--data-dir DIR" out of the arguments wherever it stands; returns false on a bad use.
bool TakeDataDir(std::vector<std::string>& args) {
    // Takes the first use only. A second one stays in the list, where the play options do not know
    // it.
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--data-dir") continue;
        // Refused before anything is set or erased, so a bad use leaves both the folder and the
        // list as they were.
        if (i + 1 >= args.size() || args[i + 1].empty()) return false;
        Files::SetDataDir(args[i + 1]);
        // The option goes with its value, so {"--data-dir", "d", "gallery"} becomes {"gallery"}
        // and the checks on args[0] in RunCommand still hold.
        args.erase(args.begin() + i, args.begin() + i + 2);
        return true;
    }
    // No --data-dir at all is fine: the folder stays as it is.
    return true;
}

int RunCommand(int argc, char** argv) {
    Resources::SetExecutablePath(argc > 0 ? argv[0] : "tapfall");
    // Just the exact word "debug" changes the level. A driven game does not keep it, as the Driver
    // sets its own level when it starts.
    if (const char* level = std::getenv("TAPFALL_LOG"); level && std::string(level) == "debug")
        Log::SetLevel(Log::Level::Debug);
    std::vector<std::string> args(argv + 1, argv + argc);
    // The simulator reads its own --data-dir: without one it must not touch the player's folder.
    if (!args.empty() && args[0] == "sim") return RunSim(std::vector<std::string>(args.begin() + 1, args.end()));
    // Like `sim`, this must come before TakeDataDir: RunDrive parses a --data-dir of its own.
    if (!args.empty() && args[0] == "drive") {
        const int status =
            RunDrive(std::vector<std::string>(args.begin() + 1, args.end()), {ShootWorld, OpenDriveWindow});
        // Comes after RunDrive has returned, when its Driver and the world that drew into the
        // window are gone. RunDrive turns exceptions into a status, so this line is reached after
        // a failure too.
        CloseDriveWindows();
        return status;
    }
    if (!TakeDataDir(args)) {
        std::fprintf(stderr, "tapfall: --data-dir needs a folder\n");
        return 2;
    }
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        PrintUsage(stdout);
        return 0;
    }
    // `level` alone, or with another second word, falls through to the option loop and ends there
    // as an unknown command.
    if (args.size() >= 2 && args[0] == "level" && args[1] == "check") {
        std::vector<std::string> files(args.begin() + 2, args.end());
        if (files.empty()) {
            std::fprintf(stderr, "tapfall level check: no files given\n");
            return 2;
        }
        return RunLevelCheck(files);
    }
    PlayOptions play;
    // Kept apart until the loop is over, because --stage may stand before the --level FILE it
    // belongs to.
    std::optional<int> stage;
    if (!args.empty() && args[0] == "gallery") {
        play.scene = "Gallery";
        args.erase(args.begin());
    }
    // A branch that takes a value moves i onto it, and the loop then steps past. Where a branch
    // asks for a following word and there is none, the option drops to the last else: a closing
    // `--screenshot` is reported as an unknown command.
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--screenshot" && i + 1 < args.size()) {
            play.screenshotPath = args[++i];
        } else if (args[i] == "--no-ads") {
            play.noAds = true;
        } else if (args[i] == "--level" && (i + 1 == args.size() || args[i + 1].rfind("--", 0) == 0)) {
            play.level = 0;  // no level chosen: the board plays the test level
            // The last --level wins: in `--level my.json --level 7` the file is dropped again,
            // here and in the branch for numbers.
            play.levelFile.clear();
        } else if (args[i] == "--level") {
            const std::string& value = args[++i];
            // Anything but a plain number names a file, checked before the window opens.
            const bool file = !value.empty() && !PlainNumber(value);
            // An empty value does not count as a file name; it is judged with the numbers. The
            // number must be at least 1, so 0, which stands for the test level inside, cannot be
            // typed.
            const auto level = file ? std::nullopt : ParseDecimal(value);
            if (file) {
                play.levelFile = value;
            } else if (!level || *level < 1 || *level > std::numeric_limits<int>::max()) {
                std::fprintf(stderr, "tapfall: --level needs a level number or file\n");
                return 2;
            } else {
                play.level = static_cast<int>(*level);
                play.levelFile.clear();
            }
        } else if (args[i] == "--stage" && i + 1 < args.size()) {
            // Unlike --level, 0 is accepted here. The upper bound is checked before the value is
            // narrowed to int.
            const auto number = PlainNumber(args[i + 1]) ? ParseDecimal(args[i + 1]) : std::nullopt;
            if (!number || *number > std::numeric_limits<int>::max()) {
                std::fprintf(stderr, "tapfall: --stage needs a level number, not '%s'\n", args[i + 1].c_str());
                return 2;
            }
            stage = static_cast<int>(*number);
            ++i;
        } else if (args[i] == "--window") {
            int w = 0, h = 0;
            // Catches anything after the size: "900x700" fills two fields and passes, "900x700px"
            // fills three and "900" one, and both are refused.
            char tail = 0;
            if (i + 1 >= args.size() || std::sscanf(args[i + 1].c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 64 ||
                h < 64 || w > 8192 || h > 8192) {
                std::fprintf(stderr, "tapfall: --window needs a size such as 900x700 (64 to 8192 pixels a side)\n");
                return 2;
            }
            play.windowWidth = w;
            play.windowHeight = h;
            ++i;
        } else if (args[i] == "--seed") {
            std::uint64_t seed = 0;
            const std::string value = i + 1 < args.size() ? args[i + 1] : std::string();
            const auto end = value.data() + value.size();
            if (!PlainNumber(value) || std::from_chars(value.data(), end, seed).ptr != end) {
                std::fprintf(stderr, "tapfall: --seed needs a whole number from 0 to 18446744073709551615\n");
                return 2;
            }
            play.seed = seed;
            ++i;
        } else if (args[i] == "--replay" && i + 1 < args.size()) {
            play.replayFile = args[++i];
        } else if (args[i] == "--page" && play.scene == "Gallery" && i + 1 < args.size()) {
            const auto number = PlainNumber(args[i + 1]) ? ParseDecimal(args[i + 1]) : std::nullopt;
            if (!number || *number < 1 || *number > GalleryPages()) {
                std::fprintf(stderr, "tapfall: gallery --page needs a page from 1 to %d\n", GalleryPages());
                return 2;
            }
            // Pages count from 1 on the command line and from 0 inside, so `--page 1` sets 0.
            // Without `gallery` as the first word the option is unknown.
            SetGalleryPage(static_cast<int>(*number) - 1);
            ++i;
        } else if (args[i] == "--fullscreen") {
            play.fullscreen = true;
        } else if (args[i] == "--after" && i + 1 < args.size()) {
            try {
                // The whole word, finite and not negative: "inf" or "nan" would never take the picture.
                const std::string& word = args[++i];
                // stod stops at the first character it cannot use, so "5s" gives 5 with one
                // character used of two and is refused. Its own exceptions, for no number or one
                // out of range, land in the same handler.
                size_t used = 0;
                const double seconds = std::stod(word, &used);
                if (used != word.size() || !std::isfinite(seconds) || seconds < 0) throw std::invalid_argument(word);
                play.screenshotAfter = seconds;
            } catch (const std::exception&) {
                std::fprintf(stderr, "tapfall: --after needs seconds\n");
                return 2;
            }
        } else {
            std::fprintf(stderr, "tapfall: unknown command '%s'\n", args[i].c_str());
            PrintUsage(stderr);
            return 2;
        }
    }
    // The file is what counts: --stage with a level number, or with a file that a later --level
    // replaced, is refused.
    if (stage && play.levelFile.empty()) {
        std::fprintf(stderr, "tapfall: --stage goes with --level FILE\n");
        return 2;
    }
    // A level file is played under its stage number: `--level my.json --stage 12` plays the file
    // as level 12. This must precede the seed check, which would otherwise find no level for a
    // file.
    if (!play.levelFile.empty()) play.level = stage.value_or(0);
    if (play.seed && !play.level) {
        std::fprintf(stderr, "tapfall: --seed goes with --level\n");
        return 2;
    }
    // The level has been filled in for a file by now, so testing it alone would refuse `--replay
    // FILE --level LEVELFILE` too. The empty levelFile is what marks a typed level number.
    if (!play.replayFile.empty() && (play.seed || (play.level && play.levelFile.empty()))) {
        std::fprintf(stderr,
                     "tapfall: a replay takes its level and seed from the file (--level only for a level file)\n");
        return 2;
    }
    return RunGame(play);
}
}  // namespace

int RunCli(int argc, char** argv) {
    // Whatever a file or an argument holds, the process ends with a line and a status, not an abort.
    try {
        return RunCommand(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tapfall: internal error: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "tapfall: internal error\n");
    }
    // Reached from the two handlers alone, which keeps 1 apart from the 2 of a refused command
    // line.
    return 1;
}
