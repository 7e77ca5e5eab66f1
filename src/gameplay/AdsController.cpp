/*
 * Routes the game's advertising calls to the one controller held in the session, where onStart
 * registers the first to arrive and makes its object survive scene loads.
 */
#include "gameplay/AdsController.h"

#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "gameplay/Session.h"

namespace game {

void AdsController::onCreate() {
    // A reloaded scene brings a copy: the first controller stays.
    const eng::Ref<AdsController>& kept = session(engine()).ads;
    if (kept && kept.get() != this) world().destroy(object());
}

void AdsController::onStart() {
    eng::Ref<AdsController>& kept = session(engine()).ads;
    // A copy that reaches onStart must not take the session's slot or request advertisements a
    // second time.
    if (kept && kept.get() != this) return;
    world().dontDestroyOnLoad(object());
    kept = this;
    requestBanner();
    requestInterstitial();
}

void AdsController::ShowAds(eng::Engine& engine) {
    if (auto* a = session(engine).ads.get()) a->ShowFullAds();
}

void AdsController::HideAds(eng::Engine& engine) {
    if (auto* a = session(engine).ads.get()) a->HideBanner();
}

void AdsController::ShowAdsBanner(eng::Engine& engine) {
    if (auto* a = session(engine).ads.get()) a->ShowBanner();
}

}  // namespace game
