#pragma once
#include "gameplay/ModeScreen.h"

namespace game {

/// The Classic mode screen.
class ClassicScreen : public ModeScreen {
public:
    eng::Text* classicText = nullptr;
    eng::Text* Levelclassic = nullptr;
    /// Set by a reload from the in-game menu: the next scene shows the pause button at once.
    static inline bool ishowinfopop = false;

protected:
    bool showInfoFlag() const override { return ishowinfopop; }
    eng::Text* scoreText() const override { return classicText; }
    eng::Text* levelText() const override { return Levelclassic; }
    int score() const override;
};

}  // namespace game
