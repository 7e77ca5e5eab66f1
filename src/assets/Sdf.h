#pragma once
#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

/// Signed distances to 2D shapes (negative inside), in the caller's units. Icons and blobs are
/// drawn from these so their edges come out anti-aliased at any size.
namespace assets::sdf {

inline float circle(glm::vec2 p, glm::vec2 c, float r) { return glm::length(p - c) - r; }

/// A box centred at c with half extents h and corner radius r.
inline float roundBox(glm::vec2 p, glm::vec2 c, glm::vec2 h, float r) {
    const glm::vec2 q = glm::abs(p - c) - h + glm::vec2(r);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

/// A capsule: the segment a-b thickened by r.
inline float segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float r) {
    const glm::vec2 pa = p - a, ba = b - a;
    const float len2 = glm::dot(ba, ba);
    const float h = len2 > 0.0f ? std::clamp(glm::dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(pa - ba * h) - r;
}

/// A ring of centre radius r and half thickness t.
inline float ring(glm::vec2 p, glm::vec2 c, float r, float t) { return std::abs(glm::length(p - c) - r) - t; }

/// An arc of the ring (centre radius r, half thickness t) between angles a0 and a1 (radians,
/// counter-clockwise from +x, y up), with round ends.
inline float arc(glm::vec2 p, glm::vec2 c, float r, float t, float a0, float a1) {
    const glm::vec2 q = p - c;
    float a = std::atan2(q.y, q.x);
    const float mid = 0.5f * (a0 + a1), half = 0.5f * (a1 - a0);
    float rel = a - mid;
    while (rel > 3.14159265f) rel -= 6.28318531f;
    while (rel < -3.14159265f) rel += 6.28318531f;
    if (std::abs(rel) <= half) return std::abs(glm::length(q) - r) - t;
    const glm::vec2 e0 = c + r * glm::vec2(std::cos(a0), std::sin(a0));
    const glm::vec2 e1 = c + r * glm::vec2(std::cos(a1), std::sin(a1));
    return std::min(glm::length(p - e0), glm::length(p - e1)) - t;
}

/// A triangle with corners a, b, c (either winding).
inline float triangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    const glm::vec2 e0 = b - a, e1 = c - b, e2 = a - c;
    const glm::vec2 v0 = p - a, v1 = p - b, v2 = p - c;
    const glm::vec2 pq0 = v0 - e0 * std::clamp(glm::dot(v0, e0) / glm::dot(e0, e0), 0.0f, 1.0f);
    const glm::vec2 pq1 = v1 - e1 * std::clamp(glm::dot(v1, e1) / glm::dot(e1, e1), 0.0f, 1.0f);
    const glm::vec2 pq2 = v2 - e2 * std::clamp(glm::dot(v2, e2) / glm::dot(e2, e2), 0.0f, 1.0f);
    const float s = (e0.x * e2.y - e0.y * e2.x) > 0.0f ? 1.0f : -1.0f;
    const glm::vec2 d = glm::min(glm::min(glm::vec2(glm::dot(pq0, pq0), s * (v0.x * e0.y - v0.y * e0.x)),
                                          glm::vec2(glm::dot(pq1, pq1), s * (v1.x * e1.y - v1.y * e1.x))),
                                 glm::vec2(glm::dot(pq2, pq2), s * (v2.x * e2.y - v2.y * e2.x)));
    return -std::sqrt(d.x) * (d.y > 0.0f ? 1.0f : -1.0f);
}

/// A star with n points: outer radius r, inner radius r * inner, first point straight up.
inline float star(glm::vec2 p, glm::vec2 c, float r, float inner, int n) {
    const glm::vec2 q = p - c;
    const float sector = 6.28318531f / static_cast<float>(n);
    float a = std::atan2(q.x, q.y);  // from +y, so a point faces up
    a = std::fmod(a + sector * 0.5f + 6.28318531f * 4.0f, sector) - sector * 0.5f;
    const glm::vec2 local = glm::length(q) * glm::vec2(std::abs(std::sin(a)), std::cos(a));
    // Distance to the edge from the tip (0, r) to the inner corner.
    const glm::vec2 tip(0.0f, r);
    const glm::vec2 corner = r * inner * glm::vec2(std::sin(sector * 0.5f), std::cos(sector * 0.5f));
    const glm::vec2 e = corner - tip, v = local - tip;
    const float h = std::clamp(glm::dot(v, e) / glm::dot(e, e), 0.0f, 1.0f);
    const float dist = glm::length(v - e * h);
    const float side = e.x * v.y - e.y * v.x;  // > 0: outside the edge
    return side > 0.0f ? dist : -dist;
}

inline float unite(float a, float b) { return std::min(a, b); }
inline float subtract(float a, float b) { return std::max(a, -b); }
inline float intersect(float a, float b) { return std::max(a, b); }
/// Union with a rounded blend of width k.
inline float smoothUnite(float a, float b, float k) {
    const float h = std::clamp(0.5f + 0.5f * (b - a) / k, 0.0f, 1.0f);
    return b + (a - b) * h - k * h * (1.0f - h);
}

/// Coverage 0..1 of a shape at distance d, with the edge smoothed over `px` units (one pixel).
inline float coverage(float d, float px) { return std::clamp(0.5f - d / px, 0.0f, 1.0f); }

}  // namespace assets::sdf
