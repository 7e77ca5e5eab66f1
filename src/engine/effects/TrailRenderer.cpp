/*
 * Records where an object has been as timed points and turns them into a camera-facing strip. Each
 * update drops points that are too old, then offers the current position; drawMesh builds the
 * strip later, if the points or the object's position changed since the last build. The build goes
 * in stages: control points from the object back to the tail, smoothed samples, their share of the
 * length, then three vertices per sample. points_ runs oldest first while the built arrays run
 * object first, so indices do not match between them.
 */
#include "engine/effects/TrailRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/effects/ViewBasis.h"

namespace eng {

namespace {

constexpr int kMaxSubdivisions = 8;

// Centripetal Catmull–Rom between p1 and p2 (Barry–Goldman form): it follows fast, uneven swipes
// without the loops and cusps a uniform spline makes where points bunch up.
glm::vec3 centripetal(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, float s) {
    // The square root of the distance is what makes the spline centripetal. The floor keeps
    // neighbouring knots apart, so coinciding points do not divide by zero below.
    auto knot = [](glm::vec3 a, glm::vec3 b) { return std::max(std::sqrt(glm::distance(a, b)), 1e-4f); };
    const float t0 = 0.0f;
    const float t1 = t0 + knot(p0, p1);
    const float t2 = t1 + knot(p1, p2);
    const float t3 = t2 + knot(p2, p3);
    const float t = t1 + (t2 - t1) * s;
    const glm::vec3 a1 = ((t1 - t) * p0 + (t - t0) * p1) / (t1 - t0);
    const glm::vec3 a2 = ((t2 - t) * p1 + (t - t1) * p2) / (t2 - t1);
    const glm::vec3 a3 = ((t3 - t) * p2 + (t - t2) * p3) / (t3 - t2);
    const glm::vec3 b1 = ((t2 - t) * a1 + (t - t0) * a2) / (t2 - t0);
    const glm::vec3 b2 = ((t3 - t) * a2 + (t - t1) * a3) / (t3 - t1);
    return ((t2 - t) * b1 + (t - t1) * b2) / (t2 - t1);
}

}  // namespace

void TrailRenderer::setTime(float seconds) {
    time_ = std::max(seconds, 0.0f);
    if (time_ <= 0.0f) clear();
}

void TrailRenderer::clear() {
    points_.clear();
    dirty_ = true;
}

void TrailRenderer::onEnable() { clear(); }
void TrailRenderer::onDisable() { clear(); }

void TrailRenderer::expire(double now) {
    // The newest expired point stays while the next one lives: the tail is drawn between the two,
    // so it shrinks smoothly instead of jumping a whole segment at a time.
    const std::size_t n = points_.size();
    // This relies on births never decreasing along the list. With time_ 0.5 and now 2.0, points
    // born at 1.2, 1.4 and 1.6 lose only the first: the second has expired too, but its successor
    // is alive. A last point, having no successor, goes as soon as it expires.
    std::size_t drop = 0;
    auto expired = [&](std::size_t i) { return now - points_[i].born >= static_cast<double>(time_); };
    while (drop < n && expired(drop) && (drop + 1 == n || expired(drop + 1))) ++drop;
    if (drop > 0) points_.erase(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(drop));
}

void TrailRenderer::onUpdate() {
    const double now = engine().time().time();
    // Expiring first lets an object at rest start over in the same update: once its last point is
    // gone, the distance check in addPosition no longer turns the new one away.
    expire(now);
    addPosition(transform().position(), now);
    dirty_ = true;
}

void TrailRenderer::addPosition(glm::vec3 worldPosition, double gameTime) {
    if (!emitting || time_ <= 0.0f || !isActiveAndEnabled()) return;
    const double now = engine().time().time();
    // With now 10.0 and a frame of 0.02 s, a time of 9.5 becomes 9.98.
    double born = std::clamp(gameTime, now - static_cast<double>(engine().time().deltaTime()), now);
    float distance = 0.0f;
    if (!points_.empty()) {
        const float step = glm::distance(points_.back().position, worldPosition);
        if (step < minVertexDistance) return;
        // Keeps births in order, which expire and the tail's interpolation depend on.
        born = std::max(born, points_.back().born);
        distance = points_.back().distance + step;
    }
    points_.push_back(Point{worldPosition, born, distance});
    dirty_ = true;
}

float TrailRenderer::widthAt(float u) const {
    return widthCurve ? widthCurve->evaluate(u) : startWidth + (endWidth - startWidth) * u;
}

const Mesh* TrailRenderer::drawMesh() const {
    if (!isActiveAndEnabled() || points_.empty()) return nullptr;
    const glm::vec3 head = transform().position();
    if (dirty_ || head != builtHead_) {
        rebuild(head);
        builtHead_ = head;
        dirty_ = false;
    }
    return hasMesh_ ? &mesh_ : nullptr;
}

void TrailRenderer::rebuild(glm::vec3 head) const {
    // The early returns below leave this false, so drawMesh gives null and not the previous strip.
    hasMesh_ = false;
    path_.clear();
    pathDistance_.clear();
    const Point& last = points_.back();
    // When not emitting, the strip ends at the last point and the object moves on without it.
    if (emitting && glm::distance(head, last.position) > 1e-4f) {
        path_.push_back(head);
        pathDistance_.push_back(last.distance + glm::distance(head, last.position));
    }
    for (std::size_t i = points_.size(); i-- > 0;) {
        path_.push_back(points_[i].position);
        pathDistance_.push_back(points_[i].distance);
    }
    const double now = engine().time().time();
    // The oldest point has expired, so the tail end slides towards the next one. Born at 1.0 and
    // 1.2, with time_ 0.5 and now 1.55, a is (1.55 - 0.5 - 1.0) / 0.2 = 0.25, a quarter of the
    // way. Equal births put it on the second point.
    if (points_.size() >= 2 && now - points_[0].born >= static_cast<double>(time_)) {
        const double span = points_[1].born - points_[0].born;
        const double a = span > 0.0 ? (now - static_cast<double>(time_) - points_[0].born) / span : 1.0;
        const float f = static_cast<float>(std::clamp(a, 0.0, 1.0));
        path_.back() = glm::mix(points_[0].position, points_[1].position, f);
        pathDistance_.back() = points_[0].distance + (points_[1].distance - points_[0].distance) * f;
    }
    const std::size_t m = path_.size();
    if (m < 2) return;

    samples_.clear();
    samples_.push_back(path_[0]);
    sampleDistance_.clear();
    sampleDistance_.push_back(pathDistance_[0]);
    for (std::size_t i = 0; i + 1 < m; ++i) {
        const glm::vec3 p1 = path_[i];
        const glm::vec3 p2 = path_[i + 1];
        // The path's ends have no outer neighbour, so one is made by mirroring the inner point
        // across the end.
        const glm::vec3 p0 = i > 0 ? path_[i - 1] : 2.0f * p1 - p2;
        const glm::vec3 p3 = i + 2 < m ? path_[i + 2] : 2.0f * p2 - p1;
        int k = 1;
        // A gap of 1.2 at spacing 0.5 gives k = 3: two curve samples at 1/3 and 2/3, then p2
        // itself.
        if (smoothSpacing > 0.0f)
            k = std::clamp(static_cast<int>(std::ceil(glm::distance(p1, p2) / smoothSpacing)), 1, kMaxSubdivisions);
        for (int j = 1; j < k; ++j) {
            const float s = static_cast<float>(j) / static_cast<float>(k);
            samples_.push_back(centripetal(p0, p1, p2, p3, s));
            sampleDistance_.push_back(pathDistance_[i] + (pathDistance_[i + 1] - pathDistance_[i]) * s);
        }
        samples_.push_back(p2);
        sampleDistance_.push_back(pathDistance_[i + 1]);
    }

    const std::size_t n = samples_.size();
    along_.resize(n);
    along_[0] = 0.0f;
    for (std::size_t i = 1; i < n; ++i) along_[i] = along_[i - 1] + glm::distance(samples_[i - 1], samples_[i]);
    const float length = along_[n - 1];
    if (length <= 1e-5f) return;
    for (auto& a : along_) a /= length;

    const ViewBasis view = ViewBasis::current(camera_);
    mesh_.vertices.clear();
    mesh_.indices.clear();
    glm::vec3 side = view.up;
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec3 s = samples_[i];
        const glm::vec3 tangent = samples_[std::min(i + 1, n - 1)] - samples_[i > 0 ? i - 1 : 0];
        const glm::vec3 toEye = view.toEye(s);
        // Across the path and across the view ray, so the strip shows its full width to the camera.
        const glm::vec3 across = glm::cross(tangent, toEye);
        const float len = glm::length(across);
        if (len > 1e-6f) side = across / len;  // else: moving straight at the camera, keep the last side
        const float u = along_[i];
        const float half = 0.5f * widthAt(u);
        const Color c = color.evaluate(u);
        const Color core(glm::mix(glm::vec3(c), glm::vec3(1.0f), coreWhiteness), c.a);
        const Color edge(glm::vec3(c), c.a * edgeAlpha);
        const float tx = textureTile > 0.0f ? sampleDistance_[i] / textureTile : u;
        mesh_.vertices.push_back(Vertex{s - side * half, toEye, {tx, 0.0f}, edge});
        mesh_.vertices.push_back(Vertex{s, toEye, {tx, 0.5f}, core});
        mesh_.vertices.push_back(Vertex{s + side * half, toEye, {tx, 1.0f}, edge});
    }
    // Two bands (lower edge to centre, centre to upper edge), wound counter-clockwise on screen.
    for (std::uint32_t i = 0; i + 1 < n; ++i) {
        for (std::uint32_t row = 0; row < 2; ++row) {
            // Sample i owns vertices 3i to 3i + 2. For i = 0 and row 0, a = 0 and b = 3, giving
            // triangles 0 3 4 and 0 4 1.
            const std::uint32_t a = 3 * i + row, b = 3 * (i + 1) + row;
            mesh_.indices.insert(mesh_.indices.end(), {a, b, b + 1, a, b + 1, a + 1});
        }
    }
    mesh_.markChanged();
    hasMesh_ = true;
}

}  // namespace eng
