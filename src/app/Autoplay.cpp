/*
 * Plays the game through the engine's pointer input, as a player's finger or mouse would. Each
 * call of feed either sends one point of the planned path, waits out a rest, or looks for
 * something new to do. The planners project scene objects into window pixels and leave their
 * result in path_, which feed then empties point by point, so no new plan is made while a swipe is
 * under way. A scene load discards the path and the choices made about fruit.
 */
#include "app/Autoplay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/GameModes.h"
#include "gameplay/Tags.h"
#include "powerups/DestroyBombOrPowerUp.h"

namespace app {

namespace {
// Counts the steps between points, so a swipe has six points and takes six calls of feed.
constexpr int kSwipeFrames = 5;
constexpr float kSwipeHalfLength = 120.0f;  // pixels

// Projects p onto the line and clamps to the ends. For p (3,4) and a segment from (0,0) to (10,0),
// t is 0.3 and the distance 4. A segment of zero length keeps t at 0 and measures to a, avoiding a
// division by zero.
float distanceToSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + t * ab));
}

// Flips y, since camera screen coordinates grow upward and pointer coordinates downward: at height
// 720, a y of 700 becomes 20. Everything planned below is in this flipped space.
glm::vec2 toWindow(const eng::Engine& e, glm::vec3 screen) {
    return {screen.x, static_cast<float>(e.screen().height) - screen.y};
}
}  // namespace

Autoplay::Autoplay(float skill, std::uint64_t seed) : skill_(skill), rng_(seed ^ 0xA5A5F00DULL) {}

// Draws once per fruit and remembers the answer. Drawing again at every look would wear the skill
// away: a chance of 0.5 asked three times cuts seven fruit in eight.
bool Autoplay::wants(eng::SceneObject* fruit) {
    for (const Decision& d : decided_)
        if (d.fruit == fruit) return d.cut;
    const bool cut = rng_.value() < skill_;
    decided_.push_back(Decision{fruit, cut});
    return cut;
}

// Refills out with either the things to cut or the bombs, never both. Without a main camera it
// stays empty, and the planners then find nothing to swipe.
void Autoplay::collect(eng::Engine& engine, bool bombs, std::vector<Target>& out) {
    out.clear();
    const eng::Camera* cam = eng::Camera::main();
    if (!cam) return;
    // Targets are fruit and power-up bananas; the other list is the bombs to steer around.
    candidates_.clear();
    if (!bombs) engine.world().findAllWithTag(game::Tags::fruitTag, candidates_);
    engine.world().findAllWithTag(game::kBombOrPowerUpTag, candidates_);
    for (eng::SceneObject* o : candidates_) {
        if (auto* kind = o->get<game::DestroyBombOrPowerUp>()) {
            const bool bomb = kind->oType == game::ObjectType::MinusTenBomb || kind->oType == game::ObjectType::GameOverBomb;
            if (bomb != bombs) continue;
        } else if (bombs) {
            // An object without the component cannot be a bomb, so it counts only as something to
            // cut.
            continue;
        }
        const glm::vec3 p = o->transform().position();
        const glm::vec2 s = toWindow(engine, cam->worldToScreenPoint(p));
        glm::vec2 v(0.0f);
        if (auto* rb = o->get<eng::RigidBody>()) {
            // Projects the position 0.1 s ahead and divides the shift by that time, giving pixels
            // per second with perspective included. A shift of 12 pixels means 120 per second;
            // gravity within that time is ignored.
            const glm::vec2 ahead = toWindow(engine, cam->worldToScreenPoint(p + rb->velocity() * 0.1f));
            v = (ahead - s) / 0.1f;
        }
        // The radius is how wide four world units look at this depth, with a floor of 20 pixels so
        // that a distant bomb still gets a margin.
        const glm::vec2 edge = toWindow(engine, cam->worldToScreenPoint(p + glm::vec3(4.0f, 0.0f, 0.0f)));
        out.push_back(Target{o, s, v, std::max(20.0f, glm::length(edge - s))});
    }
}

bool Autoplay::pressButton(eng::Engine& engine, double now) {
    if (now - sceneSince_ < 0.6) return false;  // let the screen settle, as a person would
    if (++buttonLook_ % 15 != 0) return false;  // a glance at the buttons four times a second
    engine.world().findObjectsOfType(buttons_);
    for (eng::Button* b : buttons_) {
        if (b->object().name != "Continue" || !b->interactable) continue;
        const auto* rect = b->object().get<eng::RectTransform>();
        if (!rect) continue;
        const auto c = rect->windowCorners();
        const glm::vec2 centre = (c[0] + c[2]) * 0.5f;
        // Two equal points put the press and the release in successive calls of feed; a single
        // point would do both in one.
        path_ = {centre, centre};
        return true;
    }
    return false;
}

bool Autoplay::planMenuSlice(eng::Engine& engine) {
    std::vector<Target>& fruit = fruit_;
    collect(engine, false, fruit);
    const float w = static_cast<float>(engine.screen().width);
    const float h = static_cast<float>(engine.screen().height);
    fruit.erase(std::remove_if(fruit.begin(), fruit.end(),
                               [&](const Target& t) {
                                   return t.screen.x < 0 || t.screen.y < 0 || t.screen.x > w || t.screen.y > h;
                               }),
                fruit.end());
    if (fruit.empty()) return false;
    // The index stays in bounds because the upper end is taken as exclusive. Bombs and skill play
    // no part in this choice.
    const Target& t = fruit[static_cast<std::size_t>(rng_.range(0, static_cast<int>(fruit.size())))];
    path_.clear();
    for (int i = 0; i <= kSwipeFrames; ++i) {
        const float f = static_cast<float>(i) / kSwipeFrames;
        // A shallow stroke from 120 pixels left and 30 below the fruit to 120 right and 30 above,
        // crossing its centre halfway.
        path_.push_back(t.screen + glm::vec2(-kSwipeHalfLength + 2.0f * kSwipeHalfLength * f, 30.0f - 60.0f * f));
    }
    return true;
}

bool Autoplay::planSwipe(eng::Engine& engine) {
    const float w = static_cast<float>(engine.screen().width);
    const float h = static_cast<float>(engine.screen().height);
    std::vector<Target>& fruit = fruit_;
    collect(engine, false, fruit);
    const std::vector<Target>& bombs = bombs_;
    collect(engine, true, bombs_);
    // A fruit back in its pool (inactive) or gone with its scene is decided afresh next time.
    std::erase_if(decided_, [](const Decision& d) { return !d.fruit || !d.fruit->activeInHierarchy(); });
    // Well inside the screen, and wanted; the lowest first, since it will fall out soonest.
    fruit.erase(std::remove_if(fruit.begin(), fruit.end(),
                               [&](const Target& t) {
                                   // The bounds come first so that a fruit still outside them uses
                                   // up no random draw and gets no decision yet.
                                   return t.screen.x < 40 || t.screen.x > w - 40 || t.screen.y < 40 || t.screen.y > h - 30 ||
                                          !wants(t.object);
                               }),
                fruit.end());
    if (fruit.empty()) return false;
    // Window y grows downward, so the largest y is the lowest fruit.
    std::sort(fruit.begin(), fruit.end(), [](const Target& a, const Target& b) { return a.screen.y > b.screen.y; });
    const float seconds = kSwipeFrames / 60.0f;
    for (const Target& t : fruit) {
        // Aims where the fruit will be at mid-swipe, about 0.042 s on: at 600 pixels per second
        // that leads it by 25 pixels.
        const glm::vec2 aim = t.screen + t.velocity * (seconds * 0.5f);
        // Try a few directions; keep the one that passes farthest from every bomb.
        float bestClearance = -1.0f;
        glm::vec2 bestDir(1.0f, 0.0f);
        // Half a turn is enough, since a reversed stroke covers the same line. The steps are 22.5
        // degrees and the jitter under 9 either way, so neighbouring directions never swap places.
        for (int k = 0; k < 8; ++k) {
            const float a = static_cast<float>(k) * 3.14159265f / 8.0f + rng_.range(-0.15f, 0.15f);
            const glm::vec2 dir(std::cos(a), std::sin(a));
            const glm::vec2 from = aim - dir * kSwipeHalfLength;
            const glm::vec2 to = aim + dir * kSwipeHalfLength;
            // With no bombs this value stands, and the first direction wins because later ones
            // must be strictly better.
            float clearance = 1e9f;
            // Each bomb is moved along its velocity up to 0.125 s ahead and measured against the
            // whole stroke, not just the blade's place at that moment. The result is negative when
            // the stroke would pass through it.
            for (const Target& b : bombs)
                for (float when : {0.0f, 0.5f, 1.0f, 1.5f})  // while the blade and its hit boxes are there
                    clearance = std::min(clearance,
                                         distanceToSegment(b.screen + b.velocity * (seconds * when), from, to) - b.radius);
            if (clearance > bestClearance) {
                bestClearance = clearance;
                bestDir = dir;
            }
        }
        // Only this fruit is given up; the next lowest is still tried.
        if (bestClearance < 70.0f) continue;  // too close to a bomb: wait for a better moment
        path_.clear();
        for (int i = 0; i <= kSwipeFrames; ++i) {
            const float f = static_cast<float>(i) / kSwipeFrames;
            path_.push_back(aim + bestDir * (-kSwipeHalfLength + 2.0f * kSwipeHalfLength * f));
        }
        return true;
    }
    return false;
}

void Autoplay::feed(eng::Engine& engine, double now) {
    eng::Input& in = engine.input();
    const int scene = engine.world().currentScene();
    // Compares the count of loads rather than the scene index, so reloading the same scene also
    // resets the state.
    if (engine.world().sceneLoads() != sceneLoads_) {
        sceneLoads_ = engine.world().sceneLoads();
        sceneSince_ = now;
        decided_.clear();
        path_.clear();
        // Lifts a pointer held in mid-swipe, which would otherwise stay down in the new scene with
        // no path left to release it.
        if (down_) in.pointerUp(in.pointerPosition(), now);
        down_ = false;
        rest_ = 0;
        menuSliced_ = false;
    }
    if (!path_.empty()) {
        const glm::vec2 p = path_.front();
        path_.erase(path_.begin());
        if (!down_) {
            in.pointerDown(p, now);
            down_ = true;
        } else {
            in.pointerMove(p, now);
        }
        // The last point is sent as a move and then released in the same call.
        if (path_.empty()) {
            in.pointerUp(p, now);
            down_ = false;
            // A person needs a moment between swipes; a weaker one a little longer.
            // (at least the 0.15 s that a swipe's hit boxes linger).
            rest_ = 10 + static_cast<int>((1.0f - skill_) * 12.0f) + rng_.range(0, 4);
        }
        return;
    }
    // Counted in calls of feed: at skill 0.5 the rest is 10 + 6 plus a small random extra.
    if (rest_ > 0) {
        --rest_;
        return;
    }
    if (pressButton(engine, now)) return;
    if (scene == game::sceneIndex::kMainMenu) {
        // The flag is set only when a slice was planned, so an empty menu is tried again on the
        // next call, and a successful one is not repeated until a scene loads.
        if (!menuSliced_ && now - sceneSince_ > 2.5) menuSliced_ = planMenuSlice(engine);
        return;
    }
    // A person looks for the next fruit now and then, not every frame (20 times a second here).
    if (scene >= game::sceneIndex::kClassic && ++planTick_ % 3 == 0) planSwipe(engine);
}

}  // namespace app
