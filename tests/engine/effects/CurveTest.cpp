/*
 * Tests how curves and gradients are evaluated on, between and beyond their keys. Beyond the ends
 * the value of the nearest key holds, and smooth curves must stay within their keys and keep
 * rising where the keys rise.
 */
#include <gtest/gtest.h>

#include "engine/effects/Curve.h"
#include "engine/effects/Gradient.h"

namespace {

using Mode = eng::Curve::Mode;

struct CurveCase {
    const char* name;
    Mode mode;
    float t;
    float expected;
};

TEST(Curve, EvaluatesEachModeBetweenAndBeyondItsKeys) {
    // Keys given out of order: the constructor sorts them.
    const CurveCase cases[] = {
        {"before the first key", Mode::Smooth, -1.0f, 0.0f},
        {"after the last key", Mode::Smooth, 2.0f, 0.0f},
        {"on an inner key", Mode::Smooth, 0.25f, 1.0f},
        {"linear midway", Mode::Linear, 0.125f, 0.5f},
        {"step holds the earlier key", Mode::Step, 0.9f, 1.0f},
        {"smooth eases out of the first key", Mode::Smooth, 0.0625f, 0.15625f},
    };
    for (const auto& c : cases) {
        // The key at 0.25 makes t = 0.0625 a quarter of the way to it. Easing with flat ends gives
        // 3 × 0.25² − 2 × 0.25³ = 0.15625, where a straight line would give 0.25.
        const eng::Curve curve({{1.0f, 0.0f}, {0.0f, 0.0f}, {0.25f, 1.0f}}, c.mode);
        EXPECT_NEAR(curve.evaluate(c.t), c.expected, 1e-5f) << c.name;
    }
}

TEST(Curve, SmoothNeverOvershootsItsKeys) {
    // Grow then shrink with uneven spacing: the peak stays at its key, values stay inside the keys.
    const eng::Curve grow({{0.0f, 0.2f}, {0.1f, 1.0f}, {0.15f, 0.9f}, {1.0f, 0.0f}});
    for (int i = 0; i <= 1000; ++i) {
        const float v = grow.evaluate(static_cast<float>(i) / 1000.0f);
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f);
    }
    eng::Curve rising({{0.0f, 0.0f}, {1.0f, 2.0f}, {3.0f, 3.0f}});
    // Goes between the keys at 1 and 3, so adding must keep the keys in order. The rise from 2.9
    // to 3 is nearly flat after a steep one, where a plain spline could overshoot.
    rising.addKey(2.0f, 2.9f);
    float last = -1.0f;
    for (int i = 0; i <= 300; ++i) {
        const float v = rising.evaluate(static_cast<float>(i) / 100.0f);
        EXPECT_GE(v, last) << "monotone keys give a monotone curve, at t=" << static_cast<float>(i) / 100.0f;
        last = v;
    }
}

TEST(Gradient, BlendsColourAndAlphaLinearly) {
    const eng::Gradient g = eng::Gradient::fadeOut(eng::Color(1.0f, 0.5f, 0.0f, 1.0f));
    EXPECT_EQ(g.evaluate(0.0f), eng::Color(1.0f, 0.5f, 0.0f, 1.0f));
    // Past the last key the end holds: the colour is unchanged and alpha is 0, not below it.
    EXPECT_EQ(g.evaluate(1.5f), eng::Color(1.0f, 0.5f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(g.evaluate(0.25f).a, 0.75f);
    EXPECT_EQ(eng::Gradient().evaluate(0.3f), eng::Color(1.0f)) << "the default is the neutral white";
}

}  // namespace
