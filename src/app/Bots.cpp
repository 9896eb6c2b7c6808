#include "app/Bots.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <type_traits>

#include "board/Node.h"
#include "board/TargetKind.h"
#include "board/itemGrid.h"
#include "model/Configuration.h"
#include "model/Item.h"
#include "model/PieceKinds.h"
#include "platform/Random.h"

namespace {

// These can be tapped without a matching neighbour, so PlayableCells accepts them alone and
// GroupCandidates never folds them into a group.
bool IsSpecial(const Item& piece) { return piece.type == ITEM_TYPE::ITEM_COLORCONE || Item::IsBreaker(piece.type); }

// The destruction a tap sets off, worked out on paper with the blast's own rules: each piece once,
// a cage taking the hit for its piece, obstacles next to a cleared piece hit, breakers clearing
// their areas in turn.
class PaperBlast {
public:
    explicit PaperBlast(const itemGrid& board)
        : board_(board), seen_(static_cast<size_t>(board.Rows() * board.Columns()), false) {}

    void Destroy(Item* piece) {
        Node* cell = piece ? piece->node.get() : nullptr;
        if (!cell || !piece->Destroyable()) return;
        const auto order = static_cast<size_t>(cell->i * board_.Columns() + cell->j);
        if (order >= seen_.size() || seen_[order]) return;
        seen_[order] = true;
        if (cell->cage) {
            cages += 1;
            return;
        }
        cleared.push_back(piece);
        if (cell->waffle && PeelsWaffle(*piece)) waffles += 1;
        if (HitsObstaclesBeside(*piece)) {
            for (const Node* n :
                 {cell->TopNeighbor(), cell->RightNeighbor(), cell->BottomNeighbor(), cell->LeftNeighbor()}) {
                Item* near = n ? n->item.get() : nullptr;
                if (near && TakesHitFrom(*near, *piece)) Destroy(near);
            }
        }
        if (Item::IsBreaker(piece->type))
            for (Item* reached : Area(*piece, *cell)) Destroy(reached);
    }

    // A cone tapped on its own clears the whole board.
    void ClearBoard() {
        for (Item* piece : board_.GetListItems())
            if (piece && piece->Destroyable()) Destroy(piece);
    }

    std::vector<Item*> cleared;
    int waffles = 0;
    int cages = 0;

private:
    // The last return takes every breaker that is not a column, row or bomb breaker, so a new
    // breaker type is forecast as a cross until it gets its own line.
    std::vector<Item*> Area(const Item& breaker, Node& cell) const {
        if (Item::IsColumnBreaker(breaker.type)) return board_.ColumnItems(cell.j);
        if (Item::IsRowBreaker(breaker.type)) return board_.RowItems(cell.i);
        if (Item::IsBombBreaker(breaker.type)) return board_.ItemAround(&cell);
        return board_.XCrossItems(&cell);
    }

    const itemGrid& board_;
    std::vector<bool> seen_;
};

// What the cleared pieces would take off one target.
int Gain(const PaperBlast& blast, const TargetSlot& slot) {
    // Score, waffles and cages are not counted piece by piece through CountedAs, so they are
    // settled before the lookup of a target kind. Without a Configuration a score target gains 0.
    switch (slot.type) {
        case TARGET_TYPE::SCORE: {
            const int points = Configuration::instance ? Configuration::instance->scoreItem : 0;
            return static_cast<int>(blast.cleared.size()) * points;
        }
        case TARGET_TYPE::WAFFLE:
            return blast.waffles;
        case TARGET_TYPE::LOCK:
            return blast.cages;
        default:
            break;
    }
    const TargetKind* kind = FindTargetKind(slot.type);
    if (!kind) return 0;
    return static_cast<int>(std::count_if(blast.cleared.begin(), blast.cleared.end(), [&](const Item* piece) {
        // Colour matters only for kinds marked byColour; for the others every cleared piece of the
        // right type counts.
        return CountedAs(*piece) == slot.type && (!kind->byColour || piece->color == slot.colour);
    }));
}

}  // namespace

std::optional<BotKind> BotByName(std::string_view name) {
    if (name == "random") return BotKind::Random;
    if (name == "greedy") return BotKind::Greedy;
    if (name == "lookahead") return BotKind::Lookahead;
    if (name == "rollout") return BotKind::Rollout;
    return std::nullopt;
}

std::vector<BotCell> PlayableCells(const itemGrid& board) {
    std::vector<BotCell> cells;
    for (int r = 0; r < board.Rows(); ++r)
        for (int c = 0; c < board.Columns(); ++c) {
            const Node* cell = board.GetNode(r, c);
            const Item* piece = cell ? cell->item.get() : nullptr;
            // A piece already being destroyed is still on its node but is no longer a choice.
            if (!piece || piece->destroying) continue;
            if (IsSpecial(*piece) || cell->FindMatches(FIND_DIRECTION::NONE, 2).size() >= 2) cells.push_back({r, c});
        }
    return cells;
}

// An empty cell or a piece with no match returns the default forecast. groupSize means different
// things: for a cone or breaker it is everything cleared, for a plain group only the matched
// pieces, without obstacles or chained breakers.
TapForecast Forecast(const itemGrid& board, BotCell at) {
    TapForecast forecast;
    Node* cell = board.GetNode(at.row, at.column);
    Item* piece = cell ? cell->item.get() : nullptr;
    if (!piece) return forecast;
    PaperBlast blast(board);
    if (piece->type == ITEM_TYPE::ITEM_COLORCONE) {
        blast.ClearBoard();
        forecast.groupSize = static_cast<int>(blast.cleared.size());
    } else if (Item::IsBreaker(piece->type)) {
        blast.Destroy(piece);
        forecast.groupSize = static_cast<int>(blast.cleared.size());
    } else {
        const std::vector<Item*> group = cell->FindMatches(FIND_DIRECTION::NONE, 2);
        if (group.size() < 2) return forecast;
        // One blast takes all members, so an obstacle touching two of them is counted once.
        for (Item* member : group) blast.Destroy(member);
        forecast.groupSize = static_cast<int>(group.size());
    }
    for (const TargetSlot& slot : TargetSlots(board)) {
        if (slot.type == TARGET_TYPE::NONE || slot.left <= 0) continue;
        // The gain is capped at what is left, so overshooting earns nothing: with 3 left of 20, a
        // gain of 5 adds 3 / 20 = 0.15. The floor of 1 keeps a zero amount from dividing by zero.
        forecast.targetShare +=
            static_cast<double>(std::min(slot.left, Gain(blast, slot))) / static_cast<double>(std::max(1, slot.amount));
    }
    return forecast;
}

Bot::Bot(BotKind kind, std::uint64_t seed) : kind_(kind), draws_(seed ^ 0x9e3779b97f4a7c15ull) {}

std::optional<BotCell> Bot::Choose(const itemGrid& board) {
    if (kind_ == BotKind::Greedy) return ChooseGreedy(board);
    if (kind_ == BotKind::Lookahead) return foresee_ ? ChooseLookahead(board) : ChooseGreedy(board);
    if (kind_ == BotKind::Rollout) return foresee_ ? ChooseRollout(board) : ChooseGreedy(board);
    const std::vector<BotCell> cells = PlayableCells(board);
    if (cells.empty()) return std::nullopt;
    return cells[static_cast<size_t>(draws_() % cells.size())];
}

// Every member of a group forecasts the same, so each group is weighed once, at its first cell in
// cell order.
std::vector<std::pair<BotCell, TapForecast>> GroupCandidates(const itemGrid& board) {
    std::vector<bool> weighed(static_cast<size_t>(board.Rows() * board.Columns()), false);
    std::vector<std::pair<BotCell, TapForecast>> out;
    for (const BotCell& cell : PlayableCells(board)) {
        const auto order = static_cast<size_t>(cell.row * board.Columns() + cell.column);
        if (weighed[order]) continue;
        const Node* node = board.GetNode(cell.row, cell.column);
        // A cone or breaker is its own candidate, so it marks no other cell as weighed.
        if (!IsSpecial(*node->item))
            for (const Item* member : node->FindMatches(FIND_DIRECTION::NONE, 2))
                if (const Node* at = member->node.get())
                    weighed[static_cast<size_t>(at->i * board.Columns() + at->j)] = true;
        out.emplace_back(cell, Forecast(board, cell));
    }
    return out;
}

namespace {
constexpr double kSameShare = 1e-9;

// The greedy order: more of the targets first, then the bigger blast; ties keep cell order.
bool GreedyBetter(const TapForecast& a, const TapForecast& b) {
    // Shares are sums of fractions, so those within kSameShare count as equal and the group size
    // decides: 0.15 with 4 pieces loses to 0.15 with 6, but beats 0.10 with 9.
    return a.targetShare > b.targetShare + kSameShare ||
           (a.targetShare > b.targetShare - kSameShare && a.groupSize > b.groupSize);
}
}  // namespace

std::optional<BotCell> Bot::ChooseGreedy(const itemGrid& board) const {
    std::optional<BotCell> best;
    TapForecast bestForecast;
    for (const auto& [cell, forecast] : GroupCandidates(board))
        if (!best || GreedyBetter(forecast, bestForecast)) {
            best = cell;
            bestForecast = forecast;
        }
    return best;
}

Foresight Measure(const itemGrid& board) {
    Foresight m;
    m.played = true;
    m.won = board.IsLevelCompleted();
    m.score = board.score;
    const auto slots = TargetSlots(board);
    // targetLeft uses the index of the slot, and Worth subtracts entry by entry, so the slots must
    // keep their order between the two measurements.
    for (size_t k = 0; k < slots.size(); ++k) m.targetLeft[k] = slots[k].left;
    // Toys still wanted, by how far down they stand: they only ever leave at the bottom.
    for (const Item* piece : board.GetListItems()) {
        const Node* cell = piece ? piece->node.get() : nullptr;
        // A board of one row has no depth to measure, and Rows() - 1 would divide by zero.
        if (!cell || !piece->IsCollectible() || board.Rows() < 2) continue;
        for (const TargetSlot& slot : slots)
            if (slot.type == TARGET_TYPE::COLLECTIBLE && slot.left > 0 && slot.colour == piece->color) {
                // The top row counts 0 and the bottom row 1: on 9 rows, a toy in row 6 adds 6 / 8
                // = 0.75. The break keeps a toy wanted by two slots from counting twice.
                m.toyDepth += static_cast<double>(cell->i) / (board.Rows() - 1);
                break;
            }
    }
    for (const auto& [cell, f] : GroupCandidates(board)) {
        m.playable += 1;
        m.nextShare = std::max(m.nextShare, f.targetShare);
        m.nextGroup = std::max(m.nextGroup, f.groupSize);
    }
    return m;
}

namespace {
// How many of the greedy forecast's best cells are played forward each move: enough to see which
// falls help, few enough for a sweep of every level over many seeds.
constexpr size_t kLookaheadWidth = 3;

// A settled move weighed by what it did to the targets, with the next tap it sets up and the toys
// it brought down as the tie-breakers a player would use.
double Worth(const Foresight& before, const Foresight& after, const std::array<TargetSlot, 4>& slots) {
    // The two extremes keep an unplayed tap below, and a winning one above, any ordinary sum of
    // target shares.
    if (!after.played) return -1e9;
    if (after.won) return 1e6;
    double done = 0;
    for (size_t k = 0; k < slots.size(); ++k) {
        if (slots[k].type == TARGET_TYPE::NONE || slots[k].amount <= 0) continue;
        done += static_cast<double>(before.targetLeft[k] - after.targetLeft[k]) / slots[k].amount;
    }
    // For example, a target of 20 going from 10 left to 6 gives 0.2; a next share of 0.1 adds
    // 0.05, toys sinking from 0.5 to 0.75 add 0.075 and a next group of 5 adds 0.01, 0.335 in all.
    // A board left with no playable cell loses 0.2.
    return done + 0.5 * after.nextShare + 0.3 * (after.toyDepth - before.toyDepth) + 0.002 * after.nextGroup -
           (after.playable == 0 ? 0.2 : 0.0);
}
}  // namespace

int DistanceToWanted(const itemGrid& board, BotCell at) {
    const Node* node = board.GetNode(at.row, at.column);
    if (!node || !node->item) return kFarAway;
    std::vector<const Node*> from{node};
    if (!IsSpecial(*node->item)) {
        from.clear();
        for (const Item* member : node->FindMatches(FIND_DIRECTION::NONE, 2))
            if (member->node) from.push_back(member->node.get());
    }
    const auto slots = TargetSlots(board);
    int best = kFarAway;
    auto reach = [&](const Node& wanted, bool fromBelow) {
        for (const Node* f : from) {
            // A toy comes down when what is under it goes: a group below it in its column is nearest.
            const int d = fromBelow && f->j == wanted.j && f->i > wanted.i
                              ? 0
                              : std::abs(f->i - wanted.i) + std::abs(f->j - wanted.j);
            best = std::min(best, d);
        }
    };
    for (int r = 0; r < board.Rows(); ++r)
        for (int c = 0; c < board.Columns(); ++c) {
            const Node* cell = board.GetNode(r, c);
            if (!cell) continue;
            const Item* piece = cell->item.get();
            for (const TargetSlot& slot : slots) {
                if (slot.type == TARGET_TYPE::NONE || slot.type == TARGET_TYPE::SCORE || slot.left <= 0) continue;
                bool wanted = false;
                if (slot.type == TARGET_TYPE::LOCK)
                    wanted = static_cast<bool>(cell->cage);
                else if (slot.type == TARGET_TYPE::WAFFLE)
                    wanted = static_cast<bool>(cell->waffle);
                else if (piece && CountedAs(*piece) == slot.type) {
                    const TargetKind* kind = FindTargetKind(slot.type);
                    wanted = !kind || !kind->byColour || piece->color == slot.colour;
                }
                if (wanted) {
                    reach(*cell, slot.type == TARGET_TYPE::COLLECTIBLE);
                    break;
                }
            }
        }
    return best;
}

std::vector<std::pair<BotCell, TapForecast>> Bot::Shortlist(const itemGrid& board, size_t width) const {
    auto candidates = GroupCandidates(board);
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return GreedyBetter(a.second, b.second); });
    if (!candidates.empty() && candidates.front().second.targetShare <= kSameShare) {
        // Nothing takes anything off a target: the last obstacles are reached by clearing next to
        // them, so the groups nearest what is wanted go first, the bigger of equals before.
        std::vector<int> distance;
        for (const auto& c : candidates) distance.push_back(DistanceToWanted(board, c.first));
        std::vector<size_t> order(candidates.size());
        for (size_t k = 0; k < order.size(); ++k) order[k] = k;
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            return distance[a] < distance[b] ||
                   (distance[a] == distance[b] && candidates[a].second.groupSize > candidates[b].second.groupSize);
        });
        std::vector<std::pair<BotCell, TapForecast>> near;
        for (size_t k : order) near.push_back(candidates[k]);
        candidates = std::move(near);
    }
    if (candidates.size() > width) candidates.resize(width);
    return candidates;
}

std::optional<BotCell> Bot::ChooseLookahead(const itemGrid& board) {
    const auto candidates = Shortlist(board, kLookaheadWidth);
    if (candidates.empty()) return std::nullopt;
    if (candidates.size() == 1) return candidates[0].first;
    // One guess at the refills for every candidate: they are compared on the same falls.
    const std::uint64_t refills = draws_();
    std::vector<Probe> probes;
    for (const auto& c : candidates) probes.push_back({c.first, refills, 0});
    const std::vector<Foresight> outcomes = foresee_(probes);
    const Foresight before = Measure(board);
    const auto slots = TargetSlots(board);
    std::optional<BotCell> best;
    double bestWorth = 0;
    for (size_t k = 0; k < probes.size() && k < outcomes.size(); ++k) {
        const double worth = Worth(before, outcomes[k], slots);
        if (!best || worth > bestWorth + kSameShare) {
            best = probes[k].cell;
            bestWorth = worth;
        }
    }
    return best;
}

namespace {
// How many candidate taps the rollout bot tries, and how many greedy taps follow each.
constexpr size_t kRolloutWidth = 4;
constexpr int kRolloutDepth = 2;
}  // namespace

// Each candidate is played forward several times, each time on refills of its own, and a few greedy
// taps after it; the one whose plays forward do best on average is taken. A play forward that wins
// counts the more the fewer taps it took.
std::optional<BotCell> Bot::ChooseRollout(const itemGrid& board) {
    const auto candidates = Shortlist(board, kRolloutWidth);
    if (candidates.empty()) return std::nullopt;
    if (candidates.size() == 1) return candidates[0].first;
    const int rollouts = std::max(1, rollouts_);
    std::vector<std::uint64_t> refills;
    for (int k = 0; k < rollouts; ++k) refills.push_back(draws_());
    std::vector<Probe> probes;
    for (const auto& c : candidates)
        for (const std::uint64_t r : refills) probes.push_back({c.first, r, kRolloutDepth});
    const std::vector<Foresight> outcomes = foresee_(probes);
    const Foresight before = Measure(board);
    const auto slots = TargetSlots(board);
    std::optional<BotCell> best;
    double bestWorth = 0;
    for (size_t c = 0; c < candidates.size(); ++c) {
        double worth = 0;
        for (size_t k = 0; k < refills.size(); ++k) {
            const size_t at = c * refills.size() + k;
            const Foresight& after = at < outcomes.size() ? outcomes[at] : Foresight{};
            worth += after.won ? 1e6 - 1e3 * after.taps : Worth(before, after, slots);
        }
        if (!best || worth > bestWorth + kSameShare) {
            best = candidates[c].first;
            bestWorth = worth;
        }
    }
    return best;
}

Foresight PlayProbe(const Probe& probe, const std::function<bool(BotCell)>& play,
                    const std::function<const itemGrid*()>& board) {
    Foresight seen;
    Random::InitState(probe.refills);
    const bool played = play(probe.cell);
    int taps = played ? 1 : 0;
    for (int k = 0; played && k < probe.followUp; ++k) {
        const itemGrid* now = board();
        // The copy stops before the level could end: an end writes the player's save.
        if (!now || now->IsLevelCompleted() || now->moveLeft <= 0) break;
        Bot greedy(BotKind::Greedy, 0);
        const std::optional<BotCell> next = greedy.Choose(*now);
        if (!next || !play(*next)) break;
        taps += 1;
    }
    if (const itemGrid* after = board()) seen = Measure(*after);
    seen.played = played;
    seen.taps = taps;
    return seen;
}

static_assert(std::is_trivially_copyable_v<Foresight>, "a forked copy sends its foresight as bytes");

Foresee ForkedForesee(std::function<bool(BotCell)> play, std::function<const itemGrid*()> board) {
    return [play = std::move(play), board = std::move(board)](const std::vector<Probe>& probes) {
        struct Child {
            pid_t pid = -1;
            int from = -1;
        };
        std::vector<Child> children;
        for (const Probe& probe : probes) {
            Child child;
            int fds[2];
            if (::pipe(fds) == 0) {
                child.pid = ::fork();
                if (child.pid == 0) {
                    ::close(fds[0]);
                    const Foresight seen = PlayProbe(probe, play, board);
                    const char* bytes = reinterpret_cast<const char*>(&seen);
                    for (size_t sent = 0; sent < sizeof seen;) {
                        const ssize_t n = ::write(fds[1], bytes + sent, sizeof seen - sent);
                        if (n <= 0 && errno != EINTR) break;
                        if (n > 0) sent += static_cast<size_t>(n);
                    }
                    // Nothing of the copy's (buffers, files, the data folder) is flushed or removed.
                    ::_exit(0);
                }
                ::close(fds[1]);
                if (child.pid < 0)
                    ::close(fds[0]);
                else
                    child.from = fds[0];
            }
            children.push_back(child);
        }
        std::vector<Foresight> out;
        for (const Child& child : children) {
            Foresight seen;
            if (child.from >= 0) {
                char* bytes = reinterpret_cast<char*>(&seen);
                size_t got = 0;
                while (got < sizeof seen) {
                    const ssize_t n = ::read(child.from, bytes + got, sizeof seen - got);
                    if (n == 0 || (n < 0 && errno != EINTR)) break;
                    if (n > 0) got += static_cast<size_t>(n);
                }
                if (got != sizeof seen) seen = Foresight{};  // a copy that died tells nothing
                ::close(child.from);
            }
            if (child.pid > 0) {
                int status = 0;
                while (::waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
                }
            }
            out.push_back(seen);
        }
        return out;
    };
}
