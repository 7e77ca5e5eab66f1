/*
 * Checks where rectangles land in the window for given anchors, pivots, sizes and parents. Layout
 * fields and the window size are set directly and the corners read back with no frame run in
 * between, so the results must follow the current values. Expected positions are canvas units
 * times the canvas scale, measured from the window's top left.
 */
#include <cmath>

#include "UiFixture.h"

namespace {

using UiLayout = test::UiFixture;
using Corners = std::array<glm::vec2, 4>;

constexpr float kRoot2 = 1.41421356f;

// Corner 0 is the top left and corner 2 the bottom right; these two are enough for a rectangle
// that is not turned.
void expectNear(const Corners& got, glm::vec2 topLeft, glm::vec2 bottomRight, const std::string& what) {
    EXPECT_NEAR(got[0].x, topLeft.x, 0.01f) << what;
    EXPECT_NEAR(got[0].y, topLeft.y, 0.01f) << what;
    EXPECT_NEAR(got[2].x, bottomRight.x, 0.01f) << what;
    EXPECT_NEAR(got[2].y, bottomRight.y, 0.01f) << what;
}

// Each case at the reference window and at 2560 × 720, where the canvas scale is √2 (width
// ratio 2, height ratio 1, matched half-way in log space). Window pixels, origin top left.
struct LayoutCase {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, position, size;
};

class RectLayout : public test::UiFixture, public ::testing::WithParamInterface<std::pair<int, float>> {};

TEST_P(RectLayout, AnchorsPivotAndStretchFollowTheWindow) {
    const auto [width, s] = GetParam();
    setWindow(width, 720);
    const float W = static_cast<float>(width), H = 720.0f;
    // With anchors apart, the size is added to the span between them: at width 1280, -40 gives
    // 1240, which leaves 20 on either side.
    const LayoutCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {10, -10}, {200, 50}},
        {"bottom-right corner", {1, 0}, {1, 0}, {1, 0}, {-30, 30}, {60, 60}},
        {"stretched with 20-unit margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}},
        {"top bar, full width", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80}},
    };
    // Matched to `cases` by index, so both lists must keep the same order. Anchored positions
    // count y upwards while window pixels count it downwards: {-30, 30} from the bottom-right
    // corner ends at W - 30, H - 30, and the 60-unit size starts it at W - 90, H - 90.
    const std::pair<glm::vec2, glm::vec2> expected[] = {
        {{W / 2 - 50 * s, H / 2 - 50 * s}, {W / 2 + 50 * s, H / 2 + 50 * s}},
        {{10 * s, 10 * s}, {210 * s, 60 * s}},
        {{W - 90 * s, H - 90 * s}, {W - 30 * s, H - 30 * s}},
        {{20 * s, 20 * s}, {W - 20 * s, H - 20 * s}},
        {{0, 0}, {W, 80 * s}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const LayoutCase& c = cases[i];
        auto& o = makeRect(c.name, canvas, c.size);
        auto& rt = *o.get<eng::RectTransform>();
        rt.anchorMin = c.anchorMin;
        rt.anchorMax = c.anchorMax;
        rt.pivot = c.pivot;
        rt.anchoredPosition = c.position;
        expectNear(rt.windowCorners(), expected[i].first, expected[i].second, c.name);
    }
}

INSTANTIATE_TEST_SUITE_P(TwoWindows, RectLayout, ::testing::Values(std::pair{1280, 1.0f}, std::pair{2560, kRoot2}));

TEST_F(UiLayout, ChildrenLayOutInTheirParentsRectangleAndTurnWithIt) {
    setWindow(1920, 1080);  // scale 1.5
    auto& panel = makeRect("panel", canvas, {400, 200});
    auto& corner = makeRect("corner", panel, {40, 20}, {1, 1});  // top right of the panel
    expectNear(corner.get<eng::RectTransform>()->windowCorners(), {960 + 160 * 1.5f, 540 - 100 * 1.5f},
               {960 + 200 * 1.5f, 540 - 80 * 1.5f}, "child in the panel's top right");

    // The panel doubles and turns a quarter counter-clockwise about its centre: the child's
    // top-right corner goes to the panel's top left, twice as far out.
    panel.transform().setLocalScale({2, 2, 1});
    panel.transform().setLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    // The child's top-right corner lies (200, 100) units from the panel's centre. The turn makes
    // that (-100, 200), the doubling (-200, 400) and the canvas scale (-300, 600) pixels, y
    // upwards, so it lands at (660, -60), above the window's edge.
    const Corners c = corner.get<eng::RectTransform>()->windowCorners();
    EXPECT_NEAR(c[1].x, 960 - 2 * 100 * 1.5f, 0.01f);
    EXPECT_NEAR(c[1].y, 540 - 2 * 200 * 1.5f, 0.01f);
}

TEST_F(UiLayout, PivotScreenPointRoundTripsThroughTheAnchoredPosition) {
    setWindow(1920, 1080);
    auto& parent = makeRect("parent", canvas, {300, 300}, {0, 0}, {100, 100});
    parent.transform().setLocalScale({0.5f, 0.5f, 1});
    auto& o = makeRect("moved", parent, {50, 50});
    auto& rt = *o.get<eng::RectTransform>();
    // The parent is offset and at half scale and the canvas at 1.5, so the setter has to undo both
    // scales to find the anchored position.
    rt.setPivotScreenPoint({960, 540});  // screen point: origin bottom left
    const glm::vec2 p = rt.pivotScreenPoint();
    EXPECT_NEAR(p.x, 960, 0.01f);
    EXPECT_NEAR(p.y, 540, 0.01f);
    EXPECT_NEAR(rt.size().x, 50, 1e-4f) << "moving keeps the size";
}

}  // namespace
