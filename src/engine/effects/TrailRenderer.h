#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/effects/Curve.h"
#include "engine/effects/Gradient.h"
#include "engine/render/Renderer.h"

namespace eng {

class Camera;

/// A ribbon that follows its object: each frame it records the object's world position, forgets
/// positions older than time(), and draws a smooth camera-facing strip from the object back along
/// its path. Along the strip uv.x runs 0 (object) to 1 (tail), or with textureTile set, world
/// distance along the path over textureTile (so a pattern stays where it was drawn); across it uv.y
/// runs 0..1 with the centre line at 0.5, drawn brighter (a hot core) over softer edges. Ages count
/// game seconds.
/// Disabling the component or its object drops the trail; it starts afresh when enabled again.
class TrailRenderer : public Renderer {
public:
    float startWidth = 1.0f;  ///< world units at the object
    float endWidth = 0.0f;    ///< world units at the tail
    /// World units over the length (0 at the object, 1 at the tail); replaces start/endWidth when set.
    std::optional<Curve> widthCurve;
    /// Tint over the length (0 at the object, 1 at the tail), alpha included.
    Gradient color = Gradient::fadeOut(Color(1.0f));
    float minVertexDistance = 0.1f;  ///< world units the object moves before a new point is recorded
    bool emitting = true;            ///< false: record no new points and let the trail run out
    float coreWhiteness = 0.5f;      ///< 0..1: how far the centre line's colour is pulled towards white
    float edgeAlpha = 0.0f;          ///< alpha of the outer edges relative to the centre line (0: soft glow)
    float smoothSpacing = 0.5f;      ///< world units between the strip's samples on curves; 0 = raw points
    /// World units of path per repeat of the texture along it; 0 stretches the texture once over
    /// the whole trail. The pattern keeps its place on the path while the trail grows and shrinks.
    float textureTile = 0.0f;

    /// Seconds of game time a recorded point lives.
    float time() const { return time_; }
    /// Sets the life of a point; 0 drops the whole trail at once and records nothing while it stays 0.
    void setTime(float seconds);
    /// Drops every recorded point.
    void clear();
    /// Records a point the object passed through since the last frame (a fast pointer reports
    /// several), at the game time it was there; the time is kept within this frame and after the
    /// last point. Call in path order; minVertexDistance and emitting apply as to the object's own.
    void addPosition(glm::vec3 worldPosition, double gameTime);
    /// Recorded points, the latest position included; the oldest may be an expired one kept to anchor
    /// the shrinking tail.
    int pointCount() const { return static_cast<int>(points_.size()); }

    /// The strip in world space, or null when there is nothing to draw.
    const Mesh* drawMesh() const override;
    glm::mat4 drawMatrix() const override { return glm::mat4(1.0f); }

protected:
    void onEnable() override;
    void onDisable() override;
    void onUpdate() override;

private:
    struct Point {
        glm::vec3 position{0.0f};
        double born = 0.0;      ///< game seconds
        float distance = 0.0f;  ///< world units along the path from the first point recorded
    };
    void expire(double now);
    void rebuild(glm::vec3 head) const;
    float widthAt(float u) const;

    float time_ = 0.5f;
    std::vector<Point> points_;  // oldest first

    // The mesh is built when drawn, so it ends exactly at the object even if it moved after our
    // update, and headless runs (which never draw) never build it.
    mutable Mesh mesh_{.vertices = {}, .indices = {}, .name = "trail"};
    mutable std::vector<glm::vec3> path_;                       // control points, object first
    mutable std::vector<glm::vec3> samples_;                    // smoothed path, object first
    mutable std::vector<float> along_;                          // 0..1 of the length at each sample
    mutable std::vector<float> pathDistance_, sampleDistance_;  // Point::distance of each
    mutable bool dirty_ = true;
    mutable Ref<Camera> camera_;
    mutable glm::vec3 builtHead_{0.0f};
    mutable bool hasMesh_ = false;
};

}  // namespace eng
