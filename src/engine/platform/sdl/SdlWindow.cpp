#include "engine/platform/sdl/SdlWindow.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/data/Image.h"
#include "engine/platform/sdl/X11Watch.h"
#include "engine/render/gl/GlContext.h"

namespace eng::sdl {

namespace {

constexpr int kSwapsToJudgePacing = 30;

// What the desktop and the browser do differently when opening a window; the rest is shared.
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

// The page's own fullscreen (web/page/index.html): the whole page, whose canvas fills it at once,
// asked for straight away so the click that chose it still counts as the player's gesture. SDL's
// would shrink the canvas to the window's first size and wait for the next click. A request still
// in flight counts as the state asked for, so the game does not undo it in the meantime.
// clang-format off
EM_JS(int, pageFullscreen, (), {
    return Module.pbFullscreen ? (Module.pbFullscreen.wanted() ? 1 : 0) : 0;
});
EM_JS(void, setPageFullscreen, (int on), {
    if (Module.pbFullscreen) Module.pbFullscreen.set(!!on);
});
// clang-format on

// The canvas; a WebGL2 context (GL ES 3.0; the browser refuses a profile mask), and the browser's
// animation frames pace the loop: no swap interval, no software cap.
constexpr const char* kVideoDrivers = "emscripten";
constexpr int kGlMinor = 0;
constexpr bool kEsContext = true;
constexpr bool kHostPacesFrames = true;
#else
constexpr const char* kVideoDrivers = nullptr;
constexpr int kGlMinor = 3;
constexpr bool kEsContext = false;
constexpr bool kHostPacesFrames = false;
#endif

void hintVideoDrivers() {
    if (kVideoDrivers) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, kVideoDrivers);
        return;
    }
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    if (!chosen || !*chosen) {
        // Only drivers that show a picture: SDL would otherwise fall back to its invisible offscreen
        // one. Wayland is tried only with a socket to talk to, or it prints complaints of its own.
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        SDL_SetHint(SDL_HINT_VIDEODRIVER, wayland && *wayland ? "x11,wayland,KMSDRM" : "x11,KMSDRM");
    }
}

std::string sdlError() {
    const char* e = SDL_GetError();
    return e && *e ? std::string(e) : std::string("unknown reason");
}

}  // namespace

bool SdlWindow::connectDisplay(std::string& error) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    hintVideoDrivers();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = "no display: SDL finds no X11, Wayland or console display (" + sdlError() + "); run with --headless";
        return false;
    }
    return true;
}

std::unique_ptr<SdlWindow> SdlWindow::open(const WindowConfig& config, std::string& error) {
    if (!connectDisplay(error)) return nullptr;
    std::unique_ptr<SdlWindow> w(new SdlWindow());

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kGlMinor);
    if (!kEsContext) SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                                  config.height, flags);
    if (!w->window_) {
        error = "no OpenGL window: " + sdlError() + "; run with --headless";
        return nullptr;
    }
    x11::watch(w->window_);
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = "no OpenGL 3.3 core context (" + sdlError() + "); run with --headless";
        return nullptr;
    }
    if (gl::contextVersion() < 33) {
        error = "no OpenGL 3.3: the driver offers " + std::to_string(gl::contextVersion() / 10) + "." +
                std::to_string(gl::contextVersion() % 10) + "; run with --headless";
        return nullptr;
    }

    // Adaptive vsync first (late frames tear rather than stall), then plain vsync, then none.
    for (int interval : {-1, 1}) {
        if (kHostPacesFrames) break;
        if (SDL_GL_SetSwapInterval(interval) == 0) {
            w->swapInterval_ = interval;
            break;
        }
    }
    if (w->swapInterval_ == 0 && !kHostPacesFrames) SDL_GL_SetSwapInterval(0);

    if (config.frameCapHz >= 0 && !kHostPacesFrames) {
        int hz = config.frameCapHz;
        SDL_DisplayMode mode;
        if (hz == 0 && SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(w->window_), &mode) == 0) hz = mode.refresh_rate;
        w->capPeriod_ = 1.0 / (hz > 0 ? hz : 60);
    }
    const glm::ivec2 d = w->drawableSize();
    logInfo("window: " + std::to_string(d.x) + "x" + std::to_string(d.y) + " pixels, OpenGL " + gl::versionText() +
            ", swap interval " + std::to_string(w->swapInterval_));
    return w;
}

SdlWindow::~SdlWindow() {
    // A window destroyed from outside fails every request that names it, and SDL puts Xlib's
    // exiting error handler back before it closes the display; over a lost connection even
    // closing would ask the display. The process is ending: leave both as they are.
    if (lost()) return;
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 SdlWindow::windowSize() const {
    glm::ivec2 s(0);
    SDL_GetWindowSize(window_, &s.x, &s.y);
    return s;
}

glm::ivec2 SdlWindow::drawableSize() const {
    glm::ivec2 s(0);
    SDL_GL_GetDrawableSize(window_, &s.x, &s.y);
    return s;
}

bool SdlWindow::fullscreen() const {
#if defined(__EMSCRIPTEN__)
    return pageFullscreen() != 0;
#else
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
#endif
}

void SdlWindow::toggleFullscreen() {
#if defined(__EMSCRIPTEN__)
    setPageFullscreen(fullscreen() ? 0 : 1);
#else
    if (lost()) return;
    if (SDL_SetWindowFullscreen(window_, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        log("window: cannot switch fullscreen (" + sdlError() + ")");
#endif
}

bool SdlWindow::setIcon(const Image& icon) {
    // SDL copies the pixels, so the surface can wrap the image's own memory for the call.
    SDL_Surface* surface = icon.width() > 0 && icon.height() > 0
                               ? SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(icon.data()), icon.width(),
                                                                    icon.height(), 32, icon.width() * 4,
                                                                    SDL_PIXELFORMAT_RGBA32)
                               : nullptr;
    if (!surface) {
        log("window: no window icon (" + sdlError() + ")");
        return false;
    }
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
    return true;
}

bool SdlWindow::lost() const { return x11::windowLost(); }

void SdlWindow::present() {
    if (lost()) return;
    SDL_GL_SwapWindow(window_);
    pace();
}

void SdlWindow::pace() {
    const std::uint64_t freq = SDL_GetPerformanceFrequency();
    std::uint64_t now = SDL_GetPerformanceCounter();

    // A driver may accept a swap interval and still return from every swap at once (Xvfb does):
    // judge by the first frames whether the display really holds us back.
    if (swapInterval_ != 0 && swapsPaced_ && measuredSwaps_ <= kSwapsToJudgePacing && capPeriod_ > 0.0) {
        if (lastPresent_ && now > lastPresent_) {
            measuredSeconds_ += static_cast<double>(now - lastPresent_) / static_cast<double>(freq);
            if (++measuredSwaps_ == kSwapsToJudgePacing && measuredSeconds_ / kSwapsToJudgePacing < capPeriod_ * 0.5) {
                swapsPaced_ = false;
                logInfo("window: swaps are not paced by the display; holding the frame rate in software");
            }
        }
    }
    // A minimised or hidden window may swap at once even with vsync; it must not spin either.
    const bool hidden = (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
    if (capping() || (hidden && capPeriod_ > 0.0)) {
        const auto period = static_cast<std::uint64_t>(capPeriod_ * static_cast<double>(freq));
        if (deadline_ == 0 || now > deadline_ + period || now + 2 * period < deadline_) {
            deadline_ = now + period;  // first frame, a long stall, or a clock that jumped
        } else {
            if (now < deadline_) {
                const double wait = static_cast<double>(deadline_ - now) / static_cast<double>(freq);
                SDL_Delay(static_cast<Uint32>(std::floor(wait * 1000.0)));
            }
            deadline_ += period;
        }
        now = SDL_GetPerformanceCounter();
    }
    lastPresent_ = now;
}

}  // namespace eng::sdl
