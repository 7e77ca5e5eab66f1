#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "gameplay/GameModes.h"
#include "gameplay/Session.h"

namespace eng {
class World;
}

namespace game {

/// The state of the mode scene's round: its mode, score, combos, misses, fruit cut and the mode's
/// best score. The one writer of the score, and the one owner of the best, whose saved form is
/// the mode's stored key. On the game controller's object: live from the continue button on.
class Round : public eng::Component {
public:
    explicit Round(GameModes mode = GameModes::Classic) : mode_(mode) {}

    /// The live round of the loaded scene, or null (a menu, or before the continue button).
    static Round* in(const eng::World& world);

    GameModes mode() const { return mode_; }
    std::int32_t score() const { return score_; }
    std::int32_t fruitCut() const { return fruitCut_; }
    std::int32_t misses() const { return misses_; }
    std::int32_t combos() const { return combos_; }
    /// The mode's best: the stored one, raised by this round.
    std::int32_t best() const { return best_; }
    /// The best when the round began.
    std::int32_t bestAtStart() const { return bestAtStart_; }
    bool started() const { return started_; }
    bool running() const { return running_; }

    /// A cut fruit: counted, and worth `points`. Returns the new score.
    std::int32_t cutFruit(std::int32_t points);
    /// A combo of `fruit` fruit adds as many points.
    void combo(std::int32_t fruit);
    /// A bomb that costs points: never below zero.
    void losePoints(std::int32_t points);
    void miss() { ++misses_; }
    /// A game-over bomb: as many misses as end any game.
    void endByBomb() { misses_ = 5; }
    void zeroScore() { score_ = 0; }
    /// The round's clock is running.
    void begin() { started_ = true; }
    void end() { running_ = false; }
    /// Leaving the round for another (replay, home, quit): its cuts and misses count no more.
    void leave();
    /// Quitting: the misses count no more, the cuts stay in the report.
    void clearMisses() { misses_ = 0; }
    /// Offers the score as the mode's best: the stored best never goes down. Returns the best.
    std::int32_t offerBest();
    /// The same for a score from outside the round (the leaderboard's copy).
    static std::int32_t offerBest(eng::Engine& engine, GameModes mode, std::int32_t score);

    RoundResult result() const { return {mode_, score_, fruitCut_, misses_}; }

protected:
    void onCreate() override;
    void onEnable() override;
    void onDestroy() override;

private:
    GameModes mode_;
    std::int32_t score_ = 0;
    std::int32_t fruitCut_ = 0;
    std::int32_t misses_ = 0;
    std::int32_t combos_ = 0;
    std::int32_t best_ = 0;
    std::int32_t bestAtStart_ = 0;
    bool started_ = false;
    bool running_ = false;
};

}  // namespace game
