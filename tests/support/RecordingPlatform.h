#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "gameplay/PlatformCalls.h"
#include "gameplay/Session.h"

namespace test {

/// Platform calls that only remember what reached them. `hasClipboard` and `locks` choose the
/// answers; installed for as long as a `Scope` lives.
struct RecordingPlatform : game::PlatformCalls {
    std::vector<std::string> opened;  ///< every address asked of the browser
    std::vector<std::string> copied;  ///< every text put on the clipboard
    int lockCalls = 0;
    bool hasClipboard = false;  ///< as in a headless run
    bool locks = false;
    std::string address;  ///< the game's own address, as a page has one

    std::string ownAddress() const override { return address; }

    bool openUrl(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
    bool copyToClipboard(const std::string& text) override {
        if (!hasClipboard) return false;
        copied.push_back(text);
        return true;
    }
    bool lockScreen() override {
        ++lockCalls;
        return locks;
    }

    /// Installs a recording platform and removes it again.
    struct Scope {
        RecordingPlatform* calls;
        eng::Engine& engine;
        explicit Scope(eng::Engine& e) : engine(e) {
            auto p = std::make_unique<RecordingPlatform>();
            calls = p.get();
            game::session(engine).installPlatformCalls(std::move(p));
        }
        ~Scope() { game::session(engine).installPlatformCalls(nullptr); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        RecordingPlatform* operator->() const { return calls; }
    };
};

}  // namespace test
