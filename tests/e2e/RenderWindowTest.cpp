// Real-window tests: run under a virtual X server (xvfb-run), drawing through the app's window
// platform and reading the pixels back.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <SDL.h>
#include <epoxy/gl.h>
#include <stb/stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <vector>

#include "DemoScene.h"
#include "app/WindowPlatform.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/PostProcessEffect.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiModule.h"
#include "support/Harness.h"
#include "support/SdlEvents.h"

namespace {

namespace sdlevent = test::sdlevent;

// Takes the event by value so that a temporary can be passed; SDL copies it into its queue.
void push(SDL_Event e) { SDL_PushEvent(&e); }

// Gives each test a fresh window and a fresh engine with an empty world. The platform installs
// itself into the engine, which then owns the renderer that the raw pointer refers to. Tests build
// a scene, step frames, and compare captured pixels or the input state.
struct WindowFixture : ::testing::Test {
    std::unique_ptr<app::Platform> platform;
    std::unique_ptr<test::Harness> h;
    eng::gl::GlRenderer* renderer = nullptr;

    void SetUp() override {
        app::Options o;
        o.frameDtGiven = true;  // a fixed step: the tests count frames, not seconds
        std::string error;
        // A display that is still starting (or briefly busy) refuses the first connection now
        // and then; a person would simply try again.
        for (int attempt = 0; attempt < 5 && !platform; ++attempt) {
            // No pause before the first attempt; five failures cost four pauses, 1.2 s in all.
            if (attempt) std::this_thread::sleep_for(std::chrono::milliseconds(300));
            platform = app::makeWindowPlatform(o, error);
        }
        ASSERT_TRUE(platform) << error;
        h = std::make_unique<test::Harness>();
        platform->install(h->engine);
        // The renderer is a module that the platform's install step adds, so it can be looked up
        // from here on.
        renderer = h->engine.module<eng::gl::GlRenderer>();
        ASSERT_NE(renderer, nullptr);
    }
    void TearDown() override {
        // Resetting by hand fixes the order: members are destroyed in reverse, which would take
        // the harness down before the platform.
        platform.reset();  // the window goes first, as in the app
        h.reset();
    }
    eng::Engine& engine() { return h->engine; }
    // One turn of the main loop: the platform gathers events and gives the time step, the engine
    // updates and draws, the platform finishes the frame. Tests that look in between make these
    // three calls themselves.
    void frame() {
        const double dt = platform->beginFrame(engine());
        engine().frame(dt);
        platform->endFrame(engine());
    }
    /// The pixel (top-left origin) where a world point lands.
    glm::ivec2 pixelOf(glm::vec3 world) const {
        const glm::vec3 s = eng::Camera::main()->worldToScreenPoint(world);
        // Screen points count y from the bottom and images from the top, so y is flipped: at
        // height 720, a y of 300 becomes 420. The lookup goes through the main camera, so a scene
        // with one must exist.
        return {static_cast<int>(s.x), static_cast<int>(static_cast<float>(h->engine.screen().height) - s.y)};
    }
};

// The Rec. 709 weights, which sum to 1, so white gives 1.
float luminance(eng::Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// Counts pixels whose red, green or blue differs and ignores alpha. Both images must have the same
// size, since the first one's length bounds the loop.
std::size_t differingPixels(const eng::Image& a, const eng::Image& b) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < a.byteSize(); i += 4)
        if (std::memcmp(a.data() + i, b.data() + i, 3) != 0) ++n;
    return n;
}

bool sameBytes(const eng::Image& a, const eng::Image& b) {
    // The sizes are compared first, so the byte comparison never runs past the shorter image.
    return a.width() == b.width() && a.height() == b.height() && std::memcmp(a.data(), b.data(), a.byteSize()) == 0;
}

TEST_F(WindowFixture, DemoSceneDrawsLitFruitSpritesAndTheOverlay) {
    const e2e::DemoScene demo = e2e::DemoScene::build(h->world());
    engine().addModule(std::make_unique<e2e::DemoOverlay>(engine().screen().width));
    frame();
    frame();

    const std::string shot = std::string(PB_SHOT_DIR) + "/e2e-render-demo.png";
    std::string error;
    ASSERT_TRUE(platform->saveScreenshot(shot, error)) << error;
    int w = 0, hgt = 0, channels = 0;
    // Four channels are requested whatever the file holds, so its bytes line up with the captured
    // RGBA image. The deleter frees the pixels on an early return too.
    std::unique_ptr<unsigned char, void (*)(void*)> png(stbi_load(shot.c_str(), &w, &hgt, &channels, 4), stbi_image_free);
    ASSERT_TRUE(png) << "the screenshot reads back as PNG";
    EXPECT_EQ(w, engine().screen().width);
    EXPECT_EQ(hgt, engine().screen().height);

    const eng::Image img = renderer->capture();
    ASSERT_EQ(img.width(), w);
    EXPECT_EQ(std::memcmp(png.get(), img.data(), img.byteSize()), 0) << "the file holds the frame, top row first";

    std::set<std::uint32_t> colours;
    // Red, green and blue are packed into one integer, so the set counts distinct colours without
    // alpha.
    for (std::size_t i = 0; i < img.byteSize(); i += 4)
        colours.insert(static_cast<std::uint32_t>(img.data()[i]) << 16 | static_cast<std::uint32_t>(img.data()[i + 1]) << 8 |
                       static_cast<std::uint32_t>(img.data()[i + 2]));
    EXPECT_GT(colours.size(), 2000u) << "a shaded scene, not a flat fill";

    const glm::ivec2 apple = pixelOf(demo.apple->transform().position());
    const eng::Color a = img.pixel(apple.x, apple.y);
    EXPECT_GT(a.r, 0.5f);
    EXPECT_LT(a.g, 0.35f) << "the apple is red where it faces us";
    // Lit: the upper-left side (towards the key light) is brighter than the lower right.
    const float r = demo.apple->transform().lossyScale().x * 0.6f;
    const glm::vec3 c = demo.apple->transform().position();
    // The offset is 0.6 of the apple's x scale, 2.76 units along each axis. Both points therefore
    // still land on the fruit, whose radii are 4.6 and 4.2, and not on the wood behind it.
    EXPECT_GT(luminance(img.pixel(pixelOf(c + glm::vec3(-r, r, 0)).x, pixelOf(c + glm::vec3(-r, r, 0)).y)),
              luminance(img.pixel(pixelOf(c + glm::vec3(r, -r, 0)).x, pixelOf(c + glm::vec3(r, -r, 0)).y)));

    // The badge covers x 36 to 76 and y 32 to 72 in screen pixels, so this point is well inside
    // its rounded corners.
    const eng::Color panel = img.pixel(60, 52);  // the gold badge on the score panel
    EXPECT_GT(panel.r, 0.9f);
    EXPECT_GT(panel.g, 0.7f);
    EXPECT_LT(panel.b, 0.3f);

    const eng::Color splat = img.pixel(pixelOf(demo.splatter->transform().position()).x,
                                       pixelOf(demo.splatter->transform().position()).y);
    EXPECT_GT(splat.r, splat.g * 2.0f) << "the red juice splatter is blended over the wood";

    // Leaves a second picture with visible fringes for a person to look at; the test checks just
    // that the file is written.
    demo.aberrationMaterial->setFloat("_AberrationOffset", 3.0f);
    ASSERT_TRUE(platform->saveScreenshot(std::string(PB_SHOT_DIR) + "/e2e-render-aberration.png", error)) << error;
}

TEST_F(WindowFixture, AdditiveStreakOnlyBrightens) {
    const e2e::DemoScene demo = e2e::DemoScene::build(h->world());
    // The two captures differ in the streak alone, so any changed pixel comes from it.
    demo.streak->setEnabled(false);
    frame();
    const eng::Image without = renderer->capture();
    demo.streak->setEnabled(true);
    frame();
    const eng::Image with = renderer->capture();

    std::size_t brighter = 0, darker = 0;
    for (std::size_t i = 0; i < with.byteSize(); ++i) {
        // Every fourth byte is alpha, which says nothing about brightness.
        if ((i & 3) == 3) continue;
        if (with.data()[i] > without.data()[i]) ++brighter;
        if (with.data()[i] < without.data()[i]) ++darker;
    }
    EXPECT_GT(brighter, 5000u);
    EXPECT_EQ(darker, 0u) << "adding light never darkens a pixel";
    // The streak's curve at half its length: y is -14 + 15 - 3.5 = -2.5, and half a sine wave
    // makes the strip widest here.
    const glm::ivec2 mid = pixelOf({-1.0f, 1.0f - 3.5f, -10.0f});  // the streak's middle
    EXPECT_GT(luminance(with.pixel(mid.x, mid.y)), luminance(without.pixel(mid.x, mid.y)) + 0.2f);
}

TEST_F(WindowFixture, AberrationAtZeroIsExactAndGrowsWithTheOffset) {
    const e2e::DemoScene demo = e2e::DemoScene::build(h->world());
    engine().addModule(std::make_unique<e2e::DemoOverlay>(engine().screen().width));
    // With the effect disabled the frame has no post-process pass, which makes it the reference
    // for the rest of the test.
    demo.aberration->setEnabled(false);
    frame();
    const eng::Image plain = renderer->capture();

    demo.aberration->setEnabled(true);
    frame();
    // Read straight after the frame, because later frames replace these statistics.
    const int postDraws = renderer->stats().drawCalls;
    EXPECT_TRUE(sameBytes(renderer->capture(), plain)) << "offset 0 must leave the image unchanged";

    demo.aberrationMaterial->setFloat("_AberrationOffset", 1.0f);
    frame();
    const eng::Image slight = renderer->capture();
    demo.aberrationMaterial->setFloat("_AberrationOffset", 5.0f);
    frame();
    const eng::Image strong = renderer->capture();
    const std::size_t total = plain.byteSize() / 4;
    // At least a tenth of the picture must change; for 1280 x 720 that is more than 92160 pixels.
    EXPECT_GT(differingPixels(strong, plain), total / 10);
    EXPECT_GT(differingPixels(strong, plain), differingPixels(slight, plain)) << "the fringe grows with the offset";
    bool greenKept = true;
    // Starting at 1 and stepping by 4 visits the green bytes. The loop ends at the first mismatch.
    for (std::size_t i = 1; i < plain.byteSize() && greenKept; i += 4) greenKept = strong.data()[i] == plain.data()[i];
    EXPECT_TRUE(greenKept) << "only red and blue move";

    // A material the renderer has no shader for passes the image on and says so once.
    demo.aberration->material = eng::makePostProcessMaterial("NoSuchEffect");
    // Two frames are drawn so that a message logged per frame would show up as two lines below.
    frame();
    frame();
    EXPECT_TRUE(sameBytes(renderer->capture(), plain));
    int lines = 0;
    // Each comparison adds 1 or 0, so this counts the log lines that name the effect.
    for (const auto& l : h->logLines()) lines += l.find("NoSuchEffect") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_GE(postDraws, 1);
}

/// The window's back buffer as drawn by the last frame, top row first.
eng::Image windowPixels(int w, int hgt) {
    // Must run after drawing and before the buffers are swapped, since a swap leaves the back
    // buffer's content undefined. It leaves framebuffer 0 bound.
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(w) * static_cast<std::size_t>(hgt) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    // Rows come without padding, so each takes exactly w * 4 bytes, as the copy below expects.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, hgt, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    eng::Image img(w, hgt);
    const std::size_t rowBytes = static_cast<std::size_t>(w) * 4;
    // OpenGL returns the bottom row first. With a height of 720, image row 0 is copied from row
    // 719.
    for (int y = 0; y < hgt; ++y)
        std::memcpy(img.data() + static_cast<std::size_t>(y) * rowBytes,
                    rows.data() + static_cast<std::size_t>(hgt - 1 - y) * rowBytes, rowBytes);
    return img;
}

// The window reaches a post-process pass by another framebuffer than a capture does: what it
// shows must pass through unchanged at offset 0 and carry the fringe otherwise.
TEST_F(WindowFixture, TheWindowShowsThePostProcessPass) {
    const e2e::DemoScene demo = e2e::DemoScene::build(h->world());
    engine().addModule(std::make_unique<e2e::DemoOverlay>(engine().screen().width));
    // The frame helper cannot serve here, because the pixels have to be read between drawing and
    // the end of the frame.
    auto shownFrame = [&] {
        const double dt = platform->beginFrame(engine());
        engine().frame(dt);
        eng::Image shown = windowPixels(engine().screen().width, engine().screen().height);
        platform->endFrame(engine());
        return shown;
    };
    demo.aberration->setEnabled(false);
    // The first picture is dropped and the second becomes the reference.
    shownFrame();
    const eng::Image plain = shownFrame();
    demo.aberration->setEnabled(true);
    EXPECT_EQ(differingPixels(shownFrame(), plain), 0u) << "offset 0 must leave the picture unchanged";
    demo.aberrationMaterial->setFloat("_AberrationOffset", 3.0f);
    const eng::Image strong = shownFrame();
    EXPECT_GT(differingPixels(strong, plain), plain.byteSize() / 4 / 10);
    bool greenKept = true;
    for (std::size_t i = 1; i < plain.byteSize() && greenKept; i += 4) greenKept = strong.data()[i] == plain.data()[i];
    EXPECT_TRUE(greenKept) << "only red and blue move";
}

TEST_F(WindowFixture, SharedMaterialMeshAndTextureChangesReachTheScreen) {
    const e2e::DemoScene demo = e2e::DemoScene::build(h->world());
    // The demo keeps no handle to this fruit, so it is found by name.
    const auto* tangerine = h->world().find("tangerine");
    ASSERT_NE(tangerine, nullptr);
    auto sample = [&](const eng::Image& img, const eng::SceneObject& o) {
        const glm::ivec2 p = pixelOf(o.transform().position());
        return img.pixel(p.x, p.y);
    };
    frame();
    const eng::Image before = renderer->capture();

    // Only the shared material is touched, neither renderer, so both fruit turning blue shows that
    // they read the same one.
    demo.orangeMaterial->color = {0.2f, 0.3f, 1.0f, 1.0f};  // both surfaces share it
    auto* bgRenderer = h->world().find("Background")->get<eng::MeshRenderer>();
    for (auto& v : bgRenderer->mesh->vertices) v.color = {0.3f, 0.3f, 0.3f, 1.0f};
    // The vertices were edited in place, behind the renderer's back; marking the mesh tells it
    // that its uploaded copy is stale.
    bgRenderer->mesh->markChanged();
    frame();
    const eng::Image after = renderer->capture();
    // The cast gives both list entries the same const pointer type, which the braced list needs.
    for (const eng::SceneObject* o : {static_cast<const eng::SceneObject*>(&demo.orange->object()), tangerine}) {
        EXPECT_GT(sample(after, *o).b, sample(after, *o).r) << o->name;
        EXPECT_LT(sample(before, *o).b, sample(before, *o).r) << o->name;
    }
    const glm::ivec2 wood(640, 700);  // bottom middle: only the background
    // The vertex colour fell from 1.0 to 0.3, so the wood should keep about 0.3 of its brightness,
    // clearly under the half allowed.
    EXPECT_LT(luminance(after.pixel(wood.x, wood.y)), luminance(before.pixel(wood.x, wood.y)) * 0.5f)
        << "a new mesh version is uploaded again";

    // The grey vertices from the step before still apply: full green times 0.3 gives about 0.3,
    // hence the limit of 0.25 and not one near 1.
    auto& image = *demo.backgroundMaterial->mainTexture->image;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, {0.0f, 1.0f, 0.0f, 1.0f});
    image.markChanged();
    frame();
    const eng::Color green = renderer->capture().pixel(wood.x, wood.y);
    EXPECT_GT(green.g, 0.25f);
    EXPECT_LT(green.r, 0.05f) << "a new image version is uploaded again";
}

TEST_F(WindowFixture, SpritesAndStreamedMeshesShareDrawCalls) {
    // A bare camera instead of the demo scene, so that the exact counts below include nothing but
    // the sprites.
    auto& cam = h->world().create("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().setPosition({0, 0, -80});
    cam.add<eng::Camera>();
    auto sprite = eng::makeSprite(eng::makeTexture(std::make_shared<eng::Image>(32, 32, 0xffffffffu)));
    // Ten columns and six rows, 8 units apart, at seven depths. Each sprite has its own colour, so
    // the single draw call also shows that a differing tint does not split the batch.
    for (int i = 0; i < 60; ++i) {
        auto& o = h->world().create("spark");
        o.transform().setPosition({static_cast<float>(i % 10) * 8.0f - 36.0f, static_cast<float>(i / 10) * 8.0f - 20.0f,
                                   static_cast<float>(i % 7)});
        auto& s = o.add<eng::SpriteRenderer>();
        s.sprite = sprite;
        s.color = {1.0f, 0.5f + 0.008f * static_cast<float>(i), 0.2f, 0.8f};
    }
    frame();
    EXPECT_EQ(renderer->stats().surfaces, 60);
    EXPECT_EQ(renderer->stats().drawCalls, 1) << "one texture, one material: one draw";
    // Four corners for each of the 60 sprites.
    EXPECT_EQ(renderer->stats().streamedVertices, 240);
}

TEST_F(WindowFixture, EveryMotionOfAFrameReachesTheInputInOrder) {
    // A fast mouse sends many motion events per frame; the blade sweeps through all of them.
    frame();
    // Taken before the events are pushed, so it is the lower bound for their times.
    const double frameStart = engine().time().realtimeSinceStartup();
    push(sdlevent::mouseButton(SDL_MOUSEBUTTONDOWN, 100, 300));
    // Eight moves between one press and one release make the ten motions expected below.
    for (int i = 1; i <= 8; ++i) push(sdlevent::mouseMove(100 + 100 * i, 300 - 10 * i));
    push(sdlevent::mouseButton(SDL_MOUSEBUTTONUP, 900, 220));
    // The frame is split by hand so that the motions can be read after the events are gathered and
    // before the engine uses them.
    const double dt = platform->beginFrame(engine());
    const auto& motions = engine().input().motions();
    ASSERT_EQ(motions.size(), 10u);
    using Kind = eng::Input::Motion::Kind;
    EXPECT_EQ(motions.front().kind, Kind::Down);
    EXPECT_EQ(motions.back().kind, Kind::Up);
    // Checks that positions were neither merged nor reordered: the third move, for example, must
    // arrive as (400, 270).
    for (std::size_t i = 1; i <= 8; ++i) {
        EXPECT_EQ(motions[i].kind, Kind::Drag) << i;
        EXPECT_EQ(motions[i].position,
                  glm::vec2(100.0f + 100.0f * static_cast<float>(i), 300.0f - 10.0f * static_cast<float>(i)));
        // Equal times are allowed, as several events can fall in the same tick of the clock.
        EXPECT_GE(motions[i].time, motions[i - 1].time);
    }
    EXPECT_GE(motions.front().time, frameStart);
    EXPECT_LE(motions.back().time, frameStart + dt);
    engine().frame(dt);
    platform->endFrame(engine());
}

TEST_F(WindowFixture, EventsReachTheInputAndTheScreenFollowsTheWindow) {
    // The platform made its OpenGL context current on this thread, so SDL can name the window
    // without a handle from the platform.
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    frame();
    const double frameStart = engine().time().realtimeSinceStartup();

    push(sdlevent::mouseButton(SDL_MOUSEBUTTONDOWN, 300, 200));
    push(sdlevent::key(SDL_KEYDOWN, SDLK_ESCAPE));
    const double dt = platform->beginFrame(engine());
    EXPECT_DOUBLE_EQ(dt, 1.0 / 60.0) << "a fixed step was asked for";
    // Press and key are visible between the start of the frame and the engine's step, the point
    // where game code would begin to read them.
    EXPECT_TRUE(engine().input().pointerWentDown());
    EXPECT_EQ(engine().input().pointerPosition(), glm::vec2(300, 200));
    EXPECT_TRUE(engine().input().keyWentDown("Escape"));
    ASSERT_EQ(engine().input().motions().size(), 1u);
    EXPECT_GE(engine().input().motions()[0].time, frameStart);
    EXPECT_LE(engine().input().motions()[0].time, frameStart + dt);
    engine().frame(dt);
    platform->endFrame(engine());

    SDL_SetWindowSize(window, 960, 540);
    // The window system applies a new size in its own time, so frames are stepped until it
    // arrives, 60 at the most; the checks after the loop fail if it never does.
    for (int i = 0; i < 60 && engine().screen().width != 960; ++i) frame();
    EXPECT_EQ(engine().screen().width, 960);
    EXPECT_EQ(engine().screen().height, 540);
    EXPECT_EQ(renderer->capture().width(), 960);

    EXPECT_FALSE(platform->closeRequested());
    // A quit event does not end anything by itself. It sets a flag during the next frame, which
    // the main loop can then ask for.
    push(sdlevent::of(SDL_QUIT));
    frame();
    EXPECT_TRUE(platform->closeRequested());
}

// What a touch screen sends: finger events in 0..1 of the window, each echoed by SDL as a mouse
// event from SDL_TOUCH_MOUSEID.
void pushTouch(Uint32 type, SDL_FingerID finger, float x, float y, glm::ivec2 window) {
    push(sdlevent::finger(type, finger, x, y));
    if (finger != 0) return;  // SDL echoes only the first finger
    // The echoed mouse event uses whole window pixels where the finger uses fractions: x = 0.1 in
    // a 1280-wide window becomes 128.
    const int px = static_cast<int>(x * static_cast<float>(window.x)),
              py = static_cast<int>(y * static_cast<float>(window.y));
    if (type == SDL_FINGERMOTION)
        push(sdlevent::mouseMove(px, py, SDL_TOUCH_MOUSEID));
    else
        push(sdlevent::mouseButton(type == SDL_FINGERDOWN ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP, px, py, SDL_BUTTON_LEFT,
                                   SDL_TOUCH_MOUSEID));
}

TEST_F(WindowFixture, TouchesDriveThePointerOnceAndTapsPressButtons) {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    glm::ivec2 win(0);
    // Mouse events are in window units, while the expected positions further down use the drawable
    // size, which can differ on a scaled display.
    SDL_GetWindowSize(window, &win.x, &win.y);
    engine().addModule(std::make_unique<eng::UiModule>(engine()));
    auto& canvas = h->world().create("Canvas");
    canvas.add<eng::RectTransform>();
    canvas.add<eng::Canvas>();
    auto& buttonObject = h->world().create("Button", &canvas);
    auto& rect = buttonObject.add<eng::RectTransform>();
    rect.sizeDelta = glm::vec2(200.0f, 100.0f);  // in the middle of the window
    buttonObject.add<eng::UiImage>();
    // Counted in the callback, so a touch handled a second time through its echo would show as 2.
    int clicks = 0;
    buttonObject.add<eng::Button>().addOnClick([&clicks] { ++clicks; });
    frame();

    // A swipe with one finger while a second finger rests: only the first is the pointer, and the
    // echoed mouse events add nothing.
    pushTouch(SDL_FINGERDOWN, 0, 0.1f, 0.2f, win);
    pushTouch(SDL_FINGERDOWN, 1, 0.9f, 0.9f, win);
    pushTouch(SDL_FINGERMOTION, 0, 0.2f, 0.25f, win);
    pushTouch(SDL_FINGERMOTION, 1, 0.8f, 0.8f, win);
    // Six events are queued: four from the fingers and two echoes of the first. The two motions
    // expected are the first finger's press and its drag.
    double dt = platform->beginFrame(engine());
    const glm::vec2 drawable(engine().screen().width, engine().screen().height);
    EXPECT_TRUE(engine().input().pointerWentDown());
    ASSERT_EQ(engine().input().motions().size(), 2u);
    EXPECT_EQ(engine().input().motions()[0].position, glm::vec2(0.1f, 0.2f) * drawable);
    EXPECT_EQ(engine().input().motions()[1].position, glm::vec2(0.2f, 0.25f) * drawable);
    engine().frame(dt);
    platform->endFrame(engine());
    // The resting finger is lifted first, which must not end the pointer's stroke; the release
    // that counts is the first finger's.
    pushTouch(SDL_FINGERUP, 1, 0.8f, 0.8f, win);
    pushTouch(SDL_FINGERUP, 0, 0.3f, 0.3f, win);
    dt = platform->beginFrame(engine());
    EXPECT_TRUE(engine().input().pointerWentUp());
    EXPECT_EQ(engine().input().motions().size(), 1u) << "the lifted first finger, not its echo";
    engine().frame(dt);
    platform->endFrame(engine());

    // A tap on the button, down and up within one frame, clicks it once.
    pushTouch(SDL_FINGERDOWN, 0, 0.5f, 0.5f, win);
    pushTouch(SDL_FINGERUP, 0, 0.5f, 0.5f, win);
    // Press and release arrive in the same frame, so a button that compared the held state once
    // per frame would miss the tap.
    frame();
    EXPECT_EQ(clicks, 1);
    // And a tap beside it does not.
    pushTouch(SDL_FINGERDOWN, 0, 0.1f, 0.5f, win);
    // This time press and release fall in separate frames. At x = 0.1 the touch is far left of the
    // 200-wide button in the middle.
    frame();
    pushTouch(SDL_FINGERUP, 0, 0.1f, 0.5f, win);
    frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(engine().input().pointerHeld());
}

TEST_F(WindowFixture, TheWindowCarriesTheGameIcon) {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    // The only window on this test's own X server; xprop asks the server what the desktop sees.
    const std::string cmd = std::string("xprop -name '") + SDL_GetWindowTitle(window) + "' _NET_WM_ICON 2>&1 | head -c 200";
    // The deleter closes the pipe on each way out of the test. Error output is merged into the
    // stream, so a failure message shows what xprop said.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    ASSERT_TRUE(pipe);
    std::string out;
    char buf[256];
    while (std::fgets(buf, sizeof buf, pipe.get())) out += buf;
    // Older xprop prints the width and height first, newer ones "Icon (W x H)".
    EXPECT_TRUE(out.find("128 x 128") != std::string::npos || out.find("= 128, 128,") != std::string::npos) << out;
}
}  // namespace

namespace {

// A display whose OpenGL stops short of 3.3: one line naming it, exit 1, the store untouched.
TEST(WindowWithoutGl33, FailsWithOneLineAndTouchesNothing) {
    namespace fs = std::filesystem;
    // The process id keeps test runs at the same time apart, and a folder left by an earlier
    // process with that id is removed first.
    const fs::path dir = fs::temp_directory_path() / ("pb-nogl33-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    // Kept beside the data folder, not in it, so that the check for an empty folder is not
    // disturbed.
    const fs::path err = dir / "stderr.txt";
    // Mesa is told to report OpenGL 3.0, and the cache is moved into the temporary folder so that
    // the user's own is not touched.
    const std::string cmd = "MESA_GL_VERSION_OVERRIDE=3.0 XDG_CACHE_HOME=" + (dir / "cache").string() + " " +
                            std::string(PB_BINARY) + " --data-dir " + (dir / "data").string() + " --quit-after 1 2>" +
                            err.string();
    const int status = std::system(cmd.c_str());
    // The result of system is a wait status, not an exit code. It has to be a normal exit before
    // the code can be taken from it.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::ifstream in(err);
    const std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // One newline means exactly one complete line, so extra warnings on the error stream fail the
    // test as well.
    EXPECT_EQ(std::count(s.begin(), s.end(), '\n'), 1) << s;
    EXPECT_NE(s.find("OpenGL 3.3"), std::string::npos) << s;
    EXPECT_NE(s.find("--headless"), std::string::npos) << s;
    EXPECT_TRUE(fs::is_empty(dir / "data"));
    fs::remove_all(dir);
}

}  // namespace
