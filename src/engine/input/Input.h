#pragma once
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace eng {

/// The primary pointer (mouse button 0 or the first touch) and keys for the current frame.
/// Every source (SDL events, a recorded input file, the autoplay player) feeds it the same way:
/// beginFrame(), then the frame's events in order.
class Input {
public:
    struct Motion {
        /// What the pointer did at this position: pressed, moved while pressed, moved while up, released.
        enum class Kind { Down, Drag, Hover, Up };
        glm::vec2 position;  ///< window pixels, origin top left
        double time;         ///< real seconds since start
        Kind kind = Kind::Hover;
    };

    void beginFrame();
    void pointerDown(glm::vec2 position, double time);
    void pointerMove(glm::vec2 position, double time);
    void pointerUp(glm::vec2 position, double time);
    void keyDown(std::string name);
    void keyUp(std::string_view name);
    /// Forget what is held (window focus lost).
    void releaseAll(double time);

    bool pointerWentDown() const { return wentDown_; }
    bool pointerHeld() const { return held_; }
    bool pointerWentUp() const { return wentUp_; }
    glm::vec2 pointerPosition() const { return position_; }
    /// Every pointer position of this frame, in order, with its time.
    const std::vector<Motion>& motions() const { return motions_; }

    bool keyWentDown(std::string_view name) const;
    bool keyHeld(std::string_view name) const;
    /// Some key was pressed this frame.
    bool anyKeyWentDown() const { return !keysDown_.empty(); }
    /// The keys pressed this frame, by name.
    const std::set<std::string, std::less<>>& keysWentDown() const { return keysDown_; }

    /// The last press came from a touch screen (else a mouse, a script or the bot); for texts
    /// that say "tap" or "click".
    bool touchPointer = false;

private:
    bool wentDown_ = false, held_ = false, wentUp_ = false;
    glm::vec2 position_{0.0f};
    std::vector<Motion> motions_;
    std::set<std::string, std::less<>> keysDown_, keysHeld_;
};

}  // namespace eng
