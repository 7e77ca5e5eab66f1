/*
 * Creates the game's session on first request, keeps it as an engine module, and passes the
 * sign-in event from whichever game services are installed to the registered listeners. Installing
 * null puts in versions that do nothing, so neither service pointer is left null.
 */
#include "gameplay/Session.h"

#include <memory>
#include <vector>

#include "engine/core/Engine.h"

namespace game {

Session::Session() {
    installGameServices(nullptr);
    installPlatformCalls(nullptr);
}

void Session::installGameServices(std::unique_ptr<GameServices> services) {
    services_ = services ? std::move(services) : std::make_unique<NoGameServices>();
    // Hooked up again for each new services object; the listeners stay in the session across the
    // swap.
    services_->onSignedIn([this] { raiseSignedIn(); });
}

void Session::installPlatformCalls(std::unique_ptr<PlatformCalls> calls) {
    calls_ = calls ? std::move(calls) : std::make_unique<NoPlatformCalls>();
}

void Session::addSignedInListener(const void* owner, std::function<void()> listener) {
    signedInListeners_[owner] = std::move(listener);
}

void Session::removeSignedInListener(const void* owner) { signedInListeners_.erase(owner); }

void Session::raiseSignedIn() {
    std::vector<std::function<void()>> calls;  // a listener may add or remove listeners
    for (auto& [owner, fn] : signedInListeners_) calls.push_back(fn);
    for (auto& fn : calls) fn();
}

Session& session(eng::Engine& engine) {
    if (Session* s = engine.module<Session>()) return *s;
    return engine.addModule(std::make_unique<Session>());
}

Session& session() { return session(eng::Engine::current()); }

}  // namespace game
