#include <gtest/gtest.h>

#include "platform/World.h"
#include "platform/headless/ScriptedInput.h"

namespace {
// Records what each frame's Update saw of the pointer.
struct Hand : Component {
    std::vector<std::string> seen;
    void Update() override {
        const auto& in = world().input();
        std::string s;
        if (in.pointer.pressed) s += "press ";
        if (in.pointer.held) s += "held ";
        if (in.pointer.released) s += "release ";
        if (in.back) s += "back ";
        seen.push_back(s + std::to_string(int(in.pointer.screenPosition.x)));
    }
};
}  // namespace

TEST(ScriptedInput, ATapIsAPressFrameThenAReleaseFrameAndCloseQuits) {
    World world;
    ScriptedInput input;
    world.SetInputSource(&input);
    auto* hand = world.CreateObject("hand")->AddComponent<Hand>();
    input.Tap({120, 300, 0});
    input.Back();
    input.Close();
    world.RunFrames(10);
    // The frame in which the window closes still runs to its end; none follows it.
    EXPECT_EQ(hand->seen, (std::vector<std::string>{"press held 120", "release 120", "back 120", "120"}));
    EXPECT_TRUE(world.quitRequested());
}

// A pause change reaches every component's hook in the frame it is polled, before that frame's
// updates, and only then.
TEST(ScriptedInput, APauseReachesEveryComponentsHookInItsFrame) {
    struct Listener : Component {
        std::vector<std::string>* log = nullptr;
        void Update() override { log->push_back(gameObject->name + " update"); }
        void OnApplicationPause(bool paused) override {
            log->push_back(gameObject->name + (paused ? " paused" : " resumed"));
        }
    };
    World world;
    ScriptedInput input;
    world.SetInputSource(&input);
    std::vector<std::string> log;
    for (const char* name : {"a", "b"}) world.CreateObject(name)->AddComponent<Listener>()->log = &log;
    input.Pause(true);
    input.Pause(false);
    world.RunFrames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"a paused", "b paused", "a update", "b update", "a resumed", "b resumed",
                                             "a update", "b update", "a update", "b update"}));
}
