/*
 * Builds the parts scenes have in common: camera, backdrop, blade, sound sources, the fader's
 * template and the objects kept for the run. Each function creates or extends objects in a world,
 * adds components and links them by raw pointer or by tag, so the camera and the backdrop can be
 * found by their tags. Pictures come through art(); an empty list of themes gives the backdrop a
 * null texture, and an empty list of blades gives the trail a plain material.
 */
#include "scenes/Field.h"

#include "customisation/BackgroundFit.h"
#include "customisation/BladeTrail.h"
#include "customisation/SelectDojoBackground.h"
#include "customisation/ThemesManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/effects/TrailRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/PostProcessEffect.h"
#include "engine/render/Renderer.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "gameplay/PremiumFeaturesManager.h"
#include "gameplay/SceneTransition.h"
#include "gameplay/StoredRecords.h"
#include "gameplay/Tags.h"
#include "platform/HouseAds.h"
#include "powerups/ChromaticAberration.h"
#include "powerups/SimpleCameraShake.h"
#include "scenes/Palette.h"
#include "scenes/Resources.h"
#include "scenes/ThrownObjects.h"
#include "scenes/UiKit.h"
#include "services/ScoreReporter.h"
#include "slicing/BladeSlicer.h"

namespace scenes {

// With a vertical view of 40 degrees from 80 units away, the plane z = 0 shows 80 * tan(20
// degrees) = 29.1 units above and below the centre. The menu's label positions are worked out from
// this, so a change of distance or angle here moves them off their fruit.
eng::SceneObject& mainCamera(eng::World& w) {
    eng::SceneObject& cam = w.create("Main Camera");
    cam.tag = game::Tags::cameraTag;
    cam.transform().setPosition({0.0f, 0.0f, -80.0f});
    auto& c = cam.add<eng::Camera>();
    c.fieldOfView = 40.0f;
    c.backgroundColor = eng::Color(0.06f, 0.05f, 0.05f, 1.0f);
    auto& post = cam.add<eng::PostProcessEffect>();
    post.setEnabled(false);
    auto& shake = cam.add<game::SimpleCameraShake>();
    shake.shakeMagnitude = 0.45f;
    auto& chroma = cam.add<game::ChromaticAberration>();
    chroma.duration = 4.0f;
    chroma.speedMulti = 9.0f;
    return cam;
}

eng::SceneObject& backdrop(eng::World& w) {
    eng::SceneObject& bg = w.create("Backdrop");
    bg.tag = game::Tags::backgroundTag;
    bg.transform().setPosition({0.0f, 0.0f, 56.0f});
    // The backdrop is 136 from the camera, which sees 2 * 136 * tan(20 degrees) = 99 units of
    // height there; 101.25 just covers that, and 180 by 101.25 is 16:9.
    bg.transform().setLocalScale({180.0f, 101.25f, 1.0f});
    const auto& themes = art().themes();
    // The theme the shop marks in use.
    const int selected = game::ThemesManager::inUse(w.engine().store());
    // A negative choice counts as 0 and one past the end wraps round: theme 7 of 5 gives 7 % 5 =
    // 2. With no themes the index is 0 but unused, since the texture is then null.
    const std::size_t index = themes.empty() ? 0 : static_cast<std::size_t>(std::max(selected, 0)) % themes.size();
    auto& r = bg.add<eng::MeshRenderer>();
    r.mesh = art().mesh("shape/quad");
    r.material = eng::makeMaterial(eng::Shading::Unlit, eng::Color(1.0f),
                                   themes.empty() ? nullptr : art().texture(themes[index].texture));
    bg.add<game::BackgroundFit>();  // a window of any shape shows the picture edge to edge
    auto& selector = bg.add<game::SelectDojoBackground>();
    // Kept in the order of the themes, so position i here is theme i.
    for (const auto& t : themes) selector.bgToUse.push_back(art().texture(t.texture));
    return bg;
}

eng::AudioSource& soundSource(eng::SceneObject& on, const char* clip, float volume) {
    auto& a = on.add<eng::AudioSource>();
    a.clip = sound(clip);
    a.volume = volume;
    return a;
}

void registerFaderTemplate(eng::World& w) {
    // Only stored for now: the lambda runs when the template is instantiated, so it captures
    // nothing and builds in the world passed to it.
    w.registerTemplate(game::Tags::faderTemplate, [](eng::World& world) -> eng::SceneObject& {
        eng::SceneObject& canvas = world.create("FaderCanvas");
        auto& c = canvas.add<eng::Canvas>();
        c.sortingOrder = 1000;
        c.raycasts = false;  // an overlay must never swallow presses, even when clear
        canvas.add<eng::RectTransform>().stretch();
        eng::SceneObject& overlay = world.create("Overlay", &canvas);
        overlay.add<eng::RectTransform>().stretch();
        auto& img = overlay.add<eng::RawImage>();
        img.color = eng::Color(0.02f, 0.02f, 0.03f, 1.0f);  // starts black; the first fade-in clears it
        img.raycastTarget = false;
        return canvas;
    });
}

Blade blade(eng::World& w, bool hitBoxes) {
    eng::SceneObject& slicer = w.create("Slicer");
    auto& body = slicer.add<eng::RigidBody>();
    // Kinematic: code moves the blade, while gravity and contacts do not.
    body.isKinematic = true;
    body.useGravity = false;
    eng::SceneObject& boxes = w.create("HitBoxes", &slicer);
    w.create("HitBoxTemplate", &boxes).add<eng::BoxCollider>().isTrigger = true;
    auto& s = slicer.add<game::BladeSlicer>();
    s.useColliderAndRaycast = hitBoxes;
    // A mask of layers, not a layer number: layer 3, say, would be 1 << 3 = 8.
    s.sliceableObjects = 1u << layers::kSliceable;
    s.swordSlashSounds = assets::soundVariants(sounds(), assets::sound::kSwipe);
    eng::SceneObject& trail = w.create("BladeTrail");
    auto& tr = trail.add<eng::TrailRenderer>();
    tr.setTime(0.28f);
    // Widest just behind the blade, so the head is a point rather than a square end.
    tr.widthCurve = eng::Curve({{0.0f, 3.0f}, {0.05f, 6.0f}, {1.0f, 0.0f}}, eng::Curve::Mode::Linear);
    tr.minVertexDistance = 0.4f;
    // Solid where the blade is, fading to nothing behind it; the blade's texture gives the colour,
    // the core and the pattern, laid along the path (four widths a repeat).
    tr.color = eng::Gradient(
        {{0.0f, eng::Color(1.0f)}, {0.6f, eng::Color(1.0f, 1.0f, 1.0f, 0.7f)}, {1.0f, eng::Color(1.0f, 1.0f, 1.0f, 0.0f)}});
    tr.coreWhiteness = 0.0f;
    tr.edgeAlpha = 1.0f;
    // Four times the widest point of the width curve, 4 * 6 = 24, so the two change together.
    tr.textureTile = 24.0f;
    auto& cut = trail.add<game::BladeTrail>();
    cut.trailMaterials = bladeTrailMaterials();
    tr.material = cut.trailMaterials.front();
    return {&slicer, &trail};
}

std::vector<eng::MaterialPtr> bladeTrailMaterials() {
    std::vector<eng::MaterialPtr> out;
    const auto& blades = art().blades();
    // Alpha-blended, not added: the blade's colour must read on a bright theme too.
    auto materialOf = [](const assets::BladeInfo& b) { return alphaMaterial(b.trail); };
    for (const auto& b : blades) out.push_back(materialOf(b));
    // The list must not come back empty, because blade() takes its front() without a check.
    if (out.empty()) out.push_back(additiveMaterial("fx/trail"));
    return out;
}

namespace {
/// Our own advertising: a banner strip and a full-screen spot, kept for the whole run.
void houseAds(eng::World& w) {
    namespace u = ui;
    // Order 50 lies above the menu's pop-ups (40 and 45) and below its rewarded spot (60).
    eng::SceneObject& c = u::canvas(w, "HouseAds", 50);
    auto& ads = c.add<game::HouseAds>();
    eng::UiImage& strip = u::image(w, c, "Banner", u::at(0.5f, 0.0f, 0.0f, 30.0f, 760.0f, 56.0f), art().sprite("ui/ribbon"));
    u::text(w, strip.object(), "Text", u::fill(), "PULP BLADE  -  three modes, one blade. Slice on!",
            {.size = 24, .color = palette::kCream});
    ads.banner = &strip.object();
    eng::SceneObject& spot = u::node(w, c, "FullScreen", u::fill());
    u::image(w, spot, "Dim", u::fill(), nullptr, eng::Color(0.02f, 0.02f, 0.05f, 0.94f));
    eng::UiImage& panel = u::image(w, spot, "Panel", u::at(0.5f, 0.5f, 0.0f, 0.0f, 760.0f, 420.0f),
                                   art().sprite("ui/panel"));
    ads.title = &u::text(w, panel.object(), "Title", u::at(0.5f, 1.0f, 0.0f, -70.0f, 700.0f, 90.0f), "",
                         {.size = 56, .color = palette::kGold});
    ads.body = &u::text(w, panel.object(), "Body", u::at(0.5f, 0.5f, 0.0f, -10.0f, 680.0f, 160.0f), "",
                        {.size = 32, .color = eng::Color(1.0f), .bold = false});
    // The name ads is a reference, so the handler holds the component itself. That component must
    // live as long as the button, and both belong to the same canvas.
    u::iconButton(w, panel.object(), "Close", u::at(1.0f, 1.0f, -30.0f, -30.0f, 76.0f, 76.0f),
                  art().sprite("ui/button_round_red"), art().sprite("ui/icon_close"), [&ads] { ads.closeInterstitial(); });
    ads.interstitial = &spot;
}
}  // namespace

// The splash and the menu call this before their camera and backdrop exist, so nothing added here
// may look for them while it is being added.
void persistentObjects(eng::World& w) {
    houseAds(w);
    w.create("PremiumFeaturesManager").add<game::PremiumFeaturesManager>();
    w.create("SceneTransition").add<game::SceneTransition>();
    w.create("ScoreReporter").add<game::ScoreReporter>();
}

}  // namespace scenes
