/*
 * Builds the game's whole stock of meshes, textures and sprites in one pass and files them by
 * name. Library::generate() first lets a local Painting queue images on its Easel and mesh
 * builders in a job list, then runs everything in parallel, and last has the name… methods copy
 * the finished pointers into the library's maps and kind lists. Images are handed out as shared
 * pointers before they have pixels, so the texture, the easel and the jobs work on the same
 * object. The two phases agree by index and by name string: tables, vectors and prefixes used
 * while queueing must match those used while naming.
 */
#include "assets/Library.h"

#include <atomic>
#include <functional>
#include <optional>

#include "assets/ArtCache.h"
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

// Maps 0..255 channels to 0..1 without clamping, with alpha fixed at 1: rgba(210, 25, 35) gives
// about (0.82, 0.10, 0.14, 1).
eng::Color rgba(int r, int g, int b) {
    return eng::Color(static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f, 1.0f);
}

struct FruitRow {
    const char* name;
    eng::Color juice, skin;
    float radius;
};

// The row order is the index shared by bodyTextures, bodies and fruits_. Each name goes to both
// shapes::fruit and textures::fruit, so a new row needs a kind that both of them know.
const FruitRow kFruit[] = {
    {"apple", rgba(245, 236, 170), rgba(210, 25, 35), 3.6f},     {"orange", rgba(255, 150, 20), rgba(255, 140, 15), 3.7f},
    {"lemon", rgba(255, 232, 70), rgba(255, 225, 50), 3.3f},     {"lime", rgba(150, 215, 60), rgba(110, 185, 45), 3.0f},
    {"watermelon", rgba(240, 45, 60), rgba(40, 110, 35), 5.0f},  {"kiwi", rgba(130, 200, 45), rgba(130, 90, 45), 2.9f},
    {"peach", rgba(255, 175, 70), rgba(245, 130, 70), 3.4f},     {"plum", rgba(200, 40, 110), rgba(95, 25, 85), 3.1f},
    {"pineapple", rgba(255, 215, 70), rgba(210, 150, 40), 3.8f}, {"coconut", rgba(245, 245, 235), rgba(120, 80, 40), 4.0f},
};
constexpr std::size_t kFruitCount = std::size(kFruit);

// Also renames the shared image to the texture's name. The easel keeps its own copy of the name as
// cache key, so this does not affect what was stored.
eng::TexturePtr textureOf(std::shared_ptr<eng::Image> img, std::string name, bool mipmaps) {
    auto t = eng::makeTexture(std::move(img), name);
    t->image->name = name;
    t->mipmaps = mipmaps;
    return t;
}

/// The images of a library on their way to pixels: each starts as a size, then is loaded from the
/// art cache or painted by its jobs, and new paintings are stored for the next run.
class Easel {
public:
    explicit Easel(const Library::Options& options) : pixels_(options.pixels), cache_(options.cacheDir) {}

    /// A w x h image named `name`, its pixels made by `paint` (jobs run in parallel, after the
    /// image is allocated) unless the cache has them.
    std::shared_ptr<eng::Image> add(std::string name, int w, int h, std::vector<std::function<void(eng::Image&)>> paint) {
        return put(std::move(name), w, h, std::move(paint), true);
    }
    /// An image whose painter makes a whole new one (of the same size).
    std::shared_ptr<eng::Image> add(std::string name, int w, int h, std::function<std::shared_ptr<eng::Image>()> make) {
        // Wraps the maker as a single job that moves the new picture into the existing image
        // object, so pointers already handed out stay valid. The move overwrites the name too,
        // hence it is saved and put back. The maker's result is dereferenced unchecked, so it must
        // not return null.
        return put(std::move(name), w, h, {[make = std::move(make)](eng::Image& img) {
                       const std::string keep = img.name;
                       img = std::move(*make());
                       img.name = keep;
                   }},
                   false);
    }

    /// Loads what the cache holds, then paints the rest, together with `other` jobs.
    void run(std::vector<std::function<void()>> other) {
        // Up to four stages: load, paint, then store and report. Each stage reads what the one
        // before wrote, such as `loaded`, so it depends on runParallel returning only after its
        // jobs have finished.
        std::vector<std::function<void()>> jobs;
        if (cache_.enabled())
            for (auto& e : entries_) jobs.emplace_back([this, &e] { e.loaded = cache_.load(e.name, *e.image); });
        runParallel(jobs);
        // The caller's jobs go in front of the painting. They run even when there are no entries,
        // which is how meshes still get made without pixels.
        jobs = std::move(other);
        for (auto& e : entries_) {
            if (e.loaded) continue;
            // Resizing to its own size gives a size-only image its pixel storage. It happens here,
            // before any job starts, because several jobs may then write to the same image at
            // once; they must keep to separate parts of it.
            if (e.allocate) e.image->resize(e.image->width(), e.image->height());
            // Captures references to the entry and to its job, so entries_ must not grow or shrink
            // until the jobs are done.
            for (auto& job : e.paint) jobs.emplace_back([&e, &job] { job(*e.image); });
        }
        runParallel(jobs);
        if (!cache_.enabled()) return;
        jobs.clear();
        // Atomic because several store jobs may set it at the same time. A failed store only costs
        // a log line: the painted image stays usable in memory.
        std::atomic<bool> failed{false};
        for (auto& e : entries_)
            if (!e.loaded)
                jobs.emplace_back([this, &e, &failed] {
                    if (!cache_.store(e.name, *e.image)) failed = true;
                });
        runParallel(jobs);
        if (failed)
            eng::log("assets: cannot keep painted art in " + cache_.dir().string() + "; the next start paints it again");
    }

private:
    struct Entry {
        std::string name;
        std::shared_ptr<eng::Image> image;
        std::vector<std::function<void(eng::Image&)>> paint;
        bool allocate;  // the jobs paint into the image (else the one job replaces it)
        // Set by the entry's own load job; stays false when the cache is off or lacks the image,
        // which sends the entry to be painted and, with a cache, stored.
        bool loaded;
    };
    // Makes the size-only image and returns it at once. Without pixels wanted no entry is queued,
    // so run() has nothing to load, paint or store and the image keeps just its size.
    std::shared_ptr<eng::Image> put(std::string name, int w, int h, std::vector<std::function<void(eng::Image&)>> paint,
                                    bool allocate) {
        auto img = std::make_shared<eng::Image>(w, h, eng::Image::SizeOnly{});
        img->name = name;
        if (pixels_) entries_.push_back({std::move(name), img, std::move(paint), allocate, false});
        return img;
    }
    bool pixels_;
    ArtCache cache_;
    // Grows with each add(), so all adding has to be over before run() takes references to the
    // elements.
    std::vector<Entry> entries_;
};

}  // namespace

/// The images on their way to pixels and the meshes made beside them, each step adding its own.
/// The jobs hold references into it: it stays where it is until everything is made.
struct Library::Painting {
    explicit Painting(const Options& options) : easel(options) {}
    Painting(const Painting&) = delete;
    Painting& operator=(const Painting&) = delete;

    void addBackgrounds();
    void addBodies();
    void addEffects();
    void addUiAtlas();

    Easel easel;
    std::vector<std::function<void()>> jobs;  // run beside the painting
    const std::vector<std::string>& themeNames = textures::backgroundThemes();
    std::vector<std::shared_ptr<eng::Image>> backgrounds, thumbs;
    // Holds 10 + 6 = 16 names against 13 mesh sets in `bodies`, because the four banana skins
    // share one banana shape. The two lists therefore share indices for the fruit only.
    std::vector<std::string> bodyTextures;  // the fruit's names, then the bananas' and bombs'
    std::vector<std::shared_ptr<eng::Image>> bodyImages;
    // Sized up front so that parallel jobs can each fill their own slot without the vector moving.
    std::vector<FruitMeshSet> bodies = std::vector<FruitMeshSet>(kFruitCount + 3);  // the fruit, the banana, two bombs
    // Index 0 is the round bomb's, 1 the minus-ten bomb's; written by the bomb jobs, so valid only
    // after the easel has run.
    glm::vec3 fuseTips[2];
    std::vector<eng::MeshPtr> plain = std::vector<eng::MeshPtr>(5);
    const std::vector<std::string>& fxNames = textures::effectNames();
    std::vector<std::shared_ptr<eng::Image>> fx, splats;
    std::optional<SpriteAtlas> uiAtlas;
};

// Backgrounds first: the biggest, painted in bands so they spread over the threads. Shop
// thumbnails are painted near their own small size (the painters scale to the image).
void Library::Painting::addBackgrounds() {
    for (const auto& theme : themeNames) {
        std::vector<std::function<void(eng::Image&)>> bands;
        const int band = 72;
        // Eight jobs of 72 rows each: 0..72, 72..144, up to 504..576. The height must stay a
        // multiple of the band, or the last job would be given rows past the bottom.
        for (int y = 0; y < 576; y += band)
            bands.emplace_back([theme, y](eng::Image& img) { textures::paintBackground(theme, img, y, y + band); });
        backgrounds.push_back(easel.add("bg/" + theme, 1024, 576, std::move(bands)));
        // Painted at twice the size and averaged down, so seams a pixel wide stay as soft as in the
        // full picture: a quarter of the full painting's work.
        thumbs.push_back(easel.add("bg/" + theme + "/thumb", 256, 144, {[theme](eng::Image& img) {
                                       eng::Image twice(2 * img.width(), 2 * img.height());
                                       // Called once for the full height, so a thumbnail is a
                                       // single job. It uses the list form of add(), which means
                                       // `img` already has storage when shrink writes into it.
                                       textures::paintBackground(theme, twice, 0, twice.height());
                                       paint::shrink(twice, img);
                                   }}));
    }
}

// Thrown things: meshes and textures.
void Library::Painting::addBodies() {
    for (const auto& f : kFruit) bodyTextures.push_back(f.name);
    for (const char* t : {"banana", "banana_freeze", "banana_frenzy", "banana_double", "bomb/round", "bomb/minus10"})
        bodyTextures.push_back(t);
    // Fruit get a "fruit/" prefix in the asset name ("fruit/apple") while the others keep theirs
    // ("banana_freeze"). The painter receives the bare kind in both cases.
    for (std::size_t i = 0; i < bodyTextures.size(); ++i)
        bodyImages.push_back(easel.add(i < kFruitCount ? "fruit/" + bodyTextures[i] : bodyTextures[i], atlas::kWidth,
                                       atlas::kHeight, [kind = bodyTextures[i]] { return textures::fruit(kind); }));
    for (std::size_t i = 0; i < kFruitCount; ++i)
        jobs.emplace_back([this, i] { bodies[i] = shapes::fruit(kFruit[i].name); });
    jobs.emplace_back([this] { bodies[kFruitCount] = shapes::banana(); });
    jobs.emplace_back([this] { bodies[kFruitCount + 1] = shapes::bomb(false, fuseTips[0]); });
    jobs.emplace_back([this] { bodies[kFruitCount + 2] = shapes::bomb(true, fuseTips[1]); });
    jobs.emplace_back([this] {
        plain = {shapes::quad(), shapes::sphere(), shapes::capsule(), shapes::cylinder(), shapes::cube()};
    });
}

// Effects and splatters.
void Library::Painting::addEffects() {
    for (const auto& name : fxNames) {
        // The size is needed now, before the picture exists, and has to equal that of the image
        // textures::effect later returns, since that one replaces it whole.
        const glm::ivec2 size = textures::effectSize(name);
        fx.push_back(easel.add(name, size.x, size.y, [name] { return textures::effect(name); }));
    }
    for (int i = 0; i < textures::kSplatterVariants; ++i)
        splats.push_back(easel.add("splat/" + std::to_string(i), textures::kSplatterSize, textures::kSplatterSize,
                                   [i] { return textures::splatter(i); }));
}

// The UI atlas: laid out now, each sprite painted by its own job.
void Library::Painting::addUiAtlas() {
    std::vector<SpriteSpec> specs = ui::textSprites();
    for (auto& s : ui::shapeSprites()) specs.push_back(std::move(s));
    SpriteAtlas& laid = uiAtlas.emplace("ui/atlas", std::move(specs), 1024);
    std::vector<std::function<void(eng::Image&)>> sprites;
    // These jobs ignore the image they are handed and paint through the atlas, which stays put
    // inside the Painting while they run.
    for (std::size_t i = 0; i < laid.size(); ++i) sprites.emplace_back([&laid, i](eng::Image&) { laid.paint(i); });
    const eng::Image& laidOut = *laid.texture()->image;
    // Swaps the easel's image into the atlas's texture, so that atlas, cache and painting share
    // one image. This must come before run(), which allocates the easel's image and not the one
    // made by the layout. `laidOut` refers to the image being replaced and must not be used
    // afterwards.
    laid.texture()->image = easel.add("ui/atlas", laidOut.width(), laidOut.height(), std::move(sprites));
}

std::unique_ptr<Library> Library::generate(const Options& options) {
    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<Library> lib(new Library());
    Painting p(options);
    p.addBackgrounds();
    p.addBodies();
    p.addEffects();
    p.addUiAtlas();
    // Has to finish before the naming below, which reads the names of finished meshes and the fuse
    // tips.
    p.easel.run(std::move(p.jobs));

    // Register everything by name.
    lib->nameBackgrounds(p, options);
    lib->nameBodies(p);
    lib->nameEffects(p);
    lib->nameUi(p);
    return lib;
}

void Library::nameBackgrounds(const Painting& p, const Options& options) {
    const auto& themeNames = p.themeNames;
    for (std::size_t i = 0; i < themeNames.size(); ++i) {
        const std::string name = "bg/" + themeNames[i], thumb = name + "/thumb";
        textures_[name] = textureOf(p.backgrounds[i], name, false);
        if (options.pixels && !options.cacheDir.empty()) {
            // Only the chosen theme's picture is shown in a run: the others can wait in the cache.
            textures_[name]->fetchPixels = [dir = options.cacheDir, name, theme = themeNames[i]](eng::Image& img) {
                // If the cached picture cannot be loaded, it is painted afresh in one call over
                // the full height instead of in bands.
                if (ArtCache(dir).load(name, img)) return;
                img.resize(img.width(), img.height());
                textures::paintBackground(theme, img, 0, img.height());
            };
        }
        textures_[thumb] = textureOf(p.thumbs[i], thumb, false);
        sprites_[thumb] = eng::makeSprite(textures_[thumb], thumb);
        themes_.push_back({themeNames[i], name, thumb});
    }
}

void Library::nameBodies(const Painting& p) {
    for (std::size_t i = 0; i < p.bodyTextures.size(); ++i) {
        const std::string name = i < kFruitCount ? "fruit/" + p.bodyTextures[i] : p.bodyTextures[i];
        textures_[name] = textureOf(p.bodyImages[i], name, true);
    }
    auto addSet = [&](const FruitMeshSet& set) {
        // Files each mesh under the name it carries, so the strings in the kind lists below must
        // equal the names the shape builders give. All three meshes of a set must be non-null.
        for (const auto& m : {set.whole, set.left, set.right}) meshes_[m->name] = m;
    };
    for (std::size_t i = 0; i < kFruitCount; ++i) {
        addSet(p.bodies[i]);
        const FruitRow& row = kFruit[i];
        const std::string base = std::string("fruit/") + row.name;
        // `base` serves as both mesh and texture name; the two do not clash because they live in
        // separate maps.
        FruitKind k{row.name, row.juice, row.skin, row.radius, base, base + "/left", base + "/right", base, base + "/flesh"};
        auto flesh = std::make_shared<eng::Sprite>();
        // Relies on the texture loop above: operator[] would quietly insert a null texture for a
        // missing name.
        flesh->texture = textures_[base];
        const float r = atlas::kFleshRadiusPx;
        // Left, top, width and height in pixels of the square around the flesh disc. A centre of
        // (100, 80) with radius 50, for example, would give (50, 30, 100, 100).
        flesh->rect = glm::vec4(atlas::kFleshCentrePx.x - r, atlas::kFleshCentrePx.y - r, 2.0f * r, 2.0f * r);
        flesh->name = k.flesh;
        sprites_[k.flesh] = flesh;
        fruits_.push_back(k);
    }
    addSet(p.bodies[kFruitCount]);
    addSet(p.bodies[kFruitCount + 1]);
    addSet(p.bodies[kFruitCount + 2]);
    // The three differ in glow, texture and badge but share the banana's meshes, and keep the
    // default collider size.
    powerUps_ = {
        {"freeze", rgba(110, 200, 255), "banana", "banana/left", "banana/right", "banana_freeze", "ui/powerup_freeze"},
        {"frenzy", rgba(255, 140, 30), "banana", "banana/left", "banana/right", "banana_frenzy", "ui/powerup_frenzy"},
        {"double", rgba(255, 210, 50), "banana", "banana/left", "banana/right", "banana_double", "ui/powerup_double"},
    };
    bombs_ = {
        {"round", 3.3f, p.fuseTips[0], "bomb/round", "bomb/round/left", "bomb/round/right", "bomb/round", ""},
        {"minus10", 3.2f, p.fuseTips[1], "bomb/minus10", "bomb/minus10/left", "bomb/minus10/right", "bomb/minus10",
         "ui/minus10"},
    };
    for (const auto& m : p.plain) meshes_[m->name] = m;
}

void Library::nameEffects(const Painting& p) {
    const auto& fxNames = p.fxNames;
    for (std::size_t i = 0; i < fxNames.size(); ++i) {
        // rfind with position 0 can match only at the start, so this is a prefix test. Trails get
        // both mipmaps and repeat; other effects get neither.
        const bool trail = fxNames[i].rfind("fx/trail/", 0) == 0;  // a blade's: repeated along the path
        textures_[fxNames[i]] = textureOf(p.fx[i], fxNames[i], trail);
        textures_[fxNames[i]]->repeat = trail;
        auto sp = eng::makeSprite(textures_[fxNames[i]], fxNames[i]);
        sp->pixelsPerUnit = 20.0f;  // effects are sized in world units: 128 px is 6.4 units
        sprites_[fxNames[i]] = sp;
    }
    for (int i = 0; i < textures::kSplatterVariants; ++i) {
        const std::string name = "splat/" + std::to_string(i);
        textures_[name] = textureOf(p.splats[static_cast<std::size_t>(i)], name, true);
        auto sp = eng::makeSprite(textures_[name], name);
        sp->pixelsPerUnit = 20.0f;  // 256 px: a splatter about 13 units across
        sprites_[name] = sp;
        splatters_.push_back(name);
    }
}

void Library::nameUi(const Painting& p) {
    // Taken as the atlas made it, without textureOf, because its sprites were built against this
    // very texture.
    textures_["ui/atlas"] = p.uiAtlas->texture();
    for (const auto& sp : p.uiAtlas->sprites()) sprites_[sp->name] = sp;
    for (const auto& b : ui::bladeStyles())
        blades_.push_back({b.name, eng::Color(b.core, 1.0f), eng::Color(b.glow, 1.0f), b.icon, b.trail});
}

// The maps compare with std::less<>, so a string_view is looked up without building a std::string.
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

// Returns a pointer into fruits_, valid as long as the library, since the list is filled only
// during generate(). Unlike the lookups above, a miss is not logged.
const FruitKind* Library::fruit(std::string_view name) const {
    for (const auto& f : fruits_)
        if (f.name == name) return &f;
    return nullptr;
}

namespace {
// Names come out in sorted order, because std::map iterates by key.
template <class Map>
std::vector<std::string> keys(const Map& m) {
    std::vector<std::string> out;
    for (const auto& [k, v] : m) out.push_back(k);
    return out;
}
}  // namespace

std::vector<eng::TexturePtr> Library::allTextures() const {
    std::vector<eng::TexturePtr> out;
    for (const auto& [name, t] : textures_) out.push_back(t);
    return out;
}

std::vector<eng::MeshPtr> Library::allMeshes() const {
    std::vector<eng::MeshPtr> out;
    for (const auto& [name, m] : meshes_) out.push_back(m);
    return out;
}

std::vector<std::string> Library::meshNames() const { return keys(meshes_); }
std::vector<std::string> Library::textureNames() const { return keys(textures_); }
std::vector<std::string> Library::spriteNames() const { return keys(sprites_); }

const Library& library() {
    // A local static is initialised once even if several threads arrive together; the others wait
    // for it. The default options apply: pixels on and no cache directory, so everything is
    // painted in this run.
    static const std::unique_ptr<Library> lib = Library::generate();
    return *lib;
}

}  // namespace assets
