#include "app/WindowPlatform.h"

#include <stb/stb_image_write.h>

#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <future>

#include "app/BuildChoices.h"
#include "assets/AppIcon.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/platform/sdl/SdlFrameTimer.h"
#include "engine/platform/sdl/SdlInput.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/gl/GlRenderer.h"

namespace app {

namespace {

/// Writes bytes to path, a regular file or a new name: never through a symbolic link, into a
/// device or a pipe (which could block the frame).
bool writeRegularFile(const std::string& path, const std::string& bytes, std::string& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot write " + path + " (" + std::strerror(errno) + ")";
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = "cannot write " + path + ": not a regular file";
        return false;
    }
    bool ok = ::ftruncate(fd, 0) == 0;
    for (std::size_t done = 0; ok && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<std::size_t>(n);
    }
    int why = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) ok = false, why = errno;  // a full disk can surface only here
    if (!ok) error = "cannot write " + path + " (" + std::strerror(why) + ")";
    return ok;
}

// The launcher icon's art at a size window managers show crisply in title bars and switchers.
constexpr int kWindowIconPixels = 128;

/// The real window: SDL2 events and frame timing, OpenGL drawing.
class WindowPlatform : public Platform {
public:
    WindowPlatform(const Options& options, std::unique_ptr<eng::sdl::SdlWindow> window,
                   std::unique_ptr<eng::gl::GlRenderer> renderer)
        : options_(options),
          window_(std::move(window)),
          ownedRenderer_(std::move(renderer)),
          renderer_(ownedRenderer_.get()) {}

    ~WindowPlatform() override {
        // The engine may outlive the window; its renderer must drop its GL objects first.
        if (eng::gl::GlRenderer* r = renderer_.get()) r->releaseGpu();
    }

    void install(eng::Engine& engine) override {
        if (ownedRenderer_) engine.addModule(std::move(ownedRenderer_));
        audio_ = &engine.addModule(eng::makeAudioDevice());
        updateScreen(engine.screen());
        engine.screen().fullscreen = window_->fullscreen();
    }

    double beginFrame(eng::Engine& engine) override {
        engine.input().beginFrame();
        const double measured = timer_.tick();
        const double dt = options_.frameDtGiven ? options_.frameDt : measured;
        // This frame's events happened between the previous beginFrame and now; they are spread over
        // the frame's span of engine real time.
        const double engineStart = engine.time().realtimeSinceStartup();

        const glm::ivec2 win = window_->windowSize(), drawable = window_->drawableSize();
        const eng::sdl::SdlInput::View view{glm::vec2(win), glm::vec2(drawable)};
        eng::sdl::SdlInput::Requests requests;
        input_.pollEvents(timer_, engineStart, dt, view, engine.input(), engine.screen(), requests);
        // F11 toggles the window; otherwise the window follows what the game asks for (settings).
        if (requests.toggleFullscreen || engine.screen().fullscreen != window_->fullscreen()) window_->toggleFullscreen();
        engine.screen().fullscreen = window_->fullscreen();
        // Closed by the window manager, or destroyed from outside: quit as from the menu.
        if (requests.quit || window_->lost()) closeRequested_ = true;
        updateScreen(engine.screen());
        return dt;
    }

    void preload(eng::Engine& engine, const std::vector<eng::TexturePtr>& textures, const std::vector<eng::MeshPtr>& meshes,
                 const std::vector<eng::AudioClipPtr>& clips) override {
        if (eng::gl::GlRenderer* r = renderer_.get())
            r->preload(textures, meshes, engine.screen().width, engine.screen().height, true);
        if (eng::AudioSystem* a = audio_) {
            a->preload(clips);
            for (const auto& clip : clips) eng::releaseSamples(clip);
        }
        // The freed pixels and samples sit in the making threads' heaps; hand those pages back.
        malloc_trim(0);
    }

    void endFrame(eng::Engine& /*engine*/) override { window_->present(); }

    bool closeRequested() const override { return closeRequested_; }

    bool saveScreenshot(const std::string& path, std::string& error) override {
        eng::gl::GlRenderer* r = renderer_.get();
        if (!r) {
            error = "the renderer is gone";
            return false;
        }
        const eng::Image frame = r->capture();
        if (frame.width() == 0 || frame.height() == 0) {
            error = "the window has no drawable area";
            return false;
        }
        std::string png;
        const auto append = [](void* to, void* data, int size) {
            static_cast<std::string*>(to)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
        };
        if (!stbi_write_png_to_func(append, &png, frame.width(), frame.height(), 4, frame.data(), frame.width() * 4)) {
            error = "cannot encode the frame";
            return false;
        }
        return writeRegularFile(path, png, error);
    }

private:
    void updateScreen(eng::Screen& screen) const {
        const glm::ivec2 d = window_->drawableSize();
        screen.width = d.x;
        screen.height = d.y;
    }

    Options options_;
    std::unique_ptr<eng::sdl::SdlWindow> window_;
    std::unique_ptr<eng::gl::GlRenderer> ownedRenderer_;  // until install() hands it to the engine
    eng::Ref<eng::gl::GlRenderer> renderer_;
    eng::AudioSystem* audio_ = nullptr;  // the engine's, set by install() (preload runs right after)
    eng::sdl::SdlInput input_;
    eng::sdl::SdlFrameTimer timer_;  // started with the platform, as the engine's real time is
    bool closeRequested_ = false;
};

}  // namespace

void connectDisplay() {
    std::string ignored;
    eng::sdl::SdlWindow::connectDisplay(ignored);
}

std::unique_ptr<Platform> makeWindowPlatform(const Options& options, std::string& error) {
    eng::sdl::WindowConfig config;
    config.width = options.width;
    config.height = options.height;
    config.fullscreen = options.fullscreen;
    config.frameCapHz = options.frameCapHz;
    // The icon is painted while the window and its context open, not before them.
    auto icon = std::async(backgroundLaunch(), [] { return assets::icon::appIcon(kWindowIconPixels); });
    auto window = eng::sdl::SdlWindow::open(config, error);
    if (!window) return nullptr;
    window->setIcon(*icon.get());
    auto renderer = eng::gl::GlRenderer::create(error);
    if (!renderer) {
        error += "; run with --headless";
        return nullptr;
    }
    return std::make_unique<WindowPlatform>(options, std::move(window), std::move(renderer));
}

}  // namespace app
