/*
 * Checks that a default game starts and ticks at least five times in 0.1 seconds.
 */
#include <gtest/gtest.h>
#include "engine/Game.h"
TEST(Smoke, GameStarts) {
    engine::Game g;
    g.RunFor(0.1);
    EXPECT_GE(g.clock().tickCount, 5u);
}
