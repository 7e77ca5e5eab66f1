/*
 * Sets up an engine with a UI and a canvas for each test, and turns pointer actions into frames.
 * Every pointer helper goes through `frame`, which opens the input, feeds the events and then runs
 * the engine once, so a test can read the outcome as soon as the helper returns.
 */
#pragma once
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiModule.h"
#include "support/Harness.h"

namespace test {

/// An engine with the UI module, one root canvas at 1280 × 720, and pointer helpers.
struct UiFixture : ::testing::Test {
    // Declaration order matters: the module is added to the harness's engine, and `makeCanvas`
    // creates its object in the harness's world, so `h` has to be built first.
    Harness h;
    eng::UiModule& ui = h.engine.addModule(std::make_unique<eng::UiModule>(h.engine));
    eng::SceneObject& canvas = makeCanvas("Canvas");

    eng::SceneObject& makeCanvas(const std::string& name, int sortingOrder = 0) {
        auto& o = h.world().create(name);
        o.add<eng::RectTransform>();
        o.add<eng::Canvas>().sortingOrder = sortingOrder;
        return o;
    }
    /// A child with a rectangle: anchors meet at `anchor`, pivot there too unless given.
    eng::SceneObject& makeRect(const std::string& name, eng::SceneObject& parent, glm::vec2 size,
                               glm::vec2 anchor = glm::vec2(0.5f), glm::vec2 position = glm::vec2(0.0f)) {
        auto& o = h.world().create(name, &parent);
        auto& rt = o.add<eng::RectTransform>();
        rt.anchorMin = rt.anchorMax = rt.pivot = anchor;
        rt.sizeDelta = size;
        rt.anchoredPosition = position;
        return o;
    }
    void setWindow(int w, int hgt) {
        h.engine.screen().width = w;
        h.engine.screen().height = hgt;
    }
    void down(glm::vec2 p) {
        frame([&](eng::Input& in) { in.pointerDown(p, 0.0); });
    }
    void move(glm::vec2 p) {
        frame([&](eng::Input& in) { in.pointerMove(p, 0.0); });
    }
    void up(glm::vec2 p) {
        frame([&](eng::Input& in) { in.pointerUp(p, 0.0); });
    }
    void tap(glm::vec2 p) {
        // Both events go into a single frame, unlike `down` followed by `up`, which takes two.
        frame([&](eng::Input& in) {
            in.pointerDown(p, 0.0);
            in.pointerUp(p, 0.0);
        });
    }
    template <class Feed>
    void frame(Feed feed, double dt = 1.0 / 60.0) {
        h.engine.input().beginFrame();
        feed(h.engine.input());
        h.engine.frame(dt);
    }
};

}  // namespace test
