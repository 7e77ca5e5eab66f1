// pulpblade-server: the leaderboard server, one process on 127.0.0.1 by default.
#include <CLI/CLI.hpp>

#include <pthread.h>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "LeaderboardServer.h"

namespace {

// Tries three places in order. An XDG_DATA_HOME of /data gives /data/pulpblade-server; otherwise a
// HOME of /srv/pb gives /srv/pb/.local/share/pulpblade-server. With neither, the folder is
// relative to the working directory, so starting elsewhere opens other data.
std::filesystem::path defaultDataDir() {
    // Only an absolute path counts, so an empty or relative value falls through to HOME.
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
    // hardware_concurrency may return 0 when the core count is unknown; the floor of 1 keeps
    // verification running by default.
    int workers = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    cli.add_option("--port", port, "TCP port on 127.0.0.1 (0: any free port)")->check(CLI::Range(0, 65535));
    // For a CLI11 check an empty string means success and any other text is the error. Refusing an
    // empty value here lets dataDir.empty() later mean that the option was not given.
    cli.add_option("--data-dir", dataDir, "Folder of leaderboard.db (default: $XDG_DATA_HOME/pulpblade-server)")
        ->check([](const std::string& v) { return v.empty() ? std::string("must not be empty") : std::string(); });
    cli.add_option("--workers", workers, "Verification workers (default: one per core)")->check(CLI::Range(0, 256));
    std::string postgres, redis, role = "all";
    cli.add_option("--postgres", postgres, "PostgreSQL URL: the source of truth, shared by every process");
    cli.add_option("--redis", redis, "HOST:PORT[,...] of a Redis node or of any Cluster nodes: the ranking index");
    cli.add_option("--role", role, "api (HTTP only), worker (verification only) or all")
        ->check(CLI::IsMember({"api", "worker", "all"}));
    int jobCpu = 5, jobMemoryMb = 512, jobTimeoutMs = 10'000;
    cli.add_option("--job-cpu-seconds", jobCpu, "CPU time of one verification job (default 5)")->check(CLI::Range(1, 3600));
    cli.add_option("--job-memory-mb", jobMemoryMb, "Memory one verification job may add (default 512)")
        ->check(CLI::Range(16, 1 << 20));
    cli.add_option("--job-timeout-ms", jobTimeoutMs, "Wall-clock time before a job is killed (default 10000)")
        ->check(CLI::Range(100, 3'600'000));
    std::vector<std::string> corsOrigins;
    cli.add_option("--cors-origin", corsOrigins, "An origin browsers may call the API from (repeatable; none by default)")
        ->check([](const std::string& v) {
            // An exact origin: scheme, host and an optional port, nothing after it (no wildcard).
            const bool scheme = v.rfind("https://", 0) == 0 || v.rfind("http://", 0) == 0;
            // Without "://" find returns npos and the sum wraps round to 2; that index is never
            // used, because scheme is then false and is tested first.
            const auto host = v.find("://") + 3;
            const bool rest = scheme && host < v.size() && v.find_first_of("/*?# ", host) == std::string::npos;
            return rest ? std::string() : std::string("must be an origin such as https://example.org");
        });
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // CallForHelp derives from ParseError, so it must be caught first; otherwise --help would
        // end as a usage error with status 2.
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "pulpblade-server: " << e.what() << "\n";
        return 2;
    }
    // Processes sharing one database must share it: a worker alone with its own file verifies nothing anyone serves.
    if (role != "all" && postgres.empty()) {
        std::cerr << "pulpblade-server: --role " << role << " needs --postgres\n";
        return 2;
    }

    // Signals are taken by one thread that stops the server; every other thread blocks them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Threads inherit the mask of their creator, so this must come before the server is
    // constructed. A thread started earlier could take SIGTERM with its default action and end the
    // process without stop().
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // Writing to a connection the peer has closed then fails with an error instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);

    pbs::ServerConfig config;
    config.dataDir = dataDir.empty() ? defaultDataDir() : std::filesystem::path(dataDir);
    config.port = port;
    // The role overrides --workers: api gets none whatever was asked, while worker keeps the count
    // and turns HTTP off below.
    config.workers = role == "api" ? 0 : workers;
    config.serveHttp = role != "worker";
    config.postgres = postgres;
    config.redis = redis;
    config.corsOrigins = corsOrigins;
    config.jobLimits.cpuSeconds = jobCpu;
    // Megabytes to bytes: 512 becomes 536870912. The cast comes before the shift because 2048
    // already overflows a 32-bit int.
    config.jobLimits.memoryBytes = static_cast<std::uint64_t>(jobMemoryMb) << 20;
    config.jobLimits.timeout = std::chrono::milliseconds(jobTimeoutMs);
    std::unique_ptr<pbs::LeaderboardServer> server;
    try {
        server = std::make_unique<pbs::LeaderboardServer>(config);
    } catch (const std::exception& e) {
        // The URL is not repeated: it may hold a password.
        const std::string where = postgres.empty() ? (config.dataDir / "leaderboard.db").string()
                                  : redis.empty()  ? std::string("PostgreSQL")
                                                   : std::string("PostgreSQL or Redis");
        std::cerr << "pulpblade-server: cannot open " << where << ": " << e.what() << "\n";
        return 1;
    }
    if (!server->start()) {
        std::cerr << "pulpblade-server: cannot listen on 127.0.0.1:" << port << "\n";
        return 1;
    }
    const std::string data = postgres.empty() ? config.dataDir.string() : std::string("PostgreSQL");
    // The port is asked of the server because --port 0 leaves the choice open until it listens.
    // endl flushes, so a program reading the output through a pipe sees the line at once.
    if (config.serveHttp)
        std::cout << "pulpblade-server: listening on 127.0.0.1:" << server->port() << ", data in " << data << std::endl;
    else
        std::cout << "pulpblade-server: verifying with " << config.workers << " workers, data in " << data << std::endl;
    int received = 0;
    // Blocks the main thread until SIGINT or SIGTERM; one that arrived during startup is still
    // pending and is taken immediately. stop() therefore runs as ordinary code, free of the limits
    // on signal handlers.
    sigwait(&signals, &received);
    server->stop();
    std::cout << "pulpblade-server: stopped" << std::endl;
    return 0;
}
