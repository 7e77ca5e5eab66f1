#pragma once
#include "engine/core/Component.h"
#include "gameplay/GameModes.h"

namespace eng {
struct Template;
class SceneObject;
class AudioSource;
}  // namespace eng

namespace game {

class FreezeEffect;
class FrenzyEffect;
class TwoTimesScoreEffect;
class ChromaticAberration;
class SimpleCameraShake;

/// On every bomb and banana: what slicing it does (start a power-up, or the bomb's penalty with
/// a burst, debris, a shake, colour fringes and a blast), then back to its pool.
class DestroyBombOrPowerUp : public eng::Component {
public:
    ObjectType oType = ObjectType::MinusTenBomb;
    eng::SceneObject* thisGameObject = nullptr;
    FreezeEffect* freezeEffectGameObject = nullptr;
    FrenzyEffect* frenzyEffectGameObject = nullptr;
    TwoTimesScoreEffect* twoTimesScoreEffectGameObject = nullptr;
    const eng::Template* minusTenBombGibs = nullptr;
    const eng::Template* gameOverBombGibs = nullptr;
    const eng::Template* twoTimesScoreParticleEffect = nullptr;
    const eng::Template* frenzyParticleEffect = nullptr;
    const eng::Template* freezeParticleEffect = nullptr;
    const eng::Template* minusTenParticleEffect = nullptr;
    const eng::Template* gameOverBombParticleEffect = nullptr;
    ChromaticAberration* chroma = nullptr;
    SimpleCameraShake* shake = nullptr;
    eng::AudioSource* aSource = nullptr;

    void hitByBlade();
    /// Pushes every fruit within 48 units away, harder the farther it is, with a random spin.
    void ExplosionBlastForce();

protected:
    void onCreate() override;

private:
    void burst(const eng::Template* t);
    void debris(const eng::Template* t);
    void bombFeedback();
};

}  // namespace game
