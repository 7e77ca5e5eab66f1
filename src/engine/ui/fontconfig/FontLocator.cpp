/*
 * Asks fontconfig for a font file by family and weight, and accepts the answer only if it is
 * TrueType. The search tries the preferred family first, then the generic sans-serif one, and
 * fails with one message if neither gives a file. One entry point keeps its results for the whole
 * process behind a lock; the other builds and frees a separate configuration on each call.
 */
#include "engine/ui/fontconfig/FontLocator.h"

#include <fontconfig/fontconfig.h>

#include <mutex>

#include "engine/core/Log.h"

namespace eng {

namespace {

constexpr const char* kPreferredFamily = "DejaVu Sans";
constexpr const char* kMissingFont =
    "no font: fontconfig finds neither DejaVu Sans nor any other TrueType font; install the Debian package "
    "fonts-dejavu-core";

// An empty file means that nothing usable was found.
struct Match {
    std::string file, family;
};

// fontconfig always answers with its nearest font, so the caller checks what came back.
Match bestMatch(FcConfig* config, const char* family, bool bold) {
    Match found;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return found;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddInteger(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Both substitutions must come before the match: they apply the configuration's rules and fill
    // in the properties left unset.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return found;
    FcChar8* file = nullptr;
    FcChar8* matchedFamily = nullptr;
    FcChar8* format = nullptr;
    // Both SDL_ttf and the sprite painter read TrueType outlines; other formats would fail later.
    const bool trueType = FcPatternGetString(match, FC_FONTFORMAT, 0, &format) == FcResultMatch &&
                          FcStrCmpIgnoreCase(format, reinterpret_cast<const FcChar8*>("TrueType")) == 0;
    if (trueType && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
        FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch) {
        // The strings belong to the match pattern, so they are copied before it is destroyed.
        found.file = reinterpret_cast<const char*>(file);
        found.family = reinterpret_cast<const char*>(matchedFamily);
    }
    FcPatternDestroy(match);
    return found;
}

std::string search(FcConfig* config, bool bold, std::string& error) {
    const Match preferred = bestMatch(config, kPreferredFamily, bold);
    // The family is compared as well, since a missing family still yields a file, that of some
    // other font.
    if (!preferred.file.empty() && preferred.family == kPreferredFamily) return preferred.file;
    const Match other = bestMatch(config, "sans-serif", bold);
    if (!other.file.empty()) {
        log("ui: DejaVu Sans is not installed (Debian package fonts-dejavu-core); using " + other.family);
        return other.file;
    }
    error = kMissingFont;
    return {};
}

}  // namespace

std::string FontLocator::find(bool bold, std::string& error) {
    struct Face {
        bool looked = false;
        std::string file, error;
    };
    // The user's own fontconfig set-up, loaded once and released at exit.
    struct Config {
        FcConfig* config = FcInitLoadConfigAndFonts();
        ~Config() {
            if (config) FcConfigDestroy(config);
        }
    };
    static std::mutex mutex;
    static Face faces[2];
    // Held through the search too, so a second thread waits for the first result instead of
    // searching again.
    const std::lock_guard lock(mutex);
    Face& face = faces[bold ? 1 : 0];
    if (!face.looked) {
        // Created at the first lookup and shared by both faces, so the configuration is loaded at
        // most once.
        static Config system;
        // Set before the outcome is known: a failure is kept like a success, and a font installed
        // while the program runs is not noticed.
        face.looked = true;
        if (system.config)
            face.file = search(system.config, bold, face.error);
        else
            face.error = kMissingFont;
    }
    // Copied on success too, which clears an old message of the caller's.
    error = face.error;
    return face.file;
}

// On success error keeps what the caller had in it, unlike in find.
std::string FontLocator::findWithConfig(const std::string& configFile, bool bold, std::string& error) {
    FcConfig* config = FcConfigCreate();
    if (!config) {
        error = kMissingFont;
        return {};
    }
    std::string file;
    if (FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(configFile.c_str()), FcTrue) &&
        FcConfigBuildFonts(config)) {
        file = search(config, bold, error);
    } else {
        error = "cannot read the fontconfig file " + configFile;
    }
    FcConfigDestroy(config);
    return file;
}

}  // namespace eng
