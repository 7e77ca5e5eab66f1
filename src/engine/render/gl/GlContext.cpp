/*
 * Answers version queries from OpenGL, so a context must be current first.
 */
#include "engine/render/gl/GlContext.h"

#include "engine/render/gl/GlApi.h"

namespace eng::gl {

int contextVersion() { return epoxy_gl_version(); }

const char* versionText() { return reinterpret_cast<const char*>(glGetString(GL_VERSION)); }

}  // namespace eng::gl
