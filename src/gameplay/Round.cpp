/*
 * Keeps a round's counts over the component's life: enabling clears score and misses and reads the
 * stored best, play changes them, and destruction leaves the result in the session for later
 * scenes.
 */
#include "gameplay/Round.h"

#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "gameplay/BestScore.h"

namespace game {

Round* Round::in(const eng::World& world) { return world.findObjectOfType<Round>(); }

void Round::onCreate() { running_ = true; }

void Round::onEnable() {
    score_ = 0;
    misses_ = 0;
    session(engine()).splatterDepth = 55.0f;
    best_ = bestAtStart_ = storedBestScore(engine().store(), mode_);
}

void Round::onDestroy() { session(engine()).lastRound = result(); }

std::int32_t Round::cutFruit(std::int32_t points) {
    score_ += points;
    ++fruitCut_;
    return score_;
}

void Round::combo(std::int32_t fruit) {
    score_ += fruit;
    ++combos_;
}

// Losing 10 points takes 25 to 15, but 7 to 0.
void Round::losePoints(std::int32_t points) { score_ = score_ > points ? score_ - points : 0; }

// The score is kept, so the result stored on destruction still carries it.
void Round::leave() {
    fruitCut_ = 0;
    misses_ = 0;
}

std::int32_t Round::offerBest() {
    // The maximum keeps best_ from falling, whatever the store call returns.
    best_ = std::max(best_, offerBest(engine(), mode_, score_));
    return best_;
}

std::int32_t Round::offerBest(eng::Engine& engine, GameModes mode, std::int32_t score) {
    return offerBestScore(engine.store(), mode, score);
}

}  // namespace game
