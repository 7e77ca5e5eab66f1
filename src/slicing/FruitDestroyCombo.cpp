/*
 * Counts the fruit cut within a time window and shows a combo from the third to the ninth.
 * CheckTheCountdownTimer runs the window down and needs one call per frame;
 * CheckTimeAndRecordFruit adds a cut, moves the text to the anchor nearest the fruit and has it
 * shown. The two share fruitDestroyedInTime and comboAmountOfTime. Cuts do not extend the window,
 * and the count returns to 0 when it runs out.
 */
#include "slicing/FruitDestroyCombo.h"

#include <algorithm>
#include <limits>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "gameplay/Round.h"
#include "gameplay/Session.h"
#include "gameplay/Tags.h"

namespace game {

FruitDestroyCombo::FruitDestroyCombo() : tweenHash(eng::Animator::stringToHash(Tags::comboAnimStringToHash)) {}

void FruitDestroyCombo::onCreate() {
    aSource = object().get<eng::AudioSource>();
    comboTextLocations.clear();
    comboRect = object().child(0) ? object().child(0)->get<eng::RectTransform>() : nullptr;
    comboRectParent = object().get<eng::RectTransform>();
    if (eng::SceneObject* num = world().findWithTag(Tags::comboNumTag)) fruitComboNum = num->get<eng::Text>();
    comboTweenCanvasGroup = object().get<eng::CanvasGroup>();
    for (auto* child : object().children())
        if ((comboAnim = child->getInChildren<eng::Animator>(true))) break;
    // The number image is looked up three first children down; a gap anywhere in that chain leaves
    // it null, and the sprite is then left alone.
    if (useImagesForComboNum) {
        eng::SceneObject* a = object().child(0);
        eng::SceneObject* b = a ? a->child(0) : nullptr;
        eng::SceneObject* c = b ? b->child(0) : nullptr;
        fruitComboNumImageReference = c ? c->get<eng::UiImage>() : nullptr;
        if (fruitComboNumImageReference && !comboNumberSpritesFromAtlas.empty())
            fruitComboNumImageReference->sprite = comboNumberSpritesFromAtlas[0];
        if (fruitComboNum) fruitComboNum->setEnabled(false);
    }
}

void FruitDestroyCombo::onStart() {
    // Keeps the configured length, since the countdown uses up comboAmountOfTime itself and needs
    // a value to refill it from.
    _internalComboTimerStartAmount = comboAmountOfTime;
    for (auto* o : world().findAllWithTag(Tags::comboTextLocations)) comboTextLocations.emplace_back(o);
    startRoutine(FadeComboText(0.0f, 0.0f, 0.5f));
}

void FruitDestroyCombo::CheckTheCountdownTimer() {
    if (comboAmountOfTime <= 0.0f) {
        fruitDestroyedInTime = 0;
        comboAmountOfTime = _internalComboTimerStartAmount;
    } else {
        comboAmountOfTime -= engine().time().deltaTime();
    }
}

void FruitDestroyCombo::CheckTimeAndRecordFruit(glm::vec3 fruitPosition) {
    if (comboAmountOfTime > 0.0f) {
        ++fruitDestroyedInTime;
        if (fruitDestroyedInTime >= 3) {
            // A combo that grows while its sound is still playing does not start the sound again.
            if (session(engine()).sound && aSource && !aSource->isPlaying()) aSource->play();
            SortDistanceToComboTextAnchorLocation(fruitPosition);
            if (!comboTextLocations.empty()) {
                selectedComboTextPoint = comboTextLocations.front();
                if (eng::SceneObject* p = selectedComboTextPoint.get())
                    SetComboTextToFruitPosition(p->transform().position());
            }
        }
    }
    ActivateAndTweenComboText();
}

void FruitDestroyCombo::SortDistanceToComboTextAnchorLocation(glm::vec3 posOfFruit) {
    // An anchor that is gone sorts last, so the order stays well defined.
    auto distance = [&](const eng::Ref<eng::SceneObject>& r) {
        const eng::SceneObject* o = r.get();
        return o ? glm::distance(o->transform().position(), posOfFruit) : std::numeric_limits<float>::infinity();
    };
    std::sort(comboTextLocations.begin(), comboTextLocations.end(),
              [&](const auto& a, const auto& b) { return distance(a) < distance(b); });
}

void FruitDestroyCombo::SetComboTextToFruitPosition(glm::vec3 aPos) {
    const eng::Camera* cam = eng::Camera::main();
    if (!cam || !comboRect || !comboRectParent) return;
    // Viewport coordinates run from 0 to 1 and become an offset from the parent's centre: on an
    // 800 by 600 parent, (0.75, 0.5) gives (200, 0).
    const glm::vec3 v = cam->worldToViewportPoint(glm::vec3(aPos.x, aPos.y, 0.0f));
    const glm::vec2 size = comboRectParent->size();
    comboRect->anchoredPosition = glm::vec2(v.x * size.x - 0.5f * size.x, v.y * size.y - 0.5f * size.y);
}

void FruitDestroyCombo::ActivateAndTweenComboText() {
    if (fruitDestroyedInTime < 3 || fruitDestroyedInTime > 9) return;
    if (comboAnim) {
        baseStateInfo = comboAnim->currentStateHash();
        // Triggered only from another state, so a tween already running is not asked to start
        // over.
        if (baseStateInfo != tweenHash) comboAnim->setTrigger(tweenHash);
    }
    if (Round* round = Round::in(world())) {
        // Called for each cut from the third on, with the running count: five fruit in one window
        // report 3, 4 and 5.
        round->combo(fruitDestroyedInTime);
        engine().count("combos");
    }
    // An earlier fade would write the same alpha each frame, so it is stopped before the new one
    // starts.
    stopAllRoutines();
    startRoutine(FadeComboText(0.0f, 1.0f, 0.5f));
    if (useImagesForComboNum)
        ChooseCorrectNumberSprite(fruitDestroyedInTime);
    else if (fruitComboNum)
        fruitComboNum->text = std::to_string(fruitDestroyedInTime);
    invoke("DeactivateComboText", 4.0f, [this] { DeactivateComboText(); });
}

void FruitDestroyCombo::ChooseCorrectNumberSprite(int n) {
    // Seven sprites cover the counts 3 to 9, so n = 3 takes index 0 and n = 9 index 6; with a
    // different number of sprites the image stays as it is.
    if (!fruitComboNumImageReference || comboNumberSpritesFromAtlas.size() != 7) return;
    fruitComboNumImageReference->sprite = comboNumberSpritesFromAtlas[static_cast<std::size_t>(n - 3)];
}

void FruitDestroyCombo::DeactivateComboText() {
    stopAllRoutines();
    startRoutine(FadeComboText(0.0f, 0.0f, 0.5f));
}

// Starts from the alpha found after the delay, so a fade that replaces another goes on without a
// jump. aTime is a divisor and must be above 0.
eng::Routine FruitDestroyCombo::FadeComboText(float initFadeDelay, float aValue, float aTime) {
    co_await eng::waitSeconds(initFadeDelay);
    if (!comboTweenCanvasGroup) co_return;
    const float a0 = comboTweenCanvasGroup->alpha;
    float t = 0.0f;
    for (;;) {
        float a = a0 + (aValue - a0) * std::clamp(t, 0.0f, 1.0f);
        // The loop ends without writing the value for t = 1, so this snap is what brings a
        // fade-out to 0. With steps of 0.06 the last t is 0.96: a fade from 1 to 0 reaches 0.04,
        // written as 0, and one from 0 to 1 ends at 0.96.
        if (a <= 0.1f) a = 0.0f;
        comboTweenCanvasGroup->alpha = a;
        co_await eng::nextFrame();
        t += engine().time().deltaTime() / aTime;
        if (t >= 1.0f) co_return;
    }
}

}  // namespace game
