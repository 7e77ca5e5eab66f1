#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace game {

/// A pool of copies of one template, filled before the first frame. An entry is available
/// exactly when it is not active in the scene; the pool never deactivates anything itself.
class ObjectPoolScript : public eng::Component {
public:
    const eng::Template* pooledObject = nullptr;
    int pooledAmount = 20;
    bool willGrow = true;
    std::vector<eng::Ref<eng::SceneObject>> pooledObjects;

    /// First entry not active in the scene, in list order; a destroyed entry is replaced in place;
    /// when all are busy, a grown copy (in the template's own active state), or null.
    eng::SceneObject* GetPooledObject();

protected:
    void onStart() override;

private:
    eng::SceneObject& makeCopy();
};

}  // namespace game
