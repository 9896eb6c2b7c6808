// The looking bots' copy of a settled run, played forward in this process: it must see exactly what
// a forked copy of the whole process sees, probe for probe, and putting it back must leave the run
// as if nothing had been played.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/Bots.h"
#include "app/Sim.h"
#include "board/Cage.h"
#include "board/Node.h"
#include "board/Tile.h"
#include "board/Waffle.h"
#include "board/itemGrid.h"
#include "model/Item.h"
#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/Physics2D.h"
#include "platform/Random.h"
#include "platform/SceneObject.h"
#include "platform/SpriteRenderer.h"
#include "platform/Text.h"
#include "platform/World.h"

namespace {
namespace fs = std::filesystem;

// Levels with the board's every kind of part: breakers and bombs to collect (3), toys and their
// boxes (14), rock candy (19), rocket toys that turn pieces into gingerbread (33), cages over toy
// mines (47), marshmallows (64), waffles (88), a colour cone to make (105). On level 14 with seed 14
// the looking bots are asked while the idle chain's re-check still fills the hole a toy left: a
// cascade routine polls its falls, short of its decision.
struct Case {
    int level;
    std::uint64_t seed;
};
constexpr Case kCases[] = {{3, 1},  {3, 2},  {14, 1}, {14, 14}, {19, 2}, {33, 1},
                           {33, 4}, {47, 1}, {64, 2}, {88, 1},  {105, 3}};
constexpr int kMoves = 5;  // settled moves looked at in each run

std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

std::string Seen(const Foresight& f) {
    std::ostringstream out;
    out << "played " << f.played << " won " << f.won << " left " << f.targetLeft[0] << "," << f.targetLeft[1] << ","
        << f.targetLeft[2] << "," << f.targetLeft[3] << " score " << f.score << " toys " << Number(f.toyDepth)
        << " next " << Number(f.nextShare) << " group " << f.nextGroup << " playable " << f.playable << " taps "
        << f.taps;
    return out.str();
}

// Object identities are written as they are (the same run must keep the very same objects) or, to
// compare two runs, left out.
struct Ids {
    bool shown;
    bool turns = true;  // the pieces' turn, which only the hint's shake gives them
    template <class T>
    std::string operator()(const T* p) const {
        if (!p) return "-";
        if (!shown) return "*";
        std::ostringstream out;
        out << static_cast<const void*>(p);
        return out.str();
    }
};

std::string Placement(const SceneObject& o, Ids id) {
    std::ostringstream out;
    out << Number(o.localPosition.x) << "," << Number(o.localPosition.y) << " r"
        << (id.turns ? Number(o.localRotation.z) : "") << " s" << Number(o.localScale.x) << ","
        << Number(o.localScale.y) << (o.activeSelf() ? "" : " off") << " under " << id(o.parent()) << "#"
        << o.GetSiblingIndex() << " " << o.name;
    for (const auto& c : o.components())
        if (const auto* r = dynamic_cast<const SpriteRenderer*>(c.get()))
            out << " [" << r->sprite.path << " " << r->sortingOrder << "]";
    return out.str();
}

// Everything of a run a settled move can read, written out: the world's clock, frames, objects,
// routines and tweens, the shared random stream, the board's counts and every cell with its piece,
// cage, waffle and floor, as values and as the very objects they are.
// The screens' tree as the player sees it: every object's name and whether it shows, every label's
// text and every picture's fill.
void Screens(const SceneObject& o, int depth, std::ostringstream& out) {
    out << std::string(static_cast<size_t>(depth), ' ') << o.name << (o.activeSelf() ? "" : " off");
    for (const auto& c : o.components()) {
        if (const auto* t = dynamic_cast<const Text*>(c.get())) out << " '" << t->text << "'";
        if (const auto* i = dynamic_cast<const Image*>(c.get()))
            out << " " << i->sprite.path << " " << Number(i->fillAmount);
    }
    out << "\n";
    for (size_t k = 0; k < o.childCount(); ++k) Screens(*o.GetChild(k), depth + 1, out);
}

std::string Still(const Simulation& s, Ids id = {true}) {
    std::ostringstream out;
    World& w = *s.world();
    for (const auto& r : w.roots())
        if (r->name != "ParticlePool") Screens(*r, 0, out);
    out << "time " << Number(w.time()) << " frame " << w.frameCount() << " objects " << w.objectCount() << " routines "
        << w.routines().runningCount() << " wake " << Number(w.routines().NextWake().value_or(-1)) << " tweens "
        << w.tweens().count() << " due " << Number(w.SecondsUntilDue()) << "\n";
    std::ostringstream draws;
    draws << Random::Draws();
    out << "draws " << std::hash<std::string>{}(draws.str()) << "\ncolliders";
    for (const BoxCollider2D* c : Physics2D::Colliders()) out << " " << id(c);
    out << "\ncanvases";
    for (const Canvas* c : Canvas::All()) out << " " << id(c);
    const itemGrid& b = *s.board();
    out << "\n" << s.TapLine({0, 0}, true).dump() << "\n";
    for (int v :
         {b.moveLeft, b.score, b.star, b.dropTime, b.matching, b.destroyingItems, b.droppingItems, b.flyingItems,
          b.checkHintCall, b.showHintCall, b.decisionsTaken, b.lastFinishedDecision, b.idleChains, b.idlePoint.step,
          b.skipGingerbreadCount, static_cast<int>(b.lockSwap), static_cast<int>(b.hintItems.size())})
        out << v << " ";
    out << Number(b.idlePoint.due) << "\n";
    for (int r = 0; r < b.Rows(); ++r)
        for (int c = 0; c < b.Columns(); ++c) {
            const Node* n = b.GetNode(r, c);
            if (!n) continue;
            out << r << "," << c << " " << id(n) << " " << n->i << "," << n->j;
            if (const Tile* t = n->tile.get()) out << " tile " << ToInt(t->type);
            if (const Waffle* wf = n->waffle.get())
                out << " waffle " << id(wf) << " " << ToInt(wf->type) << " " << Placement(*wf->gameObject, id);
            if (const Cage* cg = n->cage.get())
                out << " cage " << id(cg) << " " << ToInt(cg->type) << " " << Placement(*cg->gameObject, id);
            if (const Item* p = n->item.get()) {
                out << " piece " << id(p) << " " << ToInt(p->type) << "/" << p->color << "/" << ToInt(p->next) << "/"
                    << ToInt(p->effect) << " " << p->drag << p->destroying << p->dropping << p->changing << p->forced
                    << p->nextSound << " " << p->dropPath.size() << " " << id(p->node.get()) << " "
                    << id(p->swapItem.get());
                for (const Ref<Node>* slot : {&p->neighborNodeLeft, &p->neighborNodeRight, &p->neighborNodeTop,
                                              &p->neighborNodeBottom, &p->neighborNodeTopLeft, &p->neighborNodeTopRight,
                                              &p->neighborNodeBottomLeft, &p->neighborNodeBottomRight})
                    out << " " << id(slot->get());
                out << " " << Placement(*p->gameObject, id);
            }
            out << "\n";
        }
    return out.str();
}

// Every probe a looking bot could send from this board: its candidate taps, each on two guesses
// at the refills, alone and with greedy taps after it.
std::vector<Probe> ProbesFor(const itemGrid& board, std::uint64_t seed) {
    std::vector<Probe> probes;
    const auto candidates = GroupCandidates(board);
    for (size_t k = 0; k < candidates.size() && k < 4; ++k) {
        probes.push_back({candidates[k].first, seed * 1000 + k, 0});
        probes.push_back({candidates[k].first, seed * 1000 + k + 500, 2});
    }
    return probes;
}

class RunCopy : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override {
        sim.reset();
        fs::remove_all(dir);
    }
    Simulation& Load(const Case& c) {
        sim.reset();  // one simulation at a time
        SimOptions options;
        options.level = std::to_string(c.level);
        options.seed = c.seed;
        options.dataDir = (dir / ("data-" + std::to_string(c.level) + "-" + std::to_string(c.seed))).string();
        sim = std::make_unique<Simulation>(options);
        EXPECT_EQ(sim->error(), "");
        EXPECT_TRUE(sim->Start());
        return *sim;
    }
    Foresee Forked() {
        Simulation& s = *sim;
        return ForkedForesee([&s](SimCell cell) { return s.PlayAhead(cell); },
                             [&s]() -> const itemGrid* { return s.board(); });
    }

    const fs::path dir = fs::temp_directory_path() / ("tapfall-run-copy-" + std::to_string(::getpid()));
    std::unique_ptr<Simulation> sim;
};

TEST_F(RunCopy, SeesWhatAForkedCopySeesProbeForProbeAndPutsTheRunBackAsItWas) {
    int compared = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " seed " + std::to_string(c.seed));
        Simulation& s = Load(c);
        Bot greedy(BotKind::Greedy, c.seed);
        for (int move = 0; move < kMoves && s.board() && AcceptsTaps(*s.board()); ++move) {
            SCOPED_TRACE("move " + std::to_string(move));
            const std::vector<Probe> probes = ProbesFor(*s.board(), c.seed + move);
            const std::string before = Still(s);
            const std::vector<Foresight> copied = s.CopiedForesee()(probes);
            EXPECT_EQ(Still(s), before) << "the copy did not put the run back";
            if (s.CanCopyExactly()) {
                const std::vector<Foresight> forked = Forked()(probes);
                ASSERT_EQ(copied.size(), probes.size());
                ASSERT_EQ(forked.size(), probes.size());
                for (size_t k = 0; k < probes.size(); ++k) {
                    EXPECT_EQ(Seen(copied[k]), Seen(forked[k]))
                        << "probe " << k << " on " << probes[k].cell.row << "," << probes[k].cell.column << " refills "
                        << probes[k].refills;
                    compared += copied[k].played ? 1 : 0;
                }
            }
            const std::optional<SimCell> next = greedy.Choose(*s.board());
            if (!next || !s.Tap(*next)) break;
        }
    }
    EXPECT_GT(compared, 150) << "too few probes were played to compare";
}

// A missed part of the run shows in what the run does next: a looking bot playing on copies plays
// every move, and ends, exactly as the one playing on forks. The rollout bot's greedy taps after
// the first run on past the end of a move, into the hint search, the hint's display and the
// cheering banner that the run left waiting.
TEST_F(RunCopy, TheLookingBotsPlayTheSameGameOnCopiesAsOnForks) {
    for (const BotKind kind : {BotKind::Lookahead, BotKind::Rollout})
        for (const Case& c : kCases) {
            SCOPED_TRACE(std::string(kind == BotKind::Rollout ? "rollout" : "lookahead") + " level " +
                         std::to_string(c.level) + " seed " + std::to_string(c.seed));
            auto play = [&](bool copies) {
                Simulation& s = Load(c);
                Bot bot(kind, c.seed);
                bot.SetForesee(copies ? s.CopiedForesee() : Forked());
                std::vector<std::string> lines;
                s.PlayBot(bot, [&](const SimStep& step, bool accepted) {
                    lines.push_back(s.StepLine(step, accepted).dump());
                });
                lines.push_back(s.ResultLine(s.Finish()).dump());
                return lines;
            };
            const std::vector<std::string> forked = play(false);
            EXPECT_EQ(play(true), forked);
            EXPECT_GT(forked.size(), 2u);
        }
}

// And a run that is looked ahead from between its moves plays on as if it had not been: the same
// greedy game, move for move, with the same clock, frames, objects, routines, labels and pieces at
// every settled move. Only the hint's shake may stand at another angle: the run's own hint holds
// still in an aside and the shake is drawn, never played.
TEST_F(RunCopy, ARunLookedAheadFromPlaysOnAsIfItHadNotBeen) {
    for (const Case& c : kCases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " seed " + std::to_string(c.seed));
        auto play = [&](bool look) {
            Simulation& s = Load(c);
            Bot greedy(BotKind::Greedy, c.seed);
            std::vector<std::string> lines;
            while (s.board() && AcceptsTaps(*s.board())) {
                if (look) s.CopiedForesee()(ProbesFor(*s.board(), 7));
                lines.push_back(Still(s, {false, false}));
                const std::optional<SimCell> next = greedy.Choose(*s.board());
                if (!next || !s.Tap(*next)) break;
            }
            lines.push_back(s.ResultLine(s.Finish()).dump());
            return lines;
        };
        const std::vector<std::string> plain = play(false);
        const std::vector<std::string> looked = play(true);
        // The first move that differs says the most: the rest follow from it.
        size_t k = 0;
        while (k < plain.size() && k < looked.size() && looked[k] == plain[k]) ++k;
        if (k < plain.size() || k < looked.size())
            ADD_FAILURE() << "from settled move " << k << " of " << plain.size() << ":\n"
                          << (k < looked.size() ? looked[k] : "(ended)") << "\nagainst\n"
                          << (k < plain.size() ? plain[k] : "(ended)");
    }
}
}  // namespace
