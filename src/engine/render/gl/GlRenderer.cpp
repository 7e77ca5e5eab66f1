/*
 * Turns the engine's world into one frame of GL calls: a sorted render queue becomes batches, the
 * batches are drawn into the target, post-process passes rewrite that target, and 2D quads go on
 * top. Each GL object lives in Gpu, built by init() and dropped by releaseGpu(); drawFrame(),
 * preload(), capture() and sceneUnloaded() do nothing once it is gone. render() and capture()
 * share drawFrame(), differing only in the framebuffer, and need attached() to have run first.
 * Blending and culling are cached in blend_ and cull_, so changes to either must go through
 * setBlend() and setCulling().
 */
#include "engine/render/gl/GlRenderer.h"

#include "engine/render/gl/GlApi.h"

#include <algorithm>
#include <cstring>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/data/DrawList2D.h"
#include "engine/render/Camera.h"
#include "engine/render/PostProcessEffect.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/GlMeshCache.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlRenderTarget.h"
#include "engine/render/gl/GlShaderSources.h"
#include "engine/render/gl/GlTextureCache.h"
#include "engine/render/gl/GlVertexArray.h"

namespace eng::gl {

namespace {

// Besides scene changes, the caches are swept on frames 300, 600 and so on, so assets freed in the
// middle of a long scene also give up their GPU copies.
constexpr std::uint64_t kSweepEveryFrames = 300;

// With an element buffer bound, glDrawElements reads its pointer argument as a byte offset into
// that buffer. Index 6 becomes offset 24, at four bytes per index.
const void* indexOffset(std::size_t firstIndex) { return reinterpret_cast<const void*>(firstIndex * sizeof(std::uint32_t)); }

// The inverse transpose keeps normals perpendicular to their surface under uneven scaling: a model
// stretched by 2 along x scales the normals' x by 0.5. The translation plays no part, so only the
// upper 3x3 is used.
glm::mat3 normalMatrix(const glm::mat4& model) {
    const glm::mat3 m(model);
    // A squashed-flat object has no inverse; its normals hardly matter then.
    if (std::abs(glm::determinant(m)) < 1e-12f) return m;
    return glm::inverseTranspose(m);
}

}  // namespace

// The constructor and destructor both call GL, so a Gpu must be created and destroyed while the
// context is current.
struct GlRenderer::Gpu {
    GlProgram lit, unlit, screen, copy, aberration;
    GlTextureCache textures;
    GlMeshCache meshes;
    GlVertexArray stream, stream2D;
    GlRenderTarget sceneTarget, pingTarget, captureTarget;
    // A core profile draws nothing without a vertex array bound, even when the shader reads no
    // attributes. The full-screen passes bind this one and draw three vertices with no buffer
    // behind them.
    unsigned emptyVao = 0;

    Gpu() { glGenVertexArrays(1, &emptyVao); }
    ~Gpu() { glDeleteVertexArrays(1, &emptyVao); }
    Gpu(const Gpu&) = delete;
    Gpu& operator=(const Gpu&) = delete;

    // Picks the program for one post-process material. An empty name and kCopy give the plain copy
    // silently; an unknown name gives it too, but is logged the first time only, because insert()
    // reports whether the name was new to the set.
    const GlProgram& postProgram(const Material& material, std::set<std::string, std::less<>>& warned) {
        if (material.shaderName == PostProcessEffect::kChromaticAberration) return aberration;
        if (material.shaderName != PostProcessEffect::kCopy && !material.shaderName.empty() &&
            warned.insert(material.shaderName).second)
            log("renderer: no post-process shader named '" + material.shaderName + "'; the image passes unchanged");
        return copy;
    }
};

GlRenderer::GlRenderer() = default;

std::unique_ptr<GlRenderer> GlRenderer::create(std::string& error) {
    // The constructor is private, which rules out std::make_unique here.
    std::unique_ptr<GlRenderer> r(new GlRenderer());
    if (!r->init(error)) return nullptr;
    return r;
}

// Must run with the context current, and before any other method that draws. On failure the
// message is in error, and create() destroys the half-built renderer along with its GL objects.
bool GlRenderer::init(std::string& error) {
    using S = GlShaderSources;
    gpu_ = std::make_unique<Gpu>();
    Gpu& g = *gpu_;
    const std::string surface = S::withHeader(S::kSurfaceVertex);
    const std::string fullscreen = S::withHeader(S::kFullscreenVertex);
    // The chain stops at the first program that fails, so error holds that program's message when
    // it is wrapped below.
    if (!g.lit.build("lit", surface, S::withHeader(S::kLitFragment), error) ||
        !g.unlit.build("unlit", surface, S::withHeader(S::kUnlitFragment), error) ||
        !g.screen.build("screen", S::withHeader(S::kScreenVertex), S::withHeader(S::kScreenFragment), error) ||
        !g.copy.build("copy", fullscreen, S::withHeader(S::kCopyFragment), error) ||
        !g.aberration.build("aberration", fullscreen, S::withHeader(S::kAberrationFragment), error)) {
        error = "the OpenGL driver cannot build the renderer's shaders (" + error + ")";
        return false;
    }
    // Every shader is built: the compiler's own tables (megabytes in Mesa) can go.
    if (epoxy_gl_version() >= 41 || epoxy_has_gl_extension("GL_ARB_ES2_compatibility")) glReleaseShaderCompiler();
    // Fragments at equal depth pass, so of two opaque surfaces at the same depth the one drawn
    // later shows.
    glDepthFunc(GL_LEQUAL);
    // Matches cull_ starting at 0, just as blend_ starts at Off, GL's own initial state.
    // setCulling() skips calls that match its cached value, so the two must agree from the start.
    glDisable(GL_CULL_FACE);
    // GL keeps an error flag until it is read, so this also catches errors raised while the
    // programs were being built.
    if (glGetError() != GL_NO_ERROR) {
        error = "the OpenGL context refused the renderer's set-up";
        return false;
    }
    return true;
}

GlRenderer::~GlRenderer() = default;

void GlRenderer::releaseGpu() { gpu_.reset(); }

void GlRenderer::attached(Engine& engine) { engine_ = &engine; }

void GlRenderer::render() {
    const Screen& s = engine_->screen();
    drawFrame(0, s.width, s.height);
}

// Also called by drawFrame() on its periodic sweep, before that frame collects any buffer pointers
// from the mesh cache.
void GlRenderer::sceneUnloaded() {
    if (!gpu_) return;
    gpu_->meshes.sweep();
    gpu_->textures.sweep();
}

// Runs a complete drawFrame(), so it also replaces stats_ and counts towards the periodic sweep.
Image GlRenderer::capture() {
    const Screen& s = engine_->screen();
    // ensure() is left at its default of having a depth buffer, because drawFrame() depth-tests
    // the scene directly in the framebuffer it is given.
    if (!gpu_ || s.width <= 0 || s.height <= 0 || !gpu_->captureTarget.ensure(s.width, s.height)) return Image();
    drawFrame(gpu_->captureTarget.framebuffer(), s.width, s.height);
    glBindFramebuffer(GL_FRAMEBUFFER, gpu_->captureTarget.framebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    const std::size_t rowBytes = static_cast<std::size_t>(s.width) * 4;
    std::vector<std::uint8_t> rows(rowBytes * static_cast<std::size_t>(s.height));
    glReadPixels(0, 0, s.width, s.height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    Image img(s.width, s.height);
    for (int y = 0; y < s.height; ++y) {  // GL rows run bottom to top
        // With a height of 3, image row 0 comes from GL row 2, row 1 from row 1 and row 2 from row
        // 0.
        const std::uint8_t* src = rows.data() + static_cast<std::size_t>(s.height - 1 - y) * rowBytes;
        std::memcpy(img.data() + static_cast<std::size_t>(y) * rowBytes, src, rowBytes);
    }
    // Bytes 3, 7, 11 and so on are the alpha of successive pixels. The clear colour and blending
    // can leave other values there, and the image should be opaque.
    for (std::size_t i = 3; i < img.byteSize(); i += 4) img.data()[i] = 255;
    img.markChanged();
    return img;
}

// Uploads come first, then the warm-up draws, which need one uploaded mesh to draw from. If no
// mesh has a full triangle the warm-up is skipped, and only the uploads and the target sizing are
// done.
void GlRenderer::preload(const std::vector<TexturePtr>& textures, const std::vector<MeshPtr>& meshes, int width, int height,
                         bool releasePixels) {
    if (!gpu_) return;
    Gpu& g = *gpu_;
    for (const auto& t : textures) {
        if (!t || !t->image) continue;
        // One that can fetch its pixels again waits for its first use (it may never be shown).
        if (!releasePixels || !t->fetchPixels) g.textures.get(t);
        // One image at a time, so the CPU and GPU copies of everything are never held at once.
        if (releasePixels) t->image->releasePixels();
    }
    const GlVertexArray* sample = nullptr;
    for (const auto& m : meshes)
        if (m && m->indices.size() >= 3) {
            const GlVertexArray* buffers = g.meshes.get(m).buffers;
            // The pointer stays good while later meshes are added: the cache owns each vertex
            // array through a unique_ptr, so growth of the map does not move it.
            if (!sample) sample = buffers;
        }
    // Software drivers compile a shader variant per blend, depth and target format on its first
    // draw: make each combination a frame uses once now, in a corner the first frame clears.
    const bool post = width > 0 && height > 0 && g.sceneTarget.ensure(width, height, false);
    if (sample) {
        constexpr int kWarmSize = 8;
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, g.textures.get(nullptr));
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, kWarmSize, kWarmSize);
        glEnable(GL_DEPTH_TEST);
        sample->bind();
        for (const GlProgram* program : {&g.lit, &g.unlit}) {
            program->use();
            for (const Blend b : {Blend::Off, Blend::Alpha, Blend::Additive}) {
                glDepthMask(b == Blend::Off ? GL_TRUE : GL_FALSE);  // as for opaque, then transparent surfaces
                setBlend(b);
                glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, indexOffset(0));
            }
        }
        // Left off, the depth mask would also stop glClear from clearing depth.
        glDepthMask(GL_TRUE);
        if (post) {  // the copy of the scene that a post-process pass reads
            glBindTexture(GL_TEXTURE_2D, g.sceneTarget.colorTexture());
            glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, kWarmSize, kWarmSize);
        }
        // The post-process passes and the 2D overlay, onto the window's framebuffer.
        glDisable(GL_DEPTH_TEST);
        g.screen.use();
        for (const Blend b : {Blend::Alpha, Blend::Additive}) {
            setBlend(b);
            glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, indexOffset(0));
        }
        // Returns blending to the state the full-screen passes run in, through the cache so that
        // blend_ stays true.
        setBlend(Blend::Off);
        glBindVertexArray(g.emptyVao);
        for (const GlProgram* program : {&g.copy, &g.aberration}) {
            program->use();
            glDrawArrays(GL_TRIANGLES, 0, 3);
        }
        glBindVertexArray(0);
    }
    // Blocks until the driver has carried out everything queued so far, so the cost is paid before
    // this method returns.
    glFinish();  // the uploads and compiles happen here, during loading
}

// Sets blending only when it differs from the last state set. A direct glEnable or glBlendFunc
// elsewhere would leave blend_ stale, and a needed change would then be skipped.
void GlRenderer::setBlend(Blend b) {
    if (b == blend_) return;
    blend_ = b;
    switch (b) {
        case Blend::Off: glDisable(GL_BLEND); break;
        case Blend::Alpha:
            glEnable(GL_BLEND);
            // Colour is mixed by source alpha, while alpha accumulates as coverage: source 0.5
            // over a target of 1 gives 0.5 + 1 × 0.5 = 1, so an opaque target stays opaque.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case Blend::Additive:
            glEnable(GL_BLEND);
            // Adds the colour scaled by its alpha and leaves the target's alpha as it was.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
    }
}

// Culling halves the triangles the rasteriser sets up, which is most of a software renderer's
// cost for many small, finely tessellated fruit. Facing that agrees with the normals means front
// faces wind clockwise on screen: the world is left-handed and the projection keeps x right, y up.
void GlRenderer::setCulling(MeshFacing facing, bool mirrored) {
    int want = 0;
    // A mirroring matrix reverses the winding on screen, so it swaps the answer: AlongNormals
    // gives GL_CW, or GL_CCW when mirrored, and the opposite facing does the reverse. Mixed keeps
    // 0, which turns culling off.
    if (facing != MeshFacing::Mixed) want = ((facing == MeshFacing::AlongNormals) != mirrored) ? GL_CW : GL_CCW;
    if (want == cull_) return;
    if (want == 0)
        glDisable(GL_CULL_FACE);
    else if (cull_ == 0)
        glEnable(GL_CULL_FACE);
    if (want != 0) glFrontFace(static_cast<GLenum>(want));
    cull_ = want;
}

// The order matters: clear, opaque surfaces, transparent surfaces, post-process passes, then 2D
// quads, which the effects therefore do not touch. Without a camera the frame is cleared to black
// and only the 2D quads are drawn.
void GlRenderer::drawFrame(unsigned framebuffer, int width, int height) {
    // Reset before the early return, so a frame that draws nothing reports zeros.
    stats_ = FrameStats{};
    if (!gpu_ || width <= 0 || height <= 0) return;
    Gpu& g = *gpu_;
    if (++frames_ % kSweepEveryFrames == 0) sceneUnloaded();

    Engine& engine = *engine_;
    const Camera* camera = Camera::main(engine.world());
    std::vector<PostProcessEffect*>& effects = effects_;
    effects.clear();
    if (camera) {
        camera->object().appendAll(effects);
        std::erase_if(effects, [](const PostProcessEffect* e) { return !e->isActiveAndEnabled(); });
    }
    // The scene is drawn where the frame goes, with that target's depth buffer; a post-process pass
    // reads a copy of its colour, so the offscreen image needs no depth buffer of its own.
    const bool post = !effects.empty() && g.sceneTarget.ensure(width, height, false);

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    const Color clear = camera ? camera->backgroundColor : Color(0.0f, 0.0f, 0.0f, 1.0f);
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    // glClear obeys the depth mask, so writing must be on for the depth buffer to be cleared.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (camera) {
        queue_.build(engine.world(), *camera);
        streamVertices_.clear();
        streamIndices_.clear();
        opaqueBatches_.clear();
        transparentBatches_.clear();
        // Both lists append to the same stream arrays, and both must be collected before the
        // single upload below. The batches point into queue_, so it must not be rebuilt until they
        // are drawn.
        collectBatches(queue_.opaque(), opaqueBatches_);
        collectBatches(queue_.transparent(), transparentBatches_);
        if (!streamIndices_.empty())
            g.stream.upload(streamVertices_.data(), streamVertices_.size(), streamIndices_.data(), streamIndices_.size(),
                            true);
        stats_.streamedVertices = static_cast<int>(streamVertices_.size());

        glEnable(GL_DEPTH_TEST);
        setBlend(Blend::Off);
        drawBatches(opaqueBatches_, *camera);
        // Transparent surfaces are still tested against opaque depth, but do not hide one another,
        // since their order already comes from the queue.
        glDepthMask(GL_FALSE);
        drawBatches(transparentBatches_, *camera);
        glDepthMask(GL_TRUE);
    }

    if (post) {
        glBindTexture(GL_TEXTURE_2D, g.sceneTarget.colorTexture());
        // Reads from the framebuffer bound above, which now holds the finished scene.
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width, height);
        postMaterials_.clear();
        // An effect may return no material and is then left out. If none remain, postProcess()
        // still makes one copy pass.
        for (auto* e : effects)
            if (const Material* m = e->renderImageMaterial()) postMaterials_.push_back(m);
        postProcess(postMaterials_, framebuffer, width, height);
    }
    draw2D(width, height);
    glBindVertexArray(0);
}

// Appends one batch per shared mesh, and one per run of neighbouring streamed meshes with the same
// look. Items are taken in queue order and never moved, which keeps the sorting intact.
void GlRenderer::collectBatches(const std::vector<DrawItem>& items, std::vector<Batch>& out) {
    for (const DrawItem& item : items) {
        ++stats_.surfaces;
        if (item.shared) {
            const GlMeshCache::Uploaded up = gpu_->meshes.get(item.shared);
            out.push_back(Batch{&item, up.buffers, false, up.facing, 0, up.buffers->indexCount()});
            continue;
        }
        const Mesh& mesh = *item.mesh;
        const std::size_t count = mesh.vertices.size();
        if (std::any_of(mesh.indices.begin(), mesh.indices.end(), [count](std::uint32_t i) { return i >= count; })) {
            // The suffix keeps mesh names apart from the shader names that postProgram() stores in
            // the same set.
            if (warned_.insert(mesh.name + "#index").second)
                log("renderer: mesh '" + mesh.name + "' has an index past its vertices; not drawn");
            continue;
        }
        // Streamed meshes go to the GPU in world space, so neighbours with the same look share a draw.
        const auto base = static_cast<std::uint32_t>(streamVertices_.size());
        const std::size_t first = streamIndices_.size();
        // Meshes already in world space, such as trails and particles, have an identity matrix and
        // can be copied in bulk.
        if (item.model == glm::mat4(1.0f)) {
            streamVertices_.insert(streamVertices_.end(), mesh.vertices.begin(), mesh.vertices.end());
        } else {
            const glm::mat3 nm = normalMatrix(item.model);
            for (Vertex v : mesh.vertices) {
                v.position = glm::vec3(item.model * glm::vec4(v.position, 1.0f));
                v.normal = nm * v.normal;
                streamVertices_.push_back(v);
            }
        }
        // Indices count from the mesh's own first vertex. With 4 vertices already in the stream,
        // 0, 1, 2 become 4, 5, 6.
        for (std::uint32_t i : mesh.indices) streamIndices_.push_back(base + i);

        if (!out.empty()) {
            Batch& last = out.back();
            // Only the last batch is considered, since joining an earlier one would change the
            // drawing order. Materials and textures are compared by pointer. A batch of 6 indices
            // from 0 followed by 6 more at index 6 becomes one batch of 12.
            if (last.streamed && last.item->material == item.material && last.item->texture == item.texture &&
                last.firstIndex + last.indexCount == first) {
                last.indexCount += mesh.indices.size();
                continue;
            }
        }
        out.push_back(Batch{&item, &gpu_->stream, true, MeshFacing::Mixed, first, mesh.indices.size()});
    }
}

// Draws the batches in the order given. The caller sets the depth test and depth mask; blending,
// culling, program and texture are chosen here for each batch.
void GlRenderer::drawBatches(const std::vector<Batch>& batches, const Camera& camera) {
    const glm::mat4 viewProj = camera.viewProjection();
    const glm::vec3 eye = camera.eye();
    // Any length will do for keyDirection except zero, which cannot be normalised.
    const glm::vec3 toLight = glm::normalize(lighting.keyDirection);
    const GlProgram* current = nullptr;
    Gpu& g = *gpu_;
    glActiveTexture(GL_TEXTURE0);

    for (const Batch& b : batches) {
        const Material& mat = *b.item->material;
        const GlProgram& program = mat.shading == Shading::Lit ? g.lit : g.unlit;
        // Uniform values stay with their program, so those shared by the whole pass are set only
        // when the program changes. Starting from null makes the first batch set them.
        if (&program != current) {
            current = &program;
            program.use();
            glUniformMatrix4fv(program.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
            if (&program == &g.lit) {
                glUniform3fv(program.uniform("uCameraPos"), 1, glm::value_ptr(eye));
                glUniform3fv(program.uniform("uLightDir"), 1, glm::value_ptr(toLight));
                glUniform3fv(program.uniform("uLightColor"), 1, glm::value_ptr(lighting.keyColor));
                glUniform3fv(program.uniform("uSkyColor"), 1, glm::value_ptr(lighting.skyColor));
                glUniform3fv(program.uniform("uGroundColor"), 1, glm::value_ptr(lighting.groundColor));
            }
        }
        switch (mat.shading) {
            case Shading::Alpha: setBlend(Blend::Alpha); break;
            case Shading::Additive: setBlend(Blend::Additive); break;
            default: setBlend(Blend::Off); break;
        }
        // Streamed vertices were moved to world space in collectBatches(); applying the item's
        // matrix again would transform them twice.
        const glm::mat4 model = b.streamed ? glm::mat4(1.0f) : b.item->model;
        // A negative determinant means the matrix mirrors: a scale of (-1, 1, 1) gives -1.
        // Streamed batches are Mixed, so they draw without culling.
        setCulling(b.facing, glm::determinant(glm::mat3(model)) < 0.0f);
        const glm::mat3 nm = b.streamed ? glm::mat3(1.0f) : normalMatrix(model);
        glUniformMatrix4fv(program.uniform("uModel"), 1, GL_FALSE, glm::value_ptr(model));
        glUniformMatrix3fv(program.uniform("uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(nm));
        glUniform4fv(program.uniform("uColor"), 1, glm::value_ptr(mat.color));
        if (&program == &g.lit) {
            glUniform1f(program.uniform("uGlossiness"), std::clamp(mat.getFloat("_Glossiness", 0.6f), 0.0f, 1.0f));
            glUniform1f(program.uniform("uRimStrength"), std::clamp(mat.getFloat("_RimStrength", 0.35f), 0.0f, 1.0f));
        }
        glBindTexture(GL_TEXTURE_2D, g.textures.get(b.item->texture));
        b.buffers->bind();
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT, indexOffset(b.firstIndex));
        ++stats_.drawCalls;
    }
}

// Expects the scene's colour already copied into sceneTarget. With three materials the passes go
// scene to ping, ping to scene, then scene to the framebuffer, so no pass reads the image it
// writes.
void GlRenderer::postProcess(const std::vector<const Material*>& materials, unsigned framebuffer, int width, int height) {
    Gpu& g = *gpu_;
    glDisable(GL_DEPTH_TEST);
    setBlend(Blend::Off);
    // The last surface may have left culling on, which could discard the full-screen triangle.
    setCulling(MeshFacing::Mixed, false);
    glBindVertexArray(g.emptyVao);
    glActiveTexture(GL_TEXTURE0);

    // One pass per material, back and forth between two images; the last pass writes the target.
    const std::size_t passes = std::max<std::size_t>(1, materials.size());
    const GlRenderTarget* source = &g.sceneTarget;
    for (std::size_t i = 0; i < passes; ++i) {
        const bool last = i + 1 == passes;
        const GlRenderTarget* dest = last ? nullptr : (source == &g.sceneTarget ? &g.pingTarget : &g.sceneTarget);
        // Without the second image this pass writes straight to the framebuffer and the loop ends
        // after it, leaving out the remaining effects.
        if (dest == &g.pingTarget && !g.pingTarget.ensure(width, height, false)) dest = nullptr;
        glBindFramebuffer(GL_FRAMEBUFFER, dest ? dest->framebuffer() : framebuffer);
        glViewport(0, 0, width, height);

        const GlProgram& program = materials.empty() ? g.copy : g.postProgram(*materials[i], warned_);
        program.use();
        if (!materials.empty()) {
            if (&program == &g.aberration)
                glUniform1f(program.uniform("_AberrationOffset"), materials[i]->getFloat("_AberrationOffset"));
            for (const auto& [name, value] : materials[i]->floats)
                if (const int loc = program.uniform(name); loc >= 0) glUniform1f(loc, value);
        }
        glBindTexture(GL_TEXTURE_2D, source->colorTexture());
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats_.drawCalls;
        if (!dest) break;
        source = dest;
    }
}

// Reuses the stream arrays, so it must come after the 3D geometry has been uploaded. Quads are
// painted in list order, later ones over earlier ones, without a depth test.
void GlRenderer::draw2D(int width, int height) {
    std::vector<Batch2D>& batches = batches2D_;
    batches.clear();
    streamVertices_.clear();
    streamIndices_.clear();
    for (const DrawList2DSource* source : engine_->drawLists2D()) {
        for (const Quad2D& q : source->drawList2D().quads) {
            const auto base = static_cast<std::uint32_t>(streamVertices_.size());
            for (int c = 0; c < 4; ++c)
                streamVertices_.push_back(
                    Vertex{glm::vec3(q.corners[c], 0.0f), glm::vec3(0.0f, 0.0f, -1.0f), q.uvs[c], q.color});
            const std::size_t first = streamIndices_.size();
            // Two triangles sharing the diagonal from corner 0 to corner 2. For the second quad
            // base is 4, giving 4, 5, 6 and 4, 6, 7.
            for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) streamIndices_.push_back(base + i);
            // Only neighbouring quads are joined, because reaching back past a different texture
            // or blend would change what covers what.
            if (!batches.empty() && batches.back().texture == q.texture && batches.back().additive == q.additive)
                batches.back().indexCount += 6;
            else
                batches.push_back(Batch2D{q.texture, q.additive, first, 6});
            ++stats_.quads2D;
        }
    }
    if (batches.empty()) return;

    Gpu& g = *gpu_;
    g.stream2D.upload(streamVertices_.data(), streamVertices_.size(), streamIndices_.data(), streamIndices_.size(), true);
    glDisable(GL_DEPTH_TEST);
    setCulling(MeshFacing::Mixed, false);
    g.screen.use();
    glUniform2f(g.screen.uniform("uScreenSize"), static_cast<float>(width), static_cast<float>(height));
    glActiveTexture(GL_TEXTURE0);
    g.stream2D.bind();
    for (const Batch2D& b : batches) {
        setBlend(b.additive ? Blend::Additive : Blend::Alpha);
        glBindTexture(GL_TEXTURE_2D, g.textures.get(b.texture));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT, indexOffset(b.firstIndex));
        ++stats_.drawCalls;
    }
}

}  // namespace eng::gl
