#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/data/Image.h"
#include "engine/data/Mesh.h"

namespace assets {

/// A fruit kind as the scenes use it: what to draw whole and cut, and the colours of its juice.
struct FruitKind {
    std::string name;        ///< "apple"
    eng::Color juice{1.0f};  ///< splatter and juice particle colour
    eng::Color skin{1.0f};   ///< the skin's main colour (icons, menu text)
    float radius = 3.5f;     ///< sphere collider radius, world units
    std::string mesh;        ///< "fruit/apple"
    std::string leftHalf;    ///< "fruit/apple/left": the x <= 0 half, cut face towards +x
    std::string rightHalf;   ///< "fruit/apple/right": the x >= 0 half, cut face towards -x
    std::string texture;     ///< "fruit/apple": skin, flesh and stem in one texture for all three
    std::string flesh;       ///< sprite of the cut face's disc, "fruit/apple/flesh"
};

/// A power-up banana: the same banana shape with its own skin, glow and badge.
struct PowerUpKind {
    std::string name;                       ///< "freeze", "frenzy", "double"
    eng::Color glow{1.0f};                  ///< colour of its halo (draw "fx/glow" additively behind it)
    std::string mesh, leftHalf, rightHalf;  ///< "banana", "banana/left", "banana/right"
    std::string texture;                    ///< "banana_freeze", ...
    std::string icon;                       ///< "ui/powerup_freeze", ...
    glm::vec2 size{8.0f, 2.5f};             ///< length along x and thickness, world units (a capsule collider)
};

struct BombKind {
    std::string name;         ///< "round" (ends the game) or "minus10"
    float radius = 3.3f;      ///< sphere collider radius, world units
    glm::vec3 fuseTip{0.0f};  ///< where the spark sits, mesh coordinates
    std::string mesh, leftHalf, rightHalf, texture;
    std::string mark;  ///< badge sprite shown on or over it ("ui/minus10"), empty for none
};

struct ThemeInfo {
    std::string name;       ///< "wood", "slate", "bamboo", "night", "dojo"
    std::string texture;    ///< "bg/wood": 1024 x 576
    std::string thumbnail;  ///< "bg/wood/thumb": 256 x 144, a texture and a sprite of that name
};

struct BladeInfo {
    std::string name;                   ///< "1".."6"
    eng::Color core{1.0f}, glow{1.0f};  ///< trail colours: the hot middle and the soft edge
    std::string icon;                   ///< swatch sprite for the shop
    std::string trail;                  ///< the trail's texture: its colour and pattern ("fx/trail/1")
};

/// Every procedural asset, made once at start-up and kept in memory, found by name. Meshes wind
/// clockwise seen from outside (cross(b - a, c - a) points out) in the game's left-handed frame;
/// texture (0, 0) is the image's top left. Lit fruit draw texture x vertex colour (a grey
/// occlusion term) x material colour.
class Library {
public:
    struct Options {
        /// False: every texture knows its size but holds no pixels (a headless run draws nothing);
        /// meshes are made either way, since colliders and the game logic read them.
        bool pixels = true;
        /// Where painted images are kept between runs (see ArtCache); empty keeps none.
        std::filesystem::path cacheDir;
    };

    /// Generates everything; the same bytes on every run. Uses a few threads while it works.
    static std::unique_ptr<Library> generate(const Options& options);
    static std::unique_ptr<Library> generate() { return generate(Options{}); }

    /// Every texture, for uploading them all during loading.
    std::vector<eng::TexturePtr> allTextures() const;
    std::vector<eng::MeshPtr> allMeshes() const;

    /// The named asset, or null (and one log line) when there is none.
    eng::MeshPtr mesh(std::string_view name) const;
    eng::TexturePtr texture(std::string_view name) const;
    eng::SpritePtr sprite(std::string_view name) const;

    const std::vector<FruitKind>& fruits() const { return fruits_; }
    /// The fruit kind of that name, or null.
    const FruitKind* fruit(std::string_view name) const;
    const std::vector<PowerUpKind>& powerUps() const { return powerUps_; }
    const std::vector<BombKind>& bombs() const { return bombs_; }
    const std::vector<ThemeInfo>& themes() const { return themes_; }
    const std::vector<BladeInfo>& blades() const { return blades_; }
    /// Sprite names of the juice splatters ("splat/0", ...), to pick one at random.
    const std::vector<std::string>& splatters() const { return splatters_; }

    std::vector<std::string> meshNames() const;
    std::vector<std::string> textureNames() const;
    std::vector<std::string> spriteNames() const;

private:
    struct Painting;  // what generate() has set going but not yet named
    Library() = default;
    void nameBackgrounds(const Painting& p, const Options& options);
    void nameBodies(const Painting& p);
    void nameEffects(const Painting& p);
    void nameUi(const Painting& p);
    std::map<std::string, eng::MeshPtr, std::less<>> meshes_;
    std::map<std::string, eng::TexturePtr, std::less<>> textures_;
    std::map<std::string, eng::SpritePtr, std::less<>> sprites_;
    std::vector<FruitKind> fruits_;
    std::vector<PowerUpKind> powerUps_;
    std::vector<BombKind> bombs_;
    std::vector<ThemeInfo> themes_;
    std::vector<BladeInfo> blades_;
    std::vector<std::string> splatters_;
};

/// The game's one library, generated on first use (thread-safe) and kept for the whole run.
const Library& library();

}  // namespace assets
