/*
 * Checks the generated art: meshes by their geometry, textures and sprites by size, place and
 * pixels, and the on-disk art cache by damaging and removing its entries. Geometry tests use a
 * library made without pixels, which is cheaper, while tests that look at colours or compare
 * pictures use the full one. The mesh helpers build on each other: vertices are first merged by
 * position, or by position and normal, and the edge and normal checks then work on the merged
 * numbers. Cache tests work in temporary folders and take the full library as the reference
 * picture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

#include "assets/ArtCache.h"
#include "assets/FruitAtlas.h"
#include "assets/Library.h"
#include "assets/Shapes.h"
#include "assets/SpriteAtlas.h"
#include "support/Harness.h"
#include "support/TempDir.h"

namespace {

const assets::Library& lib() { return assets::library(); }
/// The library without pixels, made once per process: its meshes, sizes and rects are those of
/// lib() (WithoutPixels... pins that), so the tests that read no pixel paint nothing.
const assets::Library& shapes() {
    // The static keeps the library alive until the process ends, so the returned reference stays
    // valid for all tests.
    static const auto light = assets::Library::generate({.pixels = false, .cacheDir = {}});
    return *light;
}

/// Vertex indices renumbered so that vertices at the same position share one number.
std::vector<std::uint32_t> weld(const eng::Mesh& m) {
    // A new position gets the number of positions seen so far, and emplace returns the old entry
    // for a known one: positions P, Q, P give 0, 1, 0. The match is exact, so two vertices that
    // differ by a rounding error stay apart and show up as an open edge in closed().
    std::map<std::tuple<float, float, float>, std::uint32_t> ids;
    std::vector<std::uint32_t> out;
    for (const auto& v : m.vertices)
        out.push_back(
            ids.emplace(std::make_tuple(v.position.x, v.position.y, v.position.z), static_cast<std::uint32_t>(ids.size()))
                .first->second);
    return out;
}

/// Every edge (by position) belongs to exactly two triangles, once in each direction.
::testing::AssertionResult closed(const eng::Mesh& m) {
    const auto id = weld(m);
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> directed;
    // Writing the bound as t + 2 < size avoids the unsigned wrap that size - 2 would give for an
    // empty mesh. An empty mesh has no edges and passes, so callers need the volume check as well.
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3)
        for (int e = 0; e < 3; ++e) {
            // For e = 0, 1, 2 this gives the edges 0-1, 1-2 and 2-0; the modulo closes the
            // triangle.
            const auto a = id[m.indices[t + static_cast<std::size_t>(e)]],
                       b = id[m.indices[t + static_cast<std::size_t>((e + 1) % 3)]];
            if (a == b) return ::testing::AssertionFailure() << m.name << ": degenerate triangle " << t / 3;
            ++directed[{a, b}];
        }
    // In a consistently wound closed surface, two neighbours run their shared edge in opposite
    // directions. A missing reverse edge means a hole or a flipped triangle, and a count above one
    // means that several triangles run the edge the same way.
    for (const auto& [edge, count] : directed) {
        auto back = directed.find({edge.second, edge.first});
        if (count != 1 || back == directed.end() || back->second != 1)
            return ::testing::AssertionFailure()
                   << m.name << ": edge " << edge.first << "-" << edge.second << " used " << count << " times one way and "
                   << (back == directed.end() ? 0 : back->second) << " the other";
    }
    return ::testing::AssertionSuccess();
}

double volume(const eng::Mesh& m) {
    double v = 0.0;
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const glm::dvec3 a(m.vertices[m.indices[t]].position), b(m.vertices[m.indices[t + 1]].position),
            c(m.vertices[m.indices[t + 2]].position);
        // Sums signed tetrahedra between the origin and each triangle. The corners (1,0,0),
        // (0,1,0), (0,0,1) give 1/6; swapping two of them gives -1/6. On a closed mesh the parts
        // outside the body cancel, so the sum is its volume, positive when the triangles wind
        // outward. On an open mesh the number depends on where the origin lies.
        v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return v;
}

/// Vertices welded as the lighting sees them: the same position and nearly the same normal
/// (a texture seam), but not across a hard edge such as the rim of a cut face.
std::vector<std::uint32_t> smoothGroups(const eng::Mesh& m) {
    std::map<std::tuple<float, float, float>, std::vector<std::uint32_t>> at;
    std::vector<std::uint32_t> out(m.vertices.size());
    for (std::uint32_t i = 0; i < m.vertices.size(); ++i) {
        const auto& v = m.vertices[i];
        auto& list = at[std::make_tuple(v.position.x, v.position.y, v.position.z)];
        out[i] = i;
        // Looks only at earlier vertices of the same position. For unit normals, a dot product
        // above 0.5 means less than 60 degrees apart. A rim vertex facing (1,0,0) and a skin
        // vertex facing (0,1,0) give 0 and stay in separate groups.
        for (auto j : list)
            if (glm::dot(m.vertices[j].normal, v.normal) > 0.5f) {
                // Takes the group of j and not j itself, so that a third matching vertex ends up
                // under the same number as the first two.
                out[i] = out[j];
                break;
            }
        list.push_back(i);
    }
    return out;
}

/// Unit normals that point the way the triangles around them face (summed over the triangles of
/// their smooth group), so lighting is not inside out anywhere.
::testing::AssertionResult normalsAgree(const eng::Mesh& m) {
    const auto id = smoothGroups(m);
    std::vector<glm::vec3> around(m.vertices.size(), glm::vec3(0.0f));
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const auto a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
        // Left at its natural length, which is twice the triangle's area, so large triangles weigh
        // more in the sum than slivers do.
        const glm::vec3 fn = glm::cross(m.vertices[b].position - m.vertices[a].position,
                                        m.vertices[c].position - m.vertices[a].position);
        around[id[a]] += fn;
        around[id[b]] += fn;
        around[id[c]] += fn;
    }
    for (std::size_t i = 0; i < m.vertices.size(); ++i) {
        const glm::vec3 n = m.vertices[i].normal;
        if (std::abs(glm::length(n) - 1.0f) > 1e-3f)
            return ::testing::AssertionFailure() << m.name << ": normal " << i << " not unit length";
        const glm::vec3 sum = around[id[i]];
        // A sum close to zero has no direction to compare with, as when the faces around a vertex
        // cancel out or no triangle uses it, so such vertices are checked for length only.
        if (glm::length(sum) > 1e-6f && glm::dot(n, sum) <= 0.0f)
            return ::testing::AssertionFailure() << m.name << ": normal " << i << " faces against its triangles";
    }
    return ::testing::AssertionSuccess();
}

struct Body {
    std::string whole, left, right;
};

std::vector<Body> bodies() {
    std::vector<Body> list;
    for (const auto& f : shapes().fruits()) list.push_back({f.mesh, f.leftHalf, f.rightHalf});
    // Takes the first power-up alone to stand for the group, so a power-up with a mesh of its own
    // further down the list would not be covered by the tests that use bodies(). The list must not
    // be empty.
    list.push_back({shapes().powerUps()[0].mesh, shapes().powerUps()[0].leftHalf, shapes().powerUps()[0].rightHalf});
    for (const auto& b : shapes().bombs()) list.push_back({b.mesh, b.leftHalf, b.rightHalf});
    return list;
}

TEST(AssetMeshes, WholeBodiesAndPlainShapesAreClosedWithOutwardNormals) {
    std::vector<std::string> names = {"shape/sphere", "shape/capsule", "shape/cylinder", "shape/cube"};
    for (const auto& b : bodies()) names.push_back(b.whole);
    for (const auto& name : names) {
        const auto mesh = shapes().mesh(name);
        ASSERT_TRUE(mesh) << name;
        EXPECT_TRUE(closed(*mesh));
        // The edge check passes just as well on a mesh turned completely inside out; the sign of
        // the volume is what catches that.
        EXPECT_GT(volume(*mesh), 0.0) << name << " winds inward";
        EXPECT_TRUE(normalsAgree(*mesh));
    }
}

TEST(AssetMeshes, FruitHaveSensibleTriangleCountsAndSizes) {
    for (const auto& f : shapes().fruits()) {
        const auto& m = *shapes().mesh(f.mesh);
        const std::size_t triangles = m.indices.size() / 3;
        EXPECT_GE(triangles, 500u) << f.name;
        EXPECT_LE(triangles, 2500u) << f.name;
        glm::vec3 lo, hi;
        m.bounds(lo, hi);
        // The collider radius should roughly cover the body seen from the camera.
        const float across = std::max(hi.x - lo.x, hi.y - lo.y) * 0.5f;
        // For a body 2 units across, half is 1.0 and the radius must lie between 0.55 and 1.1. The
        // larger of width and height is used, so a long fruit may have a collider well short of
        // its tips.
        EXPECT_GT(f.radius, across * 0.55f) << f.name;
        EXPECT_LT(f.radius, across * 1.1f) << f.name;
    }
}

TEST(AssetMeshes, HalvesAreClosedWithPlanarCutFacesAndMakeUpTheWhole) {
    for (const auto& b : bodies()) {
        const auto whole = shapes().mesh(b.whole), left = shapes().mesh(b.left), right = shapes().mesh(b.right);
        ASSERT_TRUE(whole && left && right) << b.whole;
        for (const auto& half : {left, right}) {
            EXPECT_TRUE(closed(*half));
            EXPECT_GT(volume(*half), 0.0) << half->name;
            EXPECT_TRUE(normalsAgree(*half));
        }
        // The cut face (the vertices mapped onto the flesh disc) lies in x = 0 and faces the other half.
        int cutVertices = 0;
        // The left half's cut face looks towards +x and the right half's towards -x, so the left
        // half is the one on the negative side.
        for (const auto& [half, facing] : {std::pair{left, 1.0f}, std::pair{right, -1.0f}})
            for (const auto& v : half->vertices) {
                // Maps the texture coordinate so that the flesh disc becomes the unit circle:
                // subtract the centre (x, y), divide by the radii (z, w). A length up to 1 then
                // marks a vertex of the cut face, and the small margin in the test below keeps rim
                // vertices that rounding pushed just outside.
                const glm::vec2 disc = (v.uv - glm::vec2(assets::atlas::kFleshDisc)) /
                                       glm::vec2(assets::atlas::kFleshDisc.z, assets::atlas::kFleshDisc.w);
                if (glm::length(disc) > 1.0001f) continue;
                EXPECT_EQ(v.position.x, 0.0f) << half->name;
                EXPECT_EQ(v.normal, glm::vec3(facing, 0.0f, 0.0f)) << half->name;
                ++cutVertices;
            }
        // Without this count the two checks in the loop would pass on halves that have no vertex
        // mapped to the disc at all. Both halves count towards it.
        EXPECT_GT(cutVertices, 20) << b.whole;
        // Together the halves fill exactly the whole: same volume, same bounds.
        EXPECT_NEAR(volume(*left) + volume(*right), volume(*whole), 1e-4 * volume(*whole)) << b.whole;
        glm::vec3 lo, hi, llo, lhi, rlo, rhi;
        whole->bounds(lo, hi);
        left->bounds(llo, lhi);
        right->bounds(rlo, rhi);
        // Exact equality is intended: cutting must carry the outermost vertices over unchanged,
        // not recompute them.
        EXPECT_EQ(glm::min(llo, rlo), lo) << b.whole;
        EXPECT_EQ(glm::max(lhi, rhi), hi) << b.whole;
        EXPECT_LE(llo.x, 0.0f);
        EXPECT_GE(rhi.x, 0.0f);
    }
}

TEST(AssetMeshes, QuadFacesTheCameraWithTheTextureUpright) {
    const auto q = assets::shapes::quad(2.0f, 1.0f);
    ASSERT_EQ(q->indices.size(), 6u);
    for (std::size_t t = 0; t < 6; t += 3) {
        const auto &a = q->vertices[q->indices[t]].position, &b = q->vertices[q->indices[t + 1]].position,
                   &c = q->vertices[q->indices[t + 2]].position;
        EXPECT_LT(glm::cross(b - a, c - a).z, 0.0f);  // outward is -z, towards the camera
    }
    for (const auto& v : q->vertices) EXPECT_EQ(v.uv.y, v.position.y > 0.0f ? 0.0f : 1.0f);  // v = 0 is the top row
}

// Bilinear sampling at a sprite's edge reads one texel beyond it: a neighbour closer than the
// padding would bleed in. Each sprite keeps its place in the order given.
TEST(SpriteAtlasPacking, SpritesStayInsideAndPaddingApart) {
    struct Case {
        const char* what;
        std::vector<glm::ivec2> sizes;
        int width;
    };
    // In the last case 504 plus 4 pixels of padding on either side is exactly 512, so a sprite
    // fills a row and the second has to go below it. A packer that is off by one in its width test
    // would fail here.
    const std::vector<Case> cases = {
        {"mixed heights", {{300, 80}, {40, 40}, {40, 40}, {200, 20}, {500, 60}, {90, 90}, {10, 10}, {600, 15}}, 256 * 4},
        {"one tall beside many short", {{100, 300}, {400, 30}, {400, 30}, {400, 30}, {400, 30}, {20, 20}}, 512},
        {"exactly the width", {{504, 10}, {504, 10}}, 512},
    };
    constexpr int kPadding = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<assets::SpriteSpec> specs;
        for (std::size_t i = 0; i < c.sizes.size(); ++i) {
            assets::SpriteSpec s;
            s.name = "s" + std::to_string(i);
            s.width = c.sizes[i].x;
            s.height = c.sizes[i].y;
            specs.push_back(s);
        }
        // The atlas gets a width but no height. It has to choose one that holds all rows, which is
        // why the width is compared exactly and the height only as a limit.
        const assets::SpriteAtlas atlas("test", specs, c.width, kPadding);
        const eng::Image& img = *atlas.texture()->image;
        EXPECT_EQ(img.width(), c.width);
        const auto& sprites = atlas.sprites();
        ASSERT_EQ(sprites.size(), c.sizes.size());
        for (std::size_t i = 0; i < sprites.size(); ++i) {
            const glm::vec4 a = sprites[i]->rect;
            EXPECT_EQ(sprites[i]->name, specs[i].name);
            EXPECT_EQ(glm::ivec2(a.z, a.w), c.sizes[i]);
            EXPECT_GE(a.x, kPadding);
            EXPECT_GE(a.y, kPadding);
            EXPECT_LE(a.x + a.z + kPadding, static_cast<float>(img.width())) << i;
            EXPECT_LE(a.y + a.w + kPadding, static_cast<float>(img.height())) << i;
            for (std::size_t j = 0; j < i; ++j) {
                const glm::vec4 b = sprites[j]->rect;
                // Rects are x, y, width, height. A gap of the padding on one axis is enough: a
                // sprite at x = 4 of width 40 ends at 44, so a neighbour in its row may start at
                // 48 or later. Comparing each sprite with the earlier ones covers each pair once.
                const bool apart = a.x >= b.x + b.z + kPadding || b.x >= a.x + a.z + kPadding ||
                                   a.y >= b.y + b.w + kPadding || b.y >= a.y + a.w + kPadding;
                EXPECT_TRUE(apart) << i << " and " << j;
            }
        }
    }
}

TEST(AssetLibrary, EveryNamedAssetExistsAtItsPromisedSize) {
    struct Size {
        std::string texture;
        int w, h;
    };
    // A height of 0 means any height is accepted, as for the packed atlas. The loops below append
    // what the library lists, so a new theme or fruit is checked without touching this table.
    std::vector<Size> sizes = {{"ui/atlas", 1024, 0},  {"fx/glow", 128, 128},         {"fx/spark", 64, 64},
                               {"fx/smoke", 128, 128}, {"fx/frost_border", 512, 288}, {"fx/trail", 64, 32},
                               {"fx/slash", 256, 64}};
    for (const auto& t : lib().themes()) {
        sizes.push_back({t.texture, 1024, 576});
        sizes.push_back({t.thumbnail, 256, 144});
        EXPECT_TRUE(lib().sprite(t.thumbnail)) << t.thumbnail;
    }
    EXPECT_GE(lib().themes().size(), 4u);
    for (const auto& f : lib().fruits()) {
        sizes.push_back({f.texture, 512, 256});
        for (const auto& m : {f.mesh, f.leftHalf, f.rightHalf}) EXPECT_TRUE(lib().mesh(m)) << m;
        EXPECT_TRUE(lib().sprite(f.flesh)) << f.flesh;
    }
    EXPECT_EQ(lib().fruits().size(), 10u);
    for (const auto& p : lib().powerUps()) {
        sizes.push_back({p.texture, 512, 256});
        EXPECT_TRUE(lib().mesh(p.mesh) && lib().sprite(p.icon)) << p.name;
    }
    for (const auto& b : lib().bombs()) {
        sizes.push_back({b.texture, 512, 256});
        EXPECT_TRUE(lib().mesh(b.mesh)) << b.name;
        // A bomb may come without a mark, so an empty name is not looked up.
        if (!b.mark.empty()) {
            EXPECT_TRUE(lib().sprite(b.mark)) << b.mark;
        }
    }
    for (const auto& s : lib().splatters()) sizes.push_back({s, 256, 256});
    EXPECT_GE(lib().splatters().size(), 4u);
    for (const auto& s : sizes) {
        const auto tex = lib().texture(s.texture);
        ASSERT_TRUE(tex && tex->image) << s.texture;
        EXPECT_EQ(tex->image->width(), s.w) << s.texture;
        if (s.h > 0) {
            EXPECT_EQ(tex->image->height(), s.h) << s.texture;
        }
        // Four bytes per pixel without row padding: a 128 by 128 picture takes 65,536 bytes.
        EXPECT_EQ(tex->image->byteSize(), static_cast<std::size_t>(tex->image->width() * tex->image->height() * 4))
            << s.texture;
    }
    for (const auto& b : lib().blades()) EXPECT_TRUE(lib().sprite(b.icon)) << b.icon;
    const char* ui[] = {"ui/button_green",   "ui/button_round_blue", "ui/panel",          "ui/icon_pause",
                        "ui/icon_play",      "ui/icon_sound_on",     "ui/icon_sound_off", "ui/icon_music_on",
                        "ui/icon_music_off", "ui/icon_home",         "ui/icon_replay",    "ui/icon_close",
                        "ui/cross_red",      "ui/cross_blue",        "ui/star",           "ui/lock",
                        "ui/check",          "ui/minus10",           "ui/powerup_freeze", "ui/powerup_frenzy",
                        "ui/powerup_double", "ui/combo_3",           "ui/combo_9",        "ui/text_go",
                        "ui/white"};
    for (const char* name : ui) EXPECT_TRUE(lib().sprite(name)) << name;
}

TEST(AssetLibrary, SpritesLieInsideTheirTexturesAndNineSliceBordersFit) {
    for (const auto& name : shapes().spriteNames()) {
        const auto s = shapes().sprite(name);
        ASSERT_TRUE(s->texture && s->texture->image) << name;
        const auto& img = *s->texture->image;
        EXPECT_GE(s->rect.x, 0.0f) << name;
        EXPECT_GE(s->rect.y, 0.0f) << name;
        EXPECT_LE(s->rect.x + s->rect.z, static_cast<float>(img.width())) << name;
        EXPECT_LE(s->rect.y + s->rect.w, static_cast<float>(img.height())) << name;
        // Borders are pairs per axis: x and z share the width, y and w the height. If a pair
        // exceeded its side, the fixed edges of a stretched panel would overlap in the source
        // picture.
        EXPECT_LE(s->border.x + s->border.z, s->rect.z) << name;
        EXPECT_LE(s->border.y + s->border.w, s->rect.w) << name;
    }
}

TEST(AssetLibrary, AnUnknownNameGivesNullAndOneLogLine) {
    test::Harness h;
    EXPECT_EQ(shapes().mesh("fruit/durian"), nullptr);
    EXPECT_EQ(shapes().texture("bg/moon"), nullptr);
    EXPECT_EQ(shapes().sprite("ui/nothing"), nullptr);
    EXPECT_EQ(shapes().fruit("durian"), nullptr);
    // Four lookups return null but exactly three lines are expected, so a lookup that starts or
    // stops logging changes this number.
    EXPECT_EQ(eng::Log::instance().captured().size(), 3u);
}

float meanLuminance(const eng::Image& img, int x0, int w) {
    double sum = 0.0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const glm::vec4 c = img.pixel(x, y);
            // The Rec. 709 weights add up to 1, so white gives 1.0 and black 0.0. Alpha is
            // ignored. The caller must keep x0 + w within the width and w above zero, since the
            // sum is divided by the number of pixels.
            sum += 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b;
        }
    return static_cast<float>(sum / (static_cast<double>(w) * img.height()));
}

TEST(AssetLibrary, BackgroundsAreDarkerThanTheFruit) {
    float fruit = 0.0f;
    // Measures columns 0 to 255 only, the left half of the 512-wide fruit texture.
    for (const auto& f : lib().fruits()) fruit += meanLuminance(*lib().texture(f.texture)->image, 0, 256);
    fruit /= static_cast<float>(lib().fruits().size());
    for (const auto& t : lib().themes()) {
        const float bg = meanLuminance(*lib().texture(t.texture)->image, 0, 1024);
        // Two limits, because either alone can be too loose: with a fruit mean of 0.4 the relative
        // one asks for less than 0.24, while with very bright fruit the fixed 0.3 is the stricter.
        EXPECT_LT(bg, 0.3f) << t.name;
        EXPECT_LT(bg, 0.6f * fruit) << t.name;
    }
}

TEST(AssetLibrary, GenerationGivesTheSameBytesEveryTimeAndLeavesGameplayRandomnessAlone) {
    test::Harness h;
    h.engine.seedRandom(42);
    const auto first = assets::Library::generate();
    const std::uint32_t afterFirst = h.engine.random().next();
    h.engine.seedRandom(42);
    const auto second = assets::Library::generate();
    EXPECT_EQ(h.engine.random().next(), afterFirst);

    // The name lists must match before the loop uses names from the first library to look into the
    // second; otherwise a missing texture would be dereferenced as null.
    ASSERT_EQ(first->textureNames(), second->textureNames());
    for (const auto& name : first->textureNames()) {
        const auto &a = *first->texture(name)->image, &b = *second->texture(name)->image;
        ASSERT_EQ(a.byteSize(), b.byteSize()) << name;
        EXPECT_TRUE(std::equal(a.data(), a.data() + a.byteSize(), b.data())) << name;
    }
    ASSERT_EQ(first->meshNames(), second->meshNames());
    for (const auto& name : first->meshNames()) {
        const auto &a = *first->mesh(name), &b = *second->mesh(name);
        ASSERT_EQ(a.vertices.size(), b.vertices.size()) << name;
        EXPECT_EQ(a.indices, b.indices) << name;
        // Compares bytes and not floats, so even 0.0 against -0.0 counts as a difference. The
        // vertex counts are asserted first because the length comes from the first mesh alone.
        EXPECT_EQ(std::memcmp(a.vertices.data(), b.vertices.data(), a.vertices.size() * sizeof(eng::Vertex)), 0) << name;
    }
    ASSERT_EQ(first->spriteNames(), second->spriteNames());
    for (const auto& name : first->spriteNames()) EXPECT_EQ(first->sprite(name)->rect, second->sprite(name)->rect) << name;
}

::testing::AssertionResult samePixels(const eng::Image& a, const eng::Image& b) {
    // The sizes must agree before the byte comparison, which takes its length from the first image
    // only. An image without pixels never counts as the same, so a picture that failed to load
    // cannot pass.
    if (a.width() != b.width() || a.height() != b.height() || !a.hasPixels() || !b.hasPixels())
        return ::testing::AssertionFailure() << "sizes or pixels differ";
    if (!std::equal(a.data(), a.data() + a.byteSize(), b.data())) return ::testing::AssertionFailure() << "pixels differ";
    return ::testing::AssertionSuccess();
}

TEST(AssetLibrary, WithoutPixelsEveryTextureKeepsItsSizeAndEveryMeshItsShape) {
    const auto light = assets::Library::generate({.pixels = false, .cacheDir = {}});
    ASSERT_EQ(light->textureNames(), lib().textureNames());
    for (const auto& name : lib().textureNames()) {
        const auto &a = *light->texture(name)->image, &b = *lib().texture(name)->image;
        EXPECT_FALSE(a.hasPixels()) << name;
        EXPECT_EQ(glm::ivec2(a.width(), a.height()), glm::ivec2(b.width(), b.height())) << name;
    }
    ASSERT_EQ(light->spriteNames(), lib().spriteNames());
    for (const auto& name : lib().spriteNames()) EXPECT_EQ(light->sprite(name)->rect, lib().sprite(name)->rect) << name;
    // Compares vertex counts, not positions: enough to notice a mesh that is left out or built
    // differently when painting is skipped.
    for (const auto& name : lib().meshNames())
        EXPECT_EQ(light->mesh(name)->vertices.size(), lib().mesh(name)->vertices.size()) << name;
}

TEST(AssetLibrary, TheArtCacheServesASecondStartAndRepaintsDamagedEntries) {
    test::TempDir dir;
    const assets::Library::Options cached{.pixels = true, .cacheDir = dir.path};
    const auto first = assets::Library::generate(cached);
    for (const auto& name : lib().textureNames()) {
        EXPECT_TRUE(samePixels(*first->texture(name)->image, *lib().texture(name)->image)) << name;
        EXPECT_TRUE(std::filesystem::exists(assets::ArtCache(dir.path).pathOf(name))) << name;
    }

    // A sound entry is what a second start uses: plant one the painter would never make.
    const assets::ArtCache cache(dir.path);
    // The size has to be that of the real fx/glow, 128 by 128. With another size the entry would
    // be rejected and repainted, as happens to ui/atlas below.
    eng::Image planted(128, 128, 0x11223344u);
    cache.store("fx/glow", planted);
    // Damage of every kind: cut short, bits flipped, an empty file, another size.
    auto damage = [&](const std::string& name, auto&& how) {
        std::string bytes = test::readFile(cache.pathOf(name));
        how(bytes);
        std::ofstream(cache.pathOf(name), std::ios::binary | std::ios::trunc) << bytes;
    };
    damage("bg/wood", [](std::string& b) { b.resize(b.size() / 2); });
    // Keeps the length and changes a single bit near the end, so neither the file size nor its
    // beginning gives the damage away.
    damage("fruit/apple", [](std::string& b) { b[b.size() - 100] ^= 0x40; });
    damage("splat/0", [](std::string& b) { b.clear(); });
    // This entry is stored properly and is intact; only its 16 by 16 size is wrong for the
    // texture.
    cache.store("ui/atlas", eng::Image(16, 16, 0xFFFFFFFFu));

    const auto second = assets::Library::generate(cached);
    EXPECT_TRUE(samePixels(*second->texture("fx/glow")->image, planted));
    for (const char* name : {"bg/wood", "fruit/apple", "splat/0", "ui/atlas"}) {
        EXPECT_TRUE(samePixels(*second->texture(name)->image, *lib().texture(name)->image)) << name;
        // Made with the expected size but no pixels, for load to fill. Its success shows that the
        // second start wrote a sound file over the damaged one and did not just paint in memory.
        eng::Image reread(lib().texture(name)->image->width(), lib().texture(name)->image->height(), eng::Image::SizeOnly{});
        EXPECT_TRUE(cache.load(name, reread)) << name << " is stored sound again";
    }
}

// Each build keys its cache by its art code; the folders of other builds are cleared away, but
// nothing that is not a cache folder of ours.
TEST(AssetLibrary, ACacheClearsTheFoldersOfOtherBuildsOnly) {
    test::TempDir dir;
    // Two caches side by side under one parent folder, as two builds would leave them. Only the
    // second calls pruneOthers, so it must keep itself and remove the first.
    const assets::ArtCache older(dir / "0.1.0-aaaa"), current(dir / "0.1.0-bbbb");
    older.store("bg/wood", eng::Image(4, 4, 0x11223344u));
    current.store("bg/wood", eng::Image(4, 4, 0x55667788u));
    std::filesystem::create_directories(dir / "notes");
    test::writeFile(dir / "notes" / "readme.txt", "not ours");
    std::filesystem::create_directories(dir / "empty");
    current.pruneOthers();
    EXPECT_FALSE(std::filesystem::exists(dir / "0.1.0-aaaa"));
    // An empty folder is cleared along with the old cache. What protects "notes" is the foreign
    // file in it.
    EXPECT_FALSE(std::filesystem::exists(dir / "empty"));
    EXPECT_TRUE(std::filesystem::exists(current.pathOf("bg/wood")));
    EXPECT_TRUE(std::filesystem::exists(dir / "notes" / "readme.txt"));
}

TEST(AssetLibrary, ACachedBackgroundFetchesItsPixelsAgainOnceReleased) {
    test::TempDir dir;
    const auto cached = assets::Library::generate({.pixels = true, .cacheDir = dir.path});
    EXPECT_FALSE(lib().texture("bg/wood")->fetchPixels) << "nothing to fetch from without a cache";
    for (const auto& t : cached->themes()) {
        const auto tex = cached->texture(t.texture);
        ASSERT_TRUE(tex->fetchPixels) << t.texture;
        // Dropping the pixels first is what gives the comparison its meaning; with the old ones
        // still there it would pass even if fetchPixels did nothing.
        tex->image->releasePixels();
        tex->fetchPixels(*tex->image);
        EXPECT_TRUE(samePixels(*tex->image, *lib().texture(t.texture)->image)) << t.texture;
    }
    // With the cache gone the picture is painted again.
    std::filesystem::remove_all(dir.path);
    // The library and its fetch function outlive the folder, so a picture released after the cache
    // was deleted must still come back, with the same pixels.
    const auto tex = cached->texture("bg/slate");
    tex->image->releasePixels();
    tex->fetchPixels(*tex->image);
    EXPECT_TRUE(samePixels(*tex->image, *lib().texture("bg/slate")->image));
}

TEST(AssetLibrary, AnUnwritableCacheOnlyCostsTheCaching) {
    test::TempDir dir;
    // The cache path names a plain file, so no folder can be made there. The temporary stream
    // closes at the end of the statement, which puts the file in place before generation starts.
    std::ofstream(dir / "file") << "not a folder";
    test::Harness h;
    const auto lib2 = assets::Library::generate({.pixels = true, .cacheDir = dir / "file"});
    EXPECT_TRUE(samePixels(*lib2->texture("bg/night")->image, *lib().texture("bg/night")->image));
    const auto lines = eng::Log::instance().captured();
    // One line for the whole library, although it holds many textures that cannot be stored: a
    // failure must not be logged once per picture.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("art"), std::string::npos) << lines[0];
}

}  // namespace
