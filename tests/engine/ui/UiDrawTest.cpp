/*
 * Checks the list of quads that a UI tree turns into: their number, order, colour, corners and
 * texture coordinates. Each drawing test builds objects under a canvas, ticks once or for a while,
 * and then reads ui.drawList2D(). A change to a component shows up there only after a further
 * tick. Expected positions are window pixels, with y growing downwards.
 */
#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace {

using UiDraw = test::UiFixture;

TEST_F(UiDraw, CanvasGroupAlphaMultipliesIntoTheDrawList) {
    auto& panel = makeRect("panel", canvas, {400, 400});
    panel.add<eng::CanvasGroup>().alpha = 0.5f;
    auto& inner = makeRect("inner", panel, {200, 200});
    inner.add<eng::CanvasGroup>().alpha = 0.5f;
    inner.add<eng::UiImage>().color = eng::Color(1, 0, 0, 0.8f);
    auto& free = makeRect("free", canvas, {10, 10});
    auto& freeGroup = free.add<eng::CanvasGroup>();
    freeGroup.ignoreParentGroups = true;
    // Moved under "inner" after its creation, so it has two half-transparent groups above it and
    // is drawn after its new parent. Its own group still has to block both.
    free.setParent(&inner, false);
    free.add<eng::UiImage>();
    h.tick();
    const auto& quads = ui.drawList2D().quads;
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_NEAR(quads[0].color.a, 0.2f, 1e-5f) << "0.8 × 0.5 × 0.5";
    EXPECT_EQ(glm::vec3(quads[0].color), glm::vec3(1, 0, 0));
    EXPECT_NEAR(quads[1].color.a, 1.0f, 1e-5f) << "ignores the groups above";

    panel.get<eng::CanvasGroup>()->alpha = 0.0f;
    // The red image now has an alpha of 0 and disappears; "free" remains because it ignores the
    // panel's group.
    h.tick();
    EXPECT_EQ(ui.drawList2D().quads.size(), 1u) << "fully transparent graphics are left out";
}

TEST_F(UiDraw, HierarchyAndSortingOrderGiveTheDrawOrder) {
    // Created before the objects it must cover, so creation order alone would put it first. The
    // sorting order of 1 has to win.
    auto& top = makeCanvas("top", 1);
    makeRect("over", top, {10, 10}).add<eng::UiImage>().color = eng::Color(0, 0, 1, 1);
    auto& a = makeRect("a", canvas, {10, 10});
    a.add<eng::UiImage>().color = eng::Color(1, 0, 0, 1);
    makeRect("a child", a, {10, 10}).add<eng::UiImage>().color = eng::Color(0, 1, 0, 1);
    auto& hidden = makeRect("hidden", canvas, {10, 10});
    hidden.add<eng::UiImage>();
    hidden.setActive(false);
    h.tick();
    const auto& q = ui.drawList2D().quads;
    ASSERT_EQ(q.size(), 3u) << "inactive objects draw nothing";
    EXPECT_EQ(q[0].color, eng::Color(1, 0, 0, 1));
    EXPECT_EQ(q[1].color, eng::Color(0, 1, 0, 1)) << "a child after its parent";
    EXPECT_EQ(q[2].color, eng::Color(0, 0, 1, 1)) << "the higher sorting order last";
}

TEST_F(UiDraw, RawImageCrossFadeRunsInRealTimeAndLeavesTheColourAlone) {
    auto& overlay = makeRect("overlay", canvas, {0, 0});
    overlay.get<eng::RectTransform>()->stretch();
    auto& raw = overlay.add<eng::RawImage>();
    raw.color = eng::Color(0.1f, 0.2f, 0.3f, 1.0f);
    raw.raycastTarget = false;
    h.engine.time().setTimeScale(0.0f);

    raw.crossFadeAlpha(0.0f, 0.8f, true);
    // Half of the 0.8 s fade. The time scale is 0, so only real time can have moved it.
    h.run(0.4);
    EXPECT_NEAR(raw.tint().a, 0.5f, 0.03f) << "half-way in real time with the game paused";
    // 0.85 s in all, a little past the end, so the value must stop at 0 and not overshoot.
    h.run(0.45);
    EXPECT_EQ(raw.tint().a, 0.0f) << "reaches the target exactly";
    EXPECT_EQ(raw.color, eng::Color(0.1f, 0.2f, 0.3f, 1.0f));
    // The fade changes only the tint's alpha. The tint's other channels stay at 1, so they leave
    // the image's colour as it is when the two are multiplied.
    EXPECT_EQ(glm::vec3(raw.tint()), glm::vec3(1.0f));
    EXPECT_TRUE(ui.drawList2D().quads.empty());

    raw.crossFadeAlpha(1.0f, 0.5f, false);
    h.run(1.0);
    EXPECT_EQ(raw.tint().a, 0.0f) << "a game-time fade waits while paused";
    h.engine.time().setTimeScale(1.0f);
    // The paused second before this must not count: the 0.5 s fade starts from 0 and needs these
    // 0.55 s to finish.
    h.run(0.55);
    EXPECT_EQ(raw.tint().a, 1.0f);
    ASSERT_EQ(ui.drawList2D().quads.size(), 1u);
    const auto& q = ui.drawList2D().quads[0];
    EXPECT_EQ(q.color, raw.color);
    EXPECT_EQ(q.corners[2], glm::vec2(1280, 720)) << "covers the window";
}

TEST_F(UiDraw, ImageFillsAndSlicesStayInsideTheRectangle) {
    auto tex = eng::makeTexture(std::make_shared<eng::Image>(64, 64, 0xffffffffu));
    auto& o = makeRect("bar", canvas, {200, 100});  // x 540..740, y 310..410 in the window
    auto& img = o.add<eng::UiImage>();
    img.sprite = eng::makeSprite(tex);
    img.sprite->border = glm::vec4(16.0f);
    img.type = eng::UiImage::Type::Sliced;
    h.tick();
    // Three columns by three rows: four corners, four edges and the middle.
    EXPECT_EQ(ui.drawList2D().quads.size(), 9u);
    // Index 4 is the middle of the nine. The rectangle starts at 540, 310 and the border takes 16
    // pixels, which gives 556, 326.
    EXPECT_EQ(ui.drawList2D().quads[4].corners[0], glm::vec2(556, 326)) << "the middle patch starts inside the border";

    img.type = eng::UiImage::Type::Filled;
    img.fillAmount = 0.25f;
    h.tick();
    ASSERT_EQ(ui.drawList2D().quads.size(), 1u);
    // A quarter of the 200 pixel width is 50, so the right edge moves from 740 to 590. The texture
    // is cut at the same fraction and not squeezed.
    EXPECT_EQ(ui.drawList2D().quads[0].corners[1], glm::vec2(590, 310));
    EXPECT_EQ(ui.drawList2D().quads[0].uvs[1].x, 0.25f);

    img.fillMethod = eng::UiImage::FillMethod::Radial360;
    img.fillAmount = 0.5f;
    h.tick();
    // The number of quads a radial fill needs is left open; just their corners are held to the
    // half from 540 to 640.
    for (const auto& q : ui.drawList2D().quads)
        for (const auto& c : q.corners) {
            EXPECT_GE(c.x, 540.0f - 1e-3f);
            EXPECT_LE(c.x, 640.0f + 1e-3f) << "half a turn clockwise from the bottom covers the left half";
        }
}

TEST_F(UiDraw, SetNativeSizeTakesTheSpritesPixels) {
    auto tex = eng::makeTexture(std::make_shared<eng::Image>(64, 32));
    auto& o = makeRect("icon", canvas, {10, 10});
    auto& rt = *o.get<eng::RectTransform>();
    // Pulls the anchors apart, so the size now depends on the parent too. setNativeSize() must
    // still arrive at exactly the sprite's 64 by 32.
    rt.anchorMax = glm::vec2(1.0f);
    auto& img = o.add<eng::UiImage>();
    img.sprite = eng::makeSprite(tex);
    img.setNativeSize();
    EXPECT_EQ(rt.size(), glm::vec2(64, 32));
}

}  // namespace
