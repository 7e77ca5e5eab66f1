/*
 * Pins down the two steps that choose a cut's debris: a swipe vector becomes an angle in degrees,
 * and the angle becomes a debris number from 0 to 3.
 */
#include <gtest/gtest.h>

#include "slicing/SliceDirection.h"

namespace {

TEST(SliceDirection, DebrisNumberByAngleIncludingTheBoundaries) {
    struct Case {
        float angle;
        int debris;
    };
    // Opposite directions share a number, so 45 and -135 both give 2. An angle exactly on a
    // boundary goes to 1: 22.4 gives 0, 22.5 gives 1 and 22.6 gives 2.
    const Case cases[] = {
        {0, 0},      {22.4f, 0},  {-22.4f, 0},  {180, 0},     {-180, 0},    {157.6f, 0},  {-157.6f, 0},
        {90, 1},     {-90, 1},    {67.6f, 1},   {112.4f, 1},  {-67.6f, 1},  {-112.4f, 1}, {45, 2},
        {22.6f, 2},  {67.4f, 2},  {-135, 2},    {-157.4f, 2}, {-112.6f, 2}, {-45, 3},     {-22.6f, 3},
        {-67.4f, 3}, {135, 3},    {112.6f, 3},  {157.4f, 3},  {22.5f, 1},   {-22.5f, 1},  {67.5f, 1},
        {-67.5f, 1}, {112.5f, 1}, {-112.5f, 1}, {157.5f, 1},  {-157.5f, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(game::debrisNumberForAngle(c.angle), c.debris) << c.angle;
}

TEST(SliceDirection, AngleOfASwipe) {
    EXPECT_FLOAT_EQ(game::sliceAngle({0, 1}), 0.0f);
    EXPECT_NEAR(game::sliceAngle({1, 0}), 90.0f, 1e-4f);
    EXPECT_NEAR(game::sliceAngle({-1, 0}), -90.0f, 1e-4f);
    EXPECT_NEAR(game::sliceAngle({1, 1}), 45.0f, 1e-4f);
    // Straight down may come out as 180 or -180; both map to debris 0, so the sign is left open.
    EXPECT_NEAR(std::abs(game::sliceAngle({0, -1})), 180.0f, 1e-4f);
    EXPECT_EQ(game::debrisNumberForAngle(game::sliceAngle({0, 0})), 0) << "a slicer that has not moved";
}

}  // namespace
