#pragma once
#include "engine/core/Component.h"

namespace game {

/// The two app-wide audio switches. Every sound effect plays only while isSound is on.
class GlobalValue : public eng::Component {
public:
    static inline bool isMusic = true;
    static inline bool isSound = true;
};

}  // namespace game
