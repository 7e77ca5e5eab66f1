#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace eng {
struct Template;
class RigidBody;
class Renderer;
class Animator;
class AudioSource;
class CapsuleCollider;
class SceneObject;
class Transform;
}  // namespace eng

namespace game {

class FruitDestroyCombo;
class TwoTimesScoreEffect;

/// On every sliceable fruit: one cut becomes the combo report, debris matching the swipe, a
/// slice effect, a juice splatter, a burst, a splat sound, the points, the best-score write and
/// the return to the pool. A menu fruit instead fades to the scene it carries.
class DestroyFruit : public eng::Component {
public:
    bool inGameScene = true;
    int sceneToLoadIfNot = 0;
    std::vector<const eng::Template*> fruitSplatterPrefabs;
    const eng::Template* fruitExplosionParticleSystem = nullptr;
    eng::RigidBody* thisRB = nullptr;
    FruitDestroyCombo* comboCounter = nullptr;
    std::vector<eng::Renderer*> fruitChildMeshRenderers;
    glm::vec3 resetPos{0.0f};
    eng::Animator* pineappleTweenIconAnim = nullptr;
    TwoTimesScoreEffect* twoXScore = nullptr;
    eng::AudioSource* gameSfxAudioSource = nullptr;
    eng::AudioSource* thisObjectsAudioSource = nullptr;
    std::vector<eng::AudioClipPtr> splatSounds;
    float minClipPitch = 1.0f;
    float maxClipPitch = 1.2f;
    const eng::Template* gibsForVerticalCuts = nullptr;
    const eng::Template* gibsForHorizontalCuts = nullptr;
    const eng::Template* gibsFor1DiagonalCuts = nullptr;
    const eng::Template* gibsForDiagonalCuts = nullptr;
    const eng::Template* sliceForVerticalCuts = nullptr;
    const eng::Template* sliceForHorizontalCuts = nullptr;
    const eng::Template* sliceFor1DiagonalCuts = nullptr;
    const eng::Template* sliceForDiagonalCuts = nullptr;
    std::vector<const eng::Template*> listOfGibsAvailable;
    std::vector<const eng::Template*> listOfSlicesAvailable;
    std::vector<eng::CapsuleCollider*> fruitCollidersInScene;
    std::vector<eng::SceneObject*> menuFruitGameObjects;

    /// Cuts this fruit; the debris number (0..3) is the class of the swipe's direction.
    /// A cut by a swipe going `swipe` (any length; none leaves the debris unturned).
    void CutFruit(int fruitDebrisNum, glm::vec3 swipe = glm::vec3(0.0f));
    void PlayFruitDestroyParticle(const eng::Transform& at);
    void PlayRandomFruitSplatSound(const std::vector<eng::AudioClipPtr>& clips);

protected:
    void onCreate() override;

private:
    glm::vec3 swipe_{0.0f};  ///< the direction of the cut under way, of unit length or none
    void menuFruitCut();
    void score();
};

}  // namespace game
