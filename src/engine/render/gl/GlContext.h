#pragma once

namespace eng::gl {

/// The current context's OpenGL version as major × 10 + minor (33 for 3.3). A WebGL2 context
/// counts as 33: it has the subset of 3.3 the renderer keeps to.
int contextVersion();
/// The driver's version text for the current context.
const char* versionText();

}  // namespace eng::gl
