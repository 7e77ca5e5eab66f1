#include "engine/platform/sdl/X11Watch.h"

#if defined(__EMSCRIPTEN__) || !__has_include(<X11/Xlib.h>)

namespace eng::sdl::x11 {
void watch(SDL_Window*) {}
bool windowLost() { return false; }
bool connectionLost() { return false; }
}  // namespace eng::sdl::x11

#else

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <atomic>
#include <csignal>

namespace eng::sdl::x11 {

namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);
using IoErrorHandler = int (*)(Display*);
using IoExitHandler = void (*)(Display*, void*);

// Xlib's handlers are process-wide C callbacks without a context pointer: their state is too.
std::atomic<unsigned long> g_window{0};
std::atomic<bool> g_windowLost{false};
std::atomic<bool> g_connectionLost{false};
ErrorHandler g_previous = nullptr;

int onError(Display* display, XErrorEvent* e) {
    // After the window went, every request that named it fails in turn (drawing, input, closing).
    if (g_windowLost || (g_window != 0 && e->resourceid == g_window)) {
        g_windowLost = true;
        return 0;
    }
    return g_previous ? g_previous(display, e) : 0;
}

// Both run on a lost connection; returning from both leaves the display marked dead, and Xlib
// answers every later call on it at once without touching the socket.
int onIoError(Display*) {
    g_connectionLost = true;
    g_windowLost = true;
    return 0;
}
void onIoExit(Display*, void*) {}

}  // namespace

void watch(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    // The Xlib that SDL already uses, looked up rather than linked: the game itself needs no Xlib.
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!xlib) return;
    auto setError = reinterpret_cast<ErrorHandler (*)(ErrorHandler)>(dlsym(xlib, "XSetErrorHandler"));
    auto setIoError = reinterpret_cast<IoErrorHandler (*)(IoErrorHandler)>(dlsym(xlib, "XSetIOErrorHandler"));
    // libX11 1.7 and later: without it a lost connection still ends the process once onIoError returns.
    auto setIoExit = reinterpret_cast<void (*)(Display*, IoExitHandler, void*)>(dlsym(xlib, "XSetIOErrorExitHandler"));
    if (setError && setIoError) {
        g_window = info.info.x11.window;
        const ErrorHandler previous = setError(onError);
        if (previous != onError) g_previous = previous;
        if (setIoExit) {
            // A write to a socket the X server has dropped raises SIGPIPE, which would end the
            // process before Xlib reports the lost connection to the handlers below.
            std::signal(SIGPIPE, SIG_IGN);
            setIoError(onIoError);
            setIoExit(info.info.x11.display, onIoExit, nullptr);
        }
    }
    dlclose(xlib);  // the reference taken here; SDL's keeps the library loaded
}

bool windowLost() { return g_windowLost; }
bool connectionLost() { return g_connectionLost; }

}  // namespace eng::sdl::x11

#endif
