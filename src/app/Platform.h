#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/data/Image.h"
#include "engine/data/Mesh.h"

namespace eng {
class Engine;
}

namespace app {

/// Where frames come from and go to: a real window, or nothing at all (headless).
class Platform {
public:
    virtual ~Platform() = default;
    /// Adds the back-end modules (renderer, audio, ...) to the engine.
    virtual void install(eng::Engine& engine) = 0;
    /// Feeds this frame's events into the engine's input; returns the frame's real seconds.
    virtual double beginFrame(eng::Engine& engine) = 0;
    /// Puts these on the devices now, during loading, rather than on their first use in play. The
    /// images and clips never change again, so their CPU pixels and samples are freed once the
    /// devices hold them.
    virtual void preload(eng::Engine& /*engine*/, const std::vector<eng::TexturePtr>& /*textures*/,
                         const std::vector<eng::MeshPtr>& /*meshes*/, const std::vector<eng::AudioClipPtr>& /*clips*/) {}
    /// Shows the drawn frame.
    virtual void endFrame(eng::Engine& /*engine*/) {}
    /// The window was closed (or the process was asked to stop).
    virtual bool closeRequested() const = 0;
    /// Saves the last drawn frame as PNG; false with a reason when it cannot.
    virtual bool saveScreenshot(const std::string& path, std::string& error) = 0;
};

}  // namespace app
