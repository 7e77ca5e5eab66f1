#pragma once
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Module.h"
#include "engine/core/Ref.h"
#include "engine/data/Image.h"
#include "engine/data/Mesh.h"
#include "engine/render/MeshFacing.h"
#include "engine/render/RenderQueue.h"

namespace eng {
class Camera;
class Engine;
class PostProcessEffect;
}  // namespace eng

namespace eng::gl {

class GlVertexArray;

/// Draws the frame with OpenGL 3.3 core (using only what OpenGL ES 3.0 also has): the main camera's
/// view of every active, enabled Renderer, the camera's post-process effects, then the 2D quads of
/// every draw list registered with the engine (read during render(), so sources fill their lists
/// by lateUpdate()). Shared meshes and textures stay on the GPU until their version changes; meshes
/// rebuilt by their components are streamed through one buffer per frame and batched by material.
class GlRenderer : public Module, public Lifetime {
public:
    /// The scene's lighting for Lit surfaces. Directions point towards the light, world space.
    struct Lighting {
        glm::vec3 keyDirection{-0.45f, 0.7f, -0.55f};  ///< upper left, from the camera's side
        glm::vec3 keyColor{1.0f, 0.96f, 0.9f};
        glm::vec3 skyColor{0.46f, 0.5f, 0.6f};      ///< ambient from above
        glm::vec3 groundColor{0.24f, 0.2f, 0.18f};  ///< ambient from below
    };

    struct FrameStats {
        int drawCalls = 0;
        int surfaces = 0;          ///< renderers drawn
        int streamedVertices = 0;  ///< sent to the GPU this frame
        int quads2D = 0;
    };

    /// Needs a current OpenGL 3.3 core context; null with a one-line reason when the driver
    /// cannot build what the renderer needs.
    static std::unique_ptr<GlRenderer> create(std::string& error);
    ~GlRenderer() override;

    void attached(Engine& engine) override;
    /// Draws the frame into the window's framebuffer at the engine's screen size.
    void render() override;
    void sceneUnloaded() override;

    /// Draws the current state once more into an offscreen image of the screen's size and reads it
    /// back: the pixels of the last frame shown, rows top to bottom, alpha 255. Empty for a zero size.
    Image capture();

    /// Sends these textures and meshes to the GPU, sizes the post-process target for a screen of
    /// `width` x `height` and draws each shader once in each blend and depth state a frame uses
    /// (drivers finish compiling a program on its first draw; the first frame clears it all), so
    /// none of that falls into a frame of play.
    /// With `releasePixels` each image's CPU copy is freed as soon as it is uploaded (for images
    /// that never change again); textures that can fetch their pixels again are only freed, and
    /// uploaded on their first use.
    void preload(const std::vector<TexturePtr>& textures, const std::vector<MeshPtr>& meshes, int width, int height,
                 bool releasePixels);

    const FrameStats& stats() const { return stats_; }
    /// Deletes every GL object now, while the context still exists; later frames draw nothing.
    void releaseGpu();

    Lighting lighting;

private:
    struct Gpu;  // every GL object, so they can all go while the context is still current
    struct Batch {
        const DrawItem* item = nullptr;  // material, texture and matrix of the batch
        const GlVertexArray* buffers = nullptr;
        bool streamed = false;
        MeshFacing facing = MeshFacing::Mixed;  // streamed meshes draw both sides
        std::size_t firstIndex = 0, indexCount = 0;
    };
    struct Batch2D {
        TexturePtr texture;
        bool additive = false;
        std::size_t firstIndex = 0, indexCount = 0;
    };
    enum class Blend { Off, Alpha, Additive };

    GlRenderer();
    bool init(std::string& error);
    void drawFrame(unsigned framebuffer, int width, int height);
    void collectBatches(const std::vector<DrawItem>& items, std::vector<Batch>& out);
    void drawBatches(const std::vector<Batch>& batches, const Camera& camera);
    void postProcess(const std::vector<const Material*>& materials, unsigned framebuffer, int width, int height);
    void draw2D(int width, int height);
    void setBlend(Blend b);
    void setCulling(MeshFacing facing, bool mirrored);

    Engine* engine_ = nullptr;  // set when attached, before the first frame
    std::unique_ptr<Gpu> gpu_;
    RenderQueue queue_;
    // Every per-frame list is kept and cleared, so a steady frame takes nothing from the heap.
    std::vector<Batch> opaqueBatches_, transparentBatches_;
    std::vector<Batch2D> batches2D_;
    std::vector<PostProcessEffect*> effects_;
    std::vector<const Material*> postMaterials_;
    std::vector<Vertex> streamVertices_;
    std::vector<std::uint32_t> streamIndices_;
    std::set<std::string, std::less<>> warned_;
    Blend blend_ = Blend::Off;
    int cull_ = 0;  // 0 off, else the GL front-face winding in force
    FrameStats stats_;
    std::uint64_t frames_ = 0;
};

}  // namespace eng::gl
