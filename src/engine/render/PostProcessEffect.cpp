/*
 * Builds the Custom material for a post-process shader, labelled with the shader's own name.
 */
#include "engine/render/PostProcessEffect.h"

#include <string>

namespace eng {

MaterialPtr makePostProcessMaterial(std::string_view shaderName) {
    auto m = makeMaterial(Shading::Custom);
    m->shaderName = std::string(shaderName);
    m->name = m->shaderName;
    return m;
}

}  // namespace eng
