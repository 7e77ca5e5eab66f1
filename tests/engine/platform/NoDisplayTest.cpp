/*
 * Runs the real game binary in a child process without a display and checks its exit code, its
 * error output and its data directory.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Without any display the game says so in one line, points to --headless, exits 1 and leaves the
// settings store alone.
TEST(NoDisplay, WindowRunFailsWithOneLineAndTouchesNothing) {
    // The process id keeps test runs going on at the same time out of each other's directories.
    const fs::path dir = fs::temp_directory_path() / ("pb-nodisplay-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    // Kept beside "data" and not in it, since that directory must still be empty at the end.
    const fs::path err = dir / "stderr.txt";
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + std::string(PB_BINARY) +
                            " --data-dir " + (dir / "data").string() + " --quit-after 1 2>" + err.string();
    const int status = std::system(cmd.c_str());
    // `std::system` returns a wait status, whose exit code means something only if the child ended
    // normally.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);

    std::ifstream in(err);
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    EXPECT_EQ(std::count(s.begin(), s.end(), '\n'), 1) << s;
    EXPECT_NE(s.find("no display"), std::string::npos) << s;
    EXPECT_NE(s.find("--headless"), std::string::npos) << s;
    EXPECT_TRUE(fs::is_empty(dir / "data")) << "the store is not opened";
    fs::remove_all(dir);
}

}  // namespace
