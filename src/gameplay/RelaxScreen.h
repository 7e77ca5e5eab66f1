#pragma once
#include "gameplay/ModeScreen.h"

namespace game {

/// The Relax mode screen.
class RelaxScreen : public ModeScreen {
public:
    eng::Text* Relaxtxt = nullptr;
    eng::Text* LevelRelax = nullptr;
    /// Set by a reload from the in-game menu: the next scene shows the pause button at once.
    static inline bool ishowinfopopRelax = false;

protected:
    bool showInfoFlag() const override { return ishowinfopopRelax; }
    eng::Text* scoreText() const override { return Relaxtxt; }
    eng::Text* levelText() const override { return LevelRelax; }
    int score() const override;
};

}  // namespace game
