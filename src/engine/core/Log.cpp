#include "engine/core/Log.h"

namespace eng {

Log& Log::instance() {
    static Log log;
    return log;
}

void Log::write(std::string_view line) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (stderr_) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
    if (file_) {
        std::fwrite(line.data(), 1, line.size(), file_);
        std::fputc('\n', file_);
        std::fflush(file_);
    }
    if (capturing_) captured_.emplace_back(line);
}

bool Log::openFile(const std::string& path) {
    closeFile();
    file_ = std::fopen(path.c_str(), "w");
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
