/*
 * Checks that a Notice calls its handlers in the order they were registered, and that each handler
 * lasts only as long as the component passed to Listen with it. The handlers write to locals,
 * which the tests read after each Raise or at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Notice.h"
#include "platform/World.h"

namespace {
struct Ear : Component {};
}  // namespace

TEST(Notices, ListenersHearInTheirOrderUntilTheyAreDestroyed) {
    World world;
    Notice<int> notice;
    std::vector<std::string> heard;
    Ear* first = world.CreateObject("first")->AddComponent<Ear>();
    Ear* second = world.CreateObject("second")->AddComponent<Ear>();
    notice.Listen(*first, [&](int n) { heard.push_back("first " + std::to_string(n)); });
    notice.Listen(*second, [&](int n) { heard.push_back("second " + std::to_string(n)); });

    notice.Raise(1);
    world.Destroy(first->gameObject);
    notice.Raise(2);  // still there for the rest of the frame
    // Step ends the frame and carries out the destruction, so 3 reaches only the second handler.
    world.Step();
    notice.Raise(3);

    EXPECT_EQ(heard, (std::vector<std::string>{"first 1", "second 1", "first 2", "second 2", "second 3"}));
    EXPECT_EQ(notice.listeners(), 1u);
}

TEST(Notices, AListenerThatBeginsWhileANoticeIsGivenHearsTheNextOne) {
    World world;
    Notice<> notice;
    int early = 0, late = 0;
    Ear* ear = world.CreateObject("ear")->AddComponent<Ear>();
    Ear* newcomer = world.CreateObject("newcomer")->AddComponent<Ear>();
    notice.Listen(*ear, [&] {
        // Registers once, from inside the running Raise: late stays 0 there and becomes 1 on the
        // second.
        if (++early == 1) notice.Listen(*newcomer, [&] { ++late; });
    });

    notice.Raise();
    EXPECT_EQ(late, 0);
    notice.Raise();
    EXPECT_EQ(early, 2);
    EXPECT_EQ(late, 1);
}

TEST(Notices, AListenerOfAWorldTornDownHearsNothing) {
    // Declared outside the block so it outlives the world and its ear.
    Notice<> notice;
    int heard = 0;
    {
        World world;
        notice.Listen(*world.CreateObject("ear")->AddComponent<Ear>(), [&] { ++heard; });
    }
    notice.Raise();
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(notice.listeners(), 0u);
}
