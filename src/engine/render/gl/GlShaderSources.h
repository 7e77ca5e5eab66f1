#pragma once
#include <string>

namespace eng::gl {

/// GLSL for the GL back end. Written against what OpenGL ES 3.0 also has, so the mobile build only
/// changes the version line.
struct GlShaderSources {
    /// Prepends the version and precision lines to a shader body.
    static std::string withHeader(const char* body);

    static const char* const kSurfaceVertex;  ///< meshes: model, view-projection, normals
    static const char* const kLitFragment;    ///< key light + sky/ground ambient + gloss + rim
    static const char* const kUnlitFragment;  ///< texture * colour * vertex colour
    static const char* const kScreenVertex;   ///< 2D quads in pixels, origin top left
    static const char* const kScreenFragment;
    static const char* const kFullscreenVertex;  ///< one triangle over the target, no buffers
    static const char* const kCopyFragment;      ///< exact texel copy
    static const char* const kAberrationFragment;
};

}  // namespace eng::gl
