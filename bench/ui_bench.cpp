// Screen UI per frame: layout, events and the draw list of a game HUD, with texts that stay the
// same and a score text that changes every frame; and one text rasterisation on its own.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/ttf/TextRasterizer.h"

namespace {

// A small game HUD in its own engine, shared in form by both frame benchmarks: each builds a fresh
// one, changes the score text and calls frame().
struct Hud {
    eng::Engine engine;
    // Initialised from engine, so it must stay declared after it.
    eng::UiModule& ui = engine.addModule(std::make_unique<eng::UiModule>(engine));
    eng::Text* score = nullptr;

    Hud() {
        eng::Log::instance().setStderr(false);
        auto& w = engine.world();
        auto& canvas = w.create("Canvas");
        canvas.add<eng::RectTransform>();
        canvas.add<eng::Canvas>();
        // The explicit return type matters: without it the lambda would return a copy instead of
        // the object in the world.
        auto rect = [&](const char* name, eng::SceneObject& parent, glm::vec2 anchor, glm::vec2 pos,
                        glm::vec2 size) -> eng::SceneObject& {
            auto& o = w.create(name, &parent);
            auto& rt = o.add<eng::RectTransform>();
            // One point serves as both anchors and the pivot, so the position is an offset from
            // that point of the parent to the same point of the element. The score, at {0, 1} with
            // {20, -20}, sits 20 units in from its corner on both axes.
            rt.anchorMin = rt.anchorMax = rt.pivot = anchor;
            rt.anchoredPosition = pos;
            rt.sizeDelta = size;
            return o;
        };
        auto text = [&](eng::SceneObject& o, const char* s, int size) -> eng::Text& {
            auto& t = o.add<eng::Text>();
            t.text = s;
            t.fontSize = size;
            return t;
        };
        score = &text(rect("score", canvas, {0, 1}, {20, -20}, {400, 70}), "0", 56);
        text(rect("best", canvas, {0, 1}, {20, -90}, {400, 40}), "Best 2048", 28);
        text(rect("timer", canvas, {0.5f, 1}, {0, -20}, {200, 60}), "1:00", 44);
        // Offsets of -20, -90 and -160 with a width of 60 leave gaps of 10 between the crosses.
        for (int i = 0; i < 3; ++i)
            rect("cross", canvas, {1, 1}, {-20.0f - 70.0f * static_cast<float>(i), -20}, {60, 60}).add<eng::UiImage>();
        auto& pause = rect("pause", canvas, {1, 0}, {-20, 20}, {80, 80});
        pause.add<eng::UiImage>();
        pause.add<eng::Button>();
        auto& combo = rect("combo", canvas, {0.5f, 0.5f}, {0, 0}, {300, 120});
        combo.add<eng::CanvasGroup>().alpha = 0.8f;
        text(combo, "5", 96);
        // Runs the first frame here, before any timing loop, so its one-off set-up cost stays out
        // of the figures.
        engine.frame(1.0 / 60.0);
    }
    void frame() {
        engine.input().beginFrame();
        engine.frame(1.0 / 60.0);
    }
};

void BM_UiFrameStaticTexts(benchmark::State& state) {
    Hud hud;
    for (auto _ : state) {
        hud.score->text = "1234";  // the same string every frame, as a score display writes it
        hud.frame();
        benchmark::DoNotOptimize(hud.ui.drawList2D().quads.data());
    }
    state.counters["quads"] = static_cast<double>(hud.ui.drawList2D().quads.size());
}
BENCHMARK(BM_UiFrameStaticTexts)->Unit(benchmark::kMicrosecond);

// Counterpart of the static case: the counter goes up before it is written, so the texts run "1",
// "2", "3" and no two frames show the same score.
void BM_UiFrameScoreChangesEveryFrame(benchmark::State& state) {
    Hud hud;
    int n = 0;
    for (auto _ : state) {
        hud.score->text = std::to_string(++n);
        hud.frame();
        benchmark::DoNotOptimize(hud.ui.drawList2D().quads.data());
    }
    // The text's count as it stands after the loop, not divided by the iterations; compare it with
    // their number.
    state.counters["rasterisations"] = static_cast<double>(hud.score->rasterizations());
}
BENCHMARK(BM_UiFrameScoreChangesEveryFrame)->Unit(benchmark::kMicrosecond);

// Calls the rasteriser directly, with no engine or layout around it. The request and the masks
// live outside the loop, so every iteration repeats the same job into the same object.
void BM_TextRasterize(benchmark::State& state) {
    eng::TextRasterizer::Request req;
    req.text = "Score 12345";
    req.pixelSize = static_cast<int>(state.range(0));
    req.outlinePixels = 2;
    eng::TextRasterizer::Masks masks;
    for (auto _ : state) {
        eng::TextRasterizer::rasterize(req, masks);
        benchmark::DoNotOptimize(masks.fill.data());
    }
}
// 28 and 56 are also font sizes in the HUD above; 84 continues the even steps, showing how cost
// grows with size.
BENCHMARK(BM_TextRasterize)->Arg(28)->Arg(56)->Arg(84)->Unit(benchmark::kMicrosecond);

}  // namespace
