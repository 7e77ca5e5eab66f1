/*
 * Checks how engine state becomes a report on disk, and how text is escaped for display. Both
 * report tests build a report from a harness's engine, write it into a temporary folder and judge
 * the result by what is then on disk, leftover temporary files included. The Printable test needs
 * no engine and compares a table of strings.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/Printable.h"
#include "app/Report.h"
#include "support/Harness.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Looks at direct entries only, so a temporary file inside a subfolder is not found.
bool leftTemps(const fs::path& dir) {
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".tmp-") != std::string::npos) return true;
    return false;
}

TEST(Report, IsValidJsonWhateverTextIsStoredAndKeepsEveryKeyInOrder) {
    test::Harness h;
    test::TempDir dir;
    // Thirteen bytes, two of which never occur in UTF-8, and a last lead byte without its
    // continuation.
    h.store->setString("name", std::string("bad \xff\xfe tail \xc3", 13));
    h.store->setString("ok", "caf\xc3\xa9");
    // Four digits throughout, k1000 to k1999, so that text order and number order agree.
    for (int i = 0; i < 1000; ++i) h.store->setInt("k" + std::to_string(1000 + i), i);
    std::string error;
    ASSERT_TRUE(app::writeReport((dir / "r.json").string(), app::buildReport(h.engine), error)) << error;
    // The ordered variant keeps the order of the file; the plain json type would sort the keys
    // itself and hide a wrong order.
    const auto j = nlohmann::ordered_json::parse(test::readFile(dir / "r.json"));  // throws if invalid
    const auto& store = j["store"];
    EXPECT_EQ(store.size(), 1002u);
    EXPECT_EQ(store.begin().key(), "k1000");
    EXPECT_EQ(store["k1999"].get<int>(), 999);
    EXPECT_EQ(store["ok"].get<std::string>(), "caf\xc3\xa9");
    EXPECT_NE(store["name"].get<std::string>().find("\xef\xbf\xbd"), std::string::npos) << "replacement character";
    EXPECT_FALSE(leftTemps(dir.path));
}

TEST(Report, OnlyARegularFileIsReplaced) {
    test::Harness h;
    test::TempDir dir;
    const auto report = app::buildReport(h.engine);
    test::writeFile(dir / "target", "keep me");
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    // Writing through this link would overwrite "keep me", which the later read would show.
    fs::create_symlink(dir / "target", dir / "link");
    fs::create_directory(dir / "folder");
    for (const char* name : {"fifo", "link", "folder"}) {
        std::string error;
        EXPECT_FALSE(app::writeReport((dir / name).string(), report, error)) << name;
        EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    }
    EXPECT_EQ(test::readFile(dir / "target"), "keep me") << "a link's target is untouched";
    EXPECT_TRUE(fs::is_symlink(dir / "link"));
    EXPECT_TRUE(fs::is_fifo(dir / "fifo"));
    std::string error;
    EXPECT_TRUE(app::writeReport((dir / "target").string(), report, error)) << error;
    EXPECT_EQ(test::readFile(dir / "target").front(), '{');
    EXPECT_FALSE(leftTemps(dir.path));
}

// The bytes c2 9b are well-formed UTF-8 but encode a control character, so they are escaped, while
// the accented letter and the euro sign pass unchanged.
TEST(Printable, EscapesControlBytesAndBrokenUtf8Only) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"plain text 1.5", "plain text 1.5"},
        {"caf\xc3\xa9 \xe2\x82\xac", "caf\xc3\xa9 \xe2\x82\xac"},
        {"\x1b[2Jred\n", "\\x1b[2Jred\\x0a"},
        {"del\x7f", "del\\x7f"},
        {"c1 \xc2\x9b", "c1 \\xc2\\x9b"},
        {"cut \xe2\x82", "cut \\xe2\\x82"},
        {"overlong \xc0\xaf", "overlong \\xc0\\xaf"},
    };
    for (const auto& c : cases) EXPECT_EQ(app::printable(c.in), c.out) << c.in;
}

}  // namespace
