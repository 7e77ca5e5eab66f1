#pragma once
#include "app/Platform.h"

namespace app {

/// No window, no GPU, no sound device: a fixed frame step, as fast as the machine goes.
class HeadlessPlatform : public Platform {
public:
    explicit HeadlessPlatform(double frameSeconds) : dt_(frameSeconds) {}
    void install(eng::Engine& engine) override;
    double beginFrame(eng::Engine& engine) override;
    bool closeRequested() const override { return false; }
    bool saveScreenshot(const std::string& path, std::string& error) override;

private:
    double dt_;
};

}  // namespace app
