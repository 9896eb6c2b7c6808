/*
 * Plays the whole game from a list of text steps, without a player. ParseDriveArgs and SplitSteps
 * turn the words into options and steps; a Driver then sets up the data folder, random stream,
 * services and clock, creates the world and loads the title scene. Step finds places on the
 * screen, presses them through a scripted input and runs the frames itself, so game time passes
 * only when a step runs it. Answers collect in the driver's output, which RunDrive prints after
 * each step or line of steps. Much of this state is process-wide, so two Drivers must not live at
 * once.
 */
#include "app/Drive.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string_view>
#include <system_error>

#include "app/Bots.h"
#include "board/BoardTutorial.h"
#include "board/Node.h"
#include "board/itemGrid.h"
#include "boosters/BoosterKinds.h"
#include "content/Content.h"
#include "content/MonetisationContent.h"
#include "content/Sounds.h"
#include "level/LevelNumbers.h"
#include "model/Configuration.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/DateTime.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/RectTransform.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "platform/headless/ScriptedInput.h"
#include "progress/CoreData.h"
#include "tutorial/Help.h"
#include "ui/Popup.h"

namespace {
namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// The longest single wait, in game seconds: a typo must not run for hours.
constexpr double kMostWaitSeconds = 24 * 3600;

// Messages can carry step text or an exception's words, and a line break in them would split one
// report into several. Each break character becomes its own blank, so "\r\n" leaves two.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

// Once a first character is found a last one must exist, so the second search needs no check. Text
// of nothing but blanks gives "".
std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// A leading plus is skipped by hand, since from_chars refuses one: "+5" gives 5 and "-5" gives -5.
// The whole text must be used up, so "5s" is refused, and so are "", "+" and "inf".
std::optional<double> Seconds(const std::string& text) {
    double value = 0;
    const char* begin = text.data();
    if (!text.empty() && text[0] == '+') ++begin;
    const char* end = text.data() + text.size();
#if __cpp_lib_to_chars >= 201611L
    auto [at, ec] = std::from_chars(begin, end, value);
    if (begin == end || ec != std::errc() || at != end || !std::isfinite(value)) return std::nullopt;
#else
    // A library without from_chars for doubles (the browser build's): strtod on what from_chars would
    // take, a plain decimal number; the game never changes the C locale, so the point is a point.
    if (begin == end ||
        std::string_view(begin, static_cast<size_t>(end - begin)).find_first_not_of("0123456789.eE+-") !=
            std::string_view::npos ||
        *begin == '+')
        return std::nullopt;
    const std::string number(begin, end);
    char* at = nullptr;
    // strtod sets errno on a failure but does not reset it on success, so a leftover ERANGE would
    // make a good number look out of range.
    errno = 0;
    value = std::strtod(number.c_str(), &at);
    if (errno == ERANGE || at != number.c_str() + number.size() || !std::isfinite(value)) return std::nullopt;
#endif
    return value;
}

// The whole text must be one int: "3.5", "3x" and "+3" give nothing. A minus is accepted, so a
// negative row or column is left to the board's lookup in CellOnScreen.
std::optional<int> Whole(const std::string& text) {
    int value = 0;
    auto [at, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || at != text.data() + text.size()) return std::nullopt;
    return value;
}

// A folder of its own under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    // mkdtemp writes the name it made over the X's in `pattern`, so the string is the real path
    // afterwards. On failure path_ stays empty, which the Driver reports as an error.
    TempDir() {
        std::error_code ec;
        std::string pattern = (fs::temp_directory_path(ec) / "tapfall-drive-XXXXXX").string();
        if (ec) pattern = "/tmp/tapfall-drive-XXXXXX";
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempDir() {
        if (path_.empty()) return;
        // The error_code form of remove_all reports instead of throwing for file errors, as a
        // destructor must not throw.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    // A copy would be a second owner, and the first of the two to go would delete the folder under
    // the other.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Without a camera a fixed size stands in, so the canvas conversion and the shares that `where`
// computes still have a size to work with.
int ScreenWidth() { return Camera::main ? Camera::main->pixelWidth : 720; }
int ScreenHeight() { return Camera::main ? Camera::main->pixelHeight : 1280; }

// Where a finger would touch the object: the centre of its place on the interface, or of the
// point the camera shows it at.
Vec3 ScreenPoint(const SceneObject* o) {
    if (const Canvas* canvas = CanvasOf(o)) {
        const Rect r = CanvasRectOf(o);
        return canvas->CanvasToScreen({r.x, r.y, 0}, ScreenWidth(), ScreenHeight());
    }
    return Camera::main ? Camera::main->WorldToScreenPoint(o->position()) : Vec3::zero();
}

// The edges count as on the screen: at 720 by 1280 both (0, 0) and (720, 1280) pass.
bool OnScreen(Vec3 p) { return p.x >= 0 && p.y >= 0 && p.x <= ScreenWidth() && p.y <= ScreenHeight(); }

// Depth-first over active objects, as Find walks them.
void Walk(SceneObject* o, const std::function<bool(SceneObject*)>& visit) {
    // An inactive object, or one about to be destroyed, hides everything below it as well.
    if (!o->activeSelf() || o->destroyPending()) return;
    // A false from `visit` skips this object's children, not the rest of the walk: siblings and
    // later roots are still visited. A visitor that wants to stop must go on returning false.
    if (!visit(o)) return;
    for (size_t k = 0; k < o->childCount(); ++k) Walk(o->GetChild(k), visit);
}
void WalkWorld(const World& world, const std::function<bool(SceneObject*)>& visit) {
    for (const auto& root : world.roots()) Walk(root.get(), visit);
}
}  // namespace

// ---- Arguments ----

std::optional<std::string> ParseDriveArgs(const std::vector<std::string>& args, DriveOptions& out) {
    // Returns nothing on success and the message otherwise. Everything in `out` is reset first, so
    // a caller's own settings must be made after the call; after an error it may be half filled.
    out = DriveOptions{};
    bool stepsGiven = false, dataDirGiven = false, seedGiven = false;
    for (size_t k = 0; k < args.size(); ++k) {
        const std::string& word = args[k];
        if (word == "--data-dir" || word == "--seed" || word == "--now") {
            if (k + 1 >= args.size()) return word + " needs a value";
            // The next word is taken as the value whatever it looks like: in `--seed --window` the
            // seed is "--window", which then fails as a number.
            const std::string& value = args[++k];
            if (word == "--data-dir") {
                if (dataDirGiven) return "--data-dir given twice";
                if (value.empty()) return "--data-dir needs a folder";
                dataDirGiven = true;
                out.dataDir = value;
            } else if (word == "--seed") {
                if (seedGiven) return "--seed given twice";
                seedGiven = true;
                auto seed = PlainNumber(value) ? ParseDecimal(value) : std::nullopt;
                if (!seed) return "--seed needs a whole number, not '" + value + "'";
                out.seed = static_cast<std::uint64_t>(*seed);
            } else {
                if (out.now) return "--now given twice";
                std::string text = value;
                // The T between date and time becomes the blank that the parser is given. The
                // length is tested first, so index 10 exists.
                if (text.size() == 19 && text[10] == 'T') text[10] = ' ';
                if (text.size() != 19 || !DateTime::FromText(text) || text == DateTime::UnsetText())
                    return "--now needs YYYY-MM-DDTHH:MM:SS, not '" + value + "'";
                out.now = text;
            }
        } else if (word == "--sandbox") {
            if (k + 1 >= args.size()) return word + " needs a value";
            const std::string& value = args[++k];
            if (out.sandbox) return "--sandbox given twice";
            if (value != "succeed" && value != "fail" && value != "cancel")
                return "--sandbox is succeed, fail or cancel, not '" + value + "'";
            out.sandbox = value;
        } else if (word == "--no-ads") {
            out.noAds = true;
        } else if (word == "--window") {
            // A plain flag here: unlike the play command's --window, it takes no size.
            out.window = true;
        } else if (word.rfind("--", 0) == 0) {
            // Needs two dashes, so a lone "-" passes on and is stored as the steps, which RunDrive
            // takes as the sign to read standard input.
            return "unknown argument '" + word + "'";
        } else {
            // Steps typed without quotes end here: in `drive tap 1,2` the "1,2" is a second loose
            // word.
            if (stepsGiven) return "the steps go in one argument: \"STEP; STEP; ...\"";
            stepsGiven = true;
            out.steps = word;
        }
    }
    // An empty argument counts as given: the game is then set up and ended with no step run.
    if (!stepsGiven) return "no steps given";
    return std::nullopt;
}

// Cuts at each semicolon and drops blank pieces: "tap 1,2;; wait 1" gives "tap 1,2" and "wait 1".
// There is no way to quote a semicolon inside a step.
std::vector<std::string> SplitSteps(const std::string& steps) {
    std::vector<std::string> out;
    size_t at = 0;
    // The last piece has no semicolon, so `end` becomes the text's size and `at` one more, which
    // ends the loop. With `<=`, text that ends in a semicolon has one last empty piece, dropped
    // like the others.
    while (at <= steps.size()) {
        const size_t end = std::min(steps.find(';', at), steps.size());
        std::string step = Trim(steps.substr(at, end - at));
        if (!step.empty()) out.push_back(std::move(step));
        at = end + 1;
    }
    return out;
}

// ---- The game ----

struct Driver::Impl {
    std::unique_ptr<TempDir> tempDir;  // before the world: removed after it is gone
    // Taken when the Impl is made, before the constructor changes the level, so that the
    // destructor can put it back.
    Log::Level logLevel = Log::GetLevel();
    std::unique_ptr<World> world;
    // The world is given this object's address. Members go in reverse order, which would destroy
    // the input first, so ~Driver drops the world by hand before that.
    ScriptedInput input;
    // The wall clock at world time 0; the time the game sees is this plus the world's time plus
    // clockShift.
    DateTime::TimePoint start;
    std::function<bool(World&, const std::string&)> shoot;
    double clockShift = 0;  // seconds the `clock` steps moved the wall clock
    bool ended = false;
};

// Valid only when error() is empty: a constructor that failed on the data folder leaves no world
// to refer to.
World& Driver::world() { return *impl_->world; }

// A failure is stored in error_ and ends the setup early, so callers must look at error() before
// the first Step, which uses the world unchecked.
Driver::Driver(const DriveOptions& options) : impl_(std::make_unique<Impl>()) {
    Log::SetLevel(Log::Level::Error);
    std::string dataDir = options.dataDir;
    if (dataDir.empty()) {
        impl_->tempDir = std::make_unique<TempDir>();
        dataDir = impl_->tempDir->path();
        if (dataDir.empty()) {
            error_ = "cannot create a temporary data folder";
            return;
        }
    } else {
        // The result of creating the folder is not looked at; the directory test decides. A folder
        // that exists already passes, and a path that names a plain file does not.
        std::error_code ec;
        fs::create_directories(dataDir, ec);
        if (!fs::is_directory(dataDir, ec)) {
            error_ = "cannot use '" + dataDir + "' as the data folder";
            return;
        }
    }
    // The folder must be set before the prefs are loaded again, so that the game starts from what
    // this folder holds.
    Files::SetDataDir(dataDir);
    Prefs::Reload();
    // Seeded before the world exists, so whatever the scenes draw from this generator while
    // loading already follows the seed.
    Random::InitState(options.seed);
    InstallLocalServices(CurrentServiceSettings(options.sandbox, options.noAds));
    impl_->shoot = options.shoot;

    impl_->world = std::make_unique<World>();
    World& w = *impl_->world;
    w.SetInputSource(&impl_->input);
    if (options.window) {
        // A missing opener and one that fails end in the same error. The renderer is not owned
        // here: whoever opened it closes it, after this Driver is gone.
        Renderer* window = options.openWindow ? options.openWindow() : nullptr;
        if (!window) {
            error_ = "cannot open a window to draw in";
            return;
        }
        w.SetRenderer(window);
        w.ambientRestAfter = World::kPlayersAmbientRest;  // watched, so at rest as a player's game
    }
    // The wall clock runs with game time from where it starts, and the `clock` steps move it.
    impl_->start = options.now ? *DateTime::FromText(*options.now) : DateTime::Now();
    // The clock source holds the Impl's address, so it must be taken out before the Impl is
    // destroyed, as ~Driver does.
    Impl* impl = impl_.get();
    DateTime::SetNowSource([impl] {
        // reset() clears the pointer before it destroys the world, so the clock can be read with
        // no world while objects are torn down. It then shows the start time plus the shift.
        const double seconds = (impl->world ? impl->world->time() : 0.0) + impl->clockShift;
        return impl->start +
               std::chrono::duration_cast<DateTime::TimePoint::duration>(std::chrono::duration<double>(seconds));
    });
    // The content is registered and the clock source is in place before the first scene loads, so
    // code that runs during loading already sees game time.
    RegisterContent();
    if (!w.LoadSceneNow("Title")) error_ = "there is no title scene";
}

Driver::~Driver() {
    // Leaving is closing the game: it hears the quit, as it would from a window.
    if (impl_->world && !impl_->world->quitRequested()) impl_->world->Quit();
    // The world goes while the services and the clock source are still installed, since objects
    // may turn to them as they are destroyed.
    impl_->world.reset();
    UninstallLocalServices();
    // Removes the source that points into the Impl, which is about to go.
    DateTime::SetNowSource({});
    // A sound worker may be writing its cache into the data folder: it must be done before that
    // goes. Nothing here starts one: a driven game is not heard.
    if (impl_->tempDir) Sounds::Settle();
    impl_->tempDir.reset();
    Log::SetLevel(impl_->logLevel);
}

// The game can ask to quit by itself during a tap or a wait, so the world is asked as well as the
// flag the `close` and `quit` steps set.
bool Driver::ended() const { return impl_->ended || (impl_->world && impl_->world->quitRequested()); }

// Returns nothing when the step was carried out, otherwise the reason. The verb runs to the first
// blank and the rest is trimmed, so "tap  1,2" gives "tap" and "1,2". The step itself must come
// trimmed, as SplitSteps delivers it: a leading blank would leave the verb empty.
std::optional<std::string> Driver::Step(const std::string& step) {
    World& w = *impl_->world;
    const size_t blank = step.find(' ');
    const std::string verb = step.substr(0, blank);
    const std::string rest = blank == std::string::npos ? "" : Trim(step.substr(blank + 1));
    auto press = [&](Vec3 at) {
        impl_->input.Tap(at);
        w.RunFrames(2);  // the press in its own frame, then the release
    };

    if (verb == "click" || verb == "where") {
        if (rest.empty()) return verb + " needs the name of an object";
        bool offScreen = false;
        const auto at = FindOnScreen(w, rest, offScreen);
        if (!at) return offScreen ? "'" + rest + "' is off the screen" : "no active object named '" + rest + "'";
        if (verb == "click") {
            press(*at);
        } else {
            // Where a finger would touch it, as a share of the screen from its top left.
            Json line;
            line["where"] = rest;
            line["x"] = std::round(1e4 * at->x / ScreenWidth()) / 1e4;
            // Screen points have y growing upwards, so it is turned over to count from the top,
            // and both shares keep four decimals. At 720 by 1280 the point (180, 320) is reported
            // as x 0.25, y 0.75.
            line["y"] = std::round(1e4 * (1.0 - at->y / ScreenHeight())) / 1e4;
            output.push_back(line.dump());
        }
        return std::nullopt;
    }
    // These two words must be caught before the general `tap` below, which would refuse them for
    // having no comma.
    if (verb == "tap" && (rest == "best" || rest == "worst")) {
        SceneObject* o = w.Find("Board");
        itemGrid* board = o ? o->GetComponent<itemGrid>() : nullptr;
        if (!board) return std::string("there is no board on the screen");
        const auto cell = PlayersChoice(*board, rest == "worst");
        if (!cell) return std::string("the board has nothing worth tapping");
        // The result is used unchecked: this relies on the cell having just been chosen from the
        // same board, with no frame run in between.
        press(*CellOnScreen(w, cell->row, cell->column));
        return std::nullopt;
    }
    if (verb == "tap") {
        const size_t comma = rest.find(',');
        const auto row = comma == std::string::npos ? std::nullopt : Whole(Trim(rest.substr(0, comma)));
        const auto column = comma == std::string::npos ? std::nullopt : Whole(Trim(rest.substr(comma + 1)));
        if (!row || !column) return std::string("tap needs ROW,COLUMN");
        // CellOnScreen gives nothing both for a missing board and for a missing cell; asking for
        // the board first lets the two be told apart in the message.
        if (!w.Find("Board") || !w.Find("Board")->GetComponent<itemGrid>())
            return std::string("there is no board on the screen");
        const auto at = CellOnScreen(w, *row, *column);
        if (!at) return "the board has no cell " + rest;
        press(*at);
        return std::nullopt;
    }
    if (verb == "wait") {
        const auto seconds = Seconds(rest);
        // 0 is a valid wait and 86400 the longest. A bare `wait` has no number to read and gets
        // the same message.
        if (!seconds || *seconds < 0 || *seconds > kMostWaitSeconds) return std::string("wait needs seconds");
        w.RunFor(*seconds);
        return std::nullopt;
    }
    if (verb == "shot") {
        if (rest.empty()) return std::string("shot needs a file name");
        if (!impl_->shoot) return std::string("no screen to take a picture of");
        if (!impl_->shoot(w, rest)) return "cannot write the picture " + rest;
        return std::nullopt;
    }
    if (verb == "clock") {
        const auto seconds = Seconds(rest);
        if (!seconds) return std::string("clock needs +SECONDS or -SECONDS");
        // The time the clock would show after this step, in seconds since the epoch. It is checked
        // before clockShift changes, so a refused step leaves the clock alone.
        const double at = std::chrono::duration<double>(impl_->start.time_since_epoch()).count() + w.time() +
                          impl_->clockShift + *seconds;
        if (!DateTime::Holds(at)) return std::string("clock cannot move the wall clock outside the years 1900 to 2200");
        // Shifts add up: "+60" and then "-10" leave the clock 50 seconds ahead. World time does
        // not move, so nothing that counts game time runs on.
        impl_->clockShift += *seconds;
        return std::nullopt;
    }
    // The verbs that take a value have returned by now, so "pause 5" is refused instead of the 5
    // being dropped unseen.
    if (!rest.empty()) return verb + " takes nothing after it";
    if (verb == "back") {
        impl_->input.Back();
        w.RunFrames(1);
    } else if (verb == "pause") {
        w.SetPaused(true);
    } else if (verb == "resume") {
        w.SetPaused(false);
    } else if (verb == "close") {
        impl_->input.Close();  // the window's close button: the game may ask first
        w.RunFrames(1);
        // The run ends only if the game accepted the close. If it asks first, the run goes on and
        // later steps can answer the question.
        if (w.quitRequested()) impl_->ended = true;
    } else if (verb == "quit") {
        // Goes straight to the world, with no close event for the game to answer and no frame run.
        w.Quit();
        impl_->ended = true;
    } else if (verb == "dump") {
        output.push_back(Dump());
    } else {
        return "unknown step '" + verb + "'";
    }
    return std::nullopt;
}

// The first active object of that name with its point on the screen wins. One off the screen is
// passed over but sets offScreen, which can therefore be true even when a point is returned; it
// explains a failure and means nothing otherwise.
std::optional<Vec3> FindOnScreen(const World& w, const std::string& name, bool& offScreen) {
    SceneObject* found = nullptr;
    offScreen = false;
    WalkWorld(w, [&](SceneObject* o) {
        // The walk goes on to siblings and other roots after a hit, so this keeps a later object
        // of the same name from replacing the first.
        if (found) return false;
        if (o->name == name) {
            if (OnScreen(ScreenPoint(o)))
                found = o;
            else
                offScreen = true;
        }
        return !found;
    });
    if (!found) return std::nullopt;
    return ScreenPoint(found);
}

std::optional<BotCell> PlayersChoice(const itemGrid& board, bool careless) {
    const BoardTutorial* lesson = BoardTutorial::controller.get();
    const bool teaching = lesson && lesson->Teaching();
    // Ordinary play is the greedy bot's choice. The seed 1 has no effect on it, as the seed feeds
    // the random bot's draws. A lesson or a careless player goes to the scan by size below.
    if (!teaching && !careless) return Bot(BotKind::Greedy, 1).Choose(board);
    // A lesson that waits for its tap takes no other: the largest of what it lights. An armed
    // booster may be fired on any piece.
    const bool armed = board.booster != BOOSTER_TYPE::NONE;
    std::vector<BotCell> cells = PlayableCells(board);
    // Cells already listed are added again, which does no harm: a repeat has the same size as its
    // first entry, and the strict comparison below does not take it.
    if (armed)
        for (int i = 0; i < board.Rows(); ++i)
            for (int j = 0; j < board.Columns(); ++j)
                if (const Node* node = board.GetNode(i, j); node && node->item) cells.push_back({i, j});
    std::optional<BotCell> chosen;
    int chosenSize = 0;
    for (const BotCell& cell : cells) {
        if (teaching && !lesson->AllowsTap(cell.row, cell.column, armed)) continue;
        const int size = Forecast(board, cell).groupSize;
        // The first allowed cell is taken whatever its size, since a starting size of 0 could not
        // be undercut by the careless test. Ties keep the earlier cell: with sizes 3, 5, 5 the
        // second is chosen, or the first when careless.
        if (!chosen || (careless ? size < chosenSize : size > chosenSize)) {
            chosen = cell;
            chosenSize = size;
        }
    }
    // Still empty when there were no cells or the lesson allows none of them, which the `tap` step
    // reports as nothing worth tapping.
    return chosen;
}

// Gives nothing when there is no board or the board has no node at that place. The position is
// local to the board, so it goes through the board's transform first and the camera after.
std::optional<Vec3> CellOnScreen(World& w, int row, int column) {
    SceneObject* o = w.Find("Board");
    itemGrid* board = o ? o->GetComponent<itemGrid>() : nullptr;
    if (!board || !board->GetNode(row, column)) return std::nullopt;
    const Vec3 centre = board->gameObject->TransformPoint(board->NodeLocalPosition(row, column));
    return Camera::main ? Camera::main->WorldToScreenPoint(centre) : Vec3::zero();
}

std::string Driver::Dump() const { return DescribeWorld(*impl_->world); }

std::string DescribeWorld(const World& w) {
    Json line;
    line["scene"] = w.sceneName();
    // Rounded to milliseconds, so 1.23456 is written as 1.235.
    line["t"] = std::round(w.time() * 1000.0) / 1000.0;
    Json popups = Json::array();
    Json texts = Json::object();
    WalkWorld(w, [&](SceneObject* o) {
        // A popup on its way out is still in the tree but is not listed.
        if (const Popup* popup = o->GetComponent<Popup>(); popup && !popup->closing()) popups.push_back(o->name);
        // Names need not be unique, and the first enabled text met in the walk keeps the name;
        // later ones are left out. Text on inactive objects is not reached at all.
        if (const Text* text = o->GetComponent<Text>(); text && text->enabled && !texts.contains(o->name))
            texts[o->name] = text->text;
        return true;
    });
    line["popups"] = popups;
    line["texts"] = texts;
    line["life"] = Configuration::instance ? Configuration::instance->life : 0;
    line["coins"] = CoreData::instance ? CoreData::instance->GetPlayerCoin() : 0;
    line["openedLevel"] = CoreData::instance ? CoreData::instance->GetOpendedLevel() : 0;
    // The booster stocks as saved, and on a level the booster armed ("" for none).
    Json boosters = Json::object();
    for (const BoosterKind& kind : AllBoosters()) {
        // The prefix keeps the boosters used before a level apart from those used in it, even
        // where both have the same word.
        boosters[kind.inLevel() ? kind.word : std::string("begin_") + kind.word] = kind.Stock();
    }
    line["boosters"] = boosters;
    // Without a board the "armed" key is left out altogether; an empty string means there is a
    // board with no booster armed.
    if (const SceneObject* board = w.Find("Board"))
        if (const itemGrid* grid = board->GetComponent<itemGrid>()) {
            const BoosterKind* armed = FindBooster(grid->booster);
            line["armed"] = armed ? armed->word : "";
        }
    // The screen's tutorial: active, the step shown last and that step's object.
    const Help* help = Help::instance.get();
    const SceneObject* shown = help ? help->current.get() : nullptr;
    line["tutorial"] = {{"active", help && help->help},
                        {"step", help ? help->step : 0},
                        {"shown", shown ? shown->name : std::string()}};
    // The -1 keeps the JSON on one line. Names and texts may hold bytes that are not valid UTF-8,
    // on which dump would throw by default; here they are replaced.
    return line.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// ---- The command ----

namespace {
// Exactly "1" turns it on; "0", "true" or an empty value do not.
bool TimingWanted() {
    const char* v = std::getenv("TAPFALL_TIMING");
    return v && std::string_view(v) == "1";
}

// With TAPFALL_TIMING=1 each step is told on stderr as it begins, so a window's frame lines can be
// put down to the step that ran them.
void NoteStep(const std::string& step) {
    // Real time from the system clock, not DateTime, which the Driver has put on game time and
    // which `clock` steps can move.
    const double epoch = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    std::fprintf(stderr, "tapfall timing: step %s (at %.6f)\n", OneLine(step).c_str(), epoch);
    std::fflush(stderr);
}
}  // namespace

// Ends with 0 when the steps are done or the game has ended, 2 when the arguments, the setup or a
// step from the command line fail, and 1 for an exception.
int RunDrive(const std::vector<std::string>& args, DriveScreen screen) {
    auto fail = [](const std::string& message, int status) {
        std::fprintf(stderr, "tapfall drive: %s\n", OneLine(message).c_str());
        std::fflush(stderr);
        return status;
    };
    try {
        if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
            std::printf(
                "usage: tapfall drive [--data-dir DIR] [--seed S] [--now YYYY-MM-DDTHH:MM:SS] [--sandbox "
                "succeed|fail|cancel]\n"
                "                    [--no-ads] [--window] \"STEP; STEP; ...\" | -\n"
                "steps: click NAME | tap R,C | tap best|worst | wait SECONDS | back | clock +SECONDS | pause | resume "
                "| close "
                "| quit | dump\n"
                "       where NAME | shot FILE (a PNG of the screen; SDL_VIDEODRIVER=offscreen needs no display)\n"
                "--window draws every frame in a window; - reads lines of steps from standard input and answers\n"
                "each with {\"done\":true} or {\"error\":...}\n");
            return 0;
        }
        DriveOptions options;
        if (auto error = ParseDriveArgs(args, options)) return fail(*error, 2);
        // Set after the parsing, which resets the whole struct and would wipe them.
        options.shoot = std::move(screen.shoot);
        options.openWindow = std::move(screen.window);
        const bool timing = TimingWanted();
        Driver driver(options);
        if (!driver.error().empty()) return fail(driver.error(), 2);
        auto flush = [&driver] {
            for (const std::string& line : driver.output) {
                std::fwrite(line.data(), 1, line.size(), stdout);
                std::fputc('\n', stdout);
            }
            std::fflush(stdout);
            // Emptied after printing, or the next flush would write the same lines again.
            driver.output.clear();
        };
        if (options.steps == "-") {
            // A conversation: whoever writes the steps reads what came of them before the next.
            std::string text;
            // The end of the game is tested first, so a finished game does not wait for another
            // line of input.
            while (!driver.ended() && std::getline(std::cin, text)) {
                std::optional<std::string> error;
                for (const std::string& step : SplitSteps(text)) {
                    if (driver.ended()) break;
                    if (timing) NoteStep(step);
                    // A failed step drops the rest of its line, but not the conversation: the next
                    // line is still read, and the status at the end is 0.
                    if ((error = driver.Step(step))) {
                        error = "'" + step + "': " + *error;
                        break;
                    }
                }
                // Printed before the answer, so a reader can take every line up to "done" or
                // "error" as belonging to what it sent. A blank line gets its "done" too.
                flush();
                const std::string answer = error ? Json{{"error", *error}}.dump() : std::string("{\"done\":true}");
                std::printf("%s\n", answer.c_str());
                std::fflush(stdout);
            }
            return 0;
        }
        const std::vector<std::string> steps = SplitSteps(options.steps);
        // When a step ends the game, those after it are skipped and the status is still 0.
        for (size_t k = 0; k < steps.size() && !driver.ended(); ++k) {
            if (timing) NoteStep(steps[k]);
            const auto error = driver.Step(steps[k]);
            // Comes before the error check, so what the step put out is written even when it
            // failed.
            flush();
            // Steps are numbered from 1 after the blank pieces are gone: in ";;jump" the failing
            // step is number 1.
            if (error) return fail("step " + std::to_string(k + 1) + " '" + steps[k] + "': " + *error, 2);
        }
        return 0;
    } catch (const std::exception& e) {
        return fail(std::string("internal error: ") + e.what(), 1);
    } catch (...) {
        return fail("internal error", 1);
    }
}
