#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Engine;
}

namespace game {

/// The persistent object that restores the stored sound and music switches (and the volumes and
/// fullscreen of the settings pop-up) at start-up. The
/// first copy lives for the run; a copy that a reloaded scene brings removes itself.
class PremiumFeaturesManager : public eng::Component {
public:
    /// The stored sound-effects and music volumes, to the current audio system.
    static void applyVolumes(eng::Engine& engine);

protected:
    void onCreate() override;
};

}  // namespace game
