#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace eng {

namespace {
// Canvases that are active and enabled, in the order they came up. There is one engine at a
// time, so one list serves.
std::vector<Canvas*>& liveCanvases() {
    static std::vector<Canvas*> list;
    return list;
}
}  // namespace

glm::vec2 Canvas::screenPixels() const {
    const Screen& s = engine().screen();
    return glm::vec2(static_cast<float>(std::max(1, s.width)), static_cast<float>(std::max(1, s.height)));
}

float Canvas::scaleFactor() const {
    const glm::vec2 px = screenPixels();
    const glm::vec2 ref = glm::max(referenceResolution, glm::vec2(1.0f));
    const bool wider = px.x * ref.y > px.y * ref.x;
    const float m = matchHeightWhenWider && wider ? 1.0f : std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blending in log space keeps the result symmetric: twice as wide and half as high is 1.
    const float logW = std::log2(px.x / ref.x);
    const float logH = std::log2(px.y / ref.y);
    return std::exp2(logW + (logH - logW) * m);
}

glm::vec2 Canvas::size() const { return screenPixels() / scaleFactor(); }

bool Canvas::isRoot() const {
    for (const SceneObject* p = object().parent(); p; p = p->parent())
        if (p->get<Canvas>()) return false;
    return true;
}

void Canvas::onEnable() { liveCanvases().push_back(this); }

void Canvas::onDisable() {
    auto& list = liveCanvases();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Canvas::rootCanvases(std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* c : liveCanvases())
        if (c->isRoot()) out.push_back(c);
    // Stable, in place: a handful of canvases, sorted every frame, so no sort buffer.
    for (std::size_t i = 1; i < out.size(); ++i)
        for (std::size_t j = i; j > 0 && out[j]->sortingOrder < out[j - 1]->sortingOrder; --j) std::swap(out[j], out[j - 1]);
}

}  // namespace eng
