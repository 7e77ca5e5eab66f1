#pragma once
// This build's GL: OpenGL 3.3 core through libepoxy on the desktop, OpenGL ES 3.0 (WebGL2) in the
// browser. The renderer keeps to the calls both share, so only the headers and the shaders' version
// line differ; GL code includes this header rather than a GL header of its own.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
// After gl3.h, which defines its types.
#include <GLES2/gl2ext.h>

#include <cstring>

// libepoxy's two queries, answered for WebGL2: the context has the GL 3.3 subset the renderer keeps
// to, and ES 3.0 has in its core what these desktop extensions add.
inline int epoxy_gl_version() { return 33; }
inline bool epoxy_has_gl_extension(const char* name) { return std::strcmp(name, "GL_ARB_texture_storage") == 0; }
#else
#include <epoxy/gl.h>
#endif

namespace eng::gl {

#if defined(__EMSCRIPTEN__)
inline constexpr const char* kGlslVersionLine = "#version 300 es\n";
#else
inline constexpr const char* kGlslVersionLine = "#version 330 core\n";
#endif

}  // namespace eng::gl
