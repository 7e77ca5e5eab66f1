/*
 * Turns a text script into a list of timed events and replays it into the engine's input. load()
 * reads the file and hands its text to parse(), which stops at the first bad line. feed() then
 * walks the list once, moving next_ forward, and relies on the time order that parse() enforces.
 */
#include "app/InputScript.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "app/Printable.h"
#include "engine/input/Input.h"

namespace app {

namespace {
// The whole token must be a number: "12px" is refused, as are "nan" and "1e999", which overflows
// to infinity.
bool readNumber(std::istringstream& in, double& v) {
    std::string tok;
    if (!(in >> tok)) return false;
    char* end = nullptr;
    v = std::strtod(tok.c_str(), &end);
    return end && *end == '\0' && std::isfinite(v);
}
}  // namespace

bool InputScript::parse(const std::string& text, const std::string& fileName, InputScript& out, std::string& error) {
    // Starts from an empty script. After a failure, out may hold the events before the bad line,
    // so go by the return value.
    out = InputScript{};
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    double last = 0.0;
    auto fail = [&](const std::string& what) {
        error = printable(fileName + ":" + std::to_string(number) + ": " + what);
        return false;
    };
    while (std::getline(lines, line)) {
        ++number;
        // The cut is made anywhere in the line, so a key name cannot contain '#'.
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream in(line);
        std::string first;
        if (!(in >> first)) continue;  // blank or comment
        std::istringstream t(first);
        double time = 0;
        if (!readNumber(t, time) || time < 0) return fail("expected a time in seconds, found '" + first + "'");
        // Equal times are allowed and keep their file order. feed() stops at the first event not
        // yet due, so an earlier one behind it would be late.
        if (time < last) return fail("times must not go backwards");
        last = time;
        std::string verb;
        if (!(in >> verb)) return fail("expected down, move, up or key after the time");
        Event e{time, Event::Kind::Key, {}, {}};
        if (verb == "key") {
            if (!(in >> e.key)) return fail("expected a key name after 'key'");
        } else {
            if (verb == "down")
                e.kind = Event::Kind::Down;
            else if (verb == "move")
                e.kind = Event::Kind::Move;
            else if (verb == "up")
                e.kind = Event::Kind::Up;
            else
                return fail("unknown event '" + verb + "' (expected down, move, up or key)");
            double x = 0, y = 0;
            if (!readNumber(in, x) || !readNumber(in, y)) return fail("expected X and Y in pixels after '" + verb + "'");
            e.position = {static_cast<float>(x), static_cast<float>(y)};
        }
        std::string extra;
        if (in >> extra) return fail("unexpected '" + extra + "' at the end of the line");
        out.events_.push_back(std::move(e));
    }
    return true;
}

bool InputScript::load(const std::string& path, InputScript& out, std::string& error) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        error = printable(path) + ": cannot be read";
        return false;
    }
    std::ostringstream ss;
    ss << f.rdbuf();
    return parse(ss.str(), path, out, error);
}

void InputScript::feed(eng::Input& input, double now, glm::vec2 windowSize) {
    // Keys pressed by the previous call go up here, so a key stays down from one feed to the next.
    for (auto& k : keysToRelease_) input.keyUp(k);
    keysToRelease_.clear();
    // In a 1920x1080 window the scale is 1.5, and (640, 360) lands on (960, 540).
    const glm::vec2 scale = windowSize / glm::vec2(1280.0f, 720.0f);
    // The small tolerance keeps rounding in summed frame times from delaying an event by a frame.
    // After a long frame, several events are sent in one call.
    for (; next_ < events_.size() && events_[next_].time <= now + 1e-9; ++next_) {
        const Event& e = events_[next_];
        const glm::vec2 p = e.position * scale;
        switch (e.kind) {
            // Pointer events carry their scripted time, not now, so events sent together keep
            // their spacing.
            case Event::Kind::Down: input.pointerDown(p, e.time); break;
            case Event::Kind::Move: input.pointerMove(p, e.time); break;
            case Event::Kind::Up: input.pointerUp(p, e.time); break;
            case Event::Kind::Key:
                input.keyDown(e.key);
                keysToRelease_.push_back(e.key);
                break;
        }
    }
}

}  // namespace app
