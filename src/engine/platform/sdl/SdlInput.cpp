/*
 * Turns SDL's event queue into calls on the engine's Input, the focus flag on Screen and requests
 * for the caller. pollEvents drains the queue, has the frame timer turn each stamp into engine
 * seconds and passes both to handle, which sorts by event type. Mouse and fingers share one
 * pointer: owner_ records who holds it from press to release, and presses from elsewhere are
 * dropped meanwhile. That state outlives a call, so one object has to see successive frames'
 * events in order.
 */
#include "engine/platform/sdl/SdlInput.h"

#include <SDL.h>

#include <type_traits>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/sdl/SdlFrameTimer.h"

namespace eng::sdl {

// The header keeps SDL out of its includers with plain integers for these.
static_assert(std::is_same_v<SDL_TouchID, std::int64_t> && std::is_same_v<SDL_FingerID, std::int64_t>);

namespace {

// Mouse positions come in window units, which are coarser than pixels on a high-density display:
// with a window 800 wide and a drawable 1600 wide, x = 100 becomes 200. A window size of zero
// keeps the scale at 1 instead of dividing by it.
glm::vec2 mousePixels(int x, int y, const SdlInput::View& view) {
    glm::vec2 scale(1.0f);
    if (view.windowSize.x > 0.0f && view.windowSize.y > 0.0f) scale = view.drawableSize / view.windowSize;
    return glm::vec2(static_cast<float>(x), static_cast<float>(y)) * scale;
}

glm::vec2 fingerPixels(const SDL_TouchFingerEvent& f, const SdlInput::View& view) {
    return glm::vec2(f.x, f.y) * view.drawableSize;  // SDL gives 0..1 across the window
}

}  // namespace

// Requests are only ever set here, so clearing them between frames is up to the caller.
void SdlInput::handle(const SDL_Event& event, double time, const View& view, Input& input, Screen& screen,
                      Requests& requests) {
    switch (event.type) {
        case SDL_QUIT: requests.quit = true; break;

        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                screen.hasFocus = false;
                // Releases that happen while another window has the focus may not arrive here, so
                // everything held is let go now. With the owner cleared as well, a late button or
                // finger release is ignored and the next press is accepted.
                input.releaseAll(time);
                owner_ = Owner::None;
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                screen.hasFocus = true;
            } else if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                requests.quit = true;  // the window manager's close, whether or not SDL adds a quit
            }
            break;

        case SDL_KEYDOWN: {
            // A held key sends repeated downs; only the first is a press.
            if (event.key.repeat) break;
            const SDL_Keycode sym = event.key.keysym.sym;
            const bool enter = sym == SDLK_RETURN || sym == SDLK_KP_ENTER;
            if (sym == SDLK_F11 || (enter && (event.key.keysym.mod & KMOD_ALT))) {
                requests.toggleFullscreen = true;  // the window's own shortcut, not game input
                break;
            }
            // SDL returns an empty name for a key it has none for; such keys are skipped.
            if (const char* name = SDL_GetKeyName(sym); name && *name) input.keyDown(name);
            break;
        }
        case SDL_KEYUP:
            if (const char* name = SDL_GetKeyName(event.key.keysym.sym); name && *name) input.keyUp(name);
            break;

        // Touches also arrive as synthetic mouse events; the finger events are the ones we use.
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            if (owner_ != Owner::None) break;
            owner_ = Owner::Mouse;
            input.touchPointer = false;
            input.pointerDown(mousePixels(event.button.x, event.button.y, view), time);
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            if (owner_ != Owner::Mouse) break;
            owner_ = Owner::None;
            input.pointerUp(mousePixels(event.button.x, event.button.y, view), time);
            break;
        case SDL_MOUSEMOTION:
            // Motion without a button held still passes, so the pointer can hover; only a finger
            // holding the pointer blocks it.
            if (event.motion.which == SDL_TOUCH_MOUSEID || owner_ == Owner::Finger) break;
            input.pointerMove(mousePixels(event.motion.x, event.motion.y, view), time);
            break;

        case SDL_FINGERDOWN:
            if (owner_ != Owner::None) break;
            owner_ = Owner::Finger;
            input.touchPointer = true;
            touch_ = event.tfinger.touchId;
            finger_ = event.tfinger.fingerId;
            input.pointerDown(fingerPixels(event.tfinger, view), time);
            break;
        case SDL_FINGERMOTION:
            // A second finger fails the id check, so it can neither drag nor release the first
            // one's pointer.
            if (owner_ != Owner::Finger || event.tfinger.touchId != touch_ || event.tfinger.fingerId != finger_) break;
            input.pointerMove(fingerPixels(event.tfinger, view), time);
            break;
        case SDL_FINGERUP:
            if (owner_ != Owner::Finger || event.tfinger.touchId != touch_ || event.tfinger.fingerId != finger_) break;
            owner_ = Owner::None;
            input.pointerUp(fingerPixels(event.tfinger, view), time);
            break;

        default: break;
    }
}

void SdlInput::pollEvents(const SdlFrameTimer& timer, double engineStart, double dt, const View& view, Input& input,
                          Screen& screen, Requests& requests) {
    SDL_Event event;
    while (SDL_PollEvent(&event))
        handle(event, timer.eventTime(event.common.timestamp, engineStart, dt), view, input, screen, requests);
}

}  // namespace eng::sdl
