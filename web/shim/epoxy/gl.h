// The browser build's stand-in for libepoxy: WebGL2 through emscripten's GL ES 3.0 headers.
// Two desktop habits are bridged here until the back ends get a web seam of their own: the shader
// version line (GL 3.3 core on the desktop, ES 3.00 in the browser) and a frame that must return
// to the browser's event loop after each swap (the runner's loop blocks; ASYNCIFY unwinds it).
#pragma once
#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>

// WebGL2 offers the common subset of GL 3.3 core and ES 3.0 that the renderer keeps to.
inline int epoxy_gl_version() { return 33; }
inline bool epoxy_has_gl_extension(const char*) { return false; }

void pbWebShaderSource(GLuint shader, GLsizei count, const GLchar* const* strings, const GLint* lengths);
#define glShaderSource pbWebShaderSource

struct SDL_Window;
void pbWebSwapWindow(struct SDL_Window* window);
#define SDL_GL_SwapWindow pbWebSwapWindow

// The desktop asks for a 3.3 core profile; the browser's EGL knows only "ES 3".
int pbWebSetAttribute(int attribute, int value);
#define SDL_GL_SetAttribute(a, v) pbWebSetAttribute((a), (v))
