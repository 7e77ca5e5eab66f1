/*
 * Holds the single installed implementation and forwards the static calls to it. Installing
 * another destroys the previous one, and installing null returns to the uninstalled state.
 */
#include "services/PlatformCalls.h"

namespace game {

namespace {
std::unique_ptr<PlatformCalls> g_calls;
}

void PlatformCalls::install(std::unique_ptr<PlatformCalls> calls) { g_calls = std::move(calls); }

// False means either that nothing is installed or that the call itself failed.
bool PlatformCalls::OpenUrl(const std::string& url) { return g_calls && g_calls->openUrl(url); }
bool PlatformCalls::CopyToClipboard(const std::string& text) { return g_calls && g_calls->copyToClipboard(text); }
bool PlatformCalls::LockScreen() { return g_calls && g_calls->lockScreen(); }
std::string PlatformCalls::OwnAddress() { return g_calls ? g_calls->ownAddress() : std::string(); }

}  // namespace game
