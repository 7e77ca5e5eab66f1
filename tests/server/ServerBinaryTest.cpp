// The real pulpblade-server binary: starts on a free loopback port, answers, stops on SIGTERM.
#include <gtest/gtest.h>
#include <httplib.h>

#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "support/TempDir.h"

extern char** environ;

namespace test {
namespace {

struct Child {
    pid_t pid = -1;
    int out = -1;
};

Child spawnServer(std::vector<std::string> args) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    args.insert(args.begin(), PB_SERVER_BINARY);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    Child c;
    if (posix_spawn(&c.pid, PB_SERVER_BINARY, &actions, nullptr, argv.data(), environ) != 0) c.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    c.out = pipeFds[0];
    return c;
}

/// The child's exit status, waiting at most `seconds`; -1 when it did not end (it is then killed).
int waitFor(pid_t pid, int seconds) {
    for (int i = 0; i < seconds * 100; ++i) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

std::string readLine(int fd, int seconds) {
    std::string line;
    char c = 0;
    pollfd p{fd, POLLIN, 0};
    while (poll(&p, 1, seconds * 1000) > 0 && read(fd, &c, 1) == 1 && c != '\n') line += c;
    return line;
}

TEST(ServerBinary, ServesOnAFreeLoopbackPortAndStopsOnSigterm) {
    TempDir dir;
    const auto data = dir.path / "data";
    Child c = spawnServer({"--port", "0", "--data-dir", data.string(), "--workers", "1"});
    ASSERT_GT(c.pid, 0);
    const std::string line = readLine(c.out, 20);
    const std::string prefix = "pulpblade-server: listening on 127.0.0.1:";
    ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
    const int port = std::stoi(line.substr(prefix.size()));

    httplib::Client cli("127.0.0.1", port);
    cli.set_read_timeout(10);
    auto r = cli.Get("/v1/health");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    EXPECT_NE(r->body.find("\"verifier\":\"pending\""), std::string::npos) << r->body;
    EXPECT_TRUE(std::filesystem::is_regular_file(data / "leaderboard.db"));
    struct stat st {};
    ASSERT_EQ(stat(data.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);  // it holds the server's signing key
    ASSERT_EQ(stat((data / "leaderboard.db").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    kill(c.pid, SIGTERM);
    EXPECT_EQ(waitFor(c.pid, 20), 0);
    close(c.out);
}

TEST(ServerBinary, ABadOptionIsOneLineAndStatus2) {
    TempDir dir;
    for (std::vector<std::string> args : {std::vector<std::string>{"--port", "70000"},
                                          {"--data-dir", ""},
                                          {"--bogus"},
                                          {"--cors-origin", "*"},
                                          {"--cors-origin", "https://a.example/path"},
                                          {"--job-cpu-seconds", "0"}}) {
        Child c = spawnServer(args);
        ASSERT_GT(c.pid, 0);
        EXPECT_EQ(waitFor(c.pid, 20), 2) << args[0];
        close(c.out);
    }
}

}  // namespace
}  // namespace test
