// A level on a real board, played through the frame loop headless: load a level drawn with
// LevelBuilder on a bare board (Load) or in the game's level scene (Play), let the board's start
// sequence run, tap cells the way a finger does (a press over the cell's place on screen) and step
// until the move has settled. Pictures of the board use LevelBuilder's words.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "board/Cage.h"
#include "board/Node.h"
#include "board/Tile.h"
#include "board/Waffle.h"
#include "board/itemGrid.h"
#include "content/Content.h"
#include "content/SceneKit.h"
#include "content/Tuning.h"
#include "level/StageLoader.h"
#include "level/TileNames.h"
#include "model/Configuration.h"
#include "model/Item.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Files.h"
#include "platform/ParticlePool.h"
#include "platform/Physics2D.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/RectTransform.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/SpriteRenderer.h"
#include "platform/World.h"
#include "platform/headless/ScriptedInput.h"
#include "support/LevelBuilder.h"
#include "support/SharedState.h"
#include "tutorial/Help.h"

namespace board_fixture {

// What the board needs at every path it loads. The game's own templates are used where they are
// registered; a cell, floor or piece path without one gets the least a board can work with.
inline void EnsureTemplates() {
    RegisterTemplates();
    auto ensure = [](const std::string& path, std::function<void(SceneObject&)> build) {
        if (!Resources::Template(path)) Resources::RegisterTemplate(path, std::move(build));
    };
    auto piece = [](SceneObject& o) {
        o.AddComponent<SpriteRenderer>();
        o.AddComponent<BoxCollider2D>()->size = {0.7f, 0.7f, 0};
        o.AddComponent<Item>();
    };
    auto bare = [](SceneObject&) {};
    using C = Configuration;
    ensure(C::NodePrefab(), [](SceneObject& o) { o.AddComponent<Node>(); });
    for (const std::string& tile : {C::LightTilePrefab(), C::DarkTilePrefab(), C::NoneTilePrefab()})
        ensure(tile, [](SceneObject& o) { o.AddComponent<Tile>(); });
    for (const std::string& waffle : {C::Waffle1(), C::Waffle2(), C::Waffle3()})
        ensure(waffle, [](SceneObject& o) { o.AddComponent<Waffle>(); });
    ensure(C::Lock1(), [](SceneObject& o) { o.AddComponent<Cage>(); });
    ensure(C::Mask(), bare);
    ensure(C::CollectibleBox(), bare);
    // Every piece: the coloured pieces and specials, then the obstacles and toys.
    auto startsWith = [](const std::string& path, const char* prefix) { return path.rfind(prefix, 0) == 0; };
    for (const auto& [accessor, path] : C::AllResourcePaths()) {
        const bool isPiece = startsWith(path, "Prefabs/items/") || path == C::Breakable() ||
                             (startsWith(path, "Prefabs/Collectable Items/") && path != C::CollectibleBox() &&
                              (accessor.rfind("Collectible", 0) == 0 || accessor.rfind("Rocket", 0) == 0 ||
                               accessor.rfind("ToyMine", 0) == 0 || accessor.rfind("LegoBox", 0) == 0));
        if (isPiece) ensure(path, piece);
    }
}

// LevelBuilder's word for a kind: a letter for the plain colours, else the level files' tile name.
inline std::string KindWord(ITEM_TYPE kind) {
    static const std::map<ITEM_TYPE, std::string> words = [] {
        std::map<ITEM_TYPE, std::string> m;
        for (const auto& [name, type] : PieceNames()) m.emplace(type, name);
        const char* letters[] = {"B", "G", "O", "P", "R", "Y"};
        for (int c = 0; c < 6; ++c) m[static_cast<ITEM_TYPE>(3 + 4 * c)] = letters[c];
        m[ITEM_TYPE::BREAKABLE] = "M";
        return m;
    }();
    auto it = words.find(kind);
    return it == words.end() ? "?" + std::to_string(ToInt(kind)) : it->second;
}

}  // namespace board_fixture

// A parameterised case's test name: the letters and digits of its `what`.
template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    std::string name;
    for (const char* c = info.param.what; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
    return name;
}

// Failure messages name kinds and states rather than bytes.
inline void PrintTo(ITEM_TYPE kind, std::ostream* os) { *os << board_fixture::KindWord(kind); }
inline void PrintTo(GAME_STATE state, std::ostream* os) {
    static const char* names[] = {"PREPARING_LEVEL", "WAITING_USER_SWAP",       "PRE_WIN_AUTO_PLAYING",
                                  "OPENING_POPUP",   "NO_MATCHES_REGENERATING", "DESTROYING_ITEMS"};
    const int v = static_cast<int>(state);
    *os << (v >= 0 && v < 6 ? names[v] : "GAME_STATE?");
}

class BoardFixture : public SharedStateTest {
protected:
    // Builds the process-wide objects, the camera and the board of `level`, drawing its random
    // pieces from `seed`, and runs the board's own start sequence to its end.
    itemGrid& Load(const LevelBuilder& level, std::uint64_t seed = 1) {
        board_fixture::EnsureTemplates();
        world.SetInputSource(&input);
        auto* camera = world.CreateObject("Main Camera")->AddComponent<Camera>();
        camera->orthographicSize = 7.0f;  // 14 units high, about 8 wide: any test board fits
        config = world.CreateObject("Configuration")->AddComponent<Configuration>();
        ApplyTuning(*config);
        config->showHint = hints;
        loader = world.CreateObject("StageLoader")->AddComponent<StageLoader>();
        world.CreateObject("ParticlePool")->AddComponent<ParticlePool>();
        loader->LoadLevelText(level.Text());
        loader->preloaded = true;
        Random::InitState(seed);
        board_ = world.CreateObject("Board")->AddComponent<itemGrid>();
        EXPECT_TRUE(world.RunUntil([this] { return StartSequenceOver(); }, kStartSeconds))
            << "the start sequence did not end";
        return *board_;
    }

    // The same level in the game's own level scene (top bar, target panel, popups), opened as
    // `tapfall --level` opens one, with the test's own save (support/ProcessState.h). The level is loaded as if the map
    // had chosen level `stage`. With `start` false no frame has run yet.
    itemGrid& Play(const LevelBuilder& level, std::uint64_t seed = 1, int stage = 7, bool start = true) {
        RegisterContent();
        board_fixture::EnsureTemplates();
        world.SetInputSource(&input);
        kit::CreateProcessObjects(world);
        config = Configuration::instance.get();
        config->showHint = hints;
        Help::enabled = tutorials;
        loader = StageLoader::instance.get();
        loader->Stage = stage;
        loader->LoadLevelText(level.Text());
        loader->preloaded = true;
        Random::InitState(seed);
        EXPECT_TRUE(world.LoadSceneNow("Level"));
        SceneObject* found = world.Find("Board");
        board_ = found ? found->GetComponent<itemGrid>() : nullptr;
        if (!board_) ADD_FAILURE() << "the level scene has no board";
        if (board_ && start) {
            EXPECT_TRUE(world.RunUntil([this] { return StartSequenceOver(); }, kStartSeconds))
                << "the start sequence did not end";
        }
        return *board_;
    }

    // Open popups by object name, anywhere in the scene.
    int Open(const std::string& name) const {
        int n = 0;
        for (const auto& root : world.roots()) n += CountNamed(*root, name);
        return n;
    }

    // The target popup's sequence, with a few frames to spare.
    static constexpr double kStartSeconds = 2.2;
    // Play is open, or the hint search has already taken the board for a dead one.
    bool StartSequenceOver() const {
        return board_->state != GAME_STATE::PREPARING_LEVEL && board_->state != GAME_STATE::OPENING_POPUP;
    }

    itemGrid& board() const { return *board_; }
    Node* Cell(int i, int j) const { return board_->GetNode(i, j); }
    Item* PieceAt(int i, int j) const { return Cell(i, j) ? Cell(i, j)->item.get() : nullptr; }
    ITEM_TYPE KindAt(int i, int j) const { return PieceAt(i, j) ? PieceAt(i, j)->type : ITEM_TYPE::NONE; }

    // The pieces by kind, rows separated by " / ", "." for a cell without a piece.
    std::string Kinds() const {
        return Picture([this](int i, int j) {
            const Item* piece = PieceAt(i, j);
            return piece ? board_fixture::KindWord(piece->type) : std::string(".");
        });
    }

    // How many pieces on the board satisfy `which`.
    template <class Which>
    int Count(Which which) const {
        int n = 0;
        for (int i = 0; i < board_->Rows(); ++i)
            for (int j = 0; j < board_->Columns(); ++j)
                if (const Item* piece = PieceAt(i, j); piece && which(*piece)) ++n;
        return n;
    }
    int Specials() const {
        return Count([](const Item& p) { return Item::IsBreaker(p.type) || p.type == ITEM_TYPE::ITEM_COLORCONE; });
    }

    // The pieces on the board now, to tell later which of them were destroyed.
    using Snapshot = std::vector<Ref<Item>>;
    Snapshot Pieces() const {
        Snapshot s;
        for (int i = 0; i < board_->Rows(); ++i)
            for (int j = 0; j < board_->Columns(); ++j) s.emplace_back(PieceAt(i, j));
        return s;
    }
    // "x" where the piece that stood in the cell at the snapshot is gone, "." where it is still
    // on the board (wherever it has fallen to) or the cell had none.
    std::string Gone(const Snapshot& before) const {
        return Picture([&](int i, int j) {
            const Ref<Item>& was = before[static_cast<size_t>(i * board_->Columns() + j)];
            return was.token() && !was ? std::string("x") : std::string(".");
        });
    }

    // Where a finger touches the cell: its centre as the main camera shows it.
    Vec3 ScreenPoint(int i, int j) const {
        const Vec3 centre = board_->gameObject->TransformPoint(board_->NodeLocalPosition(i, j));
        return Camera::main->WorldToScreenPoint(centre);
    }

    // Taps the cell and steps until the move has settled. False when the board refused the tap.
    bool Tap(int i, int j, double maxSeconds = 60) {
        const int moves = board_->moveLeft;
        const int decisions = board_->decisionsTaken;
        input.Tap(ScreenPoint(i, j));
        world.RunFrames(2);  // the press, handled in the same frame, then the release
        if (board_->moveLeft == moves) return false;
        EXPECT_TRUE(SettleAfter(decisions, maxSeconds)) << "the move did not settle";
        return true;
    }
    // Where a finger touches an element of the interface: its centre on the headless screen.
    Vec3 ScreenPoint(const SceneObject* ui) const {
        const Rect r = CanvasRectOf(ui);
        const Canvas* canvas = CanvasOf(ui);
        return canvas ? canvas->CanvasToScreen({r.x, r.y, 0}, 720, 1280) : Vec3{r.x, r.y, 0};
    }
    // Queues a press over the cell without stepping.
    void Press(int i, int j) { input.Press(ScreenPoint(i, j)); }

    // Settled: an end-of-move decision taken after `decisions` has run its routine to the end, and
    // nothing is destroying, dropping, flying or being cleared; or the level has left play and every
    // routine has run out.
    bool Settled(int decisions) const {
        const itemGrid& b = *board_;
        if (b.destroyingItems > 0 || b.droppingItems > 0 || b.flyingItems > 0 || b.colorClearsRunning > 0 ||
            b.wholeBoardClearsRunning > 0 || !input.idle())
            return false;
        return b.lastFinishedDecision > decisions ||
               (b.matching == 0 && !b.lockSwap && b.state != GAME_STATE::WAITING_USER_SWAP);
    }
    bool SettleAfter(int decisions, double maxSeconds = 60) {
        return world.RunUntil([&] { return Settled(decisions); }, maxSeconds);
    }

    World world;
    ScriptedInput input;
    Configuration* config = nullptr;
    // Many test boards hold no pair on purpose; the hint search would take them for dead boards
    // and recolour them. Tests of hints set this before Load.
    bool hints = false;
    bool tutorials = false;  // the level screen's tutorial; off so that taps reach the board
    StageLoader* loader = nullptr;

private:
    static int CountNamed(const SceneObject& obj, const std::string& name) {
        int n = obj.name == name ? 1 : 0;
        for (size_t k = 0; k < obj.childCount(); ++k) n += CountNamed(*obj.GetChild(k), name);
        return n;
    }

    template <class Cell>
    std::string Picture(Cell cell) const {
        std::ostringstream out;
        for (int i = 0; i < board_->Rows(); ++i) {
            if (i) out << " / ";
            for (int j = 0; j < board_->Columns(); ++j) out << (j ? " " : "") << cell(i, j);
        }
        return out.str();
    }

    itemGrid* board_ = nullptr;
};
