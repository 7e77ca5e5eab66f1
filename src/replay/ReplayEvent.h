#pragma once
#include <cstdint>

namespace replay {

/// What an input event of a frame was. The numbers are the file's: new kinds take new numbers
/// (up to 14) with a new format version, existing ones never change.
enum class EventKind : std::uint8_t {
    PointerDown = 0,  ///< the primary pointer pressed (mouse button or first finger)
    PointerMove = 1,  ///< the pointer moved, pressed or not
    PointerUp = 2,    ///< the primary pointer released
    KeyDown = 3,
    KeyUp = 4,
    FocusLost = 5,  ///< the window or page lost the focus (the game pauses, held input lets go)
    FocusGained = 6,
    Pause = 7,  ///< the platform paused the game (a hidden page, a suspended app)
};
inline constexpr std::uint8_t kEventKindCount = 8;

/// One input event as fed to the game in its frame.
struct Event {
    EventKind kind = EventKind::PointerMove;
    bool touch = false;    ///< a pointer down from a touch screen (else mouse, script or bot)
    std::uint8_t key = 0;  ///< key events: the index of the key's name (Replay::keyName)
    float x = 0.0f;        ///< pointer events: view pixels (1280x720 view), origin top left
    float y = 0.0f;
};

inline bool isPointer(EventKind k) {
    return k == EventKind::PointerDown || k == EventKind::PointerMove || k == EventKind::PointerUp;
}
inline bool isKey(EventKind k) { return k == EventKind::KeyDown || k == EventKind::KeyUp; }

}  // namespace replay
