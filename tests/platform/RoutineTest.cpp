#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/World.h"

namespace {
// A component whose routines write what they do into a shared trace.
struct Tracer : Component {
    std::vector<std::string>* trace = nullptr;
    void Say(const std::string& s) { trace->push_back(s); }

    Routine WaitsSeconds(double s) {
        Say("begin");
        co_await WaitSeconds(s);
        Say("after " + std::to_string(gameObject->world()->frameCount()));
    }
    Routine NextFrames(int n) {
        for (int i = 0; i < n; ++i) {
            co_await NextFrame();
            Say("frame " + std::to_string(gameObject->world()->frameCount()));
        }
    }
    Routine Child() {
        Say("child begin");
        co_await WaitSeconds(0.05);
        Say("child end");
    }
    Routine Parent() {
        Say("parent begin");
        co_await Child();
        Say("parent end");
    }
    Routine ImmediateChild() {
        Say("quick child");
        co_return;
    }
    Routine ParentOfImmediate() {
        co_await ImmediateChild();
        Say("parent carried on");
    }
};

// Counts how often a local's destructor ran, to prove a dead owner's frames are freed.
struct Sentinel {
    int* destroyed;
    ~Sentinel() { ++*destroyed; }
};

struct Looper : Component {
    int ticks = 0;
    Routine Forever(int* destroyed) {
        Sentinel s{destroyed};
        for (;;) {
            co_await WaitSeconds(0.1);
            ++ticks;
        }
    }
};

struct Fixture : ::testing::Test {
    World world;
    std::vector<std::string> trace;
    Tracer* MakeTracer() {
        auto* t = world.CreateObject("tracer")->AddComponent<Tracer>();
        t->trace = &trace;
        return t;
    }
};
}  // namespace

using RoutineTest = Fixture;

TEST_F(RoutineTest, RunsToItsFirstWaitInsideTheStartCall) {
    Tracer* t = MakeTracer();
    auto handle = t->StartRoutine(t->WaitsSeconds(1.0));
    ASSERT_EQ(trace, std::vector<std::string>{"begin"});
    EXPECT_TRUE(handle.running());
}

TEST_F(RoutineTest, WaitSecondsResumesInTheFirstFrameAtOrPastTheDueTime) {
    // Headless frames are 1/60 s: 0.1 s is due on frame 6, 0.11 s on frame 7.
    struct Case {
        double seconds;
        long frame;
    };
    for (Case c : {Case{0.1, 6}, Case{0.11, 7}, Case{1.0 / 60.0, 1}, Case{0.0, 1}, Case{0.5, 30}}) {
        World w;
        std::vector<std::string> tr;
        auto* t = w.CreateObject("t")->AddComponent<Tracer>();
        t->trace = &tr;
        t->StartRoutine(t->WaitsSeconds(c.seconds));
        w.RunFrames(40);
        ASSERT_EQ(tr.size(), 2u) << c.seconds;
        EXPECT_EQ(tr[1], "after " + std::to_string(c.frame)) << c.seconds;
    }
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrame) {
    Tracer* t = MakeTracer();
    t->StartRoutine(t->NextFrames(3));
    world.RunFrames(5);
    EXPECT_EQ(trace, (std::vector<std::string>{"frame 1", "frame 2", "frame 3"}));
}

TEST_F(RoutineTest, AwaitingAnotherRoutineWaitsForItsEnd) {
    Tracer* t = MakeTracer();
    t->StartRoutine(t->Parent());
    EXPECT_EQ(trace, (std::vector<std::string>{"parent begin", "child begin"}));
    world.RunFrames(5);
    EXPECT_EQ(trace, (std::vector<std::string>{"parent begin", "child begin", "child end", "parent end"}));
}

TEST_F(RoutineTest, AwaitingAFinishedRoutineDoesNotSuspend) {
    Tracer* t = MakeTracer();
    auto h = t->StartRoutine(t->ParentOfImmediate());
    EXPECT_EQ(trace, (std::vector<std::string>{"quick child", "parent carried on"}));
    EXPECT_FALSE(h.running());
}

TEST_F(RoutineTest, AwaitingAHandleResumesWhenItFinishesOrIsStopped) {
    struct Waiter : Component {
        bool done = false;
        Routine WaitFor(RoutineHandle h) {
            co_await h;
            done = true;
        }
    };
    Tracer* t = MakeTracer();
    auto* w = world.CreateObject("w")->AddComponent<Waiter>();
    auto longOne = t->StartRoutine(t->WaitsSeconds(10));
    w->StartRoutine(w->WaitFor(longOne));
    world.RunFrames(3);
    EXPECT_FALSE(w->done);
    t->StopRoutine(longOne);
    world.RunFrames(2);
    EXPECT_TRUE(w->done);
    EXPECT_EQ(trace.size(), 1u);  // the stopped routine never got past its wait
}

TEST_F(RoutineTest, ADestroyedOwnersRoutinesNeverRunAgainAndTheirFramesAreFreed) {
    auto* obj = world.CreateObject("looper");
    auto* l = obj->AddComponent<Looper>();
    int destroyed = 0;
    l->StartRoutine(l->Forever(&destroyed));
    world.RunFor(0.35);
    Ref<Looper> ref = l;
    const int ticks = l->ticks;
    EXPECT_EQ(ticks, 3);
    world.Destroy(obj);
    EXPECT_EQ(destroyed, 0);  // destruction waits for the end of the frame
    world.Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(destroyed, 1);
    world.RunFor(1.0);
    EXPECT_EQ(world.routines().runningCount(), 0u);
}

TEST_F(RoutineTest, EndOfFrameAndFixedStepResumeAtTheirPhase) {
    struct Phases : Component {
        std::vector<std::string> log;
        long frameSeenInUpdate = -1;
        void Update() override { log.push_back("update " + std::to_string(world().frameCount())); }
        Routine AtEnd() {
            co_await EndOfFrame();
            log.push_back("end " + std::to_string(world().frameCount()));
        }
        Routine Fixed() {
            co_await FixedStep();
            log.push_back("fixed " + std::to_string(world().frameCount()));
        }
    };
    auto* p = world.CreateObject("p")->AddComponent<Phases>();
    world.Step();  // frame 1: Start + Update
    p->StartRoutine(p->AtEnd());
    p->StartRoutine(p->Fixed());
    world.Step();  // frame 2: fixed step at 0.0333 > 0.02 runs before Update; end of frame after it
    EXPECT_EQ(p->log, (std::vector<std::string>{"update 1", "fixed 2", "update 2", "end 2"}));
}
