#include "JobProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace pbs {
namespace {

// The verdict crosses the pipe as: kind (1 byte), score (8), game seconds (8), reason length (2), reason.
constexpr std::size_t kHeader = 1 + 8 + 8 + 2;
constexpr std::size_t kMaxReason = 512;

/// Bytes of address space mapped now, from /proc with plain system calls (the child of a
/// threaded process should keep to those before its job starts).
std::uint64_t mappedBytes() {
    const int fd = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    char text[64] = {};
    const ssize_t n = read(fd, text, sizeof text - 1);
    close(fd);
    std::uint64_t pages = 0;
    for (ssize_t i = 0; i < n && text[i] >= '0' && text[i] <= '9'; ++i)
        pages = pages * 10 + static_cast<std::uint64_t>(text[i] - '0');
    return pages * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

void writeAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

[[noreturn]] void runChild(int out, pid_t worker, Verifier& inner, const VerifyRequest& request, const JobLimits& limits) {
    // A job outlives no worker: killed with it, or gone at once if the worker already is.
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != worker) _exit(3);
    const rlim_t cpu = static_cast<rlim_t>(std::max(1, limits.cpuSeconds));
    // Past the soft limit SIGXCPU ends the job; the hard limit a second later is SIGKILL.
    const rlimit cpuLimit{cpu, cpu + 1};
    const rlim_t space = static_cast<rlim_t>(mappedBytes() + limits.memoryBytes);
    const rlimit spaceLimit{space, space};
    const rlimit noCore{0, 0};  // a crashing job leaves no core file of the server's memory behind
    if (setrlimit(RLIMIT_CPU, &cpuLimit) != 0 || setrlimit(RLIMIT_AS, &spaceLimit) != 0 ||
        setrlimit(RLIMIT_CORE, &noCore) != 0)
        _exit(3);
    Verdict v;
    try {
        v = inner.verify(request);
    } catch (const std::bad_alloc&) {
        v = {Verdict::Kind::Unavailable, 0, 0.0, "the job ran out of memory"};
    } catch (const std::exception& e) {
        v = {Verdict::Kind::Unavailable, 0, 0.0, e.what()};
    } catch (...) {
        v = {Verdict::Kind::Unavailable, 0, 0.0, "the job failed"};
    }
    std::uint8_t message[kHeader + kMaxReason];
    const std::uint16_t length = static_cast<std::uint16_t>(std::min(v.reason.size(), kMaxReason));
    message[0] = static_cast<std::uint8_t>(v.kind);
    std::memcpy(message + 1, &v.score, 8);
    std::memcpy(message + 9, &v.gameSeconds, 8);
    std::memcpy(message + 17, &length, 2);
    std::memcpy(message + kHeader, v.reason.data(), length);
    writeAll(out, message, kHeader + length);
    _exit(0);
}

Verdict unavailable(std::string reason) { return {Verdict::Kind::Unavailable, 0, 0.0, std::move(reason)}; }

}  // namespace

ChildProcessVerifier::ChildProcessVerifier(std::shared_ptr<Verifier> inner, JobLimits limits)
    : inner_(std::move(inner)), limits_(limits) {}

Verdict ChildProcessVerifier::verify(const VerifyRequest& request) {
    const pid_t worker = getpid();
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return unavailable("cannot open a pipe to a job process");
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return unavailable("cannot start a job process");
    }
    if (child == 0) {
        close(fds[0]);
        runChild(fds[1], worker, *inner_, request, limits_);
    }
    close(fds[1]);

    // Read the verdict until it is whole, the pipe closes or the time is up. Other jobs forked
    // meanwhile may hold this pipe's write end too, so the end of the job is learnt from waitpid.
    const auto deadline = std::chrono::steady_clock::now() + limits_.timeout;
    std::vector<std::uint8_t> got;
    bool reaped = false, timedOut = false, open = true;
    int status = 0;
    auto whole = [&] {
        if (got.size() < kHeader) return false;
        std::uint16_t length = 0;
        std::memcpy(&length, got.data() + 17, 2);
        return got.size() >= kHeader + length;
    };
    while (!whole()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        if (!reaped && waitpid(child, &status, WNOHANG) == child) {
            reaped = true;
            fcntl(fds[0], F_SETFL, O_NONBLOCK);  // what it wrote before it ended is still in the pipe
        }
        pollfd p{fds[0], POLLIN, 0};
        const int ready = open ? poll(&p, 1, reaped ? 0 : static_cast<int>(std::min<long long>(left.count(), 20))) : 0;
        if (ready > 0) {
            std::uint8_t buffer[kHeader + kMaxReason];
            const ssize_t n = read(fds[0], buffer, sizeof buffer);
            if (n > 0) {
                got.insert(got.end(), buffer, buffer + n);
                continue;
            }
            if (n == 0) open = false;
        } else if (!open && !reaped) {
            usleep(2000);
        }
        if (reaped) break;
    }
    close(fds[0]);
    if (timedOut && !reaped) kill(child, SIGKILL);
    if (!reaped) {
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
    if (timedOut) return unavailable("the job was killed after " + std::to_string(limits_.timeout.count()) + " ms");
    if (WIFSIGNALED(status)) {
        const int sig = WTERMSIG(status);
        if (sig == SIGXCPU || sig == SIGKILL)
            return unavailable("the job was killed (signal " + std::to_string(sig) + "): past its CPU limit of " +
                               std::to_string(limits_.cpuSeconds) + " s or out of memory");
        return unavailable("the job crashed (signal " + std::to_string(sig) + ")");
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !whole())
        return unavailable("the job ended without a verdict (status " + std::to_string(WEXITSTATUS(status)) + ")");
    Verdict v;
    const auto kind = got[0];
    if (kind > static_cast<std::uint8_t>(Verdict::Kind::Unavailable)) return unavailable("the job answered nonsense");
    v.kind = static_cast<Verdict::Kind>(kind);
    std::memcpy(&v.score, got.data() + 1, 8);
    std::memcpy(&v.gameSeconds, got.data() + 9, 8);
    std::uint16_t length = 0;
    std::memcpy(&length, got.data() + 17, 2);
    v.reason.assign(reinterpret_cast<const char*>(got.data() + kHeader), length);
    return v;
}

}  // namespace pbs
