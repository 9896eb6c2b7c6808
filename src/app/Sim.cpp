#include "app/Sim.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <limits>
#include <memory>
#include <string_view>
#include <system_error>
#include <thread>

#include "app/TempFolder.h"
#include "board/BoardCopy.h"
#include "board/Node.h"
#include "board/itemGrid.h"
#include "boosters/Booster.h"
#include "boosters/BoosterKinds.h"
#include "content/Content.h"
#include "content/Sounds.h"
#include "level/LevelError.h"
#include "level/LevelFile.h"
#include "level/LevelNumbers.h"
#include "level/PlayableLevel.h"
#include "level/StageLoader.h"
#include "model/Configuration.h"
#include "model/Item.h"
#include "platform/Build.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/RectTransform.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "platform/headless/ScriptedInput.h"
#include "play/CourseCopy.h"
#include "tutorial/Help.h"

namespace {
namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Virtual seconds; a level that gets stuck ends as "unfinished" instead of hanging the caller.
// Stuck means nothing on the board changed for that long: the end of a large level (a bonus play
// of colour clears over a 64 x 64 board) runs for many minutes and still reaches its win.
constexpr double kStartSeconds = 30;  // the start sequence takes 2 s
constexpr double kStuckSeconds = 120;
// However busy the board stays, no wait outlasts this.
constexpr double kMostWaitSeconds = 4 * 3600;
constexpr int kMostRuns = 1000000;
constexpr int kMostJobs = 256;
constexpr int kMostRollouts = 64;
// A bot facing a board that takes taps but offers nothing waits this long for the reshuffle.
constexpr double kDeadBoardSeconds = 30;
constexpr double kRefusedSeconds = 30;
constexpr double kBoosterPressSeconds = 0.3;  // a button's handlers run a moment after its press
constexpr double kBoosterButtonSeconds = 10;
constexpr int kMostBoosters = 1000000;

const char* StateName(GAME_STATE state) {
    static const char* const names[] = {"PREPARING_LEVEL", "WAITING_USER_SWAP",       "PRE_WIN_AUTO_PLAYING",
                                        "OPENING_POPUP",   "NO_MATCHES_REGENERATING", "DESTROYING_ITEMS"};
    const int v = static_cast<int>(state);
    return v >= 0 && v < static_cast<int>(std::size(names)) ? names[v] : "UNKNOWN";
}

// stderr gets exactly one line, whatever a message holds.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

int Fail(const std::string& message, int status = 2) {
    std::fprintf(stderr, "tapfall sim: %s\n", OneLine(message).c_str());
    std::fflush(stderr);
    return status;
}

template <class T>
std::optional<T> Whole(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [at, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || at != end) return std::nullopt;
    return value;
}

std::optional<SimCell> ParseCell(std::string_view pair) {
    const size_t comma = pair.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    auto row = Whole<int>(pair.substr(0, comma));
    auto column = Whole<int>(pair.substr(comma + 1));
    if (!row || !column) return std::nullopt;
    return SimCell{*row, *column};
}

// "r,c", or a booster's word before it ("single:r,c"); a booster that picks two pieces names both
// ("oven:r,c:r2,c2").
std::optional<SimStep> ParseStep(std::string_view word) {
    SimStep step;
    const size_t colon = word.find(':');
    if (colon != std::string_view::npos) {
        const BoosterKind* kind = FindBooster(word.substr(0, colon));
        if (!kind || !kind->inLevel()) return std::nullopt;
        step.booster = kind->type;
        word = word.substr(colon + 1);
    }
    const bool oven = step.booster != BOOSTER_TYPE::NONE && FindBooster(step.booster)->picks == 2;
    const size_t second = word.find(':');
    if (oven != (second != std::string_view::npos)) return std::nullopt;
    auto cell = ParseCell(word.substr(0, second));
    if (!cell) return std::nullopt;
    static_cast<SimCell&>(step) = *cell;
    if (oven) {
        auto other = ParseCell(word.substr(second + 1));
        if (!other) return std::nullopt;
        step.second = *other;
    }
    return step;
}

// Steps with blanks of any kind between them, none inside one.
std::optional<std::vector<SimStep>> ParseTaps(std::string_view text) {
    std::vector<SimStep> taps;
    size_t at = 0;
    while (true) {
        at = text.find_first_not_of(" \t\r\n", at);
        if (at == std::string_view::npos) return taps;
        const size_t end = std::min(text.find_first_of(" \t\r\n", at), text.size());
        auto step = ParseStep(text.substr(at, end - at));
        if (!step) return std::nullopt;
        taps.push_back(*step);
        at = end;
    }
}

// Begin boosters' words between commas ("moves,rainbow,bomb"), any of them once.
std::optional<std::vector<BOOSTER_TYPE>> ParseBegin(std::string_view text) {
    std::vector<BOOSTER_TYPE> begin;
    size_t at = 0;
    while (true) {
        const size_t comma = std::min(text.find(',', at), text.size());
        const std::string_view word = text.substr(at, comma - at);
        const BoosterKind* kind = FindBeginBooster(word);
        const BOOSTER_TYPE type = kind ? kind->type : BOOSTER_TYPE::NONE;
        if (type == BOOSTER_TYPE::NONE || std::find(begin.begin(), begin.end(), type) != begin.end())
            return std::nullopt;
        begin.push_back(type);
        if (comma == text.size()) return begin;
        at = comma + 1;
    }
}

void PrintUsage(std::FILE* to) {
    std::fprintf(to,
                 "usage: tapfall sim --level N|FILE [--stage N] [--seed S] [--taps \"STEP STEP ...\"] "
                 "[--boosters N] [--begin %s] [--tutorial on|off] [--data-dir DIR]\n"
                 "       tapfall sim --level N|FILE [--stage N] [--seed S] --bot random|greedy|lookahead|rollout "
                 "[--rollouts N] [--bot-boosters] [--boosters N] [--begin ...] [--runs K [--jobs J]]\n"
                 "  a STEP taps a cell, r,c, or fires a booster on it: %s\n",
                 BeginBoosterWords().c_str(), BoosterStepForms().c_str());
}

template <class Cell>
Json BoardArray(const itemGrid& board, Cell cell) {
    Json rows = Json::array();
    for (int i = 0; i < board.Rows(); ++i) {
        Json row = Json::array();
        for (int j = 0; j < board.Columns(); ++j) {
            const Node* node = board.GetNode(i, j);
            row.push_back(cell(node ? node->item.get() : nullptr));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

Json Kinds(const itemGrid& board) {
    return BoardArray(board, [](const Item* piece) { return piece ? ToInt(piece->type) : -1; });
}

Json NextKinds(const itemGrid& board) {
    return BoardArray(board, [](const Item* piece) { return piece ? ToInt(piece->next) : 0; });
}

// Nothing on the board can change before another tap: play waits for the player, or waits with
// no moves to spend and no routine left to end the level.
bool WaitsForever(const itemGrid& b) {
    return AcceptsTaps(b) || (b.state == GAME_STATE::WAITING_USER_SWAP && b.moveLeft < 1 && b.matching == 0);
}

// Changes whenever anything on the board does: its pieces, the score, the moves, the state and
// the counters the board coordinates by.
std::uint64_t Fingerprint(const itemGrid& b) {
    std::uint64_t hash = 14695981039346656037ull;
    auto mix = [&](std::int64_t v) { hash = (hash ^ static_cast<std::uint64_t>(v)) * 1099511628211ull; };
    for (int i = 0; i < b.Rows(); ++i)
        for (int j = 0; j < b.Columns(); ++j) {
            const Node* node = b.GetNode(i, j);
            const Item* piece = node ? node->item.get() : nullptr;
            mix(piece ? ToInt(piece->type) : -1);
        }
    for (std::int64_t v : {std::int64_t{b.score}, std::int64_t{b.moveLeft}, std::int64_t{ToInt(b.state)},
                           std::int64_t{b.destroyingItems}, std::int64_t{b.droppingItems}, std::int64_t{b.flyingItems},
                           std::int64_t{b.colorClearsRunning}, std::int64_t{b.wholeBoardClearsRunning},
                           static_cast<std::int64_t>(b.sameColorList.size())})
        mix(v);
    return hash;
}

Json TargetsLeft(const itemGrid& board) {
    return Json::array({board.target1Left, board.target2Left, board.target3Left, board.target4Left});
}

}  // namespace

// ---- Arguments ----

std::optional<std::string> ParseSimArgs(const std::vector<std::string>& args, SimOptions& out) {
    out = SimOptions{};
    bool levelGiven = false, seedGiven = false, tapsGiven = false, dataDirGiven = false;
    bool botGiven = false, rolloutsGiven = false, runsGiven = false, jobsGiven = false, boostersGiven = false,
         beginGiven = false;
    bool tutorialGiven = false;
    for (size_t k = 0; k < args.size(); ++k) {
        const std::string& word = args[k];
        if (word == "--help" || word == "-h") {
            out.help = true;
            return std::nullopt;
        }
        if (word == "--bot-boosters") {
            if (out.botBoosters) return "--bot-boosters given twice";
            out.botBoosters = true;
            continue;
        }
        const bool known = word == "--level" || word == "--stage" || word == "--seed" || word == "--taps" ||
                           word == "--data-dir" || word == "--bot" || word == "--runs" || word == "--jobs" ||
                           word == "--rollouts" || word == "--boosters" || word == "--begin" || word == "--tutorial";
        if (!known) return "unknown argument '" + word + "'";
        if (k + 1 >= args.size()) return word + " needs a value";
        const std::string& value = args[++k];
        auto once = [&](bool& given) {
            const bool first = !given;
            given = true;
            return first;
        };
        if (word == "--level") {
            if (!once(levelGiven)) return "--level given twice";
            if (value.empty()) return "--level needs a level number or file";
            out.level = value;
        } else if (word == "--stage") {
            if (!once(out.stageGiven)) return "--stage given twice";
            auto stage = PlainNumber(value) ? Whole<int>(value) : std::nullopt;
            if (!stage) return "--stage needs a level number, not '" + value + "'";
            out.stage = *stage;
        } else if (word == "--seed") {
            if (!once(seedGiven)) return "--seed given twice";
            auto seed = PlainNumber(value) ? Whole<std::uint64_t>(value) : std::nullopt;
            if (!seed) return "--seed needs a whole number from 0 to 18446744073709551615, not '" + value + "'";
            out.seed = *seed;
        } else if (word == "--taps") {
            if (!once(tapsGiven)) return "--taps given twice";
            auto taps = ParseTaps(value);
            if (!taps)
                return "--taps needs \"row,column ...\" with booster steps as " + BoosterStepForms() + ", not '" +
                       value + "'";
            out.taps = std::move(*taps);
        } else if (word == "--boosters") {
            if (!once(boostersGiven)) return "--boosters given twice";
            auto count = PlainNumber(value) ? Whole<int>(value) : std::nullopt;
            if (!count || *count < 0 || *count > kMostBoosters)
                return "--boosters needs a whole number from 0 to " + std::to_string(kMostBoosters) + ", not '" +
                       value + "'";
            out.boosters = *count;
        } else if (word == "--begin") {
            if (!once(beginGiven)) return "--begin given twice";
            auto begin = ParseBegin(value);
            if (!begin) return "--begin needs some of " + BeginBoosterWords() + ", each once, not '" + value + "'";
            out.begin = std::move(*begin);
        } else if (word == "--tutorial") {
            if (!once(tutorialGiven)) return "--tutorial given twice";
            if (value != "on" && value != "off") return "--tutorial needs on or off, not '" + value + "'";
            out.tutorial = value == "on";
        } else if (word == "--bot") {
            if (!once(botGiven)) return "--bot given twice";
            out.bot = BotByName(value);
            if (!out.bot) return "--bot needs random, greedy, lookahead or rollout, not '" + value + "'";
        } else if (word == "--rollouts") {
            if (!once(rolloutsGiven)) return "--rollouts given twice";
            auto count = PlainNumber(value) ? Whole<int>(value) : std::nullopt;
            if (!count || *count < 1 || *count > kMostRollouts)
                return "--rollouts needs a whole number from 1 to " + std::to_string(kMostRollouts) + ", not '" +
                       value + "'";
            out.rollouts = *count;
        } else if (word == "--runs" || word == "--jobs") {
            const bool runs = word == "--runs";
            if (!once(runs ? runsGiven : jobsGiven)) return word + " given twice";
            const int most = runs ? kMostRuns : kMostJobs;
            auto count = PlainNumber(value) ? Whole<int>(value) : std::nullopt;
            if (!count || *count < 1 || *count > most)
                return word + " needs a whole number from 1 to " + std::to_string(most) + ", not '" + value + "'";
            (runs ? out.runs : out.jobs) = *count;
        } else {
            if (!once(dataDirGiven)) return "--data-dir given twice";
            if (value.empty()) return "--data-dir needs a folder";
            out.dataDir = value;
        }
    }
    if (!levelGiven) return "--level is required";
    if (out.stageGiven && PlainNumber(out.level)) return "--stage goes with a level file, not a level number";
    if (botGiven && tapsGiven) return "--bot plays by itself: leave out --taps";
    if (runsGiven && !botGiven) return "--runs goes with --bot";
    if (out.botBoosters && !botGiven) return "--bot-boosters goes with --bot";
    if (rolloutsGiven && out.bot != BotKind::Rollout) return "--rollouts goes with --bot rollout";
    if (jobsGiven && !runsGiven) return "--jobs goes with --runs";
    if (jobsGiven && out.jobs > 1 && !kCanFork)
        return "--jobs starts worker processes with fork(), which the browser build lacks: leave it out";
    // Runs in parallel must not share saves, or one run's progress could change another's.
    if (runsGiven && dataDirGiven) return "--runs plays each run in a fresh data folder: leave out --data-dir";
    return std::nullopt;
}

// ---- The settle rule ----

bool AcceptsTaps(const itemGrid& board) {
    const bool swallowed = Configuration::instance && Configuration::instance->touchIsSwallowed;
    return board.state == GAME_STATE::WAITING_USER_SWAP && !board.lockSwap && board.moveLeft >= 1 && !swallowed &&
           board.booster == BOOSTER_TYPE::NONE;
}

bool MoveSettled(const itemGrid& b, int decisionsBefore) {
    if (b.destroyingItems > 0 || b.droppingItems > 0 || b.flyingItems > 0 || b.colorClearsRunning > 0 ||
        b.wholeBoardClearsRunning > 0 || b.boosterRoutinesRunning > 0)
        return false;
    return b.lastFinishedDecision > decisionsBefore ||
           (b.matching == 0 && !b.lockSwap && b.state != GAME_STATE::WAITING_USER_SWAP);
}

// ---- The simulation ----

// A window's events under the script's hand: the window may close the run, only the script plays.
class WatchedInput : public InputSource {
public:
    WatchedInput(InputSource& window, ScriptedInput& script) : window_(window), script_(script) {}
    bool Poll(InputState& state) override {
        InputState fromWindow;
        const bool open = window_.Poll(fromWindow);
        const bool going = script_.Poll(state);
        return open && going;
    }

private:
    InputSource& window_;
    ScriptedInput& script_;
};

struct Simulation::Impl {
    std::unique_ptr<TempFolder> tempDir;  // before the world: removed after it is gone
    Log::Level logLevel = Log::GetLevel();
    std::unique_ptr<World> world;
    ScriptedInput input;
    std::unique_ptr<WatchedInput> watched;
};

World* Simulation::world() const { return impl_->world.get(); }

void Simulation::Watch(InputSource& window, Renderer& renderer) {
    if (!impl_->world) return;
    impl_->watched = std::make_unique<WatchedInput>(window, impl_->input);
    impl_->world->SetInputSource(impl_->watched.get());
    impl_->world->SetRenderer(&renderer);
}

Simulation::Simulation(const SimOptions& options)
    : impl_(std::make_unique<Impl>()), seed_(options.seed), stuckSeconds_(options.stuckSeconds) {
    // The one line a failure prints is the sim's own; the game's warnings would only add noise.
    Log::SetLevel(Log::Level::Error);
    Help::enabled = options.tutorial;
    if (!Prepare(options) && error_.empty()) error_ = "the level cannot be played";
}

Simulation::~Simulation() {
    impl_->world.reset();
    Help::enabled = true;
    if (impl_->tempDir) Files::SetFlushToDisk(true);
    impl_->tempDir.reset();
    Log::SetLevel(impl_->logLevel);
}

bool Simulation::Prepare(const SimOptions& options) {
    // The data folder comes first: the scene's objects read and write their saves in it.
    std::string dataDir = options.dataDir;
    if (dataDir.empty()) {
        impl_->tempDir = std::make_unique<TempFolder>();
        dataDir = impl_->tempDir->path();
        if (dataDir.empty()) return error_ = "cannot create a temporary data folder", false;
        Files::SetFlushToDisk(false);
    } else {
        std::error_code ec;
        fs::create_directories(dataDir, ec);
        if (!fs::is_directory(dataDir, ec)) return error_ = "cannot use '" + dataDir + "' as the data folder", false;
    }
    Files::SetDataDir(dataDir);
    Prefs::Reload();

    const bool numbered = PlainNumber(options.level);
    std::optional<std::string> text;
    if (numbered) {
        const auto number = Whole<int>(options.level);
        if (!number) return error_ = "there is no level " + options.level, false;
        level_ = *number;
        text = Resources::Text("Levels/" + std::to_string(level_));
        if (!text) return error_ = "there is no level " + options.level, false;
    } else {
        level_ = options.stage;
        std::string why;
        text = ReadLevelFile(options.level, why);
        if (!text) return error_ = options.level + ": " + why, false;
    }
    const std::string where = numbered ? "level " + options.level : options.level;

    impl_->world = std::make_unique<World>();
    World& world = *impl_->world;
    world.SetInputSource(&impl_->input);
    RegisterContent();

    // The loader outlives the scene change and is the first of its kind, so the scene's own
    // copy steps aside and the board plays what was read here.
    auto* loader = world.CreateObject("StageLoader")->AddComponent<StageLoader>();
    if (StageLoader::instance.get() != loader) return error_ = "a level loader is already running", false;
    loader->Stage = level_;
    try {
        loader->LoadLevelText(*text);
    } catch (const LevelError& e) {
        return error_ = where + ": " + e.what(), false;
    }
    if (auto problem = UnplayableReason(*loader)) return error_ = where + ": " + *problem, false;
    // A numbered level is loaded again by the board itself, as the game does; a file is not.
    loader->preloaded = !numbered;

    Random::InitState(seed_);
    if (!BuildLevel()) return false;
    SetBoosters(options);
    return true;
}

// Before the first frame: the bar and the board read the stocks and the ticks then. A begin
// booster is ticked as the start popup would tick it: unlocked at this level and in stock.
void Simulation::SetBoosters(const SimOptions& options) {
    botBoosters_ = options.botBoosters;
    if (options.boosters >= 0)
        for (const BoosterKind& kind : AllBoosters()) kind.SaveStock(options.boosters);
    for (const auto& [type, stock] : options.stocks)
        if (const BoosterKind* kind = FindBooster(type)) kind->SaveStock(stock);
    Configuration* config = Configuration::instance.get();
    if (!config) return;
    for (const BoosterKind& kind : BeginBoosters()) kind.Tick(false);
    for (BOOSTER_TYPE type : options.begin) {
        const BoosterKind* kind = FindBooster(type);
        if (!kind || !kind->UnlockedAt(level_) || kind->Stock() < 1) continue;
        begun_.push_back(type);
        kind->Tick(true);
    }
}

bool Simulation::BuildLevel() {
    World& world = *impl_->world;
    if (!world.LoadSceneNow("Level")) return error_ = "there is no level scene", false;
    SceneObject* object = world.Find("Board");
    board_ = object ? object->GetComponent<itemGrid>() : nullptr;
    if (!board_) return error_ = "the level scene has no board", false;
    return true;
}

bool Simulation::RunUntil(const std::function<bool()>& done, double seconds) {
    bool first = true;
    return impl_->world->RunUntil(
        [&] {
            // The first look comes before any frame has run: nothing new to watch yet.
            if (!first && board_) {
                if (!movesLeftAtTargetsMet_ && board_->state != GAME_STATE::PREPARING_LEVEL &&
                    board_->IsLevelCompleted())
                    movesLeftAtTargetsMet_ = board_->moveLeft;
                if (onFrame) onFrame(*board_);
            }
            first = false;
            return done();
        },
        seconds);
}

bool Simulation::RunWhileBusy(const std::function<bool()>& done) {
    World& world = *impl_->world;
    const double stuck = stuckSeconds_ > 0 ? stuckSeconds_ : kStuckSeconds;
    // Looked at once a second of game time: a fingerprint of a large board is not free.
    double lastLook = world.time(), lastChange = world.time();
    std::uint64_t seen = board_ ? Fingerprint(*board_) : 0;
    RunUntil(
        [&] {
            if (done()) return true;
            if (board_ && world.time() - lastLook >= 1) {
                lastLook = world.time();
                if (const std::uint64_t now = Fingerprint(*board_); now != seen) {
                    seen = now;
                    lastChange = world.time();
                }
            }
            return world.time() - lastChange > stuck;
        },
        kMostWaitSeconds);
    return done();
}

bool Simulation::Start() {
    RunUntil(
        [&] { return !board_ || board_->state == GAME_STATE::WAITING_USER_SWAP || result() != SimResult::Unfinished; },
        kStartSeconds);
    return board_ && board_->Rows() > 0 && board_->Columns() > 0;
}

bool Simulation::WaitForTurn() {
    RunWhileBusy([&] { return !board_ || WaitsForever(*board_) || result() != SimResult::Unfinished; });
    return board_ && AcceptsTaps(*board_);
}

bool Simulation::TapCell(SimCell cell) {
    // Over a popup a press would be a press on its buttons, and a cell outside the board is no
    // cell: neither reaches the board.
    if (!WaitForTurn() || !board_->GetNode(cell.row, cell.column)) return false;
    itemGrid& b = *board_;
    const int moves = b.moveLeft;
    decisionsBeforeTap_ = b.decisionsTaken;
    const Vec3 centre = b.gameObject->TransformPoint(b.NodeLocalPosition(cell.row, cell.column));
    impl_->input.Tap(Camera::main ? Camera::main->WorldToScreenPoint(centre) : Vec3::zero());
    // The press, handled in its own frame, then the release.
    int frames = 0;
    RunUntil([&] { return ++frames > 2; }, 1);
    return board_ && board_->moveLeft != moves;
}

// ---- Boosters ----

void Simulation::Touch(SimCell cell) {
    itemGrid& b = *board_;
    const Vec3 centre = b.gameObject->TransformPoint(b.NodeLocalPosition(cell.row, cell.column));
    impl_->input.Tap(Camera::main ? Camera::main->WorldToScreenPoint(centre) : Vec3::zero());
    int frames = 0;
    RunUntil([&] { return ++frames > 2; }, 1);
}

// A finger on the button, as on the screen; true once its handler has armed (or disarmed) the
// booster. A cheering banner dims the screen for a moment and takes the press: the finger tries
// again, as a player would, while the board still takes taps.
bool Simulation::PressBoosterButton(BOOSTER_TYPE type) {
    Booster* bar = Booster::instance.get();
    SceneObject* button = bar ? bar->Button(type) : nullptr;
    if (!button || !button->activeInHierarchy()) return false;
    const BOOSTER_TYPE before = board_->booster;
    const double giveUp = impl_->world->time() + kBoosterButtonSeconds;
    while (board_ && impl_->world->time() < giveUp) {
        const Canvas* canvas = CanvasOf(button);
        const Rect r = CanvasRectOf(button);
        const Camera* camera = Camera::main.get();
        const int w = camera ? camera->pixelWidth : 720, h = camera ? camera->pixelHeight : 1280;
        impl_->input.Tap(canvas ? canvas->CanvasToScreen({r.x, r.y, 0}, w, h) : Vec3{r.x, r.y, 0});
        RunUntil([&] { return !board_ || board_->booster != before; }, kBoosterPressSeconds);
        if (!board_ || board_->booster != before) break;
        if (!WaitForTurn()) return false;
    }
    return board_ && board_->booster != before;
}

bool Simulation::FireBooster(const SimStep& step) {
    const BoosterKind* kind = FindBooster(step.booster);
    if (!kind || !kind->inLevel() || !WaitForTurn()) return false;
    const bool oven = kind->picks == 2;
    if (!board_->GetNode(step.row, step.column) || (oven && !board_->GetNode(step.second.row, step.second.column)))
        return false;
    // With none in stock the button would open the purchase popup: nothing a script can fire.
    if (kind->Stock() < 1 || !PressBoosterButton(step.booster) || board_->booster != step.booster) return false;

    const int stock = kind->Stock();
    Touch(step);
    if (oven && board_ && board_->ovenTouchItem) Touch(step.second);
    // The walk or the exchange runs on to the cascade it starts; the oven is spent only then.
    RunWhileBusy([&] { return !board_ || board_->boosterRoutinesRunning == 0; });
    if (!board_) return false;
    if (kind->Stock() >= stock) {
        // Refused: the player takes the booster back, and nothing was spent.
        if (board_->booster == step.booster) PressBoosterButton(step.booster);
        return false;
    }
    decisionsBeforeTap_ = board_->decisionsTaken;
    Settle();
    return true;
}

void Simulation::Settle() {
    RunWhileBusy(
        [&] { return !board_ || MoveSettled(*board_, decisionsBeforeTap_) || result() != SimResult::Unfinished; });
}

namespace {
// Frames of a look ahead: a quarter as many as in play. Timed waits and tweens come due a little
// later within a frame, but the moves and the draws of the run are the same.
constexpr double kAheadFrameSeconds = 1.0 / 15.0;

// Every cell that can hold a piece holds one and nothing is under way.
bool Refilled(const itemGrid& b) {
    if (b.destroyingItems > 0 || b.droppingItems > 0 || b.colorClearsRunning > 0 || b.wholeBoardClearsRunning > 0)
        return false;
    for (int r = 0; r < b.Rows(); ++r)
        for (int c = 0; c < b.Columns(); ++c)
            if (const Node* cell = b.GetNode(r, c); cell && cell->CanStoreItem() && !cell->item) return false;
    return true;
}
}  // namespace

bool Simulation::PlayAhead(SimCell cell) {
    if (!TapCell(cell)) return false;
    impl_->world->SetClock(std::make_unique<VirtualClock>(kAheadFrameSeconds));
    RunWhileBusy([&] {
        return !board_ || MoveSettled(*board_, decisionsBeforeTap_) || result() != SimResult::Unfinished ||
               board_->IsLevelCompleted() || Refilled(*board_);
    });
    return true;
}

std::optional<Foresight> Simulation::ForeseeInProcess(const Probe& probe, const BoardCopy& copy,
                                                      const CourseCopy& course) {
    World& world = *impl_->world;
    const std::mt19937 draws = Random::Draws();
    const ScriptedInput input = impl_->input;
    const std::optional<int> movesLeft = movesLeftAtTargetsMet_;
    const int decisionsBefore = decisionsBeforeTap_;
    if (!world.BeginAside()) return std::nullopt;
    // The run's own idle chain holds still with everything else; the copy's takes up where it stands.
    board_->ResumeIdleChain();
    const Foresight seen = PlayProbe(
        probe, [this](SimCell cell) { return PlayAhead(cell); }, [this]() -> const itemGrid* { return board_.get(); });
    world.EndAside();
    copy.PutBack(*board_);
    course.PutBack();
    Random::SetDraws(draws);
    impl_->input = input;
    movesLeftAtTargetsMet_ = movesLeft;
    decisionsBeforeTap_ = decisionsBefore;
    return seen;
}

bool Simulation::CanCopyExactly() const {
    return board_ && board_->IdleChainResumable() && impl_->world->CanBeginAside();
}

Foresee Simulation::CopiedForesee() {
    return [this](const std::vector<Probe>& probes) {
        std::vector<Foresight> out;
        if (!board_) return out;
        const BoardCopy copy(*board_);
        const CourseCopy course(*board_);
        for (const Probe& probe : probes) out.push_back(ForeseeInProcess(probe, copy, course).value_or(Foresight{}));
        return out;
    };
}

Foresee Simulation::MakeForesee() {
    Foresee forked = kCanFork ? ForkedForesee([this](SimCell cell) { return PlayAhead(cell); },
                                              [this]() -> const itemGrid* { return board_.get(); })
                              : Foresee{};
    return [this, copied = CopiedForesee(), forked = std::move(forked)](const std::vector<Probe>& probes) {
        if (!forked || CanCopyExactly()) return copied(probes);
        // Forked copies must not inherit a thread caught half-way (the sound workers).
        Sounds::WaitForAll();
        return forked(probes);
    };
}

void Simulation::PlayBot(Bot& bot, const std::function<void(const SimStep&, bool)>& onTap) {
    // Every accepted tap spends a move, so the moves bound the loop. A tap can be refused while the
    // board takes taps (a banner over the cell takes the press): retried, but not for ever. A fired
    // booster spends one from a finite stock; a refused one is not tried again before the next tap.
    std::optional<double> refusedSince;
    if (bot.needsForesight() && !bot.hasForesee()) bot.SetForesee(MakeForesee());
    bool boosterRefused = false;
    std::mt19937_64 draws(seed_ ^ 0xb005735ull);
    while (WaitForTurn()) {
        if (botBoosters_ && !boosterRefused) {
            if (std::optional<SimStep> step = BoosterChoice(bot.kind(), draws())) {
                const bool fired = FireBooster(*step);
                boosterRefused = !fired;
                if (!board_) return;
                if (onTap) onTap(*step, fired);
                continue;
            }
        }
        std::optional<SimCell> cell = bot.Choose(*board_);
        if (!cell) {
            // A dead board takes taps for a moment before its reshuffle starts.
            RunUntil([&] { return !board_ || !AcceptsTaps(*board_) || !PlayableCells(*board_).empty(); },
                     kDeadBoardSeconds);
            if (board_ && AcceptsTaps(*board_) && PlayableCells(*board_).empty()) return;  // stuck: "unfinished"
            continue;
        }
        const bool accepted = TapCell(*cell);
        if (accepted) {
            Settle();
            refusedSince.reset();
            boosterRefused = false;
        } else if (!refusedSince) {
            refusedSince = impl_->world->time();
        } else if (impl_->world->time() - *refusedSince > kRefusedSeconds) {
            return;  // "unfinished"
        }
        if (!board_) return;
        if (onTap) onTap(SimStep{*cell}, accepted);
    }
}

// The greedy bot fires the booster that clears the most pieces when that beats its best tap; the
// random bot fires one now and then on a piece it can act on. The oven is the random bot's alone:
// what an exchange is worth is not foreseen on paper.
std::optional<SimStep> Simulation::BoosterChoice(BotKind kind, std::uint64_t draw) const {
    const itemGrid& b = *board_;
    auto usable = [&](BOOSTER_TYPE type) {
        const BoosterKind* k = FindBooster(type);
        SceneObject* button = Booster::instance ? Booster::instance->Button(type) : nullptr;
        return k && k->Stock() >= 1 && k->UnlockedAt(level_) && button && button->activeInHierarchy();
    };
    std::vector<Item*> pieces;
    for (Item* piece : b.GetListItems())
        if (piece && !piece->destroying && piece->node) pieces.push_back(piece);
    if (pieces.empty()) return std::nullopt;
    auto at = [](const Item* piece) { return SimCell{piece->node->i, piece->node->j}; };
    auto stepOn = [&](BOOSTER_TYPE type, const Item* piece) {
        SimStep step;
        static_cast<SimCell&>(step) = at(piece);
        step.booster = type;
        return step;
    };

    if (kind == BotKind::Random) {
        if (draw % 4 != 0) return std::nullopt;
        std::vector<BOOSTER_TYPE> types;
        for (const BoosterKind& k : InLevelBoosters())
            if (usable(k.type)) types.push_back(k.type);
        if (types.empty()) return std::nullopt;
        const BOOSTER_TYPE type = types[(draw / 4) % types.size()];
        const BoosterKind& chosen = *FindBooster(type);
        std::vector<Item*> fit;
        for (Item* piece : pieces)
            if (chosen.takes(*piece)) fit.push_back(piece);
        if (fit.size() < static_cast<size_t>(chosen.picks)) return std::nullopt;
        const size_t first = (draw / 32) % fit.size();
        SimStep step = stepOn(type, fit[first]);
        if (chosen.picks == 2) step.second = at(fit[(first + 1 + (draw / 1024) % (fit.size() - 1)) % fit.size()]);
        return step;
    }

    // Greedy: pieces each booster would clear at once, against the best tap's.
    std::optional<SimStep> best;
    int bestCount = 0;
    auto consider = [&](BOOSTER_TYPE type, const Item* piece, int count) {
        if (usable(type) && count > bestCount) {
            best = stepOn(type, piece);
            bestCount = count;
        }
    };
    for (int c = 1; c <= 6; ++c) {
        const Item* any = nullptr;
        int count = 0;
        for (const Item* piece : pieces)
            if (piece->IsCookie() && piece->color == c) {
                any = any ? any : piece;
                count += 1;
            }
        if (any) consider(BOOSTER_TYPE::RAINBOW_BREAKER, any, count);
    }
    for (const Item* piece : pieces) {
        if (!piece->Destroyable()) continue;
        int inRow = 0, inColumn = 0;
        for (const Item* other : b.RowItems(piece->node->i)) inRow += other && other->Destroyable() ? 1 : 0;
        for (const Item* other : b.ColumnItems(piece->node->j)) inColumn += other && other->Destroyable() ? 1 : 0;
        consider(BOOSTER_TYPE::ROW_BREAKER, piece, inRow);
        consider(BOOSTER_TYPE::COLUMN_BREAKER, piece, inColumn);
    }
    int bestTap = 0;
    for (const SimCell& cell : PlayableCells(b)) bestTap = std::max(bestTap, Forecast(b, cell).groupSize);
    if (!best || bestCount <= bestTap) return std::nullopt;
    return best;
}

SimResult Simulation::result() const {
    switch (board_ ? board_->resultShown : itemGrid::Result::NONE) {
        case itemGrid::Result::WON:
            return SimResult::Won;
        case itemGrid::Result::LOST:
            return SimResult::Lost;
        default:
            return SimResult::Unfinished;
    }
}

SimResult Simulation::Finish() {
    RunWhileBusy([&] { return !board_ || result() != SimResult::Unfinished || WaitsForever(*board_); });
    return result();
}

// ---- Output ----

Json Simulation::FirstLine() const {
    const itemGrid& b = *board_;
    Json line;
    line["level"] = level_;
    line["seed"] = seed_;
    line["rows"] = b.Rows();
    line["columns"] = b.Columns();
    line["moveLeft"] = b.moveLeft;
    line["targetLeft"] = TargetsLeft(b);
    if (!begun_.empty()) {
        Json begin = Json::array();
        for (BOOSTER_TYPE type : begun_) begin.push_back(FindBooster(type)->word);
        line["begin"] = begin;
    }
    line["board"] = Kinds(b);
    return line;
}

Json Simulation::TapLine(SimCell cell, bool accepted) const {
    const itemGrid& b = *board_;
    Json line;
    line["tap"] = Json::array({cell.row, cell.column});
    line["accepted"] = accepted;
    line["moveLeft"] = b.moveLeft;
    line["score"] = b.score;
    line["targetLeft"] = TargetsLeft(b);
    line["state"] = StateName(b.state);
    line["board"] = Kinds(b);
    line["next"] = NextKinds(b);
    return line;
}

Json Simulation::StepLine(const SimStep& step, bool accepted) const {
    Json line = TapLine(step, accepted);
    if (const BoosterKind* kind = FindBooster(step.booster)) {
        Json out;
        out["tap"] = line["tap"];
        if (kind->picks == 2) out["to"] = Json::array({step.second.row, step.second.column});
        out["booster"] = kind->word;
        for (auto it = line.begin(); it != line.end(); ++it)
            if (it.key() != "tap") out[it.key()] = *it;
        return out;
    }
    return line;
}

Json Simulation::ResultLine(SimResult result) const {
    const itemGrid& b = *board_;
    static const char* const names[] = {"unfinished", "won", "lost"};
    Json line;
    line["result"] = names[static_cast<int>(result)];
    line["score"] = b.score;
    line["star"] = b.star;
    line["moveLeft"] = b.moveLeft;
    line["targetLeft"] = TargetsLeft(b);
    return line;
}

// ---- The command ----

namespace {
void Print(const Json& line) {
    const std::string text = line.dump(-1, ' ', false, Json::error_handler_t::replace);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

int Simulate(const SimOptions& options) {
    Simulation sim(options);
    if (!sim.error().empty()) return Fail(sim.error());
    if (!sim.Start()) return Fail(options.level + ": the level could not be played");
    Print(sim.FirstLine());
    bool left = false;
    auto report = [&](const SimStep& step, bool accepted) {
        if (!sim.board()) {
            left = true;
            return;
        }
        Print(sim.StepLine(step, accepted));
    };
    if (options.bot) {
        Bot bot(*options.bot, options.seed);
        bot.SetRollouts(options.rollouts);
        sim.PlayBot(bot, report);
    } else {
        for (const SimStep& step : options.taps) {
            report(step, sim.Step(step));
            if (left) break;
        }
    }
    if (left || !sim.board()) return Fail("the level was left before its end", 1);
    const SimResult result = sim.Finish();
    if (!sim.board()) return Fail("the level was left before its end", 1);
    Print(sim.ResultLine(result));
    return 0;
}

// ---- Many bot runs ----

// One run's line, or why it failed: the status to exit with and the message.
struct RunOutcome {
    Json line;
    int status = 0;
    std::string error;
};

RunOutcome PlayRun(SimOptions options, std::uint64_t seed) {
    options.seed = seed;
    Simulation sim(options);
    if (!sim.error().empty()) return {{}, 2, sim.error()};
    if (!sim.Start()) return {{}, 2, options.level + ": the level could not be played"};
    Bot bot(*options.bot, seed);
    bot.SetRollouts(options.rollouts);
    int taps = 0;
    int boosters = 0;
    sim.PlayBot(bot, [&](const SimStep& step, bool accepted) {
        if (!accepted) return;
        (step.booster == BOOSTER_TYPE::NONE ? taps : boosters) += 1;
    });
    const SimResult result = sim.board() ? sim.Finish() : SimResult::Unfinished;
    if (!sim.board()) return {{}, 1, "the level was left before its end"};
    Json line;
    line["seed"] = seed;
    const Json outcome = sim.ResultLine(result);
    for (auto it = outcome.begin(); it != outcome.end(); ++it) line[it.key()] = *it;
    line["taps"] = taps;
    if (options.botBoosters) line["boosters"] = boosters;
    const auto movesLeft = sim.movesLeftAtTargetsMet();
    line["movesLeftOnWin"] = result == SimResult::Won && movesLeft ? Json(*movesLeft) : Json(nullptr);
    return {std::move(line), 0, ""};
}

// What a worker sends for one run: the line, or "!" with the status and the message.
std::string Encode(const RunOutcome& run) {
    if (run.error.empty()) return run.line.dump(-1, ' ', false, Json::error_handler_t::replace);
    return "!" + std::to_string(run.status) + " " + OneLine(run.error);
}

RunOutcome Decode(const std::string& text) {
    if (text.empty()) return {{}, 1, "a worker ended before its runs were done"};
    if (text[0] == '!') {
        const size_t blank = text.find(' ');
        const auto status = Whole<int>(std::string_view(text).substr(1, blank - 1));
        return {{}, status.value_or(1), blank == std::string::npos ? "" : text.substr(blank + 1)};
    }
    try {
        return {Json::parse(text), 0, ""};
    } catch (const std::exception&) {
        return {{}, 1, "a worker sent an unreadable line"};
    }
}

// Worker processes, not threads: the runtime's services are one per process. Worker w plays runs
// w, w + J, w + 2J … and sends one line per run, so reading the workers in turn gives the runs in
// seed order whatever J is.
class Workers {
public:
    Workers(const SimOptions& options, int jobs) {
        std::fflush(stdout);
        std::fflush(stderr);
        for (int w = 0; w < jobs; ++w) {
            int fds[2];
            if (::pipe(fds) != 0) break;
            const pid_t pid = ::fork();
            if (pid < 0) {
                ::close(fds[0]);
                ::close(fds[1]);
                break;
            }
            if (pid == 0) {
                TempFolder::ForgetInherited();
                ::close(fds[0]);
                for (const Worker& earlier : workers_) std::fclose(earlier.from);
                std::_Exit(Work(options, w, jobs, fds[1]));
            }
            ::close(fds[1]);
            TempFolder::AddWorker(pid);
            workers_.push_back({pid, ::fdopen(fds[0], "r")});
        }
    }
    // A worker still playing ends at its next line, which finds the pipe closed; it writes only
    // between runs, so no run's temporary folder is left behind.
    ~Workers() {
        for (Worker& w : workers_)
            if (w.from) std::fclose(w.from);
        for (Worker& w : workers_) {
            int status = 0;
            ::waitpid(w.pid, &status, 0);
        }
        TempFolder::ForgetWorkers();
    }
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    bool started(int jobs) const { return static_cast<int>(workers_.size()) == jobs; }

    RunOutcome Next(int run) {
        Worker& w = workers_[static_cast<size_t>(run) % workers_.size()];
        std::string text;
        for (int c; w.from && (c = std::fgetc(w.from)) != EOF && c != '\n';) text.push_back(static_cast<char>(c));
        return Decode(text);
    }

private:
    static int Work(const SimOptions& options, int first, int step, int fd) {
        std::FILE* to = ::fdopen(fd, "w");
        if (!to) return 1;
        for (int run = first; run < options.runs; run += step) {
            const RunOutcome outcome = PlayRun(options, options.seed + static_cast<std::uint64_t>(run));
            const std::string text = Encode(outcome) + "\n";
            if (std::fwrite(text.data(), 1, text.size(), to) != text.size() || std::fflush(to) != 0) break;
            if (!outcome.error.empty()) break;
        }
        std::fclose(to);
        return 0;
    }

    struct Worker {
        pid_t pid;
        std::FILE* from;
    };
    std::vector<Worker> workers_;
};

int SimulateRuns(const SimOptions& options) {
    // Without fork() the runs go one after another.
    const int cores = kCanFork ? static_cast<int>(std::max(1u, std::thread::hardware_concurrency())) : 1;
    const int jobs = std::min(options.runs, options.jobs > 0 ? options.jobs : cores);
    std::unique_ptr<Workers> workers;
    if (jobs > 1) {
        workers = std::make_unique<Workers>(options, jobs);
        if (!workers->started(jobs)) return Fail("cannot start " + std::to_string(jobs) + " worker processes", 1);
    }
    int won = 0;
    double scores = 0, movesLeftOnWin = 0;
    for (int run = 0; run < options.runs; ++run) {
        const RunOutcome outcome =
            workers ? workers->Next(run) : PlayRun(options, options.seed + static_cast<std::uint64_t>(run));
        if (!outcome.error.empty()) return Fail(outcome.error, outcome.status);
        Print(outcome.line);
        scores += outcome.line["score"].get<double>();
        if (outcome.line["result"] == "won") {
            won += 1;
            if (outcome.line["movesLeftOnWin"].is_number())
                movesLeftOnWin += outcome.line["movesLeftOnWin"].get<double>();
        }
    }
    Json summary;
    summary["runs"] = options.runs;
    summary["won"] = won;
    summary["winRate"] = static_cast<double>(won) / options.runs;
    summary["meanScore"] = scores / options.runs;
    summary["meanMovesLeftOnWin"] = won > 0 ? Json(movesLeftOnWin / won) : Json(nullptr);
    Print(summary);
    return 0;
}
}  // namespace

int RunSim(const std::vector<std::string>& args) {
    TempFolder::RemoveOnSignals();
    try {
        SimOptions options;
        if (auto error = ParseSimArgs(args, options)) {
            return Fail(*error);
        }
        if (options.help) {
            PrintUsage(stdout);
            return 0;
        }
        return options.runs > 0 ? SimulateRuns(options) : Simulate(options);
    } catch (const std::exception& e) {
        return Fail(std::string("internal error: ") + e.what(), 1);
    } catch (...) {
        return Fail("internal error", 1);
    }
}
