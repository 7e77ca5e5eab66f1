/*
 * Runs one round of the scene's mode from its lead-in to the game-over panel. onStart launches a
 * routine that waits out the mode's delay and begins the Round; from then on onUpdate checks each
 * frame for too many misses or time run out, and otherwise steps the launcher. When the round is
 * lost or over, the panel, advertisements, best score and experience are handled in one pass and
 * the Round is ended. The mode's rules decide which of these checks apply.
 */
#include "gameplay/GameController.h"

#include <algorithm>
#include <limits>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "gameplay/AdsController.h"
#include "gameplay/BestScore.h"
#include "gameplay/CountdownTimer.h"
#include "gameplay/ModeRules.h"
#include "gameplay/ModeScreen.h"
#include "gameplay/PlayEffects.h"
#include "gameplay/Session.h"
#include "gameplay/SettingsAndPauseMenu.h"
#include "gameplay/StoredRecords.h"
#include "gameplay/Tags.h"

namespace game {

void GameController::setActive(const std::vector<eng::SceneObject*>& marks, std::size_t index, bool on) {
    if (index < marks.size() && marks[index]) marks[index]->setActive(on);
}

void GameController::onCreate() {
    aSource = object().get<eng::AudioSource>();
    roundTimer = object().get<CountdownTimer>();
    round_ = object().get<Round>();
    // Adding a missing Round keeps round_ non-null, which mode(), round() and gameIsRunning() rely
    // on as they dereference it unchecked.
    if (!round_) round_ = &object().add<Round>();
    launcher_ = object().get<Launches>();
    if (gameOverPanel) gameOverPanel->setActive(false);
}

void GameController::onEnable() {}

void GameController::onStart() {
    startRoutine(ChooseGameModeAndCallRoundStart());
    invokeRepeating("slowUpdate", 0.33f, 0.33f, [this] { slowUpdate(); });
}

eng::Routine GameController::ChooseGameModeAndCallRoundStart() {
    const ModeRules& rules = modeRules(mode());
    eng::logDebug(rules.name);
    AdsController::HideAds(engine());
    // Even a wait of 0 yields a frame: an untimed round starts at once, without one.
    if (rules.roundStartDelay > 0.0f) co_await eng::waitSeconds(rules.roundStartDelay);
    round_->zeroScore();
    startRound();
    co_await eng::nextFrame();
}

void GameController::startRound() {
    const ModeRules& rules = modeRules(mode());
    if (rules.timed() && roundTimer) roundTimer->StartTimer(rules.roundSeconds);
    // The text hides because StartTimer has not run: timeLeft is still 0 and stop still true.
    if (!rules.timed() && roundTimer) roundTimer->DisableTimerText();
    round_->begin();
    if (rules.missesToLose > 0)
        for (auto* mark : blueXClassicMode)
            if (mark) mark->setActive(true);
}

void GameController::slowUpdate() {
    if (gameIsRunning()) UpdateUIText();
}

void GameController::UpdateUIText() {
    auto set = [](eng::Text* t, int v) {
        if (t) t->text = std::to_string(v);
    };
    set(bestText, storedBestScore(engine().store(), mode()));
}

void GameController::onUpdate() {
    if (gameIsRunning()) MonitorGameState();
}

void GameController::playMissSound() {
    if (session(engine()).sound && aSource && !aSource->isPlaying()) aSource->play();
}

void GameController::launchStep() {
    if (auto* launcher = launcher_.get()) launcher->launchStep();
}

// Misses are shown before the loss is judged, so the last mark changes in the same frame that ends
// the game.
void GameController::MonitorGameState() {
    const ModeRules& rules = modeRules(mode());
    const int missed = round_->misses();
    if (rules.missesToLose > 0 && missed > 0) showMiss(missed, rules.missesToLose);
    const bool lost = rules.missesToLose > 0 && missed >= rules.missesToLose;
    const double timeLeft = roundTimer ? static_cast<double>(roundTimer->timeLeft) : 0.0;
    // A missing timer counts as 0 seconds left, so a timed round without one ends as soon as it
    // has started.
    const bool timeUp = rules.timed() && timeLeft <= 0.01 && round_->started();
    if (!lost && !timeUp) {
        launchStep();
        return;
    }
    if (ModeScreen* screen = ModeScreen::forMode(world(), mode()))
        if (screen->pauseButton) screen->pauseButton->setActive(false);
    gameOver(round_->fruitCut());
    UpdateHighestScore(round_->score());
    UpdatePlayerExperienceAndLevel(round_->score());
    // Comes last because onUpdate monitors only a running round: ending it keeps the game over
    // from being handled again next frame.
    round_->end();
}

// Needs at least one miss, as the index is the count minus one. With missesToLose 3, the second
// miss gives index 1, and the five misses of a bomb are capped to index 2. It is called again each
// frame while misses stand, so missSoundPlayed limits the sound to once per mark.
void GameController::showMiss(int missed, int missesToLose) {
    const auto mark = static_cast<std::size_t>(std::min(missed, missesToLose) - 1);
    if (mark >= std::size(missSoundPlayed)) return;
    if (!missSoundPlayed[mark]) playMissSound();
    missSoundPlayed[mark] = true;
    setActive(blueXClassicMode, mark, false);
    setActive(redXClassicMode, mark, true);
}

void GameController::gameOver(int fruitCut) {
    auto* menu = SettingsAndPauseMenu::current(world());
    if (menu) menu->showGameOver(fruitCut);
    if (gameOverPanel) gameOverPanel->setActive(true);
    if (slicerGO) slicerGO->setActive(false);
    if (menu) menu->showGameOverHeading();
    startRoutine(showBannerSoon());
    // Without a store the count is 1, so the full-screen advertisement then comes only in modes
    // where gameOversPerAd is 1.
    const int overs = engine().store() ? bumpCounter(*engine().store(), modeRules(mode()).gameOverKey) : 1;
    const int perAd = modeRules(mode()).gameOversPerAd;
    // gameOversPerAd must not be 0, as it divides here. With 3, the advertisement comes at counts
    // 3, 6, 9 and so on.
    if (overs % perAd == 0) {
        if (perAd > 1) eng::logDebug("Game Over");  // marks the game overs that earn a rationed ad
        startRoutine(showInterstitialSoon());
    }
    invoke("LocalPauseAndSettingsMenuCall", waitForMenuAtEnd, [this] { LocalPauseAndSettingsMenuCall(); });
    engine().count("gameOvers");
    if (eng::SettingsStore* store = engine().store()) store->requestBackup();  // after this frame's score writes
}

// Brings back the banner that was hidden when the round was being prepared.
eng::Routine GameController::showBannerSoon() {
    co_await eng::waitSeconds(2.0);
    AdsController::ShowAdsBanner(engine());
}

eng::Routine GameController::showInterstitialSoon() {
    co_await eng::waitSeconds(2.0);
    AdsController::ShowAds(engine());
}

void GameController::LocalPauseAndSettingsMenuCall() {
    if (auto* menu = SettingsAndPauseMenu::current(world())) menu->CallMenuOnly();
}

void GameController::UpdateHighestScore(int amt) {
    // Each cut already stored any new best of the round, and bombs may have lowered the score
    // since: the final score is written only if it is above the stored best, never below it.
    showRoundResult(amt, round_->offerBest());
}

void GameController::showRoundResult(int score, int best) {
    // The new-best mark compares the best with the one at the round's start, not with the final
    // score. A round that begins with a best of 100, reaches 130 and drops to 95 through a bomb
    // still earns it.
    if (auto* menu = SettingsAndPauseMenu::current(world()))
        menu->showRoundResult(score, best, best > round_->bestAtStart());
    UpdateUIText();  // the slow update stops with the game: show the final values now
}

// MonitorGameState passes the round's final score, and that amount is added as experience.
void GameController::UpdatePlayerExperienceAndLevel(int fruitDestroyed) {
    if (eng::SettingsStore* store = engine().store()) addExperience(*store, fruitDestroyed);
}

void GameController::TakeFruitAndEndGame() {
    // The game-over steps do not run here: where misses count, the next MonitorGameState finds the
    // raised count and runs them.
    round_->endByBomb();
    if (modeRules(mode()).missesToLose == 0) return;
    if (slicerGO) slicerGO->setActive(false);
    // showMiss switches a single mark per call, so a bomb that jumps past several misses needs all
    // the marks changed here.
    for (auto* m : blueXClassicMode)
        if (m && m->activeInHierarchy()) m->setActive(false);
    for (auto* m : redXClassicMode)
        if (m && !m->activeInHierarchy()) m->setActive(true);
}

}  // namespace game
