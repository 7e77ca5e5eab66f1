#pragma once
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// The debug log: the game's own lines, one per line, to stderr and optionally a file. Lines may
/// come from any thread (the art is made on others while the window opens).
class Log {
public:
    static Log& instance();

    void write(std::string_view line);
    /// Also append every line to this file; false when it cannot be opened.
    bool openFile(const std::string& path);
    void closeFile();
    void setStderr(bool on) { stderr_ = on; }
    /// Tests: keep every line in memory.
    void startCapture() {
        captured_.clear();
        capturing_ = true;
    }
    std::vector<std::string> stopCapture();
    const std::vector<std::string>& captured() const { return captured_; }

private:
    std::mutex mutex_;  // whole lines, never interleaved
    bool stderr_ = true;
    bool capturing_ = false;
    std::FILE* file_ = nullptr;
    std::vector<std::string> captured_;
};

/// Writes one line to the debug log.
inline void log(std::string_view line) { Log::instance().write(line); }

}  // namespace eng
