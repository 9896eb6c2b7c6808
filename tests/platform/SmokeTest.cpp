/*
 * Checks that running three frames brings the frame counter to three.
 */
#include <gtest/gtest.h>

#include "platform/World.h"

TEST(World, Steps) {
    World w;
    w.RunFrames(3);
    EXPECT_EQ(w.frameCount(), 3);
}
