#pragma once
#include <chrono>
#include <cstdint>
#include <memory>

#include "Verifier.h"

/// Verification jobs run in a child process of their own, so a crafted replay that crashes,
/// spins or eats memory costs that one job and never the server.
namespace pbs {

struct JobLimits {
    /// CPU time a job may use (RLIMIT_CPU; whole seconds, at least 1).
    int cpuSeconds = 5;
    /// Address space a job may add to what the worker had mapped when it forked (RLIMIT_AS).
    std::uint64_t memoryBytes = 512ull << 20;
    /// Wall-clock time before the job is killed, for one that sleeps or waits instead of computing.
    std::chrono::milliseconds timeout{10'000};
};

/// Runs another verifier's `verify` in a forked child under `limits`. The child runs the very
/// same verifier object, so what it decides is what the verifier decides; a child that dies,
/// is killed or answers nothing gives `Unavailable`, which puts the round back in the queue
/// (and after its last try in quarantine).
class ChildProcessVerifier final : public Verifier {
public:
    ChildProcessVerifier(std::shared_ptr<Verifier> inner, JobLimits limits);
    bool ready() const override { return inner_->ready(); }
    bool supports(const std::string& simVersion) const override { return inner_->supports(simVersion); }
    Verdict verify(const VerifyRequest& request) override;

private:
    std::shared_ptr<Verifier> inner_;
    JobLimits limits_;
};

}  // namespace pbs
