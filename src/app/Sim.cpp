#include "app/Sim.h"

#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <limits>
#include <string_view>
#include <system_error>

#include "board/Node.h"
#include "board/itemGrid.h"
#include "content/Content.h"
#include "content/Sounds.h"
#include "level/LevelError.h"
#include "level/StageLoader.h"
#include "model/Configuration.h"
#include "model/Item.h"
#include "platform/Camera.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "platform/headless/ScriptedInput.h"

namespace {
namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Virtual seconds; a level that gets stuck ends as "unfinished" instead of hanging the caller.
constexpr double kStartSeconds = 30;    // the start sequence takes 2 s
constexpr double kAcceptSeconds = 120;  // for the board to take the next tap; bonus play may run
constexpr double kSettleSeconds = 120;
constexpr double kEndSeconds = 600;  // bonus play converts one piece per move left
// A board larger than this is not a level: building it would only exhaust memory.
constexpr int kMaxSide = 64;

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

bool PlainNumber(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// "r,c r,c ...": blanks of any kind between the pairs, none inside one.
std::optional<std::vector<SimCell>> ParseTaps(std::string_view text) {
    std::vector<SimCell> taps;
    size_t at = 0;
    while (true) {
        at = text.find_first_not_of(" \t\r\n", at);
        if (at == std::string_view::npos) return taps;
        const size_t end = std::min(text.find_first_of(" \t\r\n", at), text.size());
        const std::string_view pair = text.substr(at, end - at);
        const size_t comma = pair.find(',');
        if (comma == std::string_view::npos) return std::nullopt;
        auto row = Whole<int>(pair.substr(0, comma));
        auto column = Whole<int>(pair.substr(comma + 1));
        if (!row || !column) return std::nullopt;
        taps.push_back({*row, *column});
        at = end;
    }
}

void PrintUsage(std::FILE* to) {
    std::fprintf(to,
                 "usage: tapfall sim --level N|FILE [--stage N] [--seed S] [--taps \"r,c r,c ...\"] "
                 "[--data-dir DIR]\n");
}

// A folder of its own under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::error_code ec;
        std::string pattern = (fs::temp_directory_path(ec) / "tapfall-sim-XXXXXX").string();
        if (ec) pattern = "/tmp/tapfall-sim-XXXXXX";
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempDir() {
        if (path_.empty()) return;
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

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

Json TargetsLeft(const itemGrid& board) {
    return Json::array({board.target1Left, board.target2Left, board.target3Left, board.target4Left});
}

}  // namespace

// ---- Arguments ----

std::optional<std::string> ParseSimArgs(const std::vector<std::string>& args, SimOptions& out) {
    out = SimOptions{};
    bool levelGiven = false, seedGiven = false, tapsGiven = false, dataDirGiven = false;
    for (size_t k = 0; k < args.size(); ++k) {
        const std::string& word = args[k];
        if (word == "--help" || word == "-h") {
            out.help = true;
            return std::nullopt;
        }
        const bool known =
            word == "--level" || word == "--stage" || word == "--seed" || word == "--taps" || word == "--data-dir";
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
            if (!taps) return "--taps needs \"row,column row,column ...\", not '" + value + "'";
            out.taps = std::move(*taps);
        } else {
            if (!once(dataDirGiven)) return "--data-dir given twice";
            if (value.empty()) return "--data-dir needs a folder";
            out.dataDir = value;
        }
    }
    if (!levelGiven) return "--level is required";
    if (out.stageGiven && PlainNumber(out.level)) return "--stage goes with a level file, not a level number";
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
        b.wholeBoardClearsRunning > 0)
        return false;
    return b.lastFinishedDecision > decisionsBefore ||
           (b.matching == 0 && !b.lockSwap && b.state != GAME_STATE::WAITING_USER_SWAP);
}

// ---- The simulation ----

struct Simulation::Impl {
    std::unique_ptr<TempDir> tempDir;  // before the world: removed after it is gone
    Log::Level logLevel = Log::GetLevel();
    std::unique_ptr<World> world;
    ScriptedInput input;
};

World* Simulation::world() const { return impl_->world.get(); }

Simulation::Simulation(const SimOptions& options) : impl_(std::make_unique<Impl>()), seed_(options.seed) {
    // The one line a failure prints is the sim's own; the game's warnings would only add noise.
    Log::SetLevel(Log::Level::Error);
    if (!Prepare(options) && error_.empty()) error_ = "the level cannot be played";
}

Simulation::~Simulation() {
    impl_->world.reset();
    // The sound worker writes its cache into the data folder: it must be done before that goes.
    if (impl_->tempDir) Sounds::WaitForAll();
    impl_->tempDir.reset();
    Log::SetLevel(impl_->logLevel);
}

bool Simulation::Prepare(const SimOptions& options) {
    // The data folder comes first: content registration starts the sound cache in it.
    std::string dataDir = options.dataDir;
    if (dataDir.empty()) {
        impl_->tempDir = std::make_unique<TempDir>();
        dataDir = impl_->tempDir->path();
        if (dataDir.empty()) return error_ = "cannot create a temporary data folder", false;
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
        text = Files::ReadAll(options.level);
        if (!text) return error_ = options.level + ": cannot read the file", false;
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
    if (loader->row < 1 || loader->column < 1 || loader->row > kMaxSide || loader->column > kMaxSide)
        return error_ = where + ": a board of " + std::to_string(loader->row) + " x " + std::to_string(loader->column) +
                        " cells cannot be played",
               false;
    // A numbered level is loaded again by the board itself, as the game does; a file is not.
    loader->preloaded = !numbered;

    Random::InitState(seed_);
    return BuildLevel();
}

bool Simulation::BuildLevel() {
    World& world = *impl_->world;
    if (!world.LoadSceneNow("Level")) return error_ = "there is no level scene", false;
    SceneObject* object = world.Find("Board");
    board_ = object ? object->GetComponent<itemGrid>() : nullptr;
    if (!board_) return error_ = "the level scene has no board", false;
    return true;
}

bool Simulation::Start() {
    World& world = *impl_->world;
    world.RunUntil(
        [&] { return !board_ || board_->state == GAME_STATE::WAITING_USER_SWAP || result() != SimResult::Unfinished; },
        kStartSeconds);
    return board_ && board_->Rows() > 0 && board_->Columns() > 0;
}

bool Simulation::TapCell(SimCell cell) {
    World& world = *impl_->world;
    world.RunUntil([&] { return !board_ || WaitsForever(*board_) || result() != SimResult::Unfinished; },
                   kAcceptSeconds);
    // Over a popup a press would be a press on its buttons, and a cell outside the board is no
    // cell: neither reaches the board.
    if (!board_ || !AcceptsTaps(*board_) || !board_->GetNode(cell.row, cell.column)) return false;
    itemGrid& b = *board_;
    const int moves = b.moveLeft;
    decisionsBeforeTap_ = b.decisionsTaken;
    const Vec3 centre = b.gameObject->TransformPoint(b.NodeLocalPosition(cell.row, cell.column));
    impl_->input.Tap(Camera::main ? Camera::main->WorldToScreenPoint(centre) : Vec3::zero());
    world.RunFrames(2);  // the press, handled in its own frame, then the release
    return board_ && board_->moveLeft != moves;
}

void Simulation::Settle() {
    impl_->world->RunUntil(
        [&] { return !board_ || MoveSettled(*board_, decisionsBeforeTap_) || result() != SimResult::Unfinished; },
        kSettleSeconds);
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
    impl_->world->RunUntil([&] { return !board_ || result() != SimResult::Unfinished || WaitsForever(*board_); },
                           kEndSeconds);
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
    for (const SimCell& cell : options.taps) {
        const bool accepted = sim.Tap(cell);
        if (!sim.board()) return Fail("the level was left before its end", 1);
        Print(sim.TapLine(cell, accepted));
    }
    const SimResult result = sim.Finish();
    if (!sim.board()) return Fail("the level was left before its end", 1);
    Print(sim.ResultLine(result));
    return 0;
}
}  // namespace

int RunSim(const std::vector<std::string>& args) {
    try {
        SimOptions options;
        if (auto error = ParseSimArgs(args, options)) {
            return Fail(*error);
        }
        if (options.help) {
            PrintUsage(stdout);
            return 0;
        }
        return Simulate(options);
    } catch (const std::exception& e) {
        return Fail(std::string("internal error: ") + e.what(), 1);
    } catch (...) {
        return Fail("internal error", 1);
    }
}
