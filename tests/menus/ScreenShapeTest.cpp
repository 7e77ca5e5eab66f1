#include <gtest/gtest.h>

#include "engine/physics/CapsuleCollider.h"
#include "gameplay/GameController.h"
#include "gameplay/SettingsAndPauseMenu.h"
#include "menus/MenuFruitPlacement.h"
#include "support/ShippedScene.h"

namespace {

struct Size {
    int w, h;
};
const Size kSizes[] = {{1280, 720}, {800, 600}, {1024, 768}, {1920, 1080}, {2560, 1080}, {3440, 1440}};

std::string name(Size s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }

void expectMenuFruitInViewWithLabelsUnder(test::ShippedScene& s, const std::string& what) {
    const auto placements = s.world().findObjectsOfType<game::MenuFruitPlacement>();
    ASSERT_EQ(placements.size(), 3u) << what;
    const eng::Camera* cam = eng::Camera::main();
    ASSERT_NE(cam, nullptr);
    for (const auto* p : placements) {
        const eng::SceneObject& fruit = p->object();
        const glm::vec3 c = fruit.transform().position();
        const auto* capsule = fruit.get<eng::CapsuleCollider>();
        ASSERT_NE(capsule, nullptr);
        // The cutting capsule is a little larger than the fruit: inside the view, the fruit is too.
        const float r = capsule->radius * fruit.transform().lossyScale().x;
        for (glm::vec3 edge : {c + glm::vec3(-r, 0, 0), c + glm::vec3(r, 0, 0), c + glm::vec3(0, -r, 0), c + glm::vec3(0, r, 0)}) {
            const glm::vec3 v = cam->worldToViewportPoint(edge);
            EXPECT_TRUE(v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= 1.0f)
                << what << ": " << fruit.name << " reaches (" << v.x << ", " << v.y << ") of the view";
        }
        const float fruitX = s.pixelOf(c).x;
        for (const auto* label : p->labels) {
            ASSERT_NE(label, nullptr);
            EXPECT_NEAR(test::ShippedScene::centreOf(label->object()).x, fruitX, 2.0f)
                << what << ": " << label->object().name << " under " << fruit.name;
        }
    }
}

TEST(ScreenShape, MenuFruitStayInViewWithTheirLabelsUnderThem) {
    for (Size size : kSizes) {
        test::ShippedScene s(1, size.w, size.h);
        s.idle(2);
        expectMenuFruitInViewWithLabelsUnder(s, "opened at " + name(size));
    }
    // A window resized while the menu shows.
    test::ShippedScene s(1);
    s.idle(2);
    for (Size size : kSizes) {
        s.h.engine.screen().width = size.w;
        s.h.engine.screen().height = size.h;
        s.idle(1);
        expectMenuFruitInViewWithLabelsUnder(s, "resized to " + name(size));
    }
}

glm::vec2 windowCentre(test::ShippedScene& s) {
    return {static_cast<float>(s.h.engine.screen().width) / 2.0f, static_cast<float>(s.h.engine.screen().height) / 2.0f};
}

// The game-over menu of the shipped Classic scene, with the window resized before it slides in
// and while it shows (F11 does the same to the screen size).
TEST(ScreenShape, GameOverPanelSlidesToTheCentreOfTheWindowAsItIsNow) {
    test::ShippedScene s(2);
    ASSERT_TRUE(s.click("Continue"));
    auto* menu = game::SettingsAndPauseMenu::instance.get();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->pauseMenu, nullptr);
    const eng::SceneObject& panel = *menu->pauseMenu;

    s.h.engine.screen().width = 800;
    s.h.engine.screen().height = 600;
    s.idle(2);
    const auto corners = panel.get<eng::RectTransform>()->windowCorners();
    EXPECT_GT(corners[0].y, 600.0f) << "out of view below the resized window before the game is over";

    const auto* gc = game::GameController::GameControllerInstance.get();
    ASSERT_NE(gc, nullptr);
    for (int frame = 0; frame < 60 * 60 && gc->gameIsRunning; ++frame) s.idle();  // nobody slices: three misses
    ASSERT_FALSE(gc->gameIsRunning);
    s.h.run(4.0);  // the wait before the menu, then its slide
    EXPECT_NEAR(test::ShippedScene::centreOf(panel).x, 400.0f, 1.0f);
    EXPECT_NEAR(test::ShippedScene::centreOf(panel).y, 300.0f, 1.0f);

    for (Size size : kSizes) {
        s.h.engine.screen().width = size.w;
        s.h.engine.screen().height = size.h;
        s.idle(1);
        const glm::vec2 c = test::ShippedScene::centreOf(panel), want = windowCentre(s);
        EXPECT_NEAR(c.x, want.x, 1.0f) << name(size);
        EXPECT_NEAR(c.y, want.y, 1.0f) << name(size);
    }
}

}  // namespace
