/*
 * Feeds presses, moves and releases through whole engine frames and checks how buttons, sliders
 * and toggles answer. Most tests share a fixture with a click-counting button at the window's
 * centre; a parameterised one switches off one thing per case. The pointer helpers run one frame
 * per call and state carries over between them, so a press in one call is completed by a release
 * in a later one, and their order is the scenario under test.
 */
#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"

namespace {

// A 200 × 80 button in the middle of the 1280 × 720 window, counting its clicks.
struct UiButton : test::UiFixture {
    // Members initialise in declaration order after the base, so the canvas already exists here.
    // `button` must stay below, as it is fetched from this object.
    eng::SceneObject& buttonObject = makeButton("button", canvas, {0, 0});
    eng::Button& button = *buttonObject.get<eng::Button>();
    int clicks = 0;
    // At scale 1 the button spans x 540..740 and y 320..400, so the first point is its centre and
    // the second is well clear of it.
    const glm::vec2 inside{640, 360}, outside{100, 100};

    UiButton() {
        button.addOnClick([this] { ++clicks; });
    }
    eng::SceneObject& makeButton(const std::string& name, eng::SceneObject& parent, glm::vec2 position) {
        auto& o = makeRect(name, parent, {200, 80}, glm::vec2(0.5f), position);
        o.add<eng::UiImage>();
        o.add<eng::Button>();
        return o;
    }
};

TEST_F(UiButton, ClickFiresOnceOnReleaseInsideAfterAPressInside) {
    down(inside);
    EXPECT_EQ(clicks, 0) << "not on the press";
    EXPECT_EQ(ui.selected(), &buttonObject);
    h.tick(3);  // held
    up(inside);
    EXPECT_EQ(clicks, 1);
    h.tick(3);
    EXPECT_EQ(clicks, 1) << "once";
    tap(inside);
    EXPECT_EQ(clicks, 2) << "press and release within one frame";
}

TEST_F(UiButton, NoClickWhenThePressOrTheReleaseIsOutside) {
    down(inside);
    move(outside);
    up(outside);
    EXPECT_EQ(clicks, 0) << "dragged off before the release";
    down(outside);
    move(inside);
    up(inside);
    EXPECT_EQ(clicks, 0) << "pressed elsewhere first";
}

TEST_F(UiButton, PressOnNothingSelectableClearsTheSelection) {
    // Anchor and pivot at the top left make the panel span x 0..300 and y 0..100, so {150, 50} is
    // its centre.
    auto& panel = makeRect("panel", canvas, {300, 100}, {0, 1});  // top left, a plain raycast image
    panel.add<eng::UiImage>();
    tap(inside);
    ASSERT_EQ(ui.selected(), &buttonObject);
    tap({150, 50});
    EXPECT_EQ(ui.selected(), nullptr) << "an image that is no selectable";
    tap(inside);
    tap({900, 600});
    EXPECT_EQ(ui.selected(), nullptr) << "empty space";
    EXPECT_EQ(clicks, 2);
}

// A fast mouse reports a press and a drag in one frame: the press lands where the pointer went
// down, and code that runs before the UI (the blade) can ask what it selects.
TEST_F(UiButton, APressLandsWhereThePointerWentDownAndIsKnownBeforeTheUiTakesItIn) {
    struct Case {
        glm::vec2 from, to;
        bool onButton;
    };
    for (Case c : {Case{inside, outside, true}, Case{outside, inside, false}}) {
        // Feeds the frame by hand instead of through the fixture's helpers, because
        // `pressTarget()` has to be asked after the events are in but before the engine frame
        // runs.
        eng::Input& in = h.engine.input();
        in.beginFrame();
        in.pointerDown(c.from, 0.0);
        in.pointerMove(c.to, 0.0);
        EXPECT_EQ(ui.pressTarget(), c.onButton ? &buttonObject : nullptr) << "before the UI's turn";
        h.engine.frame(1.0 / 60.0);
        EXPECT_EQ(ui.selected(), c.onButton ? &buttonObject : nullptr);
        // Case one presses on the button and releases outside, case two the reverse. A click needs
        // both ends on the button, so the shared count is still 0 after both.
        up(c.to);
        EXPECT_EQ(clicks, 0) << "released away from where it went down";
    }
}

TEST_F(UiButton, ChildGraphicPassesThePressToItsButton) {
    // Same size and centre as the button, so the ray meets the label first and the press has to
    // climb to the parent to find something selectable.
    auto& label = makeRect("label", buttonObject, {200, 80});
    label.add<eng::UiImage>();  // covers the button, raycast target, not selectable itself
    tap(inside);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(ui.selected(), &buttonObject);
}

struct BlockedCase {
    const char* name;
    void (*setUp)(UiButton&);
};

class ButtonBlocked : public UiButton, public ::testing::WithParamInterface<BlockedCase> {};

TEST_P(ButtonBlocked, PressNeitherClicksNorSelects) {
    GetParam().setUp(*this);
    tap(inside);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(ui.selected(), nullptr);
}

// The last argument turns `name` into the test's name, so names must be unique and made of
// letters, digits or underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonBlocked,
    ::testing::Values(
        BlockedCase{"NotInteractable", [](UiButton& f) { f.button.interactable = false; }},
        BlockedCase{"InANonInteractableGroup", [](UiButton& f) { f.canvas.add<eng::CanvasGroup>().interactable = false; }},
        BlockedCase{"InAGroupThatLetsRaysThrough",
                    [](UiButton& f) { f.canvas.add<eng::CanvasGroup>().blocksRaycasts = false; }},
        BlockedCase{"OnACanvasWithoutRaycasts", [](UiButton& f) { f.canvas.get<eng::Canvas>()->raycasts = false; }},
        BlockedCase{"Inactive", [](UiButton& f) { f.buttonObject.setActive(false); }},
        BlockedCase{"ImageNotARaycastTarget",
                    [](UiButton& f) { f.buttonObject.get<eng::UiImage>()->raycastTarget = false; }},
        BlockedCase{"ButtonComponentDisabled", [](UiButton& f) { f.button.setEnabled(false); }}),
    [](const ::testing::TestParamInfo<BlockedCase>& p) { return std::string(p.param.name); });

TEST_F(UiButton, TopMostGraphicTakesThePressAndAGroupCanLetItThrough) {
    auto& cover = makeRect("cover", canvas, {400, 400});  // later in the hierarchy: on top
    cover.add<eng::UiImage>();
    tap(inside);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(ui.raycast(inside), cover.get<eng::UiImage>());
    cover.add<eng::CanvasGroup>().blocksRaycasts = false;
    tap(inside);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(ui.pointerOverUI()) << "the pointer still rests on the button";
}

TEST_F(UiButton, HigherSortingOrderTakesThePointerFirst) {
    // Sorting orders are 5, 0 (the fixture's canvas) and -5, with a button on each at the same
    // spot. The front canvas is created before the back one, so creation order alone would not put
    // it on top.
    auto& front = makeCanvas("front", 5);
    auto& back = makeCanvas("back", -5);
    auto& frontButton = makeButton("front button", front, {0, 0});
    makeButton("back button", back, {0, 0}).get<eng::Button>()->addOnClick([] { FAIL() << "covered"; });
    int frontClicks = 0;
    frontButton.get<eng::Button>()->addOnClick([&] { ++frontClicks; });
    tap(inside);
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiButton, PressedTintFadesInRealTimeAndLeavesTheColourField) {
    auto& image = *buttonObject.get<eng::UiImage>();
    image.color = eng::Color(1, 0.5f, 0.25f, 1);
    // Scaled time stands still from here on, so a fade that counted it would not move.
    h.engine.time().setTimeScale(0.0f);
    h.tick();  // settles in its normal tint
    down(inside);
    h.run(0.2);
    EXPECT_NEAR(image.tint().r, button.colors.pressed.r, 1e-4f);
    EXPECT_EQ(image.color, eng::Color(1, 0.5f, 0.25f, 1));
    ASSERT_FALSE(ui.drawList2D().quads.empty());
    // The drawn colour is the field times the tint: green is 0.5 times the pressed green, while
    // the field keeps 0.5.
    EXPECT_NEAR(ui.drawList2D().quads.back().color.g, 0.5f * button.colors.pressed.g, 1e-4f);
    up(inside);
    h.run(0.2);
    EXPECT_NEAR(image.tint().r, button.colors.highlighted.r, 1e-4f) << "still hovered";
}

using UiControls = test::UiFixture;

TEST_F(UiControls, SliderFollowsTheDragAlongItsArea) {
    auto& sliderObject = makeRect("slider", canvas, {400, 40});  // x 440..840
    // The zero size is replaced by the stretch over the slider's rectangle. The area holds the one
    // image in this test, so a press lands on it and must reach the slider on its parent.
    auto& area = makeRect("area", sliderObject, {0, 0});
    area.get<eng::RectTransform>()->stretch();
    area.add<eng::UiImage>();
    auto& handle = makeRect("handle", area, {20, 40});
    auto& slider = sliderObject.add<eng::Slider>();
    slider.handleRect = handle.get<eng::RectTransform>();
    slider.maxValue = 10.0f;
    std::vector<float> seen;
    slider.onValueChanged.push_back([&](float v) { seen.push_back(v); });

    // The value is the share of the 400-pixel area times the maximum: 100 / 400 × 10 = 2.5, and
    // 300 / 400 × 10 = 7.5 for the next point.
    down({440 + 100, 360});
    EXPECT_NEAR(slider.value(), 2.5f, 1e-4f) << "a press jumps to the point";
    move({440 + 300, 360});
    EXPECT_NEAR(slider.value(), 7.5f, 1e-4f);
    move({2000, 360});
    EXPECT_EQ(slider.value(), 10.0f) << "clamped";
    up({2000, 360});
    EXPECT_EQ(handle.get<eng::RectTransform>()->anchorMin.x, 1.0f) << "the handle sits at the value";
    // The reports are 2.5, 7.5 and 10; the release at the last point changes nothing and adds
    // none.
    EXPECT_EQ(seen.size(), 3u);

    slider.wholeNumbers = true;
    tap({440 + 130, 360});
    EXPECT_EQ(slider.value(), 3.0f) << "3.25 rounds to a whole number";
}

TEST_F(UiControls, ToggleFlipsOnClickAndFadesItsCheckMark) {
    auto& box = makeRect("toggle", canvas, {60, 60});
    box.add<eng::UiImage>();
    auto& mark = makeRect("check", box, {40, 40}).add<eng::UiImage>();
    mark.raycastTarget = false;
    auto& toggle = box.add<eng::Toggle>();
    toggle.graphic = &mark;
    std::vector<bool> seen;
    toggle.onValueChanged.push_back([&](bool on) { seen.push_back(on); });
    tap({640, 360});
    // Lets the fade finish, since the alpha is compared with exactly 0.
    h.run(0.2);
    EXPECT_FALSE(toggle.isOn());
    EXPECT_EQ(mark.tint().a, 0.0f);
    tap({640, 360});
    EXPECT_TRUE(toggle.isOn());
    // The first report is off, so a new toggle starts on.
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

}  // namespace
