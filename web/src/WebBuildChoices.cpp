#include <emscripten.h>

#include "app/BuildChoices.h"
#include "engine/core/Log.h"
#include "engine/platform/sdl/SdlDesktop.h"
#include "platform/DesktopPlatform.h"

// 1 when the text went to a share sheet or the clipboard. EM_JS rather than EM_ASM: a named
// argument instead of $0, which -Wpedantic flags. The body is JavaScript: clang-format would
// split its `===`.
// clang-format off
EM_JS(int, shareText, (const char* utf8), {
    if (typeof navigator === 'undefined') return 0;
    var text = UTF8ToString(utf8);
    if (navigator.share) {
        navigator.share({text : text}).catch(function() {});
        return 1;
    }
    if (navigator.clipboard && navigator.clipboard.writeText) {
        navigator.clipboard.writeText(text).catch(function() {});
        return 1;
    }
    return 0;
});
// The page's own address without its query or fragment: what Share offers. 0 under node.
EM_JS(int, pageAddress, (char* out, int size), {
    if (typeof location === 'undefined' || !/^https?:$/.test(location.protocol)) return 0;
    var text = location.origin + location.pathname;
    stringToUTF8(text, out, size);
    return lengthBytesUTF8(text);
});

// Opens a file that ships beside the page (the licences) in a new tab.
EM_JS(void, openBesidePage, (const char* name), {
    if (typeof window !== 'undefined' && window.open) window.open(UTF8ToString(name));
});
// clang-format on

namespace app {

namespace {

// The page (page/pre.js) copies the saves folder to IndexedDB; under node the files are real.
void syncSaves() {
    EM_ASM({
        if (Module.pbSave) Module.pbSave();
    });
}

// Links as on the desktop (https only; the page opens them in a new tab). Sharing goes to the
// browser's share sheet where it has one, else to the system clipboard (SDL's stays in the page).
class WebPlatformCalls final : public game::DesktopPlatform {
public:
    bool openUrl(const std::string& url) override {
        // A plain file name is one of the page's own files; anything else goes the desktop's way
        // (https only).
        if (url.find_first_not_of("abcdefghijklmnopqrstuvwxyz-.") == std::string::npos &&
            url.find("..") == std::string::npos) {
            if (!eng::sdl::videoRunning()) return false;
            openBesidePage(url.c_str());
            return true;
        }
        return DesktopPlatform::openUrl(url);
    }
    std::string ownAddress() const override {
        char text[2048];
        const int n = pageAddress(text, sizeof text);
        return n > 0 && n < static_cast<int>(sizeof text) ? std::string(text, static_cast<std::size_t>(n)) : std::string();
    }
    bool copyToClipboard(const std::string& text) override {
        if (!eng::sdl::videoRunning()) return false;  // headless, as on the desktop
        const int ok = shareText(text.c_str());
        if (!ok) eng::log("share: this browser has neither a share sheet nor a clipboard");
        return ok != 0;
    }
};

}  // namespace

// std::thread throws here: the work runs when its result is asked for.
std::launch backgroundLaunch() { return std::launch::deferred; }

std::unique_ptr<eng::SettingsStore> openStore(const std::filesystem::path& dir) {
    auto store = eng::SettingsStore::open(dir, std::make_unique<eng::InlineJobRunner>());
    store->setOnCommitted(syncSaves);
    syncSaves();  // opening may have created, restored or moved files aside
    return store;
}

std::unique_ptr<game::PlatformCalls> makePlatformCalls() { return std::make_unique<WebPlatformCalls>(); }

}  // namespace app
