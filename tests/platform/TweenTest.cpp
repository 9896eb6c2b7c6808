/*
 * Checks the easing curves and the tweens that move, scale, turn and shake objects. A tween is
 * handed to the world's tween set with its options and advances only as the world steps, 60 frames
 * to a second, so the tests count frames or run for a set time. A name in the options lets one
 * tween be stopped or asked about apart from others on the same object.
 */
#include <gtest/gtest.h>

#include "platform/World.h"

TEST(Ease, CurvesStartAtZeroEndAtOneAndKeepTheirShape) {
    for (Ease e : {Ease::Linear, Ease::EaseOutBack, Ease::EaseOutExpo, Ease::EaseInQuad, Ease::EaseOutQuad,
                   Ease::EaseInOutQuad, Ease::EaseInOutSine, Ease::EaseOutSine}) {
        EXPECT_FLOAT_EQ(Evaluate(e, 0.0f), 0.0f);
        // The bare exponential 1 - 2^(-10p) gives only about 0.999 at p = 1, so that curve must
        // reach its end exactly by other means.
        EXPECT_FLOAT_EQ(Evaluate(e, 1.0f), 1.0f);
    }
    // Ease-out-back: v^2 (2.70158 v + 1.70158) + 1 with v = p - 1 overshoots before settling.
    const float v = 0.6f - 1.0f;
    // Here v is -0.4, so this is 0.16 * (-1.0806 + 1.7016) + 1, about 1.099: already past the
    // target.
    EXPECT_FLOAT_EQ(Evaluate(Ease::EaseOutBack, 0.6f), v * v * (2.70158f * v + 1.70158f) + 1.0f);
    float peak = 0;
    for (int i = 0; i <= 100; ++i) peak = std::max(peak, Evaluate(Ease::EaseOutBack, i / 100.0f));
    EXPECT_GT(peak, 1.05f);
    EXPECT_LT(peak, 1.15f);
    EXPECT_NEAR(Evaluate(Ease::EaseOutExpo, 0.5f), 1.0f - std::pow(2.0f, -5.0f), 1e-6);
}

TEST(Tweens, MoveStartsTheNextFrameAndSnapsToTheEnd) {
    World world;
    auto* o = world.CreateObject("o");
    // Starting at -1 keeps a callback that never ran from passing as frame 0.
    long startFrame = -1, endFrame = -1;
    world.tweens().MoveTo(o, {3, 0, 0},
                          {.time = 0.25f,
                           .onStart = [&] { startFrame = world.frameCount(); },
                           .onComplete = [&] { endFrame = world.frameCount(); }});
    world.Step();
    EXPECT_EQ(startFrame, 1);
    // The frame that starts the tween also moves it.
    EXPECT_GT(o->position().x, 0.0f);
    world.RunFrames(20);
    EXPECT_EQ(o->position(), Vec3(3, 0, 0));
    EXPECT_EQ(endFrame, 15);  // 0.25 s at 60 frames a second, counting the start frame
}

TEST(Tweens, ADestroyedObjectsTweensNeverCallBack) {
    World world;
    auto* o = world.CreateObject("o");
    bool completed = false;
    world.tweens().ScaleTo(o, Vec3::zero(), {.time = 0.1f, .onComplete = [&] { completed = true; }});
    world.Step();
    // Destroyed after one frame of a 0.1 s tween, so the later frames would have completed it.
    world.Destroy(o);
    world.RunFrames(20);
    EXPECT_FALSE(completed);
    EXPECT_EQ(world.tweens().count(), 0u);
}

TEST(Tweens, NamedTweensStopByNameOnly) {
    World world;
    auto* o = world.CreateObject("o");
    world.tweens().RotateBy(o, {0, 0, 90}, {.name = "Spin", .time = 1.0f});
    world.tweens().MoveBy(o, {1, 0, 0}, {.name = "Slide", .time = 0.1f});
    world.RunFrames(2);
    world.tweens().Stop(o, "Spin");
    // Read after the stop, so the check below proves only that the turning has ceased; Slide, on
    // the same object, still runs to its end.
    const float z = o->localRotation.z;
    world.RunFrames(20);
    EXPECT_FLOAT_EQ(o->localRotation.z, z);
    EXPECT_NEAR(o->position().x, 1.0f, 1e-5);
    EXPECT_FALSE(world.tweens().IsRunning(o));
}

TEST(Tweens, RelativeScaleRotateAndPingPong) {
    World world;
    auto* o = world.CreateObject("o");
    o->localScale = {2, 2, 1};
    // The factor multiplies the current scale: 2 * 0.5 = 1, while z stays 1.
    world.tweens().ScaleBy(o, {0.5f, 0.5f, 1}, {.time = 0.1f});
    world.RunFrames(10);
    EXPECT_EQ(o->localScale, Vec3(1, 1, 1));

    auto* p = world.CreateObject("p");
    world.tweens().MoveTo(p, {1, 0, 0}, {.name = "Bob", .time = 0.5f, .loop = LoopType::PingPong});
    // The time is that of one way: 0.5 s out to x = 1 and another 0.5 s back to 0, after which the
    // loop goes on.
    world.RunFor(0.5);
    EXPECT_NEAR(p->position().x, 1.0f, 0.05f);
    world.RunFor(0.5);
    EXPECT_NEAR(p->position().x, 0.0f, 0.05f);
    EXPECT_TRUE(world.tweens().IsRunning(p, "Bob"));
}

TEST(Tweens, PathPassesThroughEveryPointAndShakeSettlesBack) {
    const std::vector<Vec3> pts{{0, 3, 0}, {0, 2, 0}, {1, 1, 0}, {1, 0, 0}};
    for (size_t i = 0; i < pts.size(); ++i) {
        // Four points make three equal spans, so progress 0, 1/3, 2/3 and 1 must land on the
        // points themselves.
        Vec3 at = CatmullRom(pts, float(i) / float(pts.size() - 1));
        EXPECT_NEAR(Vec3::Distance(at, pts[i]), 0.0f, 1e-5) << i;
    }
    World world;
    auto* o = world.CreateObject("o");
    world.tweens().MovePath(o, pts, {.time = 0.3f});
    world.tweens().ShakeRotation(o, {0, 0, 50}, {.name = "HintAnimation", .time = 1.0f});
    world.RunFrames(5);
    EXPECT_NE(o->localRotation.z, 0.0f);
    EXPECT_LE(std::abs(o->localRotation.z), 50.0f);
    // Past the end of both tweens; the shake must then leave a rotation of exactly 0, not just a
    // small one.
    world.RunFor(1.1);
    EXPECT_EQ(o->position(), Vec3(1, 0, 0));
    EXPECT_EQ(o->localRotation.z, 0.0f);
}
