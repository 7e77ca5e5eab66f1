#pragma once

struct SDL_Window;

namespace eng::sdl {

/// Xlib's defaults end the process, status 1, on the first error about a window that another
/// client destroyed (a window manager's or xdotool's windowclose) and when the connection is lost
/// (windowkill, the server gone): no report, and whatever ran at exit skipped. Watched instead,
/// both count as the window closed, so the game quits the way it does from its menu. Errors about
/// anything else keep the handling they had.
namespace x11 {

/// Starts watching the X11 window behind this SDL window (nothing on other video drivers).
void watch(SDL_Window* window);
/// The window was destroyed from outside, or the connection is gone.
bool windowLost();
/// The connection is gone: nothing more may be asked of the display, not even to close it.
bool connectionLost();

}  // namespace x11
}  // namespace eng::sdl
