#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace eng {
class PostProcessEffect;
}

namespace game {

/// Colour fringes after a bomb: the "_AberrationOffset" of the camera's post-process climbs
/// from minTime to maxTime and back at speedMulti per game second.
class ChromaticAberration : public eng::Component {
public:
    float duration = 5.0f;  ///< the ramp's peak (an amount, not a time)
    float speedMulti = 10.0f;
    bool chromeAbShader = true;  ///< the aberration shader is available
    float ChromaticAberation = 1.0f;
    float minTime = 0.0f;
    float elapsed = 0.0f;
    eng::MaterialPtr curMaterial;
    float maxTime = 5.0f;

    void StartAberration();

protected:
    void onStart() override;
    void onUpdate() override;
    void onDisable() override;

private:
    eng::Routine OverTime();
    eng::Routine UnderTime();
    void applyToPostProcess();
};

}  // namespace game
