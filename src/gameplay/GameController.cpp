#include "gameplay/GameController.h"

#include <limits>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "gameplay/BestScore.h"
#include "gameplay/CountdownTimer.h"
#include "gameplay/GameVariables.h"
#include "gameplay/GlobalValue.h"
#include "gameplay/ModeRules.h"
#include "gameplay/ModeScreen.h"
#include "gameplay/SettingsAndPauseMenu.h"
#include "gameplay/StoredRecords.h"
#include "gameplay/Tags.h"
#include "launching/LauncherController.h"
#include "services/AdsController.h"

namespace game {

void GameController::setActive(const std::vector<eng::SceneObject*>& marks, std::size_t index, bool on) {
    if (index < marks.size() && marks[index]) marks[index]->setActive(on);
}

void GameController::onCreate() {
    aSource = object().get<eng::AudioSource>();
    GameControllerInstance = this;
    roundTimer = object().get<CountdownTimer>();
    if (gameOverPanel) gameOverPanel->setActive(false);
    gameIsRunning = true;
}

void GameController::onDestroy() {
    if (GameControllerInstance.get() == this) GameControllerInstance.reset();
}

void GameController::onEnable() {
    GameVariables& g = gv();
    g.FruitMissed = 0;
    g.ClassicModeScore = g.ArcadeModeScore = g.RelaxModeScore = 0;
    g.splatterQuadSpawnDistance = 55.0f;
    bestAtStart_ = storedBestScore(engine().store(), gameModes);
}

void GameController::onStart() {
    startRoutine(ChooseGameModeAndCallRoundStart());
    invokeRepeating("slowUpdate", 0.33f, 0.33f, [this] { slowUpdate(); });
}

eng::Routine GameController::ChooseGameModeAndCallRoundStart() {
    const ModeRules& rules = modeRules(gameModes);
    eng::logDebug(rules.name);
    AdsController::HideAds();
    // Even a wait of 0 yields a frame: an untimed round starts at once, without one.
    if (rules.roundStartDelay > 0.0f) co_await eng::waitSeconds(rules.roundStartDelay);
    switch (gameModes) {
        case GameModes::Classic:
            gv().ClassicModeScore = 0;
            StartClassicModeGame(rules.timed(), rules.roundSeconds);
            for (auto* mark : blueXClassicMode)
                if (mark) mark->setActive(true);
            break;
        case GameModes::Arcade:
            gv().ArcadeModeScore = 0;
            StartArcadeModeGame(rules.timed(), rules.roundSeconds);
            break;
        case GameModes::Relax:
            gv().RelaxModeScore = 0;
            StartRelaxModeGame(rules.timed(), rules.roundSeconds);
            break;
    }
    co_await eng::nextFrame();
}

void GameController::StartClassicModeGame(bool hasTimer, float gameTime) {
    if (hasTimer && roundTimer) roundTimer->StartTimer(gameTime);
    if (roundTimer) roundTimer->DisableTimerText();
    gameHasStarted = true;
}

void GameController::StartArcadeModeGame(bool hasTimer, float gameTime) {
    if (hasTimer && roundTimer) roundTimer->StartTimer(gameTime);
    gameHasStarted = true;
}

void GameController::StartRelaxModeGame(bool hasTimer, float gameTime) {
    if (hasTimer && roundTimer) roundTimer->StartTimer(gameTime);
    gameHasStarted = true;
}

void GameController::slowUpdate() {
    if (gameIsRunning) UpdateUIText();
}

void GameController::UpdateUIText() {
    const GameVariables& g = gv();
    auto set = [](eng::Text* t, int v) {
        if (t) t->text = std::to_string(v);
    };
    set(arcadeText, g.ArcadeModeScore);
    set(classicText, g.ClassicModeScore);
    set(relaxText, g.RelaxModeScore);
    const eng::SettingsStore* store = engine().store();
    set(arcadeHighestText, storedBestScore(store, GameModes::Arcade));
    set(classicHighestText, storedBestScore(store, GameModes::Classic));
    set(relaxHighestText, storedBestScore(store, GameModes::Relax));
}

void GameController::onUpdate() {
    if (gameIsRunning) MonitorGameState();
}

void GameController::playMissSound() {
    if (GlobalValue::isSound && aSource && !aSource->isPlaying()) aSource->play();
}

void GameController::launchStep() {
    if (auto* launcher = LauncherController::LaunchControllerInstance.get()) launcher->ReduceLaunchTimersAndLaunchObjects();
}

void GameController::MonitorGameState() {
    GameVariables& g = gv();
    const double timeLeft = roundTimer ? static_cast<double>(roundTimer->timeLeft) : 0.0;
    switch (gameModes) {
        case GameModes::Classic:
            if (g.FruitMissed == 0) {
                launchStep();
            } else if (g.FruitMissed == 1) {
                if (!missSoundPlayed[0]) playMissSound();
                missSoundPlayed[0] = true;
                setActive(blueXClassicMode, 0, false);
                setActive(redXClassicMode, 0, true);
                launchStep();
            } else if (g.FruitMissed == 2) {
                if (!missSoundPlayed[1]) playMissSound();
                missSoundPlayed[1] = true;
                setActive(blueXClassicMode, 1, false);
                setActive(redXClassicMode, 1, true);
                launchStep();
            } else {
                if (!missSoundPlayed[2]) playMissSound();
                missSoundPlayed[2] = true;
                setActive(blueXClassicMode, 2, false);
                setActive(redXClassicMode, 2, true);
                if (ModeScreen* screen = ModeScreen::forMode(world(), GameModes::Classic))
                    if (screen->pauseButton) screen->pauseButton->setActive(false);
                gameOver(FruitcutscoreClassic);
                UpdateHighestScore(g.ClassicModeScore);
                UpdatePlayerExperienceAndLevel(g.ClassicModeScore);
                gameIsRunning = false;
            }
            break;
        case GameModes::Arcade:
        case GameModes::Relax: {
            if (!(timeLeft <= 0.01 && gameHasStarted)) {
                launchStep();
                break;
            }
            const bool arcade = gameModes == GameModes::Arcade;
            if (ModeScreen* screen = ModeScreen::forMode(world(), gameModes))
                if (screen->pauseButton) screen->pauseButton->setActive(false);
            gameOver(arcade ? FruitcutscoreArcade : FruitcutscoreRelax);
            const int score = arcade ? g.ArcadeModeScore : g.RelaxModeScore;
            UpdateHighestScore(score);
            UpdatePlayerExperienceAndLevel(score);
            gameIsRunning = false;
            break;
        }
    }
}

void GameController::gameOver(int fruitCut) {
    auto* menu = SettingsAndPauseMenu::current(world());
    if (menu) {
        if (menu->pauseMenu) menu->pauseMenu->setActive(true);
        if (menu->tintedColorBG)  // darker behind a game-over panel than behind a pause
            if (auto* img = menu->tintedColorBG->get<eng::UiImage>()) img->color.a = 0.54f;
        if (menu->Fruitcut) menu->Fruitcut->text = std::to_string(fruitCut);
    }
    if (gameOverPanel) gameOverPanel->setActive(true);
    if (slicerGO) slicerGO->setActive(false);
    if (menu) {
        if (menu->pauselable) menu->pauselable->setActive(false);
        if (menu->gameoverlable) menu->gameoverlable->setActive(true);
    }
    startRoutine(showBannerSoon());
    const int overs = engine().store() ? bumpCounter(*engine().store(), modeRules(gameModes).gameOverKey) : 1;
    if (gameModes == GameModes::Classic) {
        if (overs % 2 == 0) {
            eng::logDebug("Game Over");
            startRoutine(showInterstitialSoon());
        }
    } else {
        startRoutine(showInterstitialSoon());
    }
    invoke("LocalPauseAndSettingsMenuCall", waitForMenuAtEnd, [this] { LocalPauseAndSettingsMenuCall(); });
    engine().count("gameOvers");
    if (eng::SettingsStore* store = engine().store()) store->requestBackup();  // after this frame's score writes
}

eng::Routine GameController::showBannerSoon() {
    co_await eng::waitSeconds(2.0);
    AdsController::ShowAdsBanner();
}

eng::Routine GameController::showInterstitialSoon() {
    co_await eng::waitSeconds(2.0);
    AdsController::ShowAds();
}

void GameController::LocalPauseAndSettingsMenuCall() {
    if (auto* menu = SettingsAndPauseMenu::instance.get()) menu->CallMenuOnly();
}

void GameController::UpdateHighestScore(int amt) {
    // Each cut already stored any new best of the round, and bombs may have lowered the score
    // since: the final score is written only if it is above the stored best, never below it.
    showRoundResult(amt, offerBestScore(engine().store(), gameModes, amt));
}

void GameController::showRoundResult(int score, int best) {
    if (auto* menu = SettingsAndPauseMenu::current(world())) {
        if (menu->roundScoreField) menu->roundScoreField->text = std::to_string(score);
        if (menu->menuScoreField) menu->menuScoreField->text = std::to_string(best);
        if (menu->newBestMark) menu->newBestMark->setActive(best > bestAtStart_);
    }
    UpdateUIText();  // the slow update stops with the game: show the final values now
}

void GameController::UpdatePlayerExperienceAndLevel(int fruitDestroyed) {
    GameVariables& g = gv();
    // Saturate: a wrapped total would turn a veteran's level negative.
    const long long total = static_cast<long long>(g.Experience) + fruitDestroyed;
    g.Experience = static_cast<int>(std::min<long long>(total, std::numeric_limits<int>::max()));
    if (eng::SettingsStore* store = engine().store()) store->setInt(keys::playerExperience, g.Experience);
}

void GameController::TakeFruitAndEndGame() {
    gv().FruitMissed = 5;
    if (gameModes != GameModes::Classic) return;
    if (slicerGO) slicerGO->setActive(false);
    for (auto* m : blueXClassicMode)
        if (m && m->activeInHierarchy()) m->setActive(false);
    for (auto* m : redXClassicMode)
        if (m && !m->activeInHierarchy()) m->setActive(true);
}

}  // namespace game
