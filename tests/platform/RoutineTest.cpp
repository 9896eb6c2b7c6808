#include <gtest/gtest.h>

#include <cctype>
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

// ---- Stopping within a pass, and the order of a pass ----

namespace {
enum class Wait { Seconds, NextFrame, EndOfFrame, FixedStep };

// Each routine waits once, then writes its name; the first of a pass may stop another.
struct Waiter : Component {
    std::vector<std::string>* trace = nullptr;
    // The wait is the routine's own, not a routine it awaits: the pass must skip the stopped one itself.
    Routine Once(Wait wait, std::string name, Waiter* stops, RoutineHandle* victim) {
        switch (wait) {
            case Wait::Seconds:
                co_await WaitSeconds(0.05);
                break;
            case Wait::NextFrame:
                co_await NextFrame();
                break;
            case Wait::EndOfFrame:
                co_await EndOfFrame();
                break;
            case Wait::FixedStep:
                co_await FixedStep();
                break;
        }
        trace->push_back(name);
        if (stops) stops->StopAllRoutines();
        if (victim) StopRoutine(*victim);
    }
    Routine After(double seconds, std::string name) {
        co_await WaitSeconds(seconds);
        trace->push_back(name);
    }
};

struct StopCase {
    const char* what;
    Wait wait;
    bool wholeOwner;  // the owner's routines all stop, as when it dies; else the one routine
};
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.what; }
class StopInPass : public Fixture, public ::testing::WithParamInterface<StopCase> {
protected:
    Waiter* MakeWaiter(const char* name) {
        auto* w = world.CreateObject(name)->AddComponent<Waiter>();
        w->trace = &trace;
        return w;
    }
};
}  // namespace

// A routine stopped by one that resumed before it in the same pass never runs again, whatever it
// waits for: a dead owner's routines are gone even when they were already due.
TEST_P(StopInPass, ARoutineStoppedEarlierInTheSamePassIsNotResumed) {
    const StopCase& c = GetParam();
    Waiter* first = MakeWaiter("first");
    Waiter* second = MakeWaiter("second");
    RoutineHandle victim;
    first->StartRoutine(
        first->Once(c.wait, "first", c.wholeOwner ? second : nullptr, c.wholeOwner ? nullptr : &victim));
    if (!c.wholeOwner) {
        // Stopping another component's routine needs its handle; started on `first` so it may.
        victim = first->StartRoutine(first->Once(c.wait, "stopped", nullptr, nullptr));
    } else {
        second->StartRoutine(second->Once(c.wait, "stopped", nullptr, nullptr));
    }
    world.RunFor(0.5);
    EXPECT_EQ(trace, std::vector<std::string>{"first"});
    EXPECT_EQ(world.routines().runningCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Stops, StopInPass,
                         ::testing::Values(StopCase{"one routine waiting seconds", Wait::Seconds, false},
                                           StopCase{"one routine waiting a frame", Wait::NextFrame, false},
                                           StopCase{"one routine waiting the end of the frame", Wait::EndOfFrame,
                                                    false},
                                           StopCase{"one routine waiting a fixed step", Wait::FixedStep, false},
                                           StopCase{"an owner waiting seconds", Wait::Seconds, true},
                                           StopCase{"an owner waiting a frame", Wait::NextFrame, true},
                                           StopCase{"an owner waiting the end of the frame", Wait::EndOfFrame, true},
                                           StopCase{"an owner waiting a fixed step", Wait::FixedStep, true}),
                         [](const ::testing::TestParamInfo<StopCase>& info) {
                             std::string name;
                             for (const char* p = info.param.what; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                             return name;
                         });

// Waits due in the same frame resume by due time; waits due at the same time, in the order they
// began (rules with equal waits rely on it), across owners and among many.
TEST_F(RoutineTest, WaitsDueInOneFrameResumeByDueTimeThenInTheOrderTheyBegan) {
    std::vector<Waiter*> owners;
    for (const char* name : {"a", "b", "c"}) {
        auto* w = world.CreateObject(name)->AddComponent<Waiter>();
        w->trace = &trace;
        owners.push_back(w);
    }
    std::vector<std::string> expected;
    // Interleaved with later waits, so an ordering that does not keep the start order shows.
    for (int k = 0; k < 40; ++k) {
        Waiter* w = owners[static_cast<size_t>(k % 3)];
        w->StartRoutine(w->After(0.1, "due " + std::to_string(k)));
        w->StartRoutine(w->After(1.0, "later"));
        expected.push_back("due " + std::to_string(k));
    }
    // Due in the same frame as the others (frame 6 ends at 0.1 s), but earlier.
    owners[2]->StartRoutine(owners[2]->After(0.09, "earliest"));
    expected.insert(expected.begin(), "earliest");
    world.RunFor(0.11);
    EXPECT_EQ(trace, expected);
}
