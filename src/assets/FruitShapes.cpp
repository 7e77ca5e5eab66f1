#include "assets/FruitShapes.h"

#include <cmath>

#include "assets/FruitAtlas.h"
#include "assets/Noise.h"

namespace assets::shapes {

namespace {

using glm::vec3;
constexpr float kPi = 3.14159265f;

// Swatches of the atlas by role (painted by the fruit textures).
constexpr int kStem = 0, kLeaf = 1, kExtra = 2, kMetal = 3;

float gauss(float x, float width) { return std::exp(-(x * x) / (width * width)); }
/// Angle from +y of a unit direction, radians.
float polar(vec3 d) { return std::acos(std::clamp(d.y, -1.0f, 1.0f)); }
/// Angle around y measured from the front (-z, facing the camera), radians in -pi..pi.
float aroundFromFront(vec3 d) { return std::atan2(d.x, -d.z); }
/// How far from the poles, 0 at a pole and 1 at the equator (kills terms that depend on the
/// angle around y, so every pole vertex lands at one point).
float awayFromPoles(vec3 d) { return 1.0f - d.y * d.y; }

/// A tube along a quadratic curve from p0 via p1 to p2 with radius r0 to r1 (r1 0: pointed).
MeshBuilder curvedTube(vec3 p0, vec3 p1, vec3 p2, float r0, float r1, int rings, int sides, int swatch, float shade = 1.0f) {
    std::vector<TubeRing> list;
    vec3 prevB(0.0f, 0.0f, 1.0f);
    for (int k = 0; k <= rings; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(rings);
        const vec3 c = (1 - t) * (1 - t) * p0 + 2 * (1 - t) * t * p1 + t * t * p2;
        const vec3 tangent = glm::normalize(2 * (1 - t) * (p1 - p0) + 2 * t * (p2 - p1));
        // Keep the frame from twisting: project the previous side axis off the tangent.
        vec3 a = glm::cross(prevB, tangent);
        if (glm::length(a) < 1e-4f) a = glm::cross(vec3(1, 0, 0), tangent);
        a = glm::normalize(a);
        const vec3 b = glm::normalize(glm::cross(tangent, a));
        prevB = b;
        const float r = r0 + (r1 - r0) * t;
        list.push_back({c, a, b, r, r, t});
    }
    MeshBuilder m;
    m.tube(list, sides, atlas::swatchRect(swatch), shade);
    return m;
}

/// A leaf blade from `base` along `dir`, flat across `side`, curling towards `curl` at the tip.
MeshBuilder leaf(vec3 base, vec3 dir, vec3 side, float length, float width, float thickness, vec3 curl, int swatch = kLeaf,
                 int rings = 7, int sides = 6) {
    dir = glm::normalize(dir);
    std::vector<TubeRing> list;
    for (int k = 0; k <= rings; ++k) {
        const float s = static_cast<float>(k) / static_cast<float>(rings);
        const vec3 c = base + dir * (length * s) + curl * (s * s);
        // Each ring square to the curling midrib, so the blade does not shear.
        const vec3 tangent = glm::normalize(dir * length + curl * (2.0f * s));
        const vec3 across = glm::normalize(side - tangent * glm::dot(side, tangent));
        const vec3 flat = glm::normalize(glm::cross(tangent, across));
        // Narrow stalk, widest at 40 %, pointed tip.
        const float w = k == rings ? 0.0f : width * std::max(0.12f, std::pow(std::sin(kPi * std::pow(s, 0.75f)), 0.8f));
        const float th = k == rings ? 0.0f : thickness * (1.0f - 0.6f * s);
        list.push_back({c, across, flat, w, th, s});
    }
    MeshBuilder m;
    m.tube(list, sides, atlas::swatchRect(swatch));
    return m;
}

/// An ellipsoid direction scaled onto radii (rx, ry, rz): the surface point along d.
vec3 ellipsoid(vec3 d, vec3 radii) { return d * radii; }

FruitMeshSet apple() {
    const Noise n(11);
    PolarBody body;
    const float R = 3.6f;
    auto pit = [](vec3 d) { return gauss(polar(d), 0.42f); };
    auto bottom = [](vec3 d) { return gauss(kPi - polar(d), 0.38f); };
    body.surface = [=](vec3 d) {
        float rho = 1.0f + 0.07f * d.y - 0.05f * d.y * d.y;
        rho -= 0.30f * pit(d) + 0.10f * bottom(d);
        // Five soft lobes towards the bottom, as on a real apple.
        rho += 0.035f * std::max(0.0f, -d.y) * awayFromPoles(d) * std::cos(5.0f * aroundFromFront(d));
        rho += 0.018f * n.value(d * 2.2f);
        return R * rho * vec3(d.x, 0.9f * d.y, d.z);
    };
    body.shade = [=](vec3 d) { return 1.0f - 0.45f * pit(d) - 0.2f * bottom(d); };
    const vec3 top = body.surface(vec3(0, 1, 0));
    std::vector<FruitPart> parts;
    parts.push_back({curvedTube(top - vec3(0, 0.4f, 0), top + vec3(0.1f, 1.1f, 0), top + vec3(0.55f, 1.9f, 0.05f), 0.2f,
                                0.12f, 6, 8, kStem),
                     true});
    parts.push_back({leaf(top + vec3(-0.05f, 1.2f, 0.0f), vec3(-1.0f, 0.55f, -0.25f), vec3(0.2f, 0.3f, -1.0f), 2.6f, 0.75f,
                          0.09f, vec3(0.0f, -0.5f, -0.2f)),
                     false});
    return buildPolarFruit("fruit/apple", body, parts);
}

FruitMeshSet orange() {
    const Noise n(12);
    PolarBody body;
    const float R = 3.8f;
    body.surface = [=](vec3 d) {
        const float rho = 1.0f + 0.012f * n.value(d * 7.0f) + 0.015f * n.value(d * 2.0f) - 0.04f * gauss(polar(d), 0.25f);
        return R * rho * vec3(d.x, 0.95f * d.y, d.z);
    };
    body.shade = [](vec3 d) { return 1.0f - 0.2f * gauss(polar(d), 0.25f); };
    const vec3 top = body.surface(vec3(0, 1, 0));
    std::vector<FruitPart> parts;
    MeshBuilder calyx = curvedTube(top - vec3(0, 0.25f, 0), top, top + vec3(0, 0.25f, 0), 0.5f, 0.3f, 2, 10, kExtra);
    parts.push_back({std::move(calyx), true});
    parts.push_back({curvedTube(top, top + vec3(0, 0.4f, 0), top + vec3(0.05f, 0.7f, 0), 0.13f, 0.1f, 3, 6, kStem), true});
    return buildPolarFruit("fruit/orange", body, parts);
}

/// A citrus lying along x with a nub at each end.
FruitMeshSet citrus(const char* name, std::uint32_t seed, float halfLength, float radius, float nub) {
    const Noise n(seed);
    PolarBody body;
    body.surface = [=](vec3 d) {
        const float rho = 1.0f + 0.012f * n.value(d * 7.0f) + 0.02f * n.value(d * 2.0f);
        vec3 p = ellipsoid(d, vec3(halfLength, radius, radius)) * rho;
        const float tip = std::acos(std::clamp(std::abs(d.x), 0.0f, 1.0f));  // angle from the x axis
        p.x += (d.x > 0.0f ? 1.0f : (d.x < 0.0f ? -1.0f : 0.0f)) * nub * gauss(tip, 0.3f);
        return p;
    };
    return buildPolarFruit(std::string("fruit/") + name, body, {});
}

FruitMeshSet watermelon() {
    const Noise n(15);
    PolarBody body;
    body.rows = 20;
    body.cols = 32;
    body.surface = [=](vec3 d) { return ellipsoid(d, vec3(5.8f, 4.5f, 4.5f)) * (1.0f + 0.015f * n.value(d * 2.5f)); };
    std::vector<FruitPart> parts;
    const vec3 end = body.surface(vec3(-1, 0, 0));
    parts.push_back({curvedTube(end + vec3(0.3f, 0, 0), end + vec3(-0.3f, 0.05f, 0), end + vec3(-0.6f, 0.25f, 0), 0.22f,
                                0.14f, 3, 6, kStem),
                     false});
    return buildPolarFruit("fruit/watermelon", body, parts);
}

FruitMeshSet kiwi() {
    const Noise n(16);
    PolarBody body;
    body.surface = [=](vec3 d) {
        const float rho = 1.0f + 0.03f * n.value(d * 2.0f) + 0.008f * n.value(d * 9.0f);
        return ellipsoid(d, vec3(3.4f, 2.6f, 2.45f)) * rho;
    };
    std::vector<FruitPart> parts;
    const vec3 end = body.surface(vec3(1, 0, 0));
    parts.push_back(
        {curvedTube(end - vec3(0.2f, 0, 0), end + vec3(0.1f, 0, 0), end + vec3(0.25f, 0, 0), 0.22f, 0.16f, 2, 6, kStem),
         true});
    return buildPolarFruit("fruit/kiwi", body, parts);
}

/// A stone fruit with a crease down the front.
FruitMeshSet stoneFruit(const char* name, std::uint32_t seed, float R, float tall, float crease, bool withLeaf) {
    const Noise n(seed);
    PolarBody body;
    auto creaseAt = [=](vec3 d) { return gauss(aroundFromFront(d), 0.22f) * std::sqrt(awayFromPoles(d)); };
    auto pit = [](vec3 d) { return gauss(polar(d), 0.3f); };
    body.surface = [=](vec3 d) {
        float rho = 1.0f - crease * creaseAt(d) - 0.12f * pit(d) + 0.05f * gauss(kPi - polar(d), 0.35f);
        rho += 0.02f * n.value(d * 2.0f);
        return R * rho * vec3(d.x, tall * d.y, d.z);
    };
    body.shade = [=](vec3 d) { return 1.0f - 2.5f * crease * creaseAt(d) - 0.3f * pit(d); };
    const vec3 top = body.surface(vec3(0, 1, 0));
    std::vector<FruitPart> parts;
    parts.push_back({curvedTube(top - vec3(0, 0.3f, 0), top + vec3(0.0f, 0.3f, 0), top + vec3(0.15f, 0.55f, 0), 0.16f, 0.12f,
                                3, 6, kStem),
                     true});
    if (withLeaf)
        parts.push_back({leaf(top + vec3(0.1f, 0.4f, 0.0f), vec3(1.0f, 0.35f, 0.3f), vec3(0.0f, 0.2f, -1.0f), 3.2f, 0.7f,
                              0.08f, vec3(0.0f, -0.7f, 0.0f)),
                         true});
    return buildPolarFruit(std::string("fruit/") + name, body, parts);
}

FruitMeshSet pineapple() {
    const Noise n(19);
    PolarBody body;
    body.rows = 22;
    body.cols = 32;
    const float rx = 3.3f, ry = 4.2f;
    body.surface = [=](vec3 d) {
        // A barrel: flatter top and bottom than an ellipsoid.
        const float s = std::sqrt(awayFromPoles(d));
        const float p = 3.0f;
        const float k = std::pow(std::pow(std::abs(d.y), p) + std::pow(s, p), -1.0f / p);
        float rho = k * (1.0f + 0.01f * n.value(d * 3.0f));
        // Bumps of the fruitlets on two crossing spirals.
        const float a = aroundFromFront(d) * 8.0f / (2.0f * kPi), t = polar(d) / kPi * 9.0f;
        rho += 0.035f * awayFromPoles(d) * std::cos(2.0f * kPi * (a + t)) * std::cos(2.0f * kPi * (a - t));
        return rho * vec3(rx * d.x, ry * d.y, rx * d.z) + vec3(0.0f, -1.2f, 0.0f);
    };
    body.shade = [](vec3 d) { return 0.85f + 0.15f * std::sqrt(awayFromPoles(d)); };
    const vec3 top = body.surface(vec3(0, 1, 0));
    std::vector<FruitPart> parts;
    // Three whorls of stiff leaves, the inner ones taller; four-sided blades with a midrib.
    for (int ring = 0; ring < 3; ++ring) {
        const int count = ring == 0 ? 8 : (ring == 1 ? 6 : 4);
        const float lean = ring == 0 ? 1.0f : (ring == 1 ? 0.55f : 0.2f);
        const float length = ring == 0 ? 3.0f : (ring == 1 ? 3.8f : 4.3f);
        for (int k = 0; k < count; ++k) {
            const float a =
                2.0f * kPi * (static_cast<float>(k) + 0.5f * static_cast<float>(ring)) / static_cast<float>(count) + 0.3f;
            const vec3 out(std::sin(a), 0.0f, std::cos(a));
            const vec3 base = top + out * (0.35f + 0.25f * static_cast<float>(2 - ring)) - vec3(0, 0.3f, 0);
            const vec3 dir = glm::normalize(vec3(0, 1, 0) + out * lean);
            const vec3 side = glm::cross(vec3(0, 1, 0), out);
            parts.push_back(
                {leaf(base, dir, side, length, 0.55f, 0.12f, out * (0.5f + 0.4f * lean), ring == 2 ? kExtra : kLeaf, 6, 4),
                 base.x >= 0.0f});
        }
    }
    return buildPolarFruit("fruit/pineapple", body, parts);
}

FruitMeshSet coconut() {
    const Noise n(20);
    PolarBody body;
    body.surface = [=](vec3 d) {
        float rho = 1.0f + 0.05f * d.y + 0.04f * n.value(d * 1.8f) + 0.015f * n.value(d * 6.0f);
        // Three faint ridges running from the eyes at the bottom.
        rho += 0.03f * std::pow(std::abs(std::cos(1.5f * aroundFromFront(d))), 8.0f) * awayFromPoles(d);
        return 4.0f * rho * vec3(d.x, 0.96f * d.y, d.z);
    };
    return buildPolarFruit("fruit/coconut", body, {});
}

}  // namespace

FruitMeshSet fruit(std::string_view kind) {
    if (kind == "apple") return apple();
    if (kind == "orange") return orange();
    if (kind == "lemon") return citrus("lemon", 13, 3.9f, 2.9f, 0.55f);
    if (kind == "lime") return citrus("lime", 14, 3.2f, 2.8f, 0.22f);
    if (kind == "watermelon") return watermelon();
    if (kind == "kiwi") return kiwi();
    if (kind == "peach") return stoneFruit("peach", 17, 3.5f, 0.98f, 0.07f, true);
    if (kind == "plum") return stoneFruit("plum", 18, 3.0f, 1.08f, 0.045f, false);
    if (kind == "pineapple") return pineapple();
    if (kind == "coconut") return coconut();
    return {};
}

FruitMeshSet banana() {
    // The centre line is an arc in the x-y plane, lowest at x = 0 where the cut ring sits.
    const float bend = 6.0f, span = 0.6f;
    const int stations = 24;  // even: the middle ring is the cut
    std::vector<TubeRing> rings;
    for (int k = 0; k <= stations; ++k) {
        const float s = static_cast<float>(k) / static_cast<float>(stations);
        const float t = (2.0f * s - 1.0f) * span;
        // At the middle t is exactly 0, so the cut ring lies exactly in x = 0.
        const vec3 c = vec3(bend * std::sin(t), bend * (1.0f - std::cos(t)), 0.0f) - vec3(0, 0.55f, 0);
        const vec3 normal(-std::sin(t), std::cos(t), 0.0f);
        // Full thickness in the middle, a blunt tip at -x and a neck towards the stem at +x.
        const float e = 2.0f * s - 1.0f;
        float r = 1.25f * std::pow(std::max(0.0f, 1.0f - std::pow(std::abs(e), 2.2f)), 0.55f);
        if (e > 0.0f) r = std::max(r, 0.3f * e);
        if (k == 0) r = 0.0f;
        TubeRing ring{c, normal, vec3(0, 0, 1), r, r * 0.95f, s};
        ring.lobes = 0.06f;
        ring.lobeCount = 5;
        rings.push_back(ring);
    }
    const TubeRing& last = rings.back();
    const float tEnd = span;
    const vec3 tangent(std::cos(tEnd), std::sin(tEnd), 0.0f);
    std::vector<FruitPart> parts;
    parts.push_back({curvedTube(last.centre - tangent * 0.2f, last.centre + tangent * 0.6f,
                                last.centre + tangent * 1.1f + vec3(0, -0.15f, 0), 0.34f, 0.26f, 4, 7, kStem),
                     true});
    return buildTubeFruit("banana", rings, 20, stations / 2, parts);
}

FruitMeshSet bomb(bool minusTen, vec3& fuseTip) {
    const Noise n(minusTen ? 22 : 21);
    const float R = minusTen ? 3.0f : 3.3f;
    PolarBody body;
    body.surface = [=](vec3 d) { return R * d * (1.0f + 0.004f * n.value(d * 4.0f)); };
    std::vector<FruitPart> parts;
    const vec3 top = body.surface(vec3(0, 1, 0));
    // Metal collar and the fuse coming out of it.
    const float collar = minusTen ? 0.65f : 0.95f;
    parts.push_back({curvedTube(top - vec3(0, 0.5f, 0), top + vec3(0, 0.05f, 0), top + vec3(0, 0.55f, 0), collar,
                                collar * 0.92f, 3, 16, kMetal),
                     true});
    const vec3 f0 = top + vec3(0, 0.4f, 0);
    const vec3 f2 = minusTen ? f0 + vec3(0.6f, 1.1f, 0.0f) : f0 + vec3(1.3f, 1.7f, 0.0f);
    parts.push_back({curvedTube(f0, f0 + vec3(0.0f, minusTen ? 0.7f : 1.2f, 0.0f), f2, 0.2f, 0.17f, 6, 7, kStem), true});
    fuseTip = f2;
    if (minusTen) {
        // Spikes all round the silhouette and towards the corners, leaving the front and back
        // clear for the "-10" mark.
        std::vector<vec3> dirs;
        for (int k = 0; k < 8; ++k) {
            const float a = kPi / 8.0f + static_cast<float>(k) * kPi / 4.0f;
            if (k == 1 || k == 2) continue;  // leave the top to the fuse
            dirs.push_back(vec3(std::cos(a), std::sin(a), 0.0f));
        }
        for (int sx = -1; sx <= 1; sx += 2)
            for (int sy = -1; sy <= 1; sy += 2)
                for (int sz = -1; sz <= 1; sz += 2)
                    dirs.push_back(glm::normalize(
                        vec3(0.75f * static_cast<float>(sx), 0.4f * static_cast<float>(sy), 0.6f * static_cast<float>(sz))));
        for (const vec3& d : dirs) {
            const vec3 a = glm::normalize(glm::cross(d, std::abs(d.y) > 0.9f ? vec3(1, 0, 0) : vec3(0, 1, 0)));
            const vec3 b = glm::cross(d, a);
            std::vector<TubeRing> cone = {{d * (R * 0.8f), a, b, 0.5f, 0.5f, 0.0f},
                                          {d * (R * 1.05f), a, b, 0.42f, 0.42f, 0.3f},
                                          {d * (R * 1.55f), a, b, 0.0f, 0.0f, 1.0f}};
            FruitPart spike;
            spike.mesh.tube(cone, 8, atlas::swatchRect(kMetal));
            spike.right = d.x >= 0.0f;
            parts.push_back(std::move(spike));
        }
    }
    return buildPolarFruit(minusTen ? "bomb/minus10" : "bomb/round", body, parts);
}

}  // namespace assets::shapes
