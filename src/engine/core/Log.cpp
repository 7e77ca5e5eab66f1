/*
 * Writes each line, under one lock, to whichever of stderr, the open file and the in-memory
 * capture is on; the level only matters for stderr.
 */
#include "engine/core/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace eng {

Log& Log::instance() {
    static Log log;
    return log;
}

void Log::write(LogLevel level, std::string_view line) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (stderr_ && (verbose_ || level >= LogLevel::Warning)) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
    if (file_) {
        std::fwrite(line.data(), 1, line.size(), file_);
        std::fputc('\n', file_);
        // Flushed per line, so lines already logged survive a crash of the game.
        std::fflush(file_);
    }
    if (capturing_) captured_.emplace_back(line);
}

bool Log::openFile(const std::string& path) {
    closeFile();
    // Never through a symbolic link, and only into a regular file (a pipe would block the game).
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    struct stat st {};
    // Emptied here and not by O_TRUNC at open, so the type check comes first.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::ftruncate(fd, 0) != 0) {
        ::close(fd);
        return false;
    }
    file_ = ::fdopen(fd, "w");
    // On success the stream owns fd and fclose closes it.
    if (!file_) ::close(fd);
    return file_ != nullptr;
}

void Log::closeFile() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

std::vector<std::string> Log::stopCapture() {
    capturing_ = false;
    return std::move(captured_);
}

}  // namespace eng
