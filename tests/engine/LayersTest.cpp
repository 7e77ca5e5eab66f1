// The layers, read off the includes of src/: the engine includes no game header, and each back
// end's third-party library is reached only from that back end's folder, whether directly or
// through one of our headers; the engine core includes no back end's header at all; and each game
// folder includes only the game folders below it, so no two include each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

/// A back end: the folder under src/ it owns, and how its library's headers are named.
struct Backend {
    const char* library;
    const char* folder;
    std::vector<std::string> headers;  // prefixes of the include names
};

// As cmake/Sources.cmake splits the engine. SDL_ttf comes before SDL, whose prefix it shares.
const std::vector<Backend>& backends() {
    static const std::vector<Backend> table = {
        {"SDL_ttf", "engine/ui/ttf/", {"SDL_ttf.h", "SDL2/SDL_ttf.h"}},
        {"SDL", "engine/platform/sdl/", {"SDL.h", "SDL_", "SDL2/"}},
        {"OpenGL", "engine/render/gl/", {"epoxy/", "GL/", "GLES/", "GLES2/", "GLES3/"}},
        {"OpenAL", "engine/audio/openal/", {"AL/"}},
        {"Bullet", "engine/physics/bullet/", {"btBullet", "BulletCollision/", "BulletDynamics/", "LinearMath/", "bullet/"}},
        {"fontconfig", "engine/ui/fontconfig/", {"fontconfig/"}},
        {"SQLite", "engine/store/", {"sqlite3"}},
    };
    return table;
}

// A back end by the index libraryOf and folderOf give (never -1 here).
const Backend& backend(int index) { return backends()[static_cast<std::size_t>(index)]; }

const std::set<std::string> kGameFolders = {"app",           "gameplay", "slicing",  "launching", "powerups", "menus",
                                            "customisation", "services", "platform", "scenes",    "assets",   "tools"};

bool startsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

/// The game folders' stack, bottom first: each may include the folders listed (and its own).
/// The rules and the round's state at the bottom; slicing, launching and power-ups on them; the
/// menus, the shops and the services on those; the scenes and the app on top.
const std::map<std::string, std::set<std::string>>& gameLayers() {
    static const std::set<std::string> play = {"gameplay", "powerups", "slicing", "launching"};
    static const std::set<std::string> beside = {"gameplay", "powerups", "slicing", "launching",
                                                 "services", "platform", "menus",   "customisation"};
    static const std::map<std::string, std::set<std::string>> table = [] {
        std::map<std::string, std::set<std::string>> t = {
            {"gameplay", {}},
            {"powerups", {"gameplay"}},
            {"slicing", {"gameplay", "powerups"}},
            {"launching", {"gameplay", "powerups"}},
            {"services", {"gameplay"}},
            {"platform", {"gameplay", "services"}},
        };
        t["menus"] = play;
        t["menus"].insert({"services", "platform"});
        t["customisation"] = t["menus"];
        t["customisation"].insert("menus");
        t["scenes"] = beside;
        t["scenes"].insert("assets");
        return t;
    }();
    return table;
}

std::string folderName(const std::string& file) { return file.substr(0, file.find('/')); }

/// The back end whose library an include names, or -1.
int libraryOf(const std::string& include) {
    for (std::size_t i = 0; i < backends().size(); ++i)
        for (const std::string& prefix : backends()[i].headers)
            if (startsWith(include, prefix)) return static_cast<int>(i);
    return -1;
}

/// The back end whose folder holds a file (path under src/), or -1.
int folderOf(const std::string& file) {
    for (std::size_t i = 0; i < backends().size(); ++i)
        if (startsWith(file, backends()[i].folder)) return static_cast<int>(i);
    return -1;
}

bool inEngine(const std::string& file) { return startsWith(file, "engine/"); }

struct Include {
    int line;
    bool angled;
    std::string name;
};

/// Checks every source file under a src/ folder; paths in the findings are relative to it.
class LayerCheck {
public:
    explicit LayerCheck(fs::path src) : src_(std::move(src)) {}

    /// One line per breach: "file:line: what".
    std::vector<std::string> run() {
        std::vector<std::string> out;
        std::vector<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(src_)) {
            const std::string ext = entry.path().extension().string();
            if (entry.is_regular_file() && (ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".c"))
                files.push_back(fs::relative(entry.path(), src_).generic_string());
        }
        std::sort(files.begin(), files.end());
        scanned_ = files.size();
        for (const std::string& file : files)
            for (const Include& inc : includes(file))
                if (auto breach = judge(file, inc)) out.push_back(file + ":" + std::to_string(inc.line) + ": " + *breach);
        return out;
    }

    std::size_t scanned() const { return scanned_; }

private:
    std::optional<std::string> judge(const std::string& file, const Include& inc) {
        const int home = folderOf(file);
        const std::optional<std::string> header = inc.angled ? std::nullopt : resolve(file, inc.name);
        const std::string shown = inc.angled ? "<" + inc.name + ">" : "\"" + inc.name + "\"";
        // The game's headers, and those generated for it (pb_config.h), are beyond the engine's reach.
        auto outsideEngine = [&](const std::string& named) {
            const bool game = kGameFolders.count(named.substr(0, named.find('/'))) > 0;
            return "the engine includes " + shown + (game ? ", a game header" : ", no engine header");
        };
        if (!header) {
            if (const int lib = libraryOf(inc.name); lib >= 0) {
                if (lib == home) return std::nullopt;
                return "includes " + shown + ": only the " + backend(lib).library + " back end (src/" + backend(lib).folder +
                       ") may include " + backend(lib).library;
            }
            if (inEngine(file) && !inc.angled) return outsideEngine(inc.name);
            return std::nullopt;
        }
        if (inEngine(file) && !inEngine(*header)) return outsideEngine(*header);
        const std::string from = folderName(file), to = folderName(*header);
        if (const auto layer = gameLayers().find(from);
            layer != gameLayers().end() && to != from && kGameFolders.count(to) > 0 && layer->second.count(to) == 0)
            return "includes " + shown + ": " + to + "/ is no layer below " + from + "/";
        const int owner = folderOf(*header);
        if (inEngine(file) && home < 0 && owner >= 0)
            return "the engine core includes " + shown + " of the " + backend(owner).library + " back end";
        for (const auto& [lib, how] : reach(*header))
            if (lib != home)
                return "includes " + shown + ", which brings in " + how + " (only src/" + backend(lib).folder + " may)";
        return std::nullopt;
    }

    /// A quoted include as a file under src/: from src/, else beside the including file.
    std::optional<std::string> resolve(const std::string& from, const std::string& name) const {
        if (fs::is_regular_file(src_ / name)) return fs::path(name).lexically_normal().generic_string();
        const fs::path beside = fs::path(from).parent_path() / name;
        if (fs::is_regular_file(src_ / beside)) return beside.lexically_normal().generic_string();
        return std::nullopt;
    }

    const std::vector<Include>& includes(const std::string& file) {
        auto [it, fresh] = includes_.try_emplace(file);
        if (!fresh) return it->second;
        std::ifstream in(src_ / file);
        std::string text;
        for (int line = 1; std::getline(in, text); ++line) {
            std::size_t i = text.find_first_not_of(" \t");
            if (i == std::string::npos || text[i] != '#') continue;
            i = text.find_first_not_of(" \t", i + 1);
            if (i == std::string::npos || text.compare(i, 7, "include") != 0) continue;
            i = text.find_first_not_of(" \t", i + 7);
            if (i == std::string::npos || (text[i] != '<' && text[i] != '"')) continue;
            const char close = text[i] == '<' ? '>' : '"';
            const std::size_t end = text.find(close, i + 1);
            if (end == std::string::npos) continue;
            it->second.push_back({line, text[i] == '<', text.substr(i + 1, end - i - 1)});
        }
        return it->second;
    }

    /// The back-end libraries a header brings in, each with the include chain that does it.
    std::map<int, std::string> reach(const std::string& header) {
        if (auto it = reach_.find(header); it != reach_.end()) return it->second;
        reach_[header];  // an include cycle ends here
        std::map<int, std::string> found;
        for (const Include& inc : includes(header)) {
            const std::optional<std::string> next = inc.angled ? std::nullopt : resolve(header, inc.name);
            if (!next) {
                if (const int lib = libraryOf(inc.name); lib >= 0)
                    found.try_emplace(lib, "<" + inc.name + "> via " + header);
                continue;
            }
            for (const auto& [lib, how] : reach(*next)) found.try_emplace(lib, how + " <- " + header);
        }
        return reach_[header] = found;
    }

    fs::path src_;
    std::size_t scanned_ = 0;
    std::map<std::string, std::vector<Include>> includes_;
    std::map<std::string, std::map<int, std::string>> reach_;
};

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += "\n  " + l;
    return out;
}

TEST(Layers, SourceTreeKeepsToItsLayers) {
    LayerCheck check(fs::path(PB_SOURCE_DIR) / "src");
    const std::vector<std::string> breaches = check.run();
    EXPECT_GT(check.scanned(), 300u) << "the scan found too few files: is PB_SOURCE_DIR right?";
    EXPECT_TRUE(breaches.empty()) << "includes that cross the layers:" << joined(breaches);
}

// A small tree per case: the file under test, beside a back end's header that includes Bullet and a
// clean public header, so each kind of breach is seen to be caught (and allowed uses are not).
TEST(Layers, EachKindOfBreachIsCaught) {
    struct Case {
        const char* file;
        const char* include;
        const char* expected;  // in the one finding at line 2; null when the include is allowed
    };
    const Case cases[] = {
        {"engine/core/A.cpp", "\"gameplay/GameController.h\"", "a game header"},
        {"engine/core/A.cpp", "\"pb_config.h\"", "no engine header"},
        {"engine/ui/A.cpp", "<SDL.h>", "only the SDL back end"},
        {"menus/A.cpp", "<SDL2/SDL_events.h>", "only the SDL back end"},
        {"engine/render/A.cpp", "<epoxy/gl.h>", "only the OpenGL back end"},
        {"engine/audio/A.cpp", "<AL/alc.h>", "only the OpenAL back end"},
        {"engine/physics/A.h", "<btBulletDynamicsCommon.h>", "only the Bullet back end"},
        {"engine/store/A.cpp", "<SDL_ttf.h>", "only the SDL_ttf back end"},
        {"engine/core/A.cpp", "\"engine/ui/ttf/Clean.h\"", "the engine core includes"},
        {"slicing/A.cpp", "\"engine/physics/bullet/World.h\"", "brings in <btBulletDynamicsCommon.h>"},
        {"engine/platform/sdl/A.cpp", "\"engine/physics/bullet/World.h\"", "brings in <btBulletDynamicsCommon.h>"},
        {"engine/platform/sdl/A.cpp", "<SDL.h>", nullptr},
        {"engine/ui/ttf/A.cpp", "<SDL_ttf.h>", nullptr},
        {"engine/physics/bullet/A.cpp", "\"World.h\"", nullptr},
        {"app/A.cpp", "\"engine/ui/ttf/Clean.h\"", nullptr},
        {"app/A.cpp", "\"pb_config.h\"", nullptr},
        {"gameplay/A.cpp", "\"menus/Clean.h\"", "menus/ is no layer below gameplay/"},
        {"slicing/A.cpp", "\"launching/Clean.h\"", "launching/ is no layer below slicing/"},
        {"services/A.cpp", "\"customisation/Clean.h\"", "customisation/ is no layer below services/"},
        {"menus/A.cpp", "\"scenes/Clean.h\"", "scenes/ is no layer below menus/"},
        {"slicing/A.cpp", "\"powerups/Clean.h\"", nullptr},
        {"customisation/A.cpp", "\"menus/Clean.h\"", nullptr},
        {"scenes/A.cpp", "\"customisation/Clean.h\"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " including " + c.include);
        test::TempDir tree;
        auto write = [&](const std::string& path, const std::string& text) {
            fs::create_directories((tree.path / path).parent_path());
            std::ofstream(tree.path / path) << text;
        };
        write("engine/physics/bullet/World.h", "#pragma once\n#include <btBulletDynamicsCommon.h>\n");
        write("engine/ui/ttf/Clean.h", "#pragma once\n#include <string>\n");
        for (const char* folder : {"menus", "launching", "customisation", "scenes", "powerups"})
            write(std::string(folder) + "/Clean.h", "#pragma once\n#include <string>\n");
        write(c.file, std::string("// a planted include\n#  include ") + c.include + "\n");

        const std::vector<std::string> breaches = LayerCheck(tree.path).run();
        if (!c.expected) {
            EXPECT_TRUE(breaches.empty()) << joined(breaches);
            continue;
        }
        ASSERT_EQ(breaches.size(), 1u) << joined(breaches);
        EXPECT_TRUE(startsWith(breaches[0], std::string(c.file) + ":2: ")) << breaches[0];
        EXPECT_NE(breaches[0].find(c.expected), std::string::npos) << breaches[0];
    }
}

}  // namespace
