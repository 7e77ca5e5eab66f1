#include <GLES3/gl3.h>
#include <SDL.h>
#include <emscripten.h>

#include <string>
#include <vector>

// See shim/epoxy/gl.h: only the back ends see these names; this file calls the real ones.
void pbWebShaderSource(GLuint shader, GLsizei count, const GLchar* const* strings, const GLint* lengths);
void pbWebSwapWindow(SDL_Window* window);

void pbWebShaderSource(GLuint shader, GLsizei count, const GLchar* const* strings, const GLint* lengths) {
    static const std::string desktop = "#version 330 core";
    std::vector<std::string> parts;
    std::vector<const GLchar*> pointers;
    for (GLsizei i = 0; i < count; ++i) {
        std::string s = lengths && lengths[i] >= 0 ? std::string(strings[i], static_cast<std::size_t>(lengths[i]))
                                                   : std::string(strings[i]);
        if (i == 0 && s.rfind(desktop, 0) == 0) s.replace(0, desktop.size(), "#version 300 es");
        parts.push_back(std::move(s));
    }
    for (const auto& p : parts) pointers.push_back(p.c_str());
    glShaderSource(shader, count, pointers.data(), nullptr);
}

void pbWebSwapWindow(SDL_Window* window) {
    SDL_GL_SwapWindow(window);
    // Frames shown and the time of the first, for the page's tests and its frame-rate figure.
    EM_ASM({
        if (!Module.pbFrames) Module.pbFirstFrameMs = performance.now();
        Module.pbFrames = (Module.pbFrames || 0) + 1;
    });
    // Hands the frame to the browser; the loop goes on at the next animation frame.
    emscripten_sleep(0);
}

int pbWebSetAttribute(int attribute, int value);

int pbWebSetAttribute(int attribute, int value) {
    const auto a = static_cast<SDL_GLattr>(attribute);
    if (a == SDL_GL_CONTEXT_PROFILE_MASK) return 0;
    if (a == SDL_GL_CONTEXT_MINOR_VERSION) value = 0;
    return SDL_GL_SetAttribute(a, value);
}
