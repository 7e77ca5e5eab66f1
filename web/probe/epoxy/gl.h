// Only for ./web.sh probe: lets the desktop GL back end compile against WebGL2's headers, so that
// the compiler lists each call or enum outside the GL ES 3.0 subset. Not used by the real build.
#pragma once
#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>

inline int epoxy_gl_version() { return 30; }
inline bool epoxy_has_gl_extension(const char*) { return false; }
