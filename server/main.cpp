// pulpblade-server: the leaderboard server, one process on 127.0.0.1 by default.
#include <CLI/CLI.hpp>

#include <pthread.h>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "LeaderboardServer.h"

namespace {

std::filesystem::path defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return std::filesystem::path(xdg) / "pulpblade-server";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local/share/pulpblade-server";
    return "pulpblade-server-data";
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli("Pulp Blade leaderboard server", "pulpblade-server");
    int port = 8787;
    std::string dataDir;
    int workers = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    cli.add_option("--port", port, "TCP port on 127.0.0.1 (0: any free port)")->check(CLI::Range(0, 65535));
    cli.add_option("--data-dir", dataDir, "Folder of leaderboard.db (default: $XDG_DATA_HOME/pulpblade-server)")
        ->check([](const std::string& v) { return v.empty() ? std::string("must not be empty") : std::string(); });
    cli.add_option("--workers", workers, "Verification workers (default: one per core)")->check(CLI::Range(0, 256));
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "pulpblade-server: " << e.what() << "\n";
        return 2;
    }

    // Signals are taken by one thread that stops the server; every other thread blocks them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    pbs::ServerConfig config;
    config.dataDir = dataDir.empty() ? defaultDataDir() : std::filesystem::path(dataDir);
    config.port = port;
    config.workers = workers;
    std::unique_ptr<pbs::LeaderboardServer> server;
    try {
        server = std::make_unique<pbs::LeaderboardServer>(config);
    } catch (const std::exception& e) {
        std::cerr << "pulpblade-server: cannot open " << (config.dataDir / "leaderboard.db").string() << ": " << e.what()
                  << "\n";
        return 1;
    }
    if (!server->start()) {
        std::cerr << "pulpblade-server: cannot listen on 127.0.0.1:" << port << "\n";
        return 1;
    }
    std::cout << "pulpblade-server: listening on 127.0.0.1:" << server->port() << ", data in " << config.dataDir.string()
              << std::endl;
    int received = 0;
    sigwait(&signals, &received);
    server->stop();
    std::cout << "pulpblade-server: stopped" << std::endl;
    return 0;
}
