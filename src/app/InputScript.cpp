/*
 * Turns a text script into a list of timed events and plays them into the input as the clock
 * passes them. load() checks and reads the file, then hands its text to parse(), which stops at
 * the first bad line. feed() walks the list with next_, which only moves forward, so an event is
 * sent once.
 */
#include "app/InputScript.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <sstream>

#include "app/FileKinds.h"
#include "app/Printable.h"
#include "engine/input/Input.h"

namespace app {

namespace {
// Takes a whole word and requires strtod to use all of it, so "12px" fails; "inf", "nan" and an
// overflowing "1e999" fail the finite test.
bool readNumber(std::istringstream& in, double& v) {
    std::string tok;
    if (!(in >> tok)) return false;
    char* end = nullptr;
    v = std::strtod(tok.c_str(), &end);
    return end && *end == '\0' && std::isfinite(v);
}
}  // namespace

bool InputScript::parse(const std::string& text, const std::string& fileName, InputScript& out, std::string& error) {
    // Events are added as lines pass, so after a failure `out` holds those before the bad line.
    out = InputScript{};
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    double last = 0.0;
    auto fail = [&](const std::string& what) {
        error = printableShort(fileName) + ":" + std::to_string(number) + ": " + printable(what);
        return false;
    };
    while (std::getline(lines, line)) {
        ++number;
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream in(line);
        std::string first;
        if (!(in >> first)) continue;  // blank or comment
        // The word was already taken to tell a blank line from a bad one, so it gets a stream of
        // its own for readNumber().
        std::istringstream t(first);
        double time = 0;
        if (!readNumber(t, time) || time < 0)
            return fail("expected a time in seconds, found '" + printableShort(first) + "'");
        // feed() stops at the first event not yet due, so a time out of order would hold back or
        // delay others. Equal times are fine and keep their order in the file.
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
                return fail("unknown event '" + printableShort(verb) + "' (expected down, move, up or key)");
            double x = 0, y = 0;
            if (!readNumber(in, x) || !readNumber(in, y))
                return fail("expected X and Y in pixels after '" + printableShort(verb) + "'");
            e.position = {static_cast<float>(x), static_cast<float>(y)};
        }
        std::string extra;
        if (in >> extra) return fail("unexpected '" + printableShort(extra) + "' at the end of the line");
        out.events_.push_back(std::move(e));
    }
    return true;
}

bool InputScript::load(const std::string& path, InputScript& out, std::string& error) {
    auto fail = [&](const std::string& why) {
        error = printableShort(path) + ": " + why;
        return false;
    };
    // Non-blocking, so a pipe with no writer is refused at once rather than waited on.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return fail("cannot be read (" + std::string(std::strerror(errno)) + ")");
    struct stat st {};
    std::string why;
    // The checks look at the open descriptor rather than the path, so they hold for the very file
    // that is read. A reason found here also keeps the read loop from starting.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        why = "is not a regular file";
    else if (onKernelFileSystem(fd))
        why = "is a kernel file, not a regular one";
    else if (st.st_size > static_cast<off_t>(kMaxBytes))
        why = "is larger than " + std::to_string(kMaxBytes >> 20) + " MiB";
    std::string text;
    // Read to the limit and one byte past it, whatever the size said: a file may still grow.
    for (char buf[65536]; why.empty();) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) why = "cannot be read (" + std::string(std::strerror(errno)) + ")";
        if (n <= 0) break;
        text.append(buf, static_cast<std::size_t>(n));
        // Setting `why` ends the loop, so the text outgrows the limit by at most one buffer.
        if (text.size() > kMaxBytes) why = "is larger than " + std::to_string(kMaxBytes >> 20) + " MiB";
    }
    ::close(fd);
    if (!why.empty()) return fail(why);
    return parse(text, path, out, error);
}

void InputScript::feed(eng::Input& input, double now, glm::vec2 windowSize) {
    // Keys pressed by the previous call go up before new events are sent, so a key stays down from
    // one call to the next and can be pressed again at once.
    for (auto& k : keysToRelease_) input.keyUp(k);
    keysToRelease_.clear();
    const glm::vec2 scale = windowSize / glm::vec2(1280.0f, 720.0f);
    // The small margin absorbs rounding in a summed clock: ten steps of 0.1 add up to just under
    // 1.0, yet an event at 1.0 is still due. After a long frame several events go out together,
    // pointer events with their own scripted times.
    for (; next_ < events_.size() && events_[next_].time <= now + 1e-9; ++next_) {
        const Event& e = events_[next_];
        const glm::vec2 p = e.position * scale;
        switch (e.kind) {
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
