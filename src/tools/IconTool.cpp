// Writes the launcher icons at build time: OUT_DIR/NxN/apps/ICON_NAME.png for each size given,
// from the same procedural art the window icon comes from.
#include <stb/stb_image_write.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "assets/AppIcon.h"

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s OUT_DIR ICON_NAME SIZE...\n", argv[0]);
        return 2;
    }
    const std::filesystem::path outDir = argv[1];
    const std::string name = argv[2];
    // Sizes are handled one at a time, so icons written before a bad size stay on disk: "16 x 32"
    // writes the first and then ends with status 2.
    for (int i = 3; i < argc; ++i) {
        // Text without a leading number gives 0 here, which the range check below refuses.
        const int size = std::atoi(argv[i]);
        if (size <= 0 || size > 4096) {
            std::fprintf(stderr, "%s: bad icon size %s\n", argv[0], argv[i]);
            return 2;
        }
        const auto icon = assets::icon::appIcon(size);
        const std::string dim = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path dir = outDir / dim / "apps";
        std::error_code ec;
        // Does not throw; if the folder is missing, the write below fails and ends the run with
        // status 1.
        std::filesystem::create_directories(dir, ec);
        const std::string file = (dir / (name + ".png")).string();
        if (!stbi_write_png(file.c_str(), size, size, 4, icon->data(), size * 4)) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], file.c_str());
            return 1;
        }
    }
    return 0;
}
