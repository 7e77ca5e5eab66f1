#include "scenes/ThrownObjects.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/GameModes.h"
#include "gameplay/Tags.h"
#include "powerups/DestroyBombOrPowerUp.h"
#include "powerups/RotateObject.h"
#include "powerups/StayUpright.h"
#include "scenes/Resources.h"
#include "slicing/DestroyFruit.h"
#include "slicing/DestroyGameObject.h"
#include "slicing/SliceFlash.h"
#include "slicing/SplatterFade.h"

namespace scenes {

using eng::Color;
using eng::SceneObject;
using eng::World;

namespace {

constexpr float kGravity = -50.0f;  // world units / s²: the field is tall, Earth's 9.81 looks floaty here

// The names of what a cut leaves: registered, looked up by the thrown objects and made ready
// ahead of play, so each is spelled once.
std::string gibsTemplate(const std::string& fruit, int cut) { return "gibs/" + fruit + "/" + std::to_string(cut); }
std::string sliceTemplate(const std::string& fruit, int cut) { return "slice/" + fruit + "/" + std::to_string(cut); }
std::string splatterTemplate(const std::string& fruit, std::size_t i) {
    return "splatter/" + fruit + "/" + std::to_string(i);
}
std::string burstTemplate(const std::string& fruit) { return "burst/" + fruit; }
std::string bananaBurstTemplate(const char* kind) { return std::string("fx/burst/") + kind; }
std::string bombGibsTemplate(const char* kind) { return std::string("gibs/bomb/") + kind; }

/// Degrees about z that turn a half's x-split into the cut of each debris number.
float cutTurn(int debris) {
    switch (debris) {
        case 1: return 90.0f;   // horizontal swipe: halves part up and down
        case 2: return -45.0f;  // swipe up towards +x
        case 3: return 45.0f;   // swipe up towards -x
        default: return 0.0f;   // vertical swipe: halves part left and right
    }
}

SceneObject& meshChild(World& w, SceneObject& parent, const std::string& mesh, const eng::MaterialPtr& material) {
    SceneObject& m = w.create("Mesh", &parent);
    auto& r = m.add<eng::MeshRenderer>();
    r.mesh = art().mesh(mesh);
    r.material = material;
    return m;
}

SceneObject& spriteChild(World& w, SceneObject& parent, const std::string& name, const std::string& sprite, Color color,
                         float scale, glm::vec3 local, eng::MaterialPtr material = nullptr) {
    SceneObject& s = w.create(name, &parent);
    s.transform().setLocalPosition(local);
    s.transform().setLocalScale(glm::vec3(scale));
    auto& r = s.add<eng::SpriteRenderer>();
    r.sprite = art().sprite(sprite);
    r.color = color;
    if (material) r.material = std::move(material);
    return s;
}

void sliceable(SceneObject& o, const char* tag) {
    o.tag = tag;
    o.layer = layers::kSliceable;
    auto& rb = o.add<eng::RigidBody>();
    rb.mass = 1.0f;
    rb.angularDrag = 0.0f;
}

/// Two halves that part along the cut, tumble and fall, then go.
SceneObject& halves(World& w, const std::string& left, const std::string& right, const eng::MaterialPtr& material,
                    int debris, float spinSign) {
    SceneObject& root = w.create("Debris");
    // The turn goes into each half's own pose: copying a template sets the root's rotation to the
    // one the copier passes, which would undo a turn on the root.
    const glm::quat turn = eng::eulerDegrees({0.0f, 0.0f, cutTurn(debris)});
    // The halves stay under the root (which never moves, so they fly as freely), and go with it:
    // a copy that keeps its pieces can be recycled whole.
    auto& d = root.add<game::DestroyGameObject>();
    d.delay = 2.2f;
    d.pushChildAmount = 600.0f;  // ~12 units/s apart for a half 0.5 units off centre
    int side = 0;
    for (const std::string* half : {&left, &right}) {
        SceneObject& h = w.create(side == 0 ? "Left" : "Right", &root);
        h.layer = layers::kDebris;
        h.transform().setLocalPosition(turn * glm::vec3(side == 0 ? -0.5f : 0.5f, 0.0f, 0.0f));
        // Turn each half towards the camera so the player sees the flesh, not the rind's edge.
        h.transform().setLocalRotation(turn * glm::angleAxis(side == 0 ? 0.7f : -0.7f, glm::vec3(0.0f, 1.0f, 0.0f)));
        auto& rb = h.add<eng::RigidBody>();
        rb.mass = 0.5f;
        auto& c = h.add<eng::SphereCollider>();
        c.radius = 1.0f;
        c.isTrigger = true;
        h.add<game::RotateObject>().rotation = {0.0f, 40.0f * spinSign, (side == 0 ? 140.0f : -140.0f) * spinSign};
        meshChild(w, h, *half, material);
        ++side;
    }
    return root;
}

void juiceBurst(World& w, const std::string& name, Color juice) {
    w.registerTemplate(name, [juice](World& world) -> SceneObject& {
         SceneObject& o = world.create("JuiceBurst");
         auto& ps = o.add<eng::ParticleSystem>();
         ps.main = {.duration = 0.3f,
                    .looping = false,
                    .startLifetime = {0.35f, 0.75f},
                    .startSpeed = {14.0f, 34.0f},
                    .startSize = {0.7f, 1.6f},
                    .startColor = {juice, juice * 0.75f + Color(0, 0, 0, 0.25f)},
                    .gravityModifier = 1.0f,
                    .drag = 1.5f,
                    .maxParticles = 60};
         ps.emission = {.rateOverTime = 0.0f, .bursts = {{.time = 0.0f, .count = 36}}};
         ps.shape = {.type = eng::EmitShape::Sphere, .radius = 1.5f};
         ps.colorOverLifetime = eng::Gradient::fadeOut(Color(1.0f));
         ps.sizeOverLifetime = eng::Curve({{0.0f, 0.6f}, {0.2f, 1.0f}, {1.0f, 0.2f}});
         ps.render = {.mode = eng::ParticleRenderMode::Stretched, .lengthScale = 1.0f, .velocityScale = 0.04f};
         ps.material = alphaMaterial("fx/droplet");
         o.add<game::DestroyGameObject>().delay = 1.2f;
         return o;
     }).recycle = true;
}

/// A fruit as thrown in a round (a trigger sphere) or as it waits on the menu (a kinematic
/// capsule that gravity leaves alone).
SceneObject& fruit(World& world, const assets::FruitKind& k, std::size_t splatCount, int index, bool inGame) {
    const std::string& base = k.name;
    SceneObject& o = world.create((inGame ? "Fruit_" : "MenuFruit_") + base);
    sliceable(o, game::Tags::fruitTag);
    if (inGame) {
        auto& c = o.add<eng::SphereCollider>();
        c.radius = k.radius;
        c.isTrigger = true;
    } else {
        auto& c = o.add<eng::CapsuleCollider>();
        c.radius = k.radius * 1.2f;
        c.height = k.radius * 2.4f;
        c.isTrigger = true;
        o.get<eng::RigidBody>()->isKinematic = true;
        o.get<eng::RigidBody>()->useGravity = false;
    }
    auto& df = o.add<game::DestroyFruit>();
    df.inGameScene = inGame;
    for (std::size_t i = 0; i < splatCount; ++i)
        df.fruitSplatterPrefabs.push_back(world.findTemplate(splatterTemplate(base, i)));
    df.fruitExplosionParticleSystem = world.findTemplate(burstTemplate(base));
    const eng::Template** gibs[] = {&df.gibsForVerticalCuts, &df.gibsForHorizontalCuts, &df.gibsFor1DiagonalCuts,
                                    &df.gibsForDiagonalCuts};
    const eng::Template** slices[] = {&df.sliceForVerticalCuts, &df.sliceForHorizontalCuts, &df.sliceFor1DiagonalCuts,
                                      &df.sliceForDiagonalCuts};
    for (int n = 0; n < 4; ++n) {
        *gibs[n] = world.findTemplate(gibsTemplate(base, n));
        *slices[n] = world.findTemplate(sliceTemplate(base, n));
    }
    df.splatSounds = assets::soundVariants(sounds(), assets::sound::kSplat);
    // Each kind tumbles its own way, so a screenful never spins in step.
    const float s = index % 2 ? 1.0f : -1.0f;
    o.add<game::RotateObject>().rotation = {25.0f + 9.0f * static_cast<float>(index % 4), 50.0f * s,
                                            35.0f + 12.0f * static_cast<float>(index % 3)};
    meshChild(world, o, k.mesh, litMaterial(k.texture));
    return o;
}

void registerFruit(World& w, const assets::FruitKind& k, int index) {
    const std::string base = k.name;
    const eng::MaterialPtr skin = litMaterial(k.texture);
    for (int n = 0; n < 4; ++n) {
        // What a cut leaves is copied many times a second: recycled rather than built afresh.
        w.registerTemplate(gibsTemplate(base, n), [k, skin, n, index](World& world) -> SceneObject& {
             return halves(world, k.leftHalf, k.rightHalf, skin, n, index % 2 ? 1.0f : -1.0f);
         }).recycle = true;
        w.registerTemplate(sliceTemplate(base, n), [k, n](World& world) -> SceneObject& {
             SceneObject& o = world.create("Slice");
             Color c = glm::mix(Color(1.0f), k.juice, 0.35f);
             c.a = 0.95f;
             // The streak runs along the swipe: perpendicular to the cut's x-split. The turn sits on
             // the child, as the copier sets the root's rotation.
             SceneObject& streak = spriteChild(world, o, "Streak", "fx/slash", c, 1.0f, glm::vec3(0.0f),
                                               additiveMaterial("fx/slash"));
             streak.transform().setLocalRotation(eng::eulerDegrees({0.0f, 0.0f, cutTurn(n) + 90.0f}));
             streak.transform().setLocalScale({1.5f, 1.0f, 1.0f});
             o.add<game::SliceFlash>();
             return o;
         }).recycle = true;
    }
    const auto& splats = art().splatters();
    for (std::size_t i = 0; i < splats.size(); ++i) {
        w.registerTemplate(splatterTemplate(base, i), [k, name = splats[i], i](World& world) -> SceneObject& {
             SceneObject& o = world.create("Splatter");
             Color c = k.juice;
             c.a = 0.8f;
             // About one and a half fruit across.
             const float size = 0.9f * k.radius * (0.9f + 0.1f * static_cast<float>(i % 3));
             spriteChild(world, o, "Quad", name, c, size, glm::vec3(0.0f));
             o.add<game::SplatterFade>().timeBeforeFadeStarts = 4.0f;
             return o;
         }).recycle = true;
    }
    juiceBurst(w, burstTemplate(base), k.juice);

    auto fruitRecipe = [k, splatCount = splats.size(), index](bool inGame) {
        return [=](World& world) -> SceneObject& { return fruit(world, k, splatCount, index, inGame); };
    };
    w.registerTemplate(fruitTemplate(base), fruitRecipe(true));
    w.registerTemplate(menuFruitTemplate(base), fruitRecipe(false));
}

/// The blast: a fiery flash, a shock ring and smoke, with the boom.
void registerBombBlast(World& w) {
    w.registerTemplate("fx/bombBlast", [](World& world) -> SceneObject& {
         SceneObject& o = world.create("BombBlast");
         auto& fire = o.add<eng::ParticleSystem>();
         fire.main = {.duration = 0.2f,
                      .looping = false,
                      .startLifetime = {0.3f, 0.7f},
                      .startSpeed = {10.0f, 45.0f},
                      .startSize = {3.0f, 7.0f},
                      .startColor = {Color(1.0f, 0.85f, 0.4f, 1.0f), Color(1.0f, 0.45f, 0.1f, 1.0f)},
                      .drag = 2.5f,
                      .maxParticles = 80};
         fire.emission = {.rateOverTime = 0.0f, .bursts = {{.time = 0.0f, .count = 60}}};
         fire.shape = {.type = eng::EmitShape::Sphere, .radius = 2.0f};
         fire.colorOverLifetime = eng::Gradient::fadeOut(Color(1.0f));
         fire.sizeOverLifetime = eng::Curve({{0.0f, 0.5f}, {0.3f, 1.0f}, {1.0f, 1.4f}});
         fire.material = additiveMaterial("fx/flame");
         SceneObject& smoke = world.create("Smoke", &o);
         auto& s = smoke.add<eng::ParticleSystem>();
         s.main = {.duration = 0.3f,
                   .looping = false,
                   .startLifetime = {0.9f, 1.6f},
                   .startSpeed = {4.0f, 14.0f},
                   .startSize = {5.0f, 9.0f},
                   .startColor = {Color(0.2f, 0.2f, 0.22f, 0.7f), Color(0.35f, 0.33f, 0.3f, 0.6f)},
                   .gravityModifier = -0.05f,
                   .drag = 1.2f,
                   .maxParticles = 30};
         s.emission = {.rateOverTime = 0.0f, .bursts = {{.time = 0.05f, .count = 24}}};
         s.shape = {.type = eng::EmitShape::Sphere, .radius = 3.0f};
         s.colorOverLifetime = eng::Gradient::fadeOut(Color(1.0f));
         s.sizeOverLifetime = eng::Curve({{0.0f, 0.6f}, {1.0f, 1.6f}});
         s.material = alphaMaterial("fx/smoke");
         auto& d = o.add<game::DestroyGameObject>();
         d.delay = 2.0f;
         d.destroySound = sound(assets::sound::kBombBoom);
         return o;
     }).recycle = true;
}

/// The sparkle a power-up banana bursts into when cut.
void registerPowerUpBurst(World& w, const std::string& name, Color glow) {
    w.registerTemplate(name, [glow](World& world) -> SceneObject& {
         SceneObject& o = world.create("PowerUpBurst");
         auto& ps = o.add<eng::ParticleSystem>();
         ps.main = {.duration = 0.2f,
                    .looping = false,
                    .startLifetime = {0.5f, 1.0f},
                    .startSpeed = {12.0f, 30.0f},
                    .startSize = {1.2f, 2.6f},
                    .startRotation = {0.0f, 360.0f},
                    .startColor = {glow, Color(1.0f)},
                    .gravityModifier = 0.3f,
                    .drag = 1.8f,
                    .maxParticles = 60};
         ps.emission = {.rateOverTime = 0.0f, .bursts = {{.time = 0.0f, .count = 40}}};
         ps.shape = {.type = eng::EmitShape::Sphere, .radius = 2.0f};
         ps.colorOverLifetime = eng::Gradient::fadeOut(Color(1.0f));
         ps.rotationSpeed = {-180.0f, 180.0f};
         ps.material = additiveMaterial("fx/star");
         o.add<game::DestroyGameObject>().delay = 1.5f;
         return o;
     }).recycle = true;
}

/// A thrown object other than a fruit: its type and the name of its kind in the art.
struct Other {
    game::ObjectType type;
    const char* kind;
};
constexpr Other kBananas[] = {{game::ObjectType::TwoTimesScoreBanana, "double"},
                              {game::ObjectType::FrenzyBanana, "frenzy"},
                              {game::ObjectType::FreezeBanana, "freeze"}};
constexpr Other kBombs[] = {{game::ObjectType::MinusTenBomb, "minus10"}, {game::ObjectType::GameOverBomb, "round"}};

/// A power-up banana and its burst.
void registerBanana(World& w, Other other, const assets::PowerUpKind* p) {
    const std::string burst = bananaBurstTemplate(other.kind);
    registerPowerUpBurst(w, burst, p->glow);
    w.registerTemplate(otherTemplate(static_cast<int>(other.type)), [p, other, burst](World& world) -> SceneObject& {
        SceneObject& o = world.create(std::string("Banana_") + other.kind);
        sliceable(o, game::kBombOrPowerUpTag);
        auto& c = o.add<eng::CapsuleCollider>();
        c.radius = p->size.y * 0.6f;
        c.height = p->size.x;
        c.direction = 0;
        c.isTrigger = true;
        auto& hit = o.add<game::DestroyBombOrPowerUp>();
        hit.oType = other.type;
        const eng::Template* b = world.findTemplate(burst);
        hit.twoTimesScoreParticleEffect = hit.frenzyParticleEffect = hit.freezeParticleEffect = b;
        o.add<game::RotateObject>().rotation = {0.0f, 0.0f, 160.0f};
        Color glow = p->glow;
        glow.a = 0.85f;
        // A halo stretched along the banana, not a disc: the fruit's own shape reads first.
        SceneObject& halo = spriteChild(world, o, "Glow", "fx/glow", glow, 1.0f, {0.0f, 0.2f, 2.5f},
                                        additiveMaterial("fx/glow"));
        halo.transform().setLocalScale({2.0f, 1.2f, 1.0f});
        meshChild(world, o, p->mesh, litMaterial(p->texture));
        // The effect's badge, riding in the banana's curve (about 4 units across, where the
        // banana is about 7 long), so it marks the banana without hiding it; level, to read.
        spriteChild(world, o, "Icon", p->icon, Color(1.0f), 1.0f, {0.0f, 3.0f, -3.0f}).add<game::StayUpright>();
        return o;
    });
}

/// The fuse's spark: a flickering glow and a spray of sparks.
void fuseSpark(World& world, SceneObject& bomb, const assets::BombKind& k) {
    SceneObject& spark = world.create("Spark", &bomb);
    spark.transform().setLocalPosition(k.fuseTip);
    auto& ps = spark.add<eng::ParticleSystem>();
    ps.main = {.duration = 1.0f,
               .looping = true,
               .startLifetime = {0.15f, 0.35f},
               .startSpeed = {4.0f, 10.0f},
               .startSize = {0.4f, 0.9f},
               .startColor = {Color(1.0f, 0.95f, 0.6f, 1.0f), Color(1.0f, 0.55f, 0.15f, 1.0f)},
               .gravityModifier = 0.2f,
               .maxParticles = 40};
    ps.emission = {.rateOverTime = 45.0f};
    ps.shape = {.type = eng::EmitShape::Sphere, .radius = 0.3f};
    ps.colorOverLifetime = eng::Gradient::fadeOut(Color(1.0f));
    ps.render = {.mode = eng::ParticleRenderMode::Stretched, .lengthScale = 1.0f, .velocityScale = 0.05f};
    ps.material = additiveMaterial("fx/spark");
    spriteChild(world, spark, "Flare", "fx/glow", Color(1.0f, 0.7f, 0.3f, 0.9f), 0.45f, {0.0f, 0.0f, -0.5f},
                additiveMaterial("fx/glow"));
}

/// A bomb and the halves it leaves.
void registerBomb(World& w, Other other, const assets::BombKind* k) {
    const std::string gibs = bombGibsTemplate(other.kind);
    const eng::MaterialPtr mat = litMaterial(k->texture);
    w.registerTemplate(gibs, [k, mat](World& world) -> SceneObject& {
         return halves(world, k->leftHalf, k->rightHalf, mat, 1, 1.0f);
     }).recycle = true;
    w.registerTemplate(otherTemplate(static_cast<int>(other.type)), [k, other, gibs](World& world) -> SceneObject& {
        SceneObject& o = world.create(std::string("Bomb_") + other.kind);
        sliceable(o, game::kBombOrPowerUpTag);
        auto& c = o.add<eng::SphereCollider>();
        c.radius = k->radius;
        c.isTrigger = true;
        auto& hit = o.add<game::DestroyBombOrPowerUp>();
        hit.oType = other.type;
        hit.minusTenBombGibs = hit.gameOverBombGibs = world.findTemplate(gibs);
        hit.minusTenParticleEffect = hit.gameOverBombParticleEffect = world.findTemplate("fx/bombBlast");
        meshChild(world, o, k->mesh, litMaterial(k->texture));
        fuseSpark(world, o, *k);
        if (!k->mark.empty()) spriteChild(world, o, "Mark", k->mark, Color(1.0f), 2.4f, {0.0f, 0.0f, -k->radius - 0.5f});
        return o;
    });
}

void registerBombsAndBananas(World& w) {
    const auto& bombs = art().bombs();
    const auto& power = art().powerUps();
    auto bombKind = [&](const char* name) -> const assets::BombKind* {
        for (const auto& b : bombs)
            if (b.name == name) return &b;
        return bombs.empty() ? nullptr : &bombs.front();
    };
    auto powerKind = [&](const char* name) -> const assets::PowerUpKind* {
        for (const auto& p : power)
            if (p.name == name) return &p;
        return power.empty() ? nullptr : &power.front();
    };

    registerBombBlast(w);
    for (Other other : kBananas)
        if (const assets::PowerUpKind* p = powerKind(other.kind)) registerBanana(w, other, p);
    for (Other other : kBombs)
        if (const assets::BombKind* k = bombKind(other.kind)) registerBomb(w, other, k);
}

}  // namespace

std::string fruitTemplate(const std::string& kind) { return "fruit/" + kind; }
std::string menuFruitTemplate(const std::string& kind) { return "menufruit/" + kind; }
std::string otherTemplate(int objectType) {
    static const char* names[] = {"banana/double", "banana/frenzy", "banana/freeze", "bomb/minus10", "bomb/gameover"};
    return objectType >= 0 && objectType < 5 ? std::string("thrown/") + names[objectType] : std::string();
}

void registerThrownObjects(World& world) {
    int i = 0;
    for (const auto& k : art().fruits()) registerFruit(world, k, i++);
    registerBombsAndBananas(world);
}

void prepareLeftovers(World& w) {
    auto ready = [&](const std::string& name, std::size_t count) {
        if (const eng::Template* t = w.findTemplate(name)) w.prepareCopies(*t, count);
    };
    // Counts: the most seen at once in autoplayed rounds (debris 4, bursts 3, the rest 2).
    for (const auto& k : art().fruits()) {
        for (int n = 0; n < 4; ++n) {
            ready(gibsTemplate(k.name, n), 4);
            ready(sliceTemplate(k.name, n), 2);
        }
        for (std::size_t i = 0; i < art().splatters().size(); ++i) ready(splatterTemplate(k.name, i), 2);
        ready(burstTemplate(k.name), 3);
    }
    ready("fx/bombBlast", 2);
    for (Other other : kBombs) ready(bombGibsTemplate(other.kind), 2);
    for (Other other : kBananas) ready(bananaBurstTemplate(other.kind), 2);
}

void setUpFieldPhysics() {
    eng::PhysicsWorld* physics = eng::PhysicsWorld::current();
    if (!physics) return;
    physics->setGravity({0.0f, kGravity, 0.0f});
    for (int l = 0; l < 32; ++l) physics->setLayersCollide(layers::kDebris, l, false);
}

}  // namespace scenes
