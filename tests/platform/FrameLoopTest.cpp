/*
 * Steps small worlds by hand and checks what a frame does and in which order: hooks, routines,
 * tweens, then destruction. Components write to one shared trace, which a test clears before it
 * compares. Other tests cover the fixed virtual clock, errors thrown in a hook, and the time the
 * world reports until something is next due.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/World.h"
#include "support/SharedState.h"

namespace {
// Global, so it keeps its lines from one test to the next until cleared.
std::vector<std::string> gTrace;

// Reads its tag at the moment of writing. AddComponent runs Awake before the caller can set the
// tag, so that line comes out as \" awake\".
struct Recorder : Component {
    std::string tag;
    void Awake() override { gTrace.push_back(tag + " awake"); }
    void Start() override { gTrace.push_back(tag + " start"); }
    void Update() override { gTrace.push_back(tag + " update"); }
    void OnDestroy() override { gTrace.push_back(tag + " destroy"); }
};

// Every phase of one frame, seen from a routine, a tween and two components.
struct Driver : Component {
    // Both waits end in the same frame: the first after the updates, the second after the tweens.
    Routine Phases() {
        co_await NextFrame();
        gTrace.push_back("routine next-frame");
        co_await EndOfFrame();
        gTrace.push_back("routine end-of-frame");
    }
};
}  // namespace

TEST(FrameLoop, PhasesRunInOrder) {
    gTrace.clear();
    World world;
    auto* a = world.CreateObject("a")->AddComponent<Recorder>();
    a->tag = "a";  // Awake already ran, with an empty tag
    auto* bObj = world.CreateObject("b");
    auto* b = bObj->AddComponent<Recorder>();
    b->tag = "b";
    auto* d = world.CreateObject("d")->AddComponent<Driver>();
    // Drops the two Awake lines, leaving only what the step below writes.
    gTrace.clear();

    // Runs at once up to its first wait, so the coming step is the one that resumes it.
    d->StartRoutine(d->Phases());
    world.tweens().MoveBy(bObj, {1, 0, 0}, {.time = 0.1f, .onStart = [] { gTrace.push_back("tween start"); }});
    // Asked for before the step, yet b still starts, updates and begins its tween; it goes only
    // when the frame ends.
    world.Destroy(bObj);
    world.Step();

    EXPECT_EQ(gTrace, (std::vector<std::string>{"a start", "b start", "a update", "b update", "routine next-frame",
                                               "tween start", "routine end-of-frame", "b destroy"}));
}

TEST(FrameLoop, StartRunsBeforeTheFirstUpdateAndComponentsAddedDuringUpdateWaitAFrame) {
    struct Spawner : Component {
        bool spawned = false;
        void Update() override {
            if (spawned) return;
            spawned = true;
            // Awake runs inside this call, while Start and Update wait for the next step. That is
            // why the first step leaves a single line.
            auto* r = world().CreateObject("late")->AddComponent<Recorder>();
            r->tag = "late";
        }
    };
    gTrace.clear();
    World world;
    world.CreateObject("s")->AddComponent<Spawner>();
    world.Step();
    EXPECT_EQ(gTrace, (std::vector<std::string>{" awake"}));
    world.Step();
    EXPECT_EQ(gTrace, (std::vector<std::string>{" awake", "late start", "late update"}));
}

TEST(FrameLoop, InactiveObjectsAreNotUpdatedAndNotFound) {
    gTrace.clear();
    World world;
    auto* parent = world.CreateObject("parent");
    auto* child = world.CreateObject("child", parent);
    child->AddComponent<Recorder>()->tag = "c";
    // Switching off the parent is enough to hide the child from Find.
    parent->SetActive(false);
    world.RunFrames(2);
    EXPECT_EQ(world.Find("child"), nullptr);
    parent->SetActive(true);
    world.Step();
    EXPECT_EQ(world.Find("child"), child);
    EXPECT_EQ(gTrace.back(), "c update");
}

TEST(FrameLoop, VirtualClockAdvancesBySixtiethsAndRunHelpersStopOnTime) {
    World world;
    world.RunFor(1.0);
    EXPECT_EQ(world.frameCount(), 60);
    EXPECT_NEAR(world.time(), 1.0, 1e-9);
    int calls = 0;
    // Half a second is about 30 frames, far short of 1000 calls, so the time limit ends the run
    // and the result is false.
    EXPECT_FALSE(world.RunUntil([&] { return ++calls > 1000; }, 0.5));
    EXPECT_NEAR(world.time(), 1.5, 1.0 / 60.0);
}

using FrameLoopLog = SharedStateTest;

TEST_F(FrameLoopLog, AnErrorInAHookIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    struct Counter : Component {
        int n = 0;
        void Update() override { ++n; }
    };
    World world;
    world.CreateObject("t")->AddComponent<Thrower>();
    auto* c = world.CreateObject("c")->AddComponent<Counter>();
    // A reference, so it goes on filling while the frames below run.
    const std::vector<std::string>& logged = CaptureLog(Log::Level::Error);
    // The thrower was created first, so a count of 3 shows that its error does not cost later
    // components their update.
    world.RunFrames(3);
    EXPECT_EQ(c->n, 3);
    EXPECT_EQ(logged, std::vector<std::string>(3, "Update: boom")) << "once a frame, naming the hook";
}

namespace {
// One routine with a timed wait, and one that is due in every frame until it is stopped.
struct Waiter : Component {
    Routine Sleep(double seconds) { co_await WaitSeconds(seconds); }
    Routine EveryFrame() {
        for (;;) co_await NextFrame();
    }
};
}  // namespace

// What lets the window sleep: the time until the earliest timed wait or delayed destruction, none
// while anything waits for the next frame or moves, and no end when nothing waits at all.
TEST(FrameLoop, SecondsUntilDueNameTheEarliestTimerAndNoneWhileAnythingRunsEveryFrame) {
    World world;
    EXPECT_EQ(world.SecondsUntilDue(), std::numeric_limits<double>::infinity());
    auto* w = world.CreateObject("W")->AddComponent<Waiter>();
    // Moves the clock off zero, so the 2.0 below is time remaining and not a point on the clock.
    world.RunFrames(1);
    w->StartRoutine(w->Sleep(2.0));
    EXPECT_NEAR(world.SecondsUntilDue(), 2.0, 1e-9);
    world.Destroy(world.CreateObject("Later"), 0.5f);
    EXPECT_NEAR(world.SecondsUntilDue(), 0.5, 1e-6);
    world.RunFor(1.0);
    // 2.0 s less the 1.0 s just run; the tolerance is a little over one frame of 1/60 s.
    EXPECT_NEAR(world.SecondsUntilDue(), 1.0, 0.02) << "the delayed destruction is done; the timed wait is left";
    const RoutineHandle busy = w->StartRoutine(w->EveryFrame());
    EXPECT_EQ(world.SecondsUntilDue(), 0.0);
    w->StopRoutine(busy);
    world.RunFrames(2);
    // The timed wait still has roughly 0.97 s to go, so only the stopped routine was holding the
    // answer at zero.
    EXPECT_GT(world.SecondsUntilDue(), 0.0);
    world.tweens().MoveBy(w->gameObject, {1, 0, 0}, {.time = 1.0f});
    EXPECT_EQ(world.SecondsUntilDue(), 0.0) << "a tween moves every frame";
}
