#pragma once
#include <functional>
#include <memory>
#include <thread>

namespace eng {

/// Where the store's slow work (the backup refresh) runs: on a worker thread where there are
/// threads, so a frame never waits for it, or at once where there are none (the browser).
/// One job at a time: start() waits for the previous job first.
class JobRunner {
public:
    virtual ~JobRunner() = default;
    virtual void start(std::function<void()> job) = 0;
    /// Returns once the last started job has finished.
    virtual void wait() = 0;
};

/// Runs each job before start() returns.
class InlineJobRunner final : public JobRunner {
public:
    void start(std::function<void()> job) override { job(); }
    void wait() override {}
};

/// Runs each job on a thread of its own; the destructor waits for it.
class ThreadJobRunner final : public JobRunner {
public:
    ~ThreadJobRunner() override { wait(); }
    void start(std::function<void()> job) override {
        wait();
        thread_ = std::thread(std::move(job));
    }
    void wait() override {
        if (thread_.joinable()) thread_.join();
    }

private:
    std::thread thread_;
};

}  // namespace eng
