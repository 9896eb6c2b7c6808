// The cascade routine: blast the tapped group, wait for destruction, falls and flights to settle,
// hand the settled board to the level's end-of-move decision (play/), and while the player is idle
// keep starting a fresh copy of itself.
#include "board/itemGrid.h"
#include "model/Configuration.h"
#include "model/Item.h"
#include "platform/World.h"

namespace {
constexpr double kPollSeconds = 0.1;
constexpr double kPauseSeconds = 0.2;
constexpr size_t kEncouragingCombines = 4;  // listed group copies: a group of n counts n times

float SwapTime() { return Configuration::instance ? Configuration::instance->swapTime : 0.0f; }

bool Contains(const itemGrid::Group& group, const Item* piece) {
    for (const Item* m : group)
        if (m == piece) return true;
    return false;
}
}  // namespace

void itemGrid::FindMatches() { StartRoutine(DestroyMatches()); }

Routine itemGrid::DestroyMatches(CascadePoint from) {
    const size_t combines = from.step == 0 ? StartCascade() : from.combines;
    auto resumeAt = [&](int step) { return from.step == step ? from.due : kFreshPoll; };
    if (from.step <= 1) {
        cascadePoint = {1, 0, combines};
        co_await PollDestruction(resumeAt(1));
        Drop();
    }
    if (from.step <= 2) {
        cascadePoint = {2, 0, combines};
        co_await Poll(&itemGrid::droppingItems, resumeAt(2));
        CollectCollectible();
        dropTime += 1;
    }
    cascadePoint = {3, 0, combines};
    co_await Poll(&itemGrid::flyingItems, resumeAt(3));
    cascadePoint = {};

    const int decisionsBefore = decisionsTaken;
    const EndOfMove outcome = DecideEndOfMove();
    const int decision = decisionsTaken != decisionsBefore ? decisionsTaken : 0;
    if (outcome == EndOfMove::AnotherRoutineDecides) {
        matching -= 1;
        co_return;
    }
    if (outcome == EndOfMove::KeepIdleChain)
        co_await ContinueIdleChain(IdlePoint{1, world().time() + SwapTime(), combines, decision});
    co_await EndCascade(combines, decision);
}

Routine itemGrid::EndCascade(size_t combines, int decision) {
    matching -= 1;
    if (ShouldEncourage(combines)) ShowInspiringPopup();
    co_await WaitSeconds(kPauseSeconds);
    lockSwap = false;
    if (decision > lastFinishedDecision) lastFinishedDecision = decision;
}

// The player is idle: after a pause a fresh routine re-checks the board, perhaps twice when a
// gingerbread piece appeared, and the tutorial or the hint search gets its turn. Each wait is
// written down in `idlePoint`, so a copy of the board can take the chain up where it stands.
Routine itemGrid::ContinueIdleChain(IdlePoint from) {
    idleChains += 1;
    idlePoint = from;
    if (from.step <= 1) {
        idlePoint.step = 1;
        co_await WaitUntilTime(idlePoint.due);
        idlePoint.step = 2;
        idlePoint.due = world().time() + kPauseSeconds;
    }
    if (idlePoint.step == 2) {
        co_await WaitUntilTime(idlePoint.due);
        FindMatches();
        if (GenerateGingerbread()) {
            idlePoint.step = 3;
            idlePoint.due = world().time() + kPauseSeconds;
        }
    }
    if (idlePoint.step == 3) {
        co_await WaitUntilTime(idlePoint.due);
        FindMatches();
    }
    idlePoint.step = 0;
    idleChains -= 1;
    if (TutorialActive())
        ShowTutorialStep();
    else
        CheckHint();
}

bool itemGrid::IdleChainResumable() const {
    const bool still = destroyingItems == 0 && droppingItems == 0 && flyingItems == 0 && colorClearsRunning == 0 &&
                       wholeBoardClearsRunning == 0 && boosterRoutinesRunning == 0;
    const bool noCascade = matching == 0 && idleChains == 0;
    const bool idleCascade = matching == 1 && idleChains == 1 && idlePoint.step != 0;
    const bool pollingCascade = matching == 1 && idleChains == 0 && cascadePoint.step != 0;
    return still && (noCascade || idleCascade || pollingCascade);
}

// The rest of the idle chain's cascade routine, from where `idlePoint` says it stands.
Routine itemGrid::IdleChainFromCopy() {
    const IdlePoint from = idlePoint;
    co_await ContinueIdleChain(from);
    co_await EndCascade(from.combines, from.decision);
}

void itemGrid::ResumeIdleChain() {
    if (!IdleChainResumable()) return;
    if (idleChains == 1) StartRoutine(IdleChainFromCopy());
    if (matching == 1 && idleChains == 0 && cascadePoint.step != 0) StartRoutine(DestroyMatches(cascadePoint));
    if (checkHintCall == 1 && hintSearchPoint.step != 0) StartRoutine(CheckHintSteps(hintSearchPoint));
    if (showHintCall == 1 && hintShowPoint.step != 0) StartRoutine(ShowHint(hintShowPoint));
    if (showingInspiringPopup && bannerPoint.step != 0)
        StartRoutine(InspiringPopup(bannerPoint.opener, bannerPoint.encouraging, bannerPoint));
}

// While the counter is above 0 look again every 0.1 s; then wait for the end of the frame. Each
// wait is written down in `cascadePoint`.
Routine itemGrid::Poll(int itemGrid::*counter, double resumeAt) {
    if (resumeAt == 0) {
        co_await EndOfFrame();
        co_return;
    }
    if (resumeAt > 0) co_await WaitUntilTime(resumeAt);
    while (this->*counter > 0) {
        cascadePoint.due = world().time() + kPollSeconds;
        co_await WaitUntilTime(cascadePoint.due);
    }
    cascadePoint.due = 0;
    co_await EndOfFrame();
}

// A whole-board clear lets the shrink counter touch 0 between its columns: the board is still
// being cleared, and its own cascade drops and refills when it ends.
Routine itemGrid::PollDestruction(double resumeAt) {
    if (resumeAt == 0) {
        co_await EndOfFrame();
        co_return;
    }
    if (resumeAt > 0) co_await WaitUntilTime(resumeAt);
    while (destroyingItems > 0 || wholeBoardClearsRunning > 0) {
        cascadePoint.due = world().time() + kPollSeconds;
        co_await WaitUntilTime(cascadePoint.due);
    }
    cascadePoint.due = 0;
    co_await EndOfFrame();
}

// Lists every group, marks standing groups of six and of ten or more, and blasts the group that
// holds the tapped piece: only a piece whose tap is being handled names a partner. Returns how
// many group copies were listed; the pieces themselves may be gone by the time that is read.
size_t itemGrid::StartCascade() {
    matching += 1;
    const std::vector<Group> combines = GetMatches(FIND_DIRECTION::NONE, 2);
    for (const Group& group : combines) {
        if (group.size() == 6)
            SetColRowBreakerCombine(group);
        else if (group.size() >= 10)
            SetRainbowCombine(group);
        for (const Item* m : group)
            if (m->swapItem && Contains(group, m->swapItem.get())) {
                for (Item* member : group) member->Destroy(false);
                break;  // the rest would ask the same pieces again
            }
    }
    return combines.size();
}

bool itemGrid::ShouldEncourage(size_t combineCount) const {
    const int threshold = Configuration::instance ? Configuration::instance->encouragingPopup : 0;
    return dropTime >= threshold && state == GAME_STATE::WAITING_USER_SWAP && !showingInspiringPopup &&
           combineCount >= kEncouragingCombines;
}
