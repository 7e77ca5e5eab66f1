/*
 * Checks how SDL events turn into engine input by feeding hand-made events to one translator and
 * reading what it left in the input, screen and requests objects. A test opens a frame with
 * beginFrame, feeds events in order, then looks at edges, held states and motions. beginFrame
 * clears the edges but not what is held, so order matters: an earlier press, finger or key decides
 * how a later event is read. The fixture is built afresh for each test, so nothing carries over
 * between them.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/sdl/SdlInput.h"
#include "support/SdlEvents.h"

namespace {

using namespace test::sdlevent;

/// Feeds hand-made SDL events through the translator on a high-DPI window: 640x360 window
/// pixels over a 1280x720 drawable.
struct SdlInputFixture : ::testing::Test {
    eng::sdl::SdlInput translator;
    eng::Input input;
    eng::Screen screen;
    // Mouse positions are scaled by 1280/640 = 2, so a press at 100,50 lands at 200,100. Finger
    // positions are fractions of the drawable, so 0.5,0.25 gives 640,180.
    eng::sdl::SdlInput::View view{{640.0f, 360.0f}, {1280.0f, 720.0f}};
    eng::sdl::SdlInput::Requests requests;

    void feed(const SDL_Event& e, double time = 0.0) { translator.handle(e, time, view, input, screen, requests); }
};

TEST_F(SdlInputFixture, LeftMouseIsThePointerInDrawablePixelsWithTimes) {
    input.beginFrame();
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 50), 1.0);
    feed(mouseMove(110, 60), 1.01);
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, 300, 300, SDL_BUTTON_RIGHT), 1.015);  // not the pointer
    feed(mouseMove(120, 70, SDL_TOUCH_MOUSEID), 1.018);                         // a touch echoed as a mouse: ignored
    feed(mouseButton(SDL_MOUSEBUTTONUP, 130, 80), 1.02);

    EXPECT_TRUE(input.pointerWentDown());
    EXPECT_TRUE(input.pointerWentUp());
    EXPECT_FALSE(input.pointerHeld());
    // Press, move and release leave one motion apiece; the right button and the touch echo add
    // nothing.
    ASSERT_EQ(input.motions().size(), 3u);
    EXPECT_EQ(input.motions()[0].position, glm::vec2(200, 100)) << "window pixels scaled to the drawable";
    EXPECT_EQ(input.motions()[1].position, glm::vec2(220, 120));
    EXPECT_EQ(input.motions()[2].position, glm::vec2(260, 160));
    EXPECT_DOUBLE_EQ(input.motions()[1].time, 1.01);
    EXPECT_EQ(input.pointerPosition(), glm::vec2(260, 160));
}

TEST_F(SdlInputFixture, FirstTouchIsThePointerAndOthersAreIgnored) {
    input.beginFrame();
    feed(finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
    feed(finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));  // while a finger holds the pointer
    feed(finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f));
    feed(finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f));
    feed(finger(SDL_FINGERUP, 8, 0.8f, 0.8f));
    EXPECT_TRUE(input.pointerHeld()) << "the second finger lifting does not end the touch";
    feed(finger(SDL_FINGERUP, 7, 0.25f, 0.5f));
    EXPECT_FALSE(input.pointerHeld());
    // Finger 7's down, motion and up make the three; a stray motion from finger 8 or the mouse
    // would raise the count.
    ASSERT_EQ(input.motions().size(), 3u);
    EXPECT_EQ(input.motions()[0].position, glm::vec2(640, 180));
    EXPECT_EQ(input.motions()[1].position, glm::vec2(640, 360));
    EXPECT_EQ(input.motions()[2].position, glm::vec2(320, 360));
}

TEST_F(SdlInputFixture, KeysByNameAndTheWindowsOwnShortcuts) {
    input.beginFrame();
    feed(key(SDL_KEYDOWN, SDLK_ESCAPE));
    feed(key(SDL_KEYDOWN, SDLK_SPACE));
    feed(key(SDL_KEYUP, SDLK_SPACE));
    EXPECT_TRUE(input.keyWentDown("Escape"));
    EXPECT_TRUE(input.keyWentDown("Space"));
    EXPECT_FALSE(input.keyHeld("Space"));
    EXPECT_FALSE(requests.toggleFullscreen);

    input.beginFrame();
    feed(key(SDL_KEYDOWN, SDLK_ESCAPE, 0, 1));  // auto-repeat
    EXPECT_FALSE(input.keyWentDown("Escape"));
    EXPECT_TRUE(input.keyHeld("Escape"));

    for (SDL_Event e : {key(SDL_KEYDOWN, SDLK_F11), key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT)}) {
        // The translator sets flags and this test clears them, so without the reset the F11 pass
        // would make the Alt+Return pass succeed by itself.
        requests = {};
        input.beginFrame();
        feed(e);
        EXPECT_TRUE(requests.toggleFullscreen);
        EXPECT_FALSE(input.keyWentDown("F11") || input.keyWentDown("Return")) << "not game input";
    }
    requests = {};
    feed(key(SDL_KEYDOWN, SDLK_RETURN));
    EXPECT_FALSE(requests.toggleFullscreen);
    EXPECT_TRUE(input.keyWentDown("Return"));

    feed(of(SDL_QUIT));
    EXPECT_TRUE(requests.quit);
    requests = {};
    feed(window(SDL_WINDOWEVENT_CLOSE));
    EXPECT_TRUE(requests.quit) << "the window manager's close button";
}

TEST_F(SdlInputFixture, LosingFocusReleasesEverythingAndIsReported) {
    input.beginFrame();
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 100));
    feed(key(SDL_KEYDOWN, SDLK_a));
    // Starts a new frame so that the press edges are gone and the release seen below comes from
    // losing focus.
    input.beginFrame();
    feed(window(SDL_WINDOWEVENT_FOCUS_LOST), 2.0);
    EXPECT_FALSE(screen.hasFocus);
    EXPECT_TRUE(input.pointerWentUp());
    EXPECT_FALSE(input.pointerHeld());
    EXPECT_FALSE(input.keyHeld("A"));

    // The button comes up while another window has the focus; the next press starts afresh.
    feed(window(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_TRUE(screen.hasFocus);
    input.beginFrame();
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, 50, 50));
    // Holds only if losing focus also made the translator forget the button, as its release never
    // arrived.
    EXPECT_TRUE(input.pointerWentDown());
}

}  // namespace
