/*
 * Folds pointer and key events into one-frame changes and lasting held states. beginFrame clears
 * only the former, so held buttons and keys carry over between frames.
 */
#include "engine/input/Input.h"

namespace eng {

void Input::beginFrame() {
    wentDown_ = wentUp_ = false;
    motions_.clear();
    keysDown_.clear();
}

void Input::pointerDown(glm::vec2 position, double time) {
    wentDown_ = true;
    held_ = true;
    position_ = position;
    motions_.push_back({position, time, Motion::Kind::Down});
}

void Input::pointerMove(glm::vec2 position, double time) {
    position_ = position;
    motions_.push_back({position, time, held_ ? Motion::Kind::Drag : Motion::Kind::Hover});
}

void Input::pointerUp(glm::vec2 position, double time) {
    // After releaseAll has ended a press, the real release may still arrive; it is ignored rather
    // than reported twice.
    if (!held_) return;
    wentUp_ = true;
    held_ = false;
    position_ = position;
    motions_.push_back({position, time, Motion::Kind::Up});
}

void Input::keyDown(std::string name) {
    // Repeated downs of a held key do not count as new presses.
    if (!keysHeld_.count(name)) keysDown_.insert(name);
    keysHeld_.insert(std::move(name));
}

void Input::keyUp(std::string_view name) {
    auto it = keysHeld_.find(name);
    if (it != keysHeld_.end()) keysHeld_.erase(it);
}

void Input::releaseAll(double time) {
    // Going through pointerUp gives an unfinished drag its closing Up motion.
    if (held_) pointerUp(position_, time);
    keysHeld_.clear();
}

bool Input::keyWentDown(std::string_view name) const { return keysDown_.find(name) != keysDown_.end(); }
bool Input::keyHeld(std::string_view name) const { return keysHeld_.find(name) != keysHeld_.end(); }

}  // namespace eng
