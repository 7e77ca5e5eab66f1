#pragma once
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// How much a log line matters. Debug: the game's own trace (a theme's texture name, an ad
/// event). Info: what a run found (the window's size, the sound device). Warning: something is
/// missing or wrong and the game carries on (no sound device, progress that cannot be saved).
/// Error: something failed that the player loses by.
enum class LogLevel { Debug, Info, Warning, Error };

/// The debug log: the game's own lines, one per line. Every line goes to the log file and to a
/// capture; stderr shows warnings and errors, and the rest too when verbose. Lines may come from
/// any thread (the art is made on others while the window opens).
class Log {
public:
    static Log& instance();

    void write(LogLevel level, std::string_view line);
    /// Also append every line to this file; false when it cannot be opened.
    bool openFile(const std::string& path);
    void closeFile();
    void setStderr(bool on) { stderr_ = on; }
    /// Debug and info lines on stderr too.
    void setVerbose(bool on) { verbose_ = on; }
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
    bool verbose_ = false;
    bool capturing_ = false;
    std::FILE* file_ = nullptr;
    std::vector<std::string> captured_;
};

/// A warning line: the default, for anything the person running the game should see.
inline void log(std::string_view line) { Log::instance().write(LogLevel::Warning, line); }
inline void logError(std::string_view line) { Log::instance().write(LogLevel::Error, line); }
inline void logInfo(std::string_view line) { Log::instance().write(LogLevel::Info, line); }
inline void logDebug(std::string_view line) { Log::instance().write(LogLevel::Debug, line); }

}  // namespace eng
