#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace eng {
class Input;
}

namespace app {

/// Recorded pointer and key events: lines `SECONDS down|move|up X Y` or `SECONDS key NAME`,
/// positions in pixels of the 1280x720 view, `#` starts a comment.
class InputScript {
public:
    struct Event {
        double time;
        enum class Kind { Down, Move, Up, Key } kind;
        glm::vec2 position{0.0f};
        std::string key;
    };

    /// Parses a script; on failure returns false and sets `error` to one line naming the file
    /// and line number.
    static bool parse(const std::string& text, const std::string& fileName, InputScript& out, std::string& error);
    /// Reads a regular file of at most kMaxBytes; anything else (a device, a pipe, a kernel file) is
    /// refused at once, never read without end or waited on.
    static bool load(const std::string& path, InputScript& out, std::string& error);
    static constexpr std::size_t kMaxBytes = std::size_t{16} << 20;

    /// Feeds every event due by `now` (real seconds), scaling view pixels to the window's.
    void feed(eng::Input& input, double now, glm::vec2 windowSize);
    const std::vector<Event>& events() const { return events_; }

private:
    std::vector<Event> events_;
    std::size_t next_ = 0;
    std::vector<std::string> keysToRelease_;
};

}  // namespace app
