#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace eng {

class Component;
class Time;

/// Delayed calls and timed routines of components. Delayed calls are plain data (owner, name,
/// due time, period); routines are coroutine frames resumed once per frame.
class Scheduler {
public:
    explicit Scheduler(const Time& time) : time_(time) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Delayed calls; period <= 0 means once. Seconds of game time.
    void invoke(Component& owner, std::string_view name, double delay, double period, std::function<void()> fn);
    void cancelCalls(const Component& owner);
    void cancelCalls(const Component& owner, std::string_view name);
    bool isInvoking(const Component& owner, std::string_view name) const;
    bool isInvoking(const Component& owner) const;
    std::size_t pendingCalls() const;

    RoutineHandle start(Component& owner, Routine routine);
    void stop(RoutineHandle handle);
    void stopAll(const Component& owner);
    bool isRunning(RoutineHandle handle) const;
    std::size_t runningRoutines() const;

    /// The routine whose body is running now, or 0.
    std::uint64_t currentRoutine() const { return current_; }
    const Time& time() const { return time_; }

private:
    // The frame's steps and the world's notice of a component going away: the engine's own.
    friend class Engine;
    friend class World;

    /// Runs every call due by now, earliest first; calls made while running wait for a later frame.
    void runDueCalls();
    /// Resumes routines waiting for game or real seconds, the next frame or another routine.
    void resumeRoutines();
    /// Resumes routines waiting for the end of this frame.
    void resumeEndOfFrame();
    /// Drops everything owned by a component that is going away.
    void forget(const Component& owner);

    struct Call {
        const Component* owner;
        Ref<Component> ref;
        const std::string* name;  ///< interned: a call made every frame builds no string
        double due;
        double period;
        std::function<void()> fn;
        std::uint64_t seq;
        bool cancelled = false;
        std::uint64_t firedFrame = ~std::uint64_t{0};
    };
    struct Task {
        std::uint64_t id;
        const Component* owner;
        Ref<Component> ref;
        Routine::Handle handle;
        bool stopped = false;
        bool running = false;
    };
    bool ready(const Task& t, bool endOfFrame) const;
    void resume(std::size_t index);
    void sweep();
    Task* find(std::uint64_t id);
    const std::string* intern(std::string_view name);
    const Task* find(std::uint64_t id) const;

    const Time& time_;
    std::vector<Call> calls_;
    std::vector<Task> tasks_;
    std::vector<std::unique_ptr<std::string>> names_;  ///< every call name seen; a game has a few dozen
    std::vector<std::size_t> due_;                     ///< runDueCalls' scratch list
    std::uint64_t nextSeq_ = 1;
    std::uint64_t nextId_ = 1;
    std::uint64_t current_ = 0;
    int depth_ = 0;  // nesting of resume(); frames are freed only at depth 0
};

}  // namespace eng
