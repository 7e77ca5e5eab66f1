/*
 * Times the synthesis of sound clips: the whole start-up set in one go, then the music loop and
 * single effects by themselves, so a slow total can be traced to one maker. Each benchmark calls
 * its maker once per iteration and hands the clip to DoNotOptimize, which keeps the compiler from
 * dropping the work. They share no variables here.
 */
#include <benchmark/benchmark.h>

#include "assets/sounds/EffectSounds.h"
#include "assets/sounds/GameSounds.h"
#include "assets/sounds/MusicLoop.h"

namespace {

// Everything the game synthesises at start-up; the budget is well under 40 ms.
void BM_MakeGameSounds(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(assets::makeGameSounds());
    state.SetLabel("all clips");
}
BENCHMARK(BM_MakeGameSounds)->Unit(benchmark::kMillisecond);

void BM_MusicLoop(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(assets::makeMusicLoop("music"));
}
BENCHMARK(BM_MusicLoop)->Unit(benchmark::kMillisecond);

// The maker is a template argument, so one body serves four effects. It must have exactly this
// signature, as default arguments don't count.
template <eng::AudioClipPtr (*Make)(std::string, bool)>
void BM_Effect(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Make("fx", true));
}
BENCHMARK(BM_Effect<assets::makeBombBoom>)->Name("BM_BombBoom")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Effect<assets::makeFreezeChime>)->Name("BM_FreezeChime")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Effect<assets::makeFrenzyFanfare>)->Name("BM_FrenzyFanfare")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Effect<assets::makeTimerWarning>)->Name("BM_TimerWarning")->Unit(benchmark::kMillisecond);

void BM_Splat(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(assets::makeSplat("splat", 1));
}
BENCHMARK(BM_Splat)->Unit(benchmark::kMillisecond);

void BM_Swipe(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(assets::makeSwipe("swipe", 1));
}
BENCHMARK(BM_Swipe)->Unit(benchmark::kMillisecond);

}  // namespace
