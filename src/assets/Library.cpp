#include "assets/Library.h"

#include <functional>

#include "assets/BackgroundTextures.h"
#include "assets/EffectTextures.h"
#include "assets/FruitAtlas.h"
#include "assets/FruitShapes.h"
#include "assets/FruitTextures.h"
#include "assets/Paint.h"
#include "assets/ParallelJobs.h"
#include "assets/Shapes.h"
#include "assets/SpriteAtlas.h"
#include "assets/TextSprites.h"
#include "assets/UiSprites.h"
#include "engine/core/Log.h"

namespace assets {

namespace {

eng::Color rgba(int r, int g, int b) { return eng::Color(static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f, 1.0f); }

struct FruitRow {
    const char* name;
    eng::Color juice, skin;
    float radius;
};

const FruitRow kFruit[] = {
    {"apple", rgba(245, 236, 170), rgba(210, 25, 35), 3.6f},
    {"orange", rgba(255, 150, 20), rgba(255, 140, 15), 3.7f},
    {"lemon", rgba(255, 232, 70), rgba(255, 225, 50), 3.3f},
    {"lime", rgba(150, 215, 60), rgba(110, 185, 45), 3.0f},
    {"watermelon", rgba(240, 45, 60), rgba(40, 110, 35), 5.0f},
    {"kiwi", rgba(130, 200, 45), rgba(130, 90, 45), 2.9f},
    {"peach", rgba(255, 175, 70), rgba(245, 130, 70), 3.4f},
    {"plum", rgba(200, 40, 110), rgba(95, 25, 85), 3.1f},
    {"pineapple", rgba(255, 215, 70), rgba(210, 150, 40), 3.8f},
    {"coconut", rgba(245, 245, 235), rgba(120, 80, 40), 4.0f},
};

eng::TexturePtr textureOf(std::shared_ptr<eng::Image> img, std::string name, bool mipmaps) {
    auto t = eng::makeTexture(std::move(img), name);
    t->image->name = name;
    t->mipmaps = mipmaps;
    return t;
}

}  // namespace

std::unique_ptr<Library> Library::generate() {
    std::unique_ptr<Library> lib(new Library());
    std::vector<std::function<void()>> jobs;

    // Backgrounds first: the biggest, painted in bands so they spread over the threads.
    const auto& themeNames = textures::backgroundThemes();
    std::vector<std::shared_ptr<eng::Image>> backgrounds, thumbs;
    for (const auto& theme : themeNames) {
        backgrounds.push_back(std::make_shared<eng::Image>(1024, 576));
        thumbs.push_back(std::make_shared<eng::Image>(256, 144));
        const int band = 72;
        for (int y = 0; y < 576; y += band)
            jobs.emplace_back([img = backgrounds.back(), theme, y] { textures::paintBackground(theme, *img, y, y + band); });
    }

    // Thrown things: meshes and textures.
    std::vector<std::string> bodyTextures;
    for (const auto& f : kFruit) bodyTextures.push_back(f.name);
    for (const char* t : {"banana", "banana_freeze", "banana_frenzy", "banana_double", "bomb/round", "bomb/minus10"}) bodyTextures.push_back(t);
    std::vector<std::shared_ptr<eng::Image>> bodyImages(bodyTextures.size());
    for (std::size_t i = 0; i < bodyTextures.size(); ++i)
        jobs.emplace_back([&bodyImages, &bodyTextures, i] { bodyImages[i] = textures::fruit(bodyTextures[i]); });
    const std::size_t fruitCount = std::size(kFruit);
    std::vector<FruitMeshSet> bodies(fruitCount + 3);
    glm::vec3 fuseTips[2];
    for (std::size_t i = 0; i < fruitCount; ++i) jobs.emplace_back([&bodies, i] { bodies[i] = shapes::fruit(kFruit[i].name); });
    jobs.emplace_back([&bodies] { bodies[fruitCount] = shapes::banana(); });
    jobs.emplace_back([&bodies, &fuseTips] { bodies[fruitCount + 1] = shapes::bomb(false, fuseTips[0]); });
    jobs.emplace_back([&bodies, &fuseTips] { bodies[fruitCount + 2] = shapes::bomb(true, fuseTips[1]); });
    std::vector<eng::MeshPtr> plain(5);
    jobs.emplace_back([&plain] {
        plain = {shapes::quad(), shapes::sphere(), shapes::capsule(), shapes::cylinder(), shapes::cube()};
    });

    // Effects and splatters.
    const auto& fxNames = textures::effectNames();
    std::vector<std::shared_ptr<eng::Image>> fx(fxNames.size()), splats(textures::kSplatterVariants);
    for (std::size_t i = 0; i < fxNames.size(); ++i) jobs.emplace_back([&fx, &fxNames, i] { fx[i] = textures::effect(fxNames[i]); });
    for (int i = 0; i < textures::kSplatterVariants; ++i)
        jobs.emplace_back([&splats, i] { splats[static_cast<std::size_t>(i)] = textures::splatter(i); });

    // The UI atlas: laid out now, each sprite painted by its own job.
    std::vector<SpriteSpec> specs = ui::textSprites();
    for (auto& s : ui::shapeSprites()) specs.push_back(std::move(s));
    SpriteAtlas atlas("ui/atlas", std::move(specs), 1024);
    for (std::size_t i = 0; i < atlas.size(); ++i) jobs.emplace_back([&atlas, i] { atlas.paint(i); });

    runParallel(jobs);
    // Shop thumbnails are the finished backgrounds, shrunk.
    jobs.clear();
    for (std::size_t i = 0; i < backgrounds.size(); ++i) jobs.emplace_back([&, i] { paint::shrink(*backgrounds[i], *thumbs[i]); });
    runParallel(jobs);

    // Register everything by name.
    for (std::size_t i = 0; i < themeNames.size(); ++i) {
        const std::string name = "bg/" + themeNames[i], thumb = name + "/thumb";
        lib->textures_[name] = textureOf(backgrounds[i], name, false);
        lib->textures_[thumb] = textureOf(thumbs[i], thumb, false);
        lib->sprites_[thumb] = eng::makeSprite(lib->textures_[thumb], thumb);
        lib->themes_.push_back({themeNames[i], name, thumb});
    }
    for (std::size_t i = 0; i < bodyTextures.size(); ++i) {
        const std::string name = i < fruitCount ? "fruit/" + bodyTextures[i] : bodyTextures[i];
        lib->textures_[name] = textureOf(bodyImages[i], name, true);
    }
    auto addSet = [&](const FruitMeshSet& set) {
        for (const auto& m : {set.whole, set.left, set.right}) lib->meshes_[m->name] = m;
    };
    for (std::size_t i = 0; i < fruitCount; ++i) {
        addSet(bodies[i]);
        const FruitRow& row = kFruit[i];
        const std::string base = std::string("fruit/") + row.name;
        FruitKind k{row.name, row.juice, row.skin, row.radius, base, base + "/left", base + "/right", base, base + "/flesh"};
        auto flesh = std::make_shared<eng::Sprite>();
        flesh->texture = lib->textures_[base];
        const float r = atlas::kFleshRadiusPx;
        flesh->rect = glm::vec4(atlas::kFleshCentrePx.x - r, atlas::kFleshCentrePx.y - r, 2.0f * r, 2.0f * r);
        flesh->name = k.flesh;
        lib->sprites_[k.flesh] = flesh;
        lib->fruits_.push_back(k);
    }
    addSet(bodies[fruitCount]);
    addSet(bodies[fruitCount + 1]);
    addSet(bodies[fruitCount + 2]);
    lib->powerUps_ = {
        {"freeze", rgba(110, 200, 255), "banana", "banana/left", "banana/right", "banana_freeze", "ui/powerup_freeze"},
        {"frenzy", rgba(255, 140, 30), "banana", "banana/left", "banana/right", "banana_frenzy", "ui/powerup_frenzy"},
        {"double", rgba(255, 210, 50), "banana", "banana/left", "banana/right", "banana_double", "ui/powerup_double"},
    };
    lib->bombs_ = {
        {"round", 3.3f, fuseTips[0], "bomb/round", "bomb/round/left", "bomb/round/right", "bomb/round", ""},
        {"minus10", 3.2f, fuseTips[1], "bomb/minus10", "bomb/minus10/left", "bomb/minus10/right", "bomb/minus10", "ui/minus10"},
    };
    for (const auto& m : plain) lib->meshes_[m->name] = m;

    for (std::size_t i = 0; i < fxNames.size(); ++i) {
        lib->textures_[fxNames[i]] = textureOf(fx[i], fxNames[i], false);
        auto sp = eng::makeSprite(lib->textures_[fxNames[i]], fxNames[i]);
        sp->pixelsPerUnit = 20.0f;  // effects are sized in world units: 128 px is 6.4 units
        lib->sprites_[fxNames[i]] = sp;
    }
    for (int i = 0; i < textures::kSplatterVariants; ++i) {
        const std::string name = "splat/" + std::to_string(i);
        lib->textures_[name] = textureOf(splats[static_cast<std::size_t>(i)], name, true);
        auto sp = eng::makeSprite(lib->textures_[name], name);
        sp->pixelsPerUnit = 20.0f;  // 256 px: a splatter about 13 units across
        lib->sprites_[name] = sp;
        lib->splatters_.push_back(name);
    }
    lib->textures_["ui/atlas"] = atlas.texture();
    for (const auto& sp : atlas.sprites()) lib->sprites_[sp->name] = sp;
    for (const auto& b : ui::bladeStyles())
        lib->blades_.push_back({b.name, eng::Color(b.core, 1.0f), eng::Color(b.glow, 1.0f), b.icon});
    return lib;
}

eng::MeshPtr Library::mesh(std::string_view name) const {
    auto it = meshes_.find(name);
    if (it != meshes_.end()) return it->second;
    eng::log("assets: no mesh named " + std::string(name));
    return nullptr;
}

eng::TexturePtr Library::texture(std::string_view name) const {
    auto it = textures_.find(name);
    if (it != textures_.end()) return it->second;
    eng::log("assets: no texture named " + std::string(name));
    return nullptr;
}

eng::SpritePtr Library::sprite(std::string_view name) const {
    auto it = sprites_.find(name);
    if (it != sprites_.end()) return it->second;
    eng::log("assets: no sprite named " + std::string(name));
    return nullptr;
}

const FruitKind* Library::fruit(std::string_view name) const {
    for (const auto& f : fruits_)
        if (f.name == name) return &f;
    return nullptr;
}

namespace {
template <class Map>
std::vector<std::string> keys(const Map& m) {
    std::vector<std::string> out;
    for (const auto& [k, v] : m) out.push_back(k);
    return out;
}
}  // namespace

std::vector<std::string> Library::meshNames() const { return keys(meshes_); }
std::vector<std::string> Library::textureNames() const { return keys(textures_); }
std::vector<std::string> Library::spriteNames() const { return keys(sprites_); }

const Library& library() {
    static const std::unique_ptr<Library> lib = Library::generate();
    return *lib;
}

}  // namespace assets
