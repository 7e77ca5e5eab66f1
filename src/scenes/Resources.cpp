/*
 * Supplies the scenes with art, sounds, shared materials and small scale animations. A library or
 * sound bank handed over waits in a static slot until the first art() or sounds() call takes it,
 * and with an empty slot that call makes its own. Textured materials get their texture through
 * art(), so creating the first one also settles which library the process uses. Anything provided
 * therefore has to arrive before scenes or templates start asking for materials or sounds.
 */
#include "scenes/Resources.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/ui/AnimatorController.h"
#include "gameplay/Tags.h"

namespace scenes {

namespace {
std::unique_ptr<assets::Library> g_providedArt;
std::optional<assets::SoundBank> g_providedSounds;
}  // namespace

void provideArt(std::unique_ptr<assets::Library> library) { g_providedArt = std::move(library); }
void provideSounds(assets::SoundBank bank) { g_providedSounds = std::move(bank); }

const assets::Library& art() {
    // The static initialiser runs once, so the choice between provided and generated art is final.
    // The move empties the slot, and a library provided later sits there unread.
    static const std::unique_ptr<assets::Library> library =
        g_providedArt ? std::move(g_providedArt) : assets::Library::generate({.pixels = false, .cacheDir = {}});
    return *library;
}

const assets::SoundBank& sounds() {
    // Settled separately from the art: providing a library alone still leaves the sounds without
    // samples.
    static const assets::SoundBank bank = g_providedSounds ? std::move(*g_providedSounds)
                                                           : assets::makeGameSounds(/*samples=*/false);
    return bank;
}

eng::AudioClipPtr sound(std::string_view name) { return assets::findSound(sounds(), name); }

namespace {
// Callers asking for the same look get the same object, so changing a returned material changes it
// on every surface that uses it.
eng::MaterialPtr cached(eng::Shading shading, std::string_view texture, eng::Color color) {
    static std::map<std::string, eng::MaterialPtr> cache;
    // The colour is part of the key because it is baked into the material. std::to_string writes
    // six decimals, so 0.5 becomes "0.500000" and colours differing only beyond that share one
    // material.
    const std::string key = std::to_string(static_cast<int>(shading)) + "|" + std::string(texture) + "|" +
                            std::to_string(color.r) + "," + std::to_string(color.g) + "," + std::to_string(color.b) + "," +
                            std::to_string(color.a);
    // A new key inserts a null pointer, which marks the material as still to be made.
    auto& m = cache[key];
    if (!m) {
        // With no texture name the material is plain colour and art() is not called, so the
        // library stays unsettled.
        m = eng::makeMaterial(shading, color, texture.empty() ? nullptr : art().texture(texture));
        m->name = std::string(texture);
    }
    return m;
}
}  // namespace

eng::MaterialPtr litMaterial(std::string_view texture) { return cached(eng::Shading::Lit, texture, eng::Color(1.0f)); }
eng::MaterialPtr additiveMaterial(std::string_view texture, eng::Color color) {
    return cached(eng::Shading::Additive, texture, color);
}
eng::MaterialPtr alphaMaterial(std::string_view texture, eng::Color color) {
    return cached(eng::Shading::Alpha, texture, color);
}

void registerAnimatorControllers() {
    using eng::AnimatedProperty;
    using eng::Ease;
    auto scaleTrack = [](std::vector<eng::AnimationKey> keys) {
        return eng::AnimationTrack{.path = "", .property = AnimatedProperty::LocalScale, .keys = std::move(keys)};
    };
    // Pop-ups grow in with a small overshoot and shrink away (0.3 s, the handlers' wait).
    eng::AnimatorController popIn{
        .states = {{.name = "PopIn",
                    .clip = {.tracks = {scaleTrack({{0.0f, glm::vec3(0.2f), Ease::BackOut}, {0.3f, glm::vec3(1.0f)}})}}}}};
    // Starts at the full size where the pop-in ends, so closing an open pop-up shows no jump.
    eng::AnimatorController popOut{
        .states = {{.name = "PopOut",
                    .clip = {.tracks = {scaleTrack({{0.0f, glm::vec3(1.0f), Ease::EaseIn}, {0.3f, glm::vec3(0.0f)}})}}}}};
    eng::AnimatorController::registerController("Pausepop", popIn);
    eng::AnimatorController::registerController("Pausepopout", popOut);
    eng::AnimatorController::registerController("Setting", popIn);
    eng::AnimatorController::registerController("Settingout", popOut);

    // The combo number: idle, then a punchy pop on every combo step.
    eng::AnimatorController combo{
        .states = {{.name = "Idle", .clip = {.tracks = {scaleTrack({{0.0f, glm::vec3(1.0f)}})}}},
                   {.name = game::Tags::comboAnimStringToHash,
                    .clip = {.tracks = {scaleTrack({{0.0f, glm::vec3(0.4f), Ease::BackOut},
                                                    {0.25f, glm::vec3(1.25f), Ease::EaseOut},
                                                    {0.45f, glm::vec3(1.0f)}})}}}},
        .transitions = {{.from = "", .to = game::Tags::comboAnimStringToHash, .trigger = game::Tags::comboAnimStringToHash},
                        {.from = game::Tags::comboAnimStringToHash, .to = "Idle", .exitTime = 1.0f}}};
    // The pop swells from 0.4 to 1.25 in 0.25 s and settles at 1.0 by 0.45 s, the scale Idle
    // holds, so the return to Idle is seamless.
    eng::AnimatorController::registerController(controllers::kComboTween, combo);

    // The cut-fruit icon by the score bumps on every cut.
    eng::AnimatorController icon{
        .states = {{.name = "Idle", .clip = {.tracks = {scaleTrack({{0.0f, glm::vec3(1.0f)}})}}},
                   {.name = "Bump",
                    .clip = {.tracks = {scaleTrack({{0.0f, glm::vec3(1.35f), Ease::EaseOut}, {0.2f, glm::vec3(1.0f)}})}}}},
        .transitions = {{.from = "", .to = "Bump", .trigger = game::Tags::cutFruitAnimationTrigger},
                        {.from = "Bump", .to = "Idle", .exitTime = 1.0f}}};
    // The bump starts at 1.35 at once and eases down to 1.0 in 0.2 s, again ending on Idle's
    // scale.
    eng::AnimatorController::registerController(controllers::kCutFruitIcon, icon);
}

}  // namespace scenes
