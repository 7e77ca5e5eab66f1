/*
 * Checks which font file is chosen when different fonts are installed. The real DejaVu folder
 * supplies the files, and each case copies some of them into a temporary folder with its own
 * fontconfig file, so the fonts of the machine can't affect the choice. A fallback font is
 * reported in the log, whereas finding none is reported through the error string.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/fontconfig/FontLocator.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// The system's own answer shows where DejaVu lives; each case copies some of its files into a
// fontconfig set-up of its own.
fs::path dejaVuFolder() {
    std::string error;
    const fs::path bold = eng::FontLocator::find(true, error);
    // Only records a failure and goes on; the cases that copy files then fail too, as they need
    // this folder.
    EXPECT_EQ(bold.filename(), "DejaVuSans-Bold.ttf") << error;
    return bold.parent_path();
}

struct FontCase {
    const char* what;
    std::vector<std::string> installed;
    bool bold;
    std::string expected;  // file name; empty: none found
};

TEST(FontLocator, DejaVuSansFirstThenAnyTrueTypeFontThenAnErrorNamingThePackage) {
    const fs::path dejaVu = dejaVuFolder();
    const std::vector<FontCase> cases = {
        {"DejaVu bold", {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSerif-Bold.ttf"}, true, "DejaVuSans-Bold.ttf"},
        {"DejaVu regular", {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSansCondensed.ttf"}, false, "DejaVuSans.ttf"},
        {"another font", {"DejaVuSerif-Bold.ttf"}, true, "DejaVuSerif-Bold.ttf"},
        {"no font", {}, true, ""},
    };
    for (const FontCase& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        fs::create_directories(dir / "fonts");
        for (const std::string& f : c.installed) fs::copy_file(dejaVu / f, dir / "fonts" / f);
        // Names a single font folder and a cache of its own, so neither the system's fonts nor an
        // earlier case's cache is used.
        test::writeFile(dir / "fonts.conf", "<?xml version=\"1.0\"?><fontconfig><dir>" + (dir / "fonts").string() +
                                                "</dir><cachedir>" + (dir / "cache").string() + "</cachedir></fontconfig>");
        eng::Log::instance().startCapture();
        std::string error;
        const fs::path found = eng::FontLocator::findWithConfig((dir / "fonts.conf").string(), c.bold, error);
        // Ends the capture before the checks, so a failed one can't leave it running for the next
        // case.
        const std::vector<std::string> logged = eng::Log::instance().stopCapture();
        if (c.expected.empty()) {
            EXPECT_TRUE(found.empty()) << found;
            EXPECT_NE(error.find("fonts-dejavu-core"), std::string::npos) << error;
        } else {
            EXPECT_EQ(found, dir / "fonts" / c.expected);
            EXPECT_TRUE(error.empty()) << error;
        }
        // Relies on the table above, where just one case installs a single font. A new case with
        // one DejaVu Sans file would be taken for a fallback here.
        const bool fellBack = c.installed.size() == 1;  // only the serif font: not DejaVu Sans
        ASSERT_EQ(logged.size(), fellBack ? 1u : 0u);
        if (fellBack) {
            EXPECT_NE(logged[0].find("fonts-dejavu-core"), std::string::npos) << logged[0];
        }
    }
}

}  // namespace
