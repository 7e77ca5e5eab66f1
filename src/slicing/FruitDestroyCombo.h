#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Image.h"

namespace eng {
class Text;
class CanvasGroup;
class Animator;
class RectTransform;
class UiImage;
class AudioSource;
class SceneObject;
}  // namespace eng

namespace game {

/// Rewards fruit cut in quick succession: from the third cut of a free-running window up to the
/// ninth, each cut adds the count as a bonus and shows it near the cut.
class FruitDestroyCombo : public eng::Component {
public:
    float comboAmountOfTime = 0.5f;  ///< window length; at run time the time left in it (game s)
    eng::Text* fruitComboNum = nullptr;
    eng::CanvasGroup* comboTweenCanvasGroup = nullptr;
    eng::Animator* comboAnim = nullptr;
    int tweenHash = 0;
    int fruitDestroyedInTime = 0;
    int baseStateInfo = 0;  ///< the animator's current state id, read at each combo step
    eng::RectTransform* comboRect = nullptr;
    eng::RectTransform* comboRectParent = nullptr;
    std::vector<eng::Ref<eng::SceneObject>> comboTextLocations;
    eng::Ref<eng::SceneObject> selectedComboTextPoint;
    bool useImagesForComboNum = false;
    std::vector<eng::SpritePtr> comboNumberSpritesFromAtlas;  ///< counts 3..9
    eng::UiImage* fruitComboNumImageReference = nullptr;
    float _internalComboTimerStartAmount = 0.5f;
    eng::AudioSource* aSource = nullptr;

    FruitDestroyCombo();

    /// One cut at a world position.
    void CheckTimeAndRecordFruit(glm::vec3 fruitPosition);
    void SortDistanceToComboTextAnchorLocation(glm::vec3 posOfFruit);
    void SetComboTextToFruitPosition(glm::vec3 aPos);
    void ActivateAndTweenComboText();
    void ChooseCorrectNumberSprite(int numOfDestroyedFruit);
    void CheckTheCountdownTimer();
    void DeactivateComboText();

protected:
    void onCreate() override;
    void onStart() override;
    void onUpdate() override { CheckTheCountdownTimer(); }

private:
    eng::Routine FadeComboText(float initFadeDelay, float aValue, float aTime);
};

}  // namespace game
