/*
 * Builds a fixed still life whose textures and meshes are computed in code, so the window tests
 * need no asset files and get the same picture on each run. Value noise feeds the wood and
 * splatter textures, and small mesh builders supply the shapes. The build function puts these into
 * the world and returns handles to the objects and materials that tests change later. The overlay
 * is separate: it is a module that fills a list of screen quads once and registers itself as a 2D
 * source when attached.
 */
#include "DemoScene.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/gtc/constants.hpp>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/PostProcessEffect.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"

namespace e2e {

namespace {

// Deterministic value noise in 0..1 for the procedural textures.
float hash(int x, int y, int seed) {
    // The arithmetic is unsigned, so overflow wraps in a defined way and negative coordinates are
    // fine. The low 16 bits of the mixed value, divided by 65535, give a result from 0 to 1
    // inclusive.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

// Blends the hashes of the four surrounding lattice points. The weights are eased, so the slope is
// zero at lattice lines and cells join without creases: a fraction of 0.25 becomes 0.156, while
// 0.5 stays 0.5.
float noise(float x, float y, int seed) {
    // Floor rather than a plain cast, because a cast rounds towards zero and would fold the cells
    // on either side of 0 together.
    const int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(xi), fy = y - static_cast<float>(yi);
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = hash(xi, yi, seed), b = hash(xi + 1, yi, seed);
    const float c = hash(xi, yi + 1, seed), d = hash(xi + 1, yi + 1, seed);
    return glm::mix(glm::mix(a, b, sx), glm::mix(c, d, sx), sy);
}

// Turns on mipmaps, and wrapping on request, before the texture is handed out. The glow and panel
// textures skip this helper and keep the engine's defaults.
eng::TexturePtr texture(std::shared_ptr<eng::Image> img, bool repeat = false) {
    auto t = eng::makeTexture(std::move(img));
    t->repeat = repeat;
    t->mipmaps = true;
    return t;
}

// Warm horizontal planks with grain and dark seams.
eng::TexturePtr woodTexture() {
    const int w = 1024, h = 576, planks = 6;
    auto img = std::make_shared<eng::Image>(w, h);
    for (int y = 0; y < h; ++y) {
        // Integer arithmetic splits the height into six planks of 96 rows. Row 100 is in plank 1,
        // and 600 % 576 = 24 puts it 24 / 576 = 0.042 of the way down, which is 4 rows.
        const int plank = y * planks / h;
        const float inPlank = static_cast<float>(y * planks % h) / static_cast<float>(h);
        const float shade = 0.82f + 0.25f * hash(plank, 0, 3);
        for (int x = 0; x < w; ++x) {
            const float fx = static_cast<float>(x), fy = static_cast<float>(y);
            // The noise changes eight times faster down the image than across it, which stretches
            // the grain along the plank. The plank number is the seed, so the pattern does not run
            // on across a seam.
            const float grain = std::sin(fx * 0.02f + noise(fx * 0.01f, fy * 0.08f, plank) * 9.0f) * 0.5f + 0.5f;
            const float fine = noise(fx * 0.2f, fy * 0.6f, 11);
            float v = shade * (0.75f + 0.17f * grain + 0.1f * fine);
            // Distance in rows to the nearer plank edge. Below 3 it darkens the wood: row 96 is at
            // distance 0 and keeps 0.35 of its brightness, row 98 is at 2 and keeps 0.75.
            const float seam = std::min(inPlank, 1.0f - inPlank) * static_cast<float>(h) / planks;
            if (seam < 3.0f) v *= 0.35f + 0.2f * seam;
            img->setPixel(x, y, eng::Color(0.42f * v, 0.25f * v, 0.13f * v, 1.0f));
        }
    }
    return texture(img);
}

// An irregular juice blob with droplets, darker at the rim; white, tinted by the sprite colour.
eng::TexturePtr splatterTexture() {
    const int n = 256;
    auto img = std::make_shared<eng::Image>(n, n);
    const glm::vec2 drops[] = {{0.85f, 0.3f}, {0.15f, 0.75f}, {0.78f, 0.82f}, {0.2f, 0.2f}, {0.92f, 0.6f}};
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const glm::vec2 p = (glm::vec2(x, y) + 0.5f) / static_cast<float>(n);
            const glm::vec2 d = p - 0.5f;
            const float angle = std::atan2(d.y, d.x);
            // The outline depends on the angle through whole multiples and through its cosine and
            // sine, so it meets itself where atan2 jumps from pi to -pi.
            const float radius = 0.3f + 0.035f * std::sin(angle * 5.0f) + 0.02f * std::sin(angle * 9.0f + 1.0f) +
                                 0.03f * (noise(std::cos(angle) * 3.0f + 5.0f, std::sin(angle) * 3.0f + 5.0f, 7) - 0.5f);
            // Coverage rises from 0 to 1 over the first 1/60 of the texture width inside the
            // outline, about 4 pixels, which softens the edge.
            float inside = glm::clamp((radius - glm::length(d)) * 60.0f, 0.0f, 1.0f);
            // Full at the outline and gone 1/12 of the width further in. It lowers the grey from
            // 1.0 to 0.55 at the rim.
            float rim = glm::clamp(1.0f - (radius - glm::length(d)) * 12.0f, 0.0f, 1.0f);
            for (std::size_t i = 0; i < std::size(drops); ++i) {
                // Droplet radii cycle through 0.02, 0.035 and 0.05 of the texture width.
                const float r = 0.02f + 0.015f * static_cast<float>(i % 3);
                const float di = glm::clamp((r - glm::length(p - drops[i])) * 80.0f, 0.0f, 1.0f);
                inside = std::max(inside, di);
                if (di > 0.0f) rim = std::max(rim, 0.5f);
            }
            const float v = 1.0f - 0.45f * rim;
            img->setPixel(x, y, eng::Color(v, v, v, inside * 0.85f));
        }
    return texture(img);
}

// Dark and light green bands around the melon.
eng::TexturePtr melonTexture() {
    const int w = 256, h = 128;
    auto img = std::make_shared<eng::Image>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float u = static_cast<float>(x) / w;
            const float wobble = 0.015f * std::sin(static_cast<float>(y) * 0.25f);
            // The absolute sine gives 14 bands around the melon. As 14 is whole, the pattern at u
            // = 1 continues the one at u = 0, and the wobble shifts a whole row at once, so the
            // wrap stays seamless.
            const float band = std::abs(std::sin((u + wobble) * glm::pi<float>() * 14.0f));
            const float dark = glm::smoothstep(0.55f, 0.75f, band);
            const glm::vec3 light(0.45f, 0.75f, 0.3f), deep(0.08f, 0.32f, 0.1f);
            img->setPixel(x, y, eng::Color(glm::mix(light, deep, dark), 1.0f));
        }
    return texture(img, true);
}

// Bright in the middle of the strip, fading to nothing at both edges.
eng::TexturePtr glowTexture() {
    const int w = 4, h = 64;
    auto img = std::make_shared<eng::Image>(w, h);
    for (int y = 0; y < h; ++y) {
        // Maps pixel centres to -1..1 across the strip. In the middle core plus halo exceeds 1 and
        // is capped; in the first row, at -0.984, about 0.005 is left. The falloff is in alpha
        // alone and the colour stays white.
        const float v = (static_cast<float>(y) + 0.5f) / h * 2.0f - 1.0f;
        const float core = std::exp(-v * v * 40.0f), halo = std::exp(-v * v * 5.0f);
        for (int x = 0; x < w; ++x) img->setPixel(x, y, eng::Color(1.0f, 1.0f, 1.0f, std::min(1.0f, core + 0.6f * halo)));
    }
    return eng::makeTexture(img);
}

// A rounded rectangle, soft edge, for the 2D panel.
eng::TexturePtr panelTexture() {
    const int w = 128, h = 64;
    const float r = 18.0f;
    auto img = std::make_shared<eng::Image>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            // Distance beyond an inner rectangle that is 18 pixels smaller on each side, so
            // corners become arcs of that radius. The corner pixel gives (17.5, 17.5), length
            // 24.7, which is 6.7 outside the arc and transparent; inside the inner rectangle q is
            // zero and the pixel is opaque.
            const glm::vec2 q = glm::max(glm::abs(p - glm::vec2(w, h) * 0.5f) - (glm::vec2(w, h) * 0.5f - r), 0.0f);
            const float dist = glm::length(q) - r;
            img->setPixel(x, y, eng::Color(1.0f, 1.0f, 1.0f, glm::clamp(0.5f - dist, 0.0f, 1.0f)));
        }
    return eng::makeTexture(img);
}

// Lies in the xy plane around the origin with its normal towards -z, the side the demo camera is
// on. Texture v runs from 0 at the top to 1 at the bottom.
eng::MeshPtr makeQuad(float w, float h) {
    auto m = std::make_shared<eng::Mesh>();
    const glm::vec3 n(0, 0, -1);
    m->vertices = {{{-w / 2, h / 2, 0}, n, {0, 0}, eng::Color(1)},
                   {{w / 2, h / 2, 0}, n, {1, 0}, eng::Color(1)},
                   {{w / 2, -h / 2, 0}, n, {1, 1}, eng::Color(1)},
                   {{-w / 2, -h / 2, 0}, n, {0, 1}, eng::Color(1)}};
    m->indices = {0, 1, 2, 0, 2, 3};
    return m;
}

// An open tube of radius 1 and height 1, without caps. The first column is repeated at the end
// with u = 1, so the last segment does not run the texture backwards; 8 segments make 18 vertices
// and 16 triangles.
eng::MeshPtr makeCylinder(int segments) {
    auto m = std::make_shared<eng::Mesh>();
    for (int i = 0; i <= segments; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
        const glm::vec3 n(std::cos(a), 0.0f, std::sin(a));
        const float u = static_cast<float>(i) / static_cast<float>(segments);
        m->vertices.push_back({{n.x, 0.5f, n.z}, n, {u, 0}, eng::Color(1)});
        m->vertices.push_back({{n.x, -0.5f, n.z}, n, {u, 1}, eng::Color(1)});
    }
    for (int i = 0; i < segments; ++i) {
        const auto a = static_cast<std::uint32_t>(2 * i);
        m->indices.insert(m->indices.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
    }
    return m;
}

/// A glowing blade streak along a curve, tapering at both ends: a world-space strip rebuilt by its
/// component, as a trail renderer's would be.
class Streak : public eng::Renderer {
public:
    // Places 41 pairs of vertices along a parabola. The half-width follows half a sine wave, so it
    // is zero at both ends and 2.6 in the middle, where the centre is (-1, -2.5, -10). Alpha grows
    // from 0.4 to 1 along the stroke.
    Streak() {
        const int n = 40;
        for (int i = 0; i <= n; ++i) {
            const float t = static_cast<float>(i) / n;
            const glm::vec3 centre(-40.0f + 78.0f * t, -14.0f + 30.0f * t - 14.0f * t * t, -10.0f);
            const float width = 2.6f * std::sin(t * glm::pi<float>());
            const eng::Color c(0.75f, 0.92f, 1.0f, 0.4f + 0.6f * t);
            mesh_.vertices.push_back({centre + glm::vec3(0, width, 0), {0, 0, -1}, {t, 0}, c});
            mesh_.vertices.push_back({centre - glm::vec3(0, width, 0), {0, 0, -1}, {t, 1}, c});
        }
        for (int i = 0; i < n; ++i) {
            const auto a = static_cast<std::uint32_t>(2 * i);
            mesh_.indices.insert(mesh_.indices.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
        }
    }
    const eng::Mesh* drawMesh() const override { return &mesh_; }
    // The vertices already hold world positions, so the matrix is the identity and moving the
    // owning object does not move the streak.
    glm::mat4 drawMatrix() const override { return glm::mat4(1.0f); }

private:
    eng::Mesh mesh_;
};

// Creates an object tagged "Fruit" and returns its renderer. Mesh and material are shared handles:
// callers that pass the same one get fruit that change together.
eng::MeshRenderer& fruit(eng::World& world, const char* name, const eng::MeshPtr& mesh, eng::MaterialPtr material,
                         glm::vec3 position, glm::vec3 scale, glm::vec3 euler) {
    auto& o = world.create(name);
    o.tag = "Fruit";
    o.transform().setPosition(position);
    o.transform().setLocalScale(scale);
    o.transform().setEulerAngles(euler);
    auto& r = o.add<eng::MeshRenderer>();
    r.mesh = mesh;
    r.material = std::move(material);
    return r;
}

}  // namespace

// Needs at least one ring and one segment, as both are divisors. The radius is 1, so a position
// serves as its own normal. The seam column is stored twice, with u = 0 and u = 1, and each pole
// is a whole row of coinciding vertices.
eng::MeshPtr makeSphere(int rings, int segments) {
    auto m = std::make_shared<eng::Mesh>();
    m->name = "sphere";
    for (int r = 0; r <= rings; ++r) {
        const float v = static_cast<float>(r) / static_cast<float>(rings);
        const float polar = v * glm::pi<float>();
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / static_cast<float>(segments);
            const float az = u * glm::two_pi<float>();
            const glm::vec3 p(std::sin(polar) * std::cos(az), std::cos(polar), std::sin(polar) * std::sin(az));
            m->vertices.push_back({p, p, {u, v}, eng::Color(1.0f)});
        }
    }
    // A row holds one vertex more than there are segments, for the seam. With 20 segments, r = 1
    // and s = 2 start at index 23 and use 23, 44, 24 and 24, 44, 45.
    const auto row = static_cast<std::uint32_t>(segments + 1);
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const std::uint32_t a = static_cast<std::uint32_t>(r) * row + static_cast<std::uint32_t>(s);
            m->indices.insert(m->indices.end(), {a, a + row, a + 1, a + 1, a + row, a + row + 1});
        }
    return m;
}

// The raw pointers in the result refer to objects the world owns, so the result must not be used
// after the world is gone. The material handles are shared with the renderers, so changing one
// through the result changes the scene.
DemoScene DemoScene::build(eng::World& world) {
    DemoScene d;
    auto& cam = world.create("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().setPosition({0.0f, 0.0f, -80.0f});
    auto& camera = cam.add<eng::Camera>();
    camera.backgroundColor = {0.08f, 0.06f, 0.05f, 1.0f};
    d.camera = &cam;
    d.aberration = &cam.add<eng::PostProcessEffect>();
    d.aberrationMaterial = eng::makePostProcessMaterial(eng::PostProcessEffect::kChromaticAberration);
    d.aberrationMaterial->setFloat("_AberrationOffset", 0.0f);
    d.aberration->material = d.aberrationMaterial;

    auto& bg = world.create("Background");
    bg.transform().setPosition({0.0f, 0.0f, 56.0f});
    auto& bgr = bg.add<eng::MeshRenderer>();
    // The quad has the 16:9 shape of the 1024 x 576 wood texture, so the planks are not stretched.
    bgr.mesh = makeQuad(180.0f, 101.25f);
    d.backgroundMaterial = eng::makeMaterial(eng::Shading::Unlit, eng::Color(1.0f), woodTexture());
    bgr.material = d.backgroundMaterial;

    auto& splat = world.create("Splatter");
    // One unit nearer to the camera than the background at z = 56, so the two do not lie in the
    // same plane.
    splat.transform().setPosition({-14.0f, 6.0f, 55.0f});
    splat.transform().setEulerAngles({0.0f, 0.0f, 25.0f});
    d.splatter = &splat.add<eng::SpriteRenderer>();
    d.splatter->sprite = eng::makeSprite(splatterTexture());
    // At 8 pixels per unit the 256-pixel texture covers 32 world units.
    d.splatter->sprite->pixelsPerUnit = 8.0f;
    d.splatter->color = {0.85f, 0.12f, 0.1f, 0.9f};

    const auto sphere = makeSphere(14, 20);  // 560 triangles
    // Makes a new material per call, so fruit share one just where the same handle is passed on.
    auto glossy = [](eng::Color c, float gloss = 0.7f) {
        auto m = eng::makeMaterial(eng::Shading::Lit, c);
        m->setFloat("_Glossiness", gloss);
        return m;
    };
    d.apple = &fruit(world, "apple", sphere, glossy({0.86f, 0.1f, 0.12f, 1}), {-30, 8, 0}, {4.6f, 4.2f, 4.6f}, {10, 0, -8});
    // A child of the apple, so its values are in the apple's scaled space: 1.08 is just above the
    // unit sphere's top, and a height of 0.35 becomes 1.47 world units.
    auto& stem = world.create("stem", &d.apple->object());
    stem.transform().setLocalPosition({0.08f, 1.08f, 0.0f});
    stem.transform().setLocalScale({0.07f, 0.35f, 0.07f});
    stem.transform().setLocalRotation(eng::eulerDegrees({0, 0, -12}));
    auto& stemR = stem.add<eng::MeshRenderer>();
    stemR.mesh = makeCylinder(8);
    stemR.material = glossy({0.35f, 0.22f, 0.1f, 1}, 0.2f);

    d.orangeMaterial = glossy({1.0f, 0.55f, 0.08f, 1}, 0.5f);
    d.orange = &fruit(world, "orange", sphere, d.orangeMaterial, {-10, -12, -4}, glm::vec3(4.4f), {0, 0, 0});
    fruit(world, "tangerine", sphere, d.orangeMaterial, {34, -14, 6}, {3.6f, 3.2f, 3.6f}, {0, 0, 15});
    fruit(world, "lime", sphere, glossy({0.45f, 0.8f, 0.15f, 1}), {12, 12, 2}, {3.4f, 2.8f, 2.8f}, {0, 0, 30});
    fruit(world, "plum", sphere, glossy({0.45f, 0.12f, 0.42f, 1}, 0.8f), {-40, -16, 4}, glm::vec3(3.4f), {0, 0, 0});
    auto melon = eng::makeMaterial(eng::Shading::Lit, eng::Color(1.0f), melonTexture());
    melon->setFloat("_Glossiness", 0.55f);
    fruit(world, "watermelon", sphere, melon, {30, 10, 8}, {6.4f, 5.4f, 5.4f}, {0, 20, 70});

    auto& streak = world.create("Streak");
    auto& s = streak.add<Streak>();
    s.material = eng::makeMaterial(eng::Shading::Additive, eng::Color(1.0f), glowTexture());
    d.streak = &s;
    return d;
}

void DemoOverlay::attached(eng::Engine& engine) { engine.addDrawList2D(*this); }

// Places the quads once for the given width. They do not follow a later resize; the list can be
// edited through its accessor.
DemoOverlay::DemoOverlay(int screenWidth) {
    const auto panel = panelTexture();
    // Corners go round from the top left in screen pixels, with y pointing down.
    auto quad = [&](glm::vec2 topLeft, glm::vec2 size, eng::Color c) {
        eng::Quad2D q;
        q.texture = panel;
        q.corners[0] = topLeft;
        q.corners[1] = topLeft + glm::vec2(size.x, 0);
        q.corners[2] = topLeft + size;
        q.corners[3] = topLeft + glm::vec2(0, size.y);
        q.color = c;
        list_.quads.push_back(q);
    };
    quad({24, 20}, {220, 64}, {0.05f, 0.04f, 0.03f, 0.55f});
    quad({36, 32}, {40, 40}, {1.0f, 0.78f, 0.2f, 1.0f});
    const float right = static_cast<float>(screenWidth) - 24.0f;
    // For a width of 1280 the marks start at x = 1124, 1168 and 1212, each 36 wide with a gap of
    // 8. The first is red, the others faint white.
    for (int i = 0; i < 3; ++i)
        quad({right - 44.0f * static_cast<float>(3 - i), 24}, {36, 36},
             i == 0 ? eng::Color(0.95f, 0.2f, 0.15f, 1.0f) : eng::Color(1.0f, 1.0f, 1.0f, 0.35f));
}

}  // namespace e2e
