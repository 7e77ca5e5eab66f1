/*
 * Supplies the default model matrix: the world matrix of the renderer's object.
 */
#include "engine/render/Renderer.h"

#include "engine/core/SceneObject.h"

namespace eng {

glm::mat4 Renderer::drawMatrix() const { return transform().worldMatrix(); }

}  // namespace eng
