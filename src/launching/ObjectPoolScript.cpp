/*
 * Builds copies of one template up front, keeps them inactive, and lends out the first free one.
 * The pool keeps no lent-out flag, so a caller claims a copy by activating it.
 */
#include "launching/ObjectPoolScript.h"

namespace game {

eng::SceneObject& ObjectPoolScript::makeCopy() { return world().instantiate(*pooledObject); }

void ObjectPoolScript::onStart() {
    pooledObjects.clear();
    if (!pooledObject) return;
    for (int i = 0; i < pooledAmount; ++i) {
        eng::SceneObject& o = makeCopy();
        o.setActive(false);
        pooledObjects.emplace_back(o);
    }
}

eng::SceneObject* ObjectPoolScript::GetPooledObject() {
    // Without a template even a dead entry could not be replaced.
    if (!pooledObject) return nullptr;
    for (auto& entry : pooledObjects) {
        eng::SceneObject* o = entry.get();
        if (!o || o->destroyPending()) {
            eng::SceneObject& fresh = makeCopy();
            // Made inactive like the prefilled copies, so the entry counts as free until the
            // caller activates it.
            fresh.setActive(false);
            entry = eng::Ref<eng::SceneObject>(fresh);
            return &fresh;
        }
        if (!o->activeInHierarchy()) return o;
    }
    if (!willGrow) return nullptr;
    eng::SceneObject& grown = makeCopy();
    pooledObjects.emplace_back(grown);
    return &grown;
}

}  // namespace game
