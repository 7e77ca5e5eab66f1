#pragma once
#include "gameplay/ModeScreen.h"

namespace game {

/// The Arcade mode screen.
class ArcadeScreen : public ModeScreen {
public:
    eng::Text* Arcadetxt = nullptr;
    eng::Text* LevelAracde = nullptr;
    /// Set by a reload from the in-game menu: the next scene shows the pause button at once.
    static inline bool ishowinfopopAracde = false;

protected:
    bool showInfoFlag() const override { return ishowinfopopAracde; }
    eng::Text* scoreText() const override { return Arcadetxt; }
    eng::Text* levelText() const override { return LevelAracde; }
    int score() const override;
};

}  // namespace game
