#pragma once
#include <filesystem>
#include <optional>
#include <string>

// What the game asks of the desktop outside its window, answered by SDL, so that only this folder
// includes SDL.
namespace eng::sdl {

/// Whether SDL's video is up: a window run. Headless runs (tests, benchmarks) have none.
bool videoRunning();
/// Hands a web address to the desktop's browser; false with SDL's reason in `error`.
bool openUrl(const std::string& url, std::string& error);
/// Puts text on the system clipboard; false when SDL refuses (no video, no clipboard).
bool setClipboardText(const std::string& text);
/// The per-user folder the desktop keeps for `app`'s files (created if missing), or none.
std::optional<std::filesystem::path> prefPath(const char* app);

}  // namespace eng::sdl
