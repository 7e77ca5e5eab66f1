#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "customisation/SelectDojoBackground.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "gameplay/GameController.h"
#include "gameplay/Session.h"
#include "gameplay/SettingsAndPauseMenu.h"
#include "menus/MenuFruitPlacement.h"
#include "scenes/Resources.h"
#include "services/ShareIntent.h"
#include "support/ShippedScene.h"

namespace {

struct Size {
    int w, h;
};
const Size kSizes[] = {{1280, 720}, {800, 600},   {1024, 768},  {1920, 1080},
                       {1280, 800}, {1680, 1050}, {2560, 1080}, {3440, 1440}};

std::string name(Size s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }

/// `check` on the scene opened at each size, then on one opened at 1280 x 720 and resized to each
/// while it shows; `settle` runs after each opening.
void atEverySize(int scene, const std::function<void(test::ShippedScene&)>& settle,
                 const std::function<void(test::ShippedScene&, const std::string&)>& check) {
    for (Size size : kSizes) {
        test::ShippedScene s(scene, size.w, size.h);
        settle(s);
        check(s, "opened at " + name(size));
    }
    test::ShippedScene s(scene);
    settle(s);
    for (Size size : kSizes) {
        s.h.engine.screen().width = size.w;
        s.h.engine.screen().height = size.h;
        s.idle(1);
        check(s, "resized to " + name(size));
    }
}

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
        for (glm::vec3 edge :
             {c + glm::vec3(-r, 0, 0), c + glm::vec3(r, 0, 0), c + glm::vec3(0, -r, 0), c + glm::vec3(0, r, 0)}) {
            const glm::vec3 v = cam->worldToViewportPoint(edge);
            EXPECT_TRUE(v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= 1.0f)
                << what << ": " << fruit.name << " reaches (" << v.x << ", " << v.y << ") of the view";
        }
        const float fruitX = s.pixelOf(c).x;
        for (const auto& label : p->labels) {
            ASSERT_NE(label.rect, nullptr);
            EXPECT_NEAR(test::ShippedScene::centreOf(label.rect->object()).x, fruitX, 2.0f)
                << what << ": " << label.rect->object().name << " under " << fruit.name;
        }
    }
}

TEST(ScreenShape, MenuFruitStayInViewWithTheirLabelsUnderThem) {
    atEverySize(
        1, [](test::ShippedScene& s) { s.idle(2); }, expectMenuFruitInViewWithLabelsUnder);
}

/// Something the menu draws, as a box in window pixels (origin top left).
struct Box {
    std::string what;
    glm::vec2 lo, hi;
};

bool overlap(const Box& a, const Box& b) { return a.lo.x < b.hi.x && b.lo.x < a.hi.x && a.lo.y < b.hi.y && b.lo.y < a.hi.y; }

Box boxOf(const eng::RectTransform& rect, const std::string& what) {
    const auto c = rect.windowCorners();
    return {what, glm::min(c[0], c[2]), glm::max(c[0], c[2])};
}

/// The ink of a one-line text of capitals or digits: DejaVu Sans Bold draws them within one em
/// high and three quarters of an em wide each, centred in the text's rectangle.
Box inkOf(const eng::Text& t) {
    const eng::Canvas* canvas = nullptr;
    for (const eng::SceneObject* o = &t.object(); o && !canvas; o = o->parent()) canvas = o->get<eng::Canvas>();
    const float em = static_cast<float>(t.fontSize) * (canvas ? canvas->scaleFactor() : 1.0f);
    const glm::vec2 half(0.375f * em * static_cast<float>(t.text.size()), 0.5f * em);
    const glm::vec2 c = test::ShippedScene::centreOf(t.object());
    return {t.object().name, c - half, c + half};
}

/// The menu fruit's bodies, the labels and best scores under them, and the buttons and banner
/// along the bottom.
std::vector<Box> menuBoxes(test::ShippedScene& s) {
    std::vector<Box> boxes;
    const eng::Camera* cam = eng::Camera::main();
    const float pixelsPerUnit = static_cast<float>(s.h.engine.screen().height) /
                                (2.0f * -cam->transform().position().z * std::tan(glm::radians(cam->fieldOfView) / 2.0f));
    for (const auto* p : s.world().findObjectsOfType<game::MenuFruitPlacement>()) {
        const eng::SceneObject& fruit = p->object();
        const std::string kind = fruit.name.substr(fruit.name.find('_') + 1);
        const assets::FruitKind* k = scenes::art().fruit(kind);
        EXPECT_NE(k, nullptr) << fruit.name;
        const float r = (k ? k->radius : 0.0f) * fruit.transform().lossyScale().x * pixelsPerUnit;
        const glm::vec2 c = s.pixelOf(fruit.transform().position());
        boxes.push_back({fruit.name, c - r, c + r});
        for (const auto& label : p->labels)
            if (const auto* t = label.rect ? label.rect->object().get<eng::Text>() : nullptr) boxes.push_back(inkOf(*t));
    }
    for (const eng::Button* b : s.world().findObjectsOfType<eng::Button>()) {
        const eng::SceneObject* row = b->object().parent();
        if (row && row->name == "BottomButtons" && b->object().activeInHierarchy())
            boxes.push_back(boxOf(*b->object().get<eng::RectTransform>(), "button " + b->object().name));
    }
    if (const eng::SceneObject* banner = s.world().find("Banner"); banner && banner->activeInHierarchy())
        boxes.push_back(boxOf(*banner->get<eng::RectTransform>(), "banner"));
    return boxes;
}

void expectNothingOverlaps(test::ShippedScene& s, const std::string& what) {
    const std::vector<Box> boxes = menuBoxes(s);
    // Share and Rate are there only when the build has addresses for them.
    const std::size_t buttons = 5u +
                                (game::ShareIntent::shareLink(game::session(s.h.engine).platformCalls()).empty() ? 0u : 1u) +
                                (game::ShareIntent::rateLink().empty() ? 0u : 1u);
    EXPECT_EQ(boxes.size(), 3u * 3u + buttons + 1u) << what << ": three fruit with two texts each, the buttons, the banner";
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(overlap(boxes[i], boxes[j]))
                << what << ": " << boxes[i].what << " (" << boxes[i].lo.x << ", " << boxes[i].lo.y << " .. " << boxes[i].hi.x
                << ", " << boxes[i].hi.y << ") overlaps " << boxes[j].what << " (" << boxes[j].lo.x << ", " << boxes[j].lo.y
                << " .. " << boxes[j].hi.x << ", " << boxes[j].hi.y << ")";
}

// The best scores sit under the fruit's labels, clear of the button row, whatever the screen's shape.
TEST(ScreenShape, MenuFruitLabelsBestScoresAndButtonsNeverOverlap) {
    atEverySize(
        1, [](test::ShippedScene& s) { s.h.run(2.5); }, expectNothingOverlaps);  // the banner is up
}

/// The background surface seen through the main camera: where its corners fall in the view
/// (0..1 across the window), and whether it keeps its picture's 16:9 shape.
void expectBackgroundCoversTheView(test::ShippedScene& s, const std::string& what) {
    const auto selectors = s.world().findObjectsOfType<game::SelectDojoBackground>();
    ASSERT_EQ(selectors.size(), 1u) << what;
    const eng::SceneObject& bg = selectors.front()->object();
    ASSERT_NE(bg.get<eng::MeshRenderer>(), nullptr) << what;
    const eng::Camera* cam = eng::Camera::main();
    ASSERT_NE(cam, nullptr) << what;
    glm::vec3 lo, hi;
    bg.get<eng::MeshRenderer>()->mesh->bounds(lo, hi);
    const glm::mat4 m = bg.transform().worldMatrix();
    const glm::vec3 a = cam->worldToViewportPoint(glm::vec3(m * glm::vec4(lo.x, lo.y, 0.0f, 1.0f)));
    const glm::vec3 b = cam->worldToViewportPoint(glm::vec3(m * glm::vec4(hi.x, hi.y, 0.0f, 1.0f)));
    const glm::vec2 vlo = glm::min(glm::vec2(a), glm::vec2(b)), vhi = glm::max(glm::vec2(a), glm::vec2(b));
    EXPECT_LT(vlo.x, 0.0f) << what << ": the left edge shows";
    EXPECT_LT(vlo.y, 0.0f) << what << ": the bottom edge shows";
    EXPECT_GT(vhi.x, 1.0f) << what << ": the right edge shows";
    EXPECT_GT(vhi.y, 1.0f) << what << ": the top edge shows";
    const glm::vec3 scale = bg.transform().lossyScale();
    EXPECT_NEAR(scale.x / scale.y, 16.0f / 9.0f, 1e-3f) << what << ": the picture is stretched";
    EXPECT_LT(std::min(vhi.x - vlo.x, vhi.y - vlo.y), 1.1f) << what << ": larger than covering needs";
}

// Start scene, main menu and the three modes, opened at each size and resized to each.
TEST(ScreenShape, TheBackgroundCoversTheViewInEverySceneAtEverySize) {
    for (int scene = 0; scene <= 4; ++scene)
        atEverySize(
            scene, [](test::ShippedScene& s) { s.idle(1); },
            [scene](test::ShippedScene& s, const std::string& what) {
                expectBackgroundCoversTheView(s, "scene " + std::to_string(scene) + " " + what);
            });
}

glm::vec2 windowCentre(test::ShippedScene& s) {
    return {static_cast<float>(s.h.engine.screen().width) / 2.0f, static_cast<float>(s.h.engine.screen().height) / 2.0f};
}

// The game-over menu of the shipped Classic scene, with the window resized before it slides in
// and while it shows (F11 does the same to the screen size).
TEST(ScreenShape, GameOverPanelSlidesToTheCentreOfTheWindowAsItIsNow) {
    test::ShippedScene s(2);
    ASSERT_TRUE(s.click("Continue"));
    auto* menu = game::SettingsAndPauseMenu::current(s.h.world());
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->pauseMenu, nullptr);
    const eng::SceneObject& panel = *menu->pauseMenu;

    s.h.engine.screen().width = 800;
    s.h.engine.screen().height = 600;
    s.idle(2);
    const auto corners = panel.get<eng::RectTransform>()->windowCorners();
    EXPECT_GT(corners[0].y, 600.0f) << "out of view below the resized window before the game is over";

    const auto* gc = test::liveRound();
    ASSERT_NE(gc, nullptr);
    for (int frame = 0; frame < 60 * 60 && gc->running(); ++frame) s.idle();  // nobody slices: three misses
    ASSERT_FALSE(gc->running());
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
