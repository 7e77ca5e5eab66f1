#pragma once
#include <cstdint>

#include <glm/glm.hpp>

union SDL_Event;

namespace eng {
class Input;
struct Screen;
}  // namespace eng

namespace eng::sdl {

class SdlFrameTimer;

/// Turns SDL events into eng::Input: mouse button 0 (left) or the first touch is the primary
/// pointer, positions in drawable pixels with the origin top left, keys by SDL key name
/// ("Escape", "Space", "Return"). Also reports focus on the Screen and what the window must do.
class SdlInput {
public:
    /// Window and drawable sizes in their own pixels; they differ on high-DPI screens.
    struct View {
        glm::vec2 windowSize{1280.0f, 720.0f};
        glm::vec2 drawableSize{1280.0f, 720.0f};
    };
    /// What an event asked of the window, beyond input.
    struct Requests {
        bool quit = false;
        bool toggleFullscreen = false;  ///< F11 or Alt+Enter
    };

    /// Feeds one event that happened at `time` (real seconds since start).
    void handle(const SDL_Event& event, double time, const View& view, Input& input, Screen& screen, Requests& requests);
    /// Feeds every queued event, each at its place in this frame (see SdlFrameTimer::eventTime).
    void pollEvents(const SdlFrameTimer& timer, double engineStart, double dt, const View& view, Input& input,
                    Screen& screen, Requests& requests);

private:
    enum class Owner { None, Mouse, Finger };
    Owner owner_ = Owner::None;
    std::int64_t touch_ = 0;   // SDL_TouchID
    std::int64_t finger_ = 0;  // SDL_FingerID
};

}  // namespace eng::sdl
