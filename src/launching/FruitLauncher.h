#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace eng {
class SceneObject;
}

namespace game {

class ObjectPoolScript;

/// Throws one object at a time from its own position: a random fruit, or a bomb or banana of a
/// given kind, with a random speed inside a fan in its own up-and-sideways plane.
class FruitLauncher : public eng::Component {
public:
    float force = 0.0f;  ///< units/s of the last throw
    float forceMin = 65.0f;
    float forceMax = 80.0f;
    float minXValue = -0.1f;  ///< sideways part of the direction, launcher frame
    float maxXValue = 0.1f;
    std::vector<ObjectPoolScript*> fruitPoolScripts;
    std::vector<ObjectPoolScript*> bombAndPowerUpPoolScripts;  ///< indexed by ObjectType
    eng::AudioClipPtr cannonThud;
    bool useAudioClip = false;
    eng::SceneObject* fruitPoolsGameObject = nullptr;
    eng::SceneObject* bombAndPowerUpPoolsGameObject = nullptr;

    void PoolReferenceSetup();
    void LoadAndFireRandomFruit();
    void LoadAndFireOtherObject(int type);
    eng::SceneObject* RetrieveFruitFromPool();
    eng::SceneObject* RetrieveOtherFromPool(int type);

protected:
    void onStart() override;

private:
    void launch(eng::SceneObject& object, float x);
};

}  // namespace game
