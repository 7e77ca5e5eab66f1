#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include <glm/glm.hpp>

struct SDL_Window;

namespace eng {
class Image;
}

namespace eng::sdl {

struct WindowConfig {
    std::string title = "Pulp Blade";
    int width = 1280;  ///< window pixels
    int height = 720;
    bool fullscreen = false;  ///< desktop fullscreen
    /// Frames per second to hold to when the display does not pace swaps (no vsync, or a swap that
    /// returns at once, as under Xvfb): 0 the display's refresh rate (60 when unknown), negative
    /// never wait (benchmarks).
    int frameCapHz = 0;
};

/// A resizable, high-DPI aware SDL window with a current OpenGL 3.3 core context (through
/// libepoxy), vsync when the driver has it, and a frame cap when it does not.
class SdlWindow {
public:
    /// Opens the window; null with one line naming what is missing (a display, OpenGL 3.3).
    /// Connects to the display (once; open() does it too). Call it before starting other threads:
    /// connecting may fork a helper (D-Bus autolaunch without a session bus), and a child forked
    /// while other threads hold locks can hang for good.
    static bool connectDisplay(std::string& error);
    static std::unique_ptr<SdlWindow> open(const WindowConfig& config, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    glm::ivec2 windowSize() const;
    /// The size of the GL framebuffer in pixels (larger than the window size on high-DPI screens).
    glm::ivec2 drawableSize() const;
    bool fullscreen() const;
    void toggleFullscreen();
    /// The icon the desktop shows for the window (title bar, task switcher); false with a log line
    /// when SDL refuses it.
    bool setIcon(const Image& icon);
    /// The window is gone from outside (destroyed by another client, the display's connection
    /// lost): treat it as closed. Nothing is shown any more.
    bool lost() const;
    /// Shows the drawn frame, then sleeps out the rest of the frame when swaps are not paced.
    void present();
    /// -1 adaptive vsync, 1 vsync, 0 none.
    int swapInterval() const { return swapInterval_; }
    /// Whether present() holds the frame rate itself.
    bool capping() const { return capPeriod_ > 0.0 && (swapInterval_ == 0 || !swapsPaced_); }
    SDL_Window* handle() const { return window_; }

private:
    SdlWindow() = default;
    void pace();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    int swapInterval_ = 0;
    double capPeriod_ = 0.0;  // seconds; 0 never wait
    bool swapsPaced_ = true;  // until the first frames show the swap returns at once
    int measuredSwaps_ = 0;
    double measuredSeconds_ = 0.0;
    std::uint64_t lastPresent_ = 0;
    std::uint64_t deadline_ = 0;
};

}  // namespace eng::sdl
