#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

/// The persistent object that restores the stored sound and music switches (and the volumes and
/// fullscreen of the settings pop-up) at start-up. The
/// first copy lives for the run; a copy that a reloaded scene brings removes itself.
class PremiumFeaturesManager : public eng::Component {
public:
    static inline eng::Ref<PremiumFeaturesManager> Instance;

    /// The stored sound-effects and music volumes, to the current audio system.
    static void applyVolumes();

protected:
    void onCreate() override;
};

}  // namespace game
