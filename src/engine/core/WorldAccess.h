#pragma once
#include "engine/core/World.h"

namespace eng::detail {

/// The world's notifications that other engine modules raise (physics delivers trigger contacts
/// after its step); no part of the game's interface.
struct WorldAccess {
    static void sendTriggerEnter(World& w, SceneObject& target, Collider& other) { w.sendTriggerEnter(target, other); }
};

}  // namespace eng::detail
