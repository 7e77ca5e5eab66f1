/*
 * Checks how text becomes pixels and quads: when a string is rasterised again, where its outline
 * goes, and how a whole screen looks. The first two tests change a text, tick the engine and read
 * the counter or the draw list, which is rebuilt by the tick. The last one passes a draw list
 * through the CPU compositor, saves the picture and samples the finished pixels.
 */
#include <cmath>
#include <filesystem>

#include <stb/stb_image_write.h>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Compositor2D.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace {

using UiText = test::UiFixture;

TEST_F(UiText, RasterisesOnlyWhenTheStringSizeOrStyleChanges) {
    auto& o = makeRect("score", canvas, {300, 60});
    auto& text = o.add<eng::Text>();
    text.text = "12";
    h.tick();
    ASSERT_EQ(text.rasterizations(), 1);
    ASSERT_GT(text.pixelSize().x, 0) << "SDL_ttf and DejaVu are installed on this machine";

    for (int i = 0; i < 10; ++i) {
        text.text = "12";  // what a score display does every frame
        // The green part steps through 0, 0.2, 0.4, 0.6 and 0.8, so the colour differs from one
        // frame to the next. Colour must therefore be applied when drawing and not baked into the
        // rasterised text.
        text.color = eng::Color(1, 0.2f * static_cast<float>(i % 5), 0, 1);
        h.tick();
    }
    EXPECT_EQ(text.rasterizations(), 1) << "the same string, a new colour";
    text.crossFadeAlpha(0.0f, 0.2f, true);
    // Longer than the 0.2 s fade, so the frames during the fade and after its end are both
    // covered.
    h.run(0.3);
    EXPECT_EQ(text.rasterizations(), 1) << "fading";

    text.text = "13";
    // Three ticks but one more rasterisation: the new string is drawn once and then reused.
    h.tick(3);
    EXPECT_EQ(text.rasterizations(), 2);
    text.fontSize = 40;
    h.tick();
    EXPECT_EQ(text.rasterizations(), 3);
    text.effect = eng::TextEffect::Shadow;
    h.tick();
    EXPECT_EQ(text.rasterizations(), 4);
    setWindow(1920, 1080);
    h.tick(2);
    EXPECT_EQ(text.rasterizations(), 5) << "the canvas scale changes the pixel size";
}

TEST_F(UiText, OutlineSitsBehindTheGlyphsOnWholePixels) {
    // Anchored to the canvas's top left corner, 20 units to the right and 20 down, since y points
    // up here.
    auto& o = makeRect("label", canvas, {400, 100}, {0, 1}, {20, -20});
    auto& text = o.add<eng::Text>();
    text.text = "Level 7";
    text.alignment = eng::TextAnchor::UpperLeft;
    text.color = eng::Color(1, 0.9f, 0.2f, 1);
    h.tick();
    const auto& q = ui.drawList2D().quads;
    // One quad for the outline and one for the glyphs. The checks below index both, so the test
    // stops here if either is missing.
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(glm::vec3(q[0].color), glm::vec3(0.0f)) << "the dark outline first";
    EXPECT_EQ(q[1].color, text.color);
    // Rounding must change nothing, which means the corner already lies on whole pixels.
    EXPECT_EQ(q[1].corners[0], glm::round(q[1].corners[0]));
    EXPECT_NEAR(q[1].corners[0].x, 20 - 2, 1e-4f) << "the block starts at the rectangle, the outline room before it";
    // The quad is 4 pixels larger than the text in each direction: 2 pixels of outline room on
    // either side, which matches the start at 18 instead of 20.
    EXPECT_EQ(q[1].corners[2] - q[1].corners[0], glm::vec2(text.pixelSize() + 4));

    text.text.clear();
    h.tick();
    EXPECT_TRUE(ui.drawList2D().quads.empty());
}

// A rounded panel for the look check, drawn here so the test needs no asset code.
eng::SpritePtr roundedPanel(int size, int radius, eng::Color fill, eng::Color edge) {
    // The radius must not exceed half the size, or the lower bound of the clamps below would pass
    // the upper one, which std::clamp does not allow.
    auto img = std::make_shared<eng::Image>(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Moves the pixel's centre to the nearest point of an inner square that lies one
            // radius inside the edges. The distance to that point is 0 in the middle and grows
            // towards the rounded border.
            const float cx = std::clamp(static_cast<float>(x) + 0.5f, static_cast<float>(radius),
                                        static_cast<float>(size - radius));
            const float cy = std::clamp(static_cast<float>(y) + 0.5f, static_cast<float>(radius),
                                        static_cast<float>(size - radius));
            const float d = std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy);
            // Fades over the last pixel, which smooths the edge. With radius 20, a distance of 19
            // gives 1, 19.5 gives 0.5 and 20 gives 0.
            const float a = std::clamp(static_cast<float>(radius) - d, 0.0f, 1.0f);
            // Mixes in the edge colour over one pixel. With radius 20 it starts at a distance of
            // 16 and is complete at 17, which leaves a rim about 3 pixels wide.
            const float rim = std::clamp(d - static_cast<float>(radius) + 4.0f, 0.0f, 1.0f);
            img->setPixel(x, y, eng::Color(glm::mix(glm::vec3(fill), glm::vec3(edge), rim), a));
        }
    auto s = eng::makeSprite(eng::makeTexture(img, "panel"));
    // The slice border equals the radius, so the corners keep their shape when the sprite is
    // stretched over a larger panel.
    s->border = glm::vec4(static_cast<float>(radius));
    return s;
}

// Draws a small screen through the CPU compositor and writes it as a PNG to look at; checks
// that the glyphs are bright and ringed by dark pixels on a light background.
TEST_F(UiText, LookOfAScreenThroughTheCpuCompositor) {
    auto& bg = makeRect("background", canvas, {0, 0});
    // The size of zero is only a placeholder: stretching makes the rectangle follow the canvas.
    bg.get<eng::RectTransform>()->stretch();
    auto sky = std::make_shared<eng::Image>(1, 2);
    sky->setPixel(0, 0, eng::Color(0.95f, 0.85f, 0.55f, 1));
    sky->setPixel(0, 1, eng::Color(0.35f, 0.55f, 0.85f, 1));
    bg.add<eng::RawImage>().texture = eng::makeTexture(sky);

    auto& score = makeRect("score", canvas, {500, 80}, {0, 1}, {24, -16});
    auto& scoreText = score.add<eng::Text>();
    scoreText.text = "Score 1234";
    scoreText.fontSize = 56;
    scoreText.alignment = eng::TextAnchor::UpperLeft;
    scoreText.effectDistance = glm::vec2(3, -3);

    auto& timer = makeRect("timer", canvas, {300, 60}, {0.5f, 1}, {0, -20});
    auto& timerText = timer.add<eng::Text>();
    timerText.text = "1:00";
    timerText.fontSize = 44;
    timerText.color = eng::Color(1, 0.35f, 0.3f, 1);
    timerText.effect = eng::TextEffect::Shadow;

    auto& popup = makeRect("popup", canvas, {520, 300});
    auto& panel = popup.add<eng::UiImage>();
    panel.sprite = roundedPanel(64, 20, eng::Color(0.16f, 0.12f, 0.22f, 1), eng::Color(0.95f, 0.75f, 0.2f, 1));
    panel.type = eng::UiImage::Type::Sliced;
    popup.add<eng::CanvasGroup>().alpha = 0.95f;
    auto& title = makeRect("title", popup, {480, 90}, {0.5f, 1}, {0, -10});
    auto& titleText = title.add<eng::Text>();
    titleText.text = "Paused";
    titleText.fontSize = 60;
    auto& body = makeRect("body", popup, {460, 80}, {0.5f, 0.5f}, {0, -20});
    auto& bodyText = body.add<eng::Text>();
    bodyText.text = "Best 2048 · Level 12 · small text reads too";
    bodyText.fontSize = 20;
    bodyText.bold = false;
    bodyText.effect = eng::TextEffect::None;
    bodyText.color = eng::Color(0.9f, 0.9f, 0.95f, 1);

    auto& resume = makeRect("resume", popup, {220, 64}, {0.5f, 0}, {0, 24});
    auto& resumeImage = resume.add<eng::UiImage>();
    resumeImage.sprite = roundedPanel(64, 24, eng::Color(0.25f, 0.75f, 0.3f, 1), eng::Color(0.1f, 0.35f, 0.1f, 1));
    resumeImage.type = eng::UiImage::Type::Sliced;
    resume.add<eng::Button>();
    auto& label = makeRect("label", resume, {220, 64});
    auto& labelText = label.add<eng::Text>();
    labelText.text = "Resume";
    labelText.fontSize = 30;
    // Everything above must be in place by now, because this tick builds the draw list that is
    // composited below.
    h.tick();

    eng::Image shot(1280, 720, 0x000000ffu);
    // The picture has the size of the test window, so positions in the draw list are also pixel
    // positions in it.
    eng::composite2D(ui.drawList2D(), shot);
    const std::string path = (std::filesystem::path(::testing::TempDir()) / "pulpblade_ui_look.png").string();
    // The last argument is the length of a row in bytes: four channels of one byte for each pixel.
    // A result of 0 means that the file could not be written.
    ASSERT_NE(stbi_write_png(path.c_str(), shot.width(), shot.height(), 4, shot.data(), shot.width() * 4), 0);
    std::printf("look: %s\n", path.c_str());

    // Along the score's middle row: bright glyph pixels, and dark outline pixels beside them.
    const int row = 16 + scoreText.pixelSize().y / 2 + 2;
    int bright = 0, dark = 0;
    // Starts 4 pixels left of the score's rectangle, which begins at x 24, so the outline before
    // the first letter is included.
    for (int x = 20; x < 20 + scoreText.pixelSize().x; ++x) {
        const eng::Color c = shot.pixel(x, row);
        // The limits keep the background out of both counts: its blue never exceeds 0.85 and its
        // red never falls below 0.35. Blended pixels at the glyph edges mostly count as neither.
        if (c.r > 0.95f && c.g > 0.95f && c.b > 0.95f) ++bright;
        if (c.r < 0.2f && c.g < 0.2f && c.b < 0.2f) ++dark;
    }
    EXPECT_GT(bright, 20);
    EXPECT_GT(dark, 20);
}

}  // namespace
