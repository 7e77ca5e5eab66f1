#pragma once
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

namespace eng {

class Scheduler;

/// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { Start, GameSeconds, RealSeconds, NextFrame, EndOfFrame, Routine };
    Kind kind = Kind::Start;
    double until = 0.0;         // game or real seconds, by kind
    std::uint64_t frame = 0;    // the frame in which the wait began
    std::uint64_t routine = 0;  // awaited routine id
};

/// Storage for routine frames: freed frames are kept by size and handed out again, so a routine
/// started every cut takes nothing from the heap once one of its size has run.
void* allocateRoutineFrame(std::size_t bytes);
void freeRoutineFrame(void* frame, std::size_t bytes) noexcept;

/// A timed routine: a C++20 coroutine that returns Routine and waits with co_await on
/// waitSeconds(), nextFrame(), endOfFrame(), waitRealSeconds() or another RoutineHandle.
/// Start it with Component::startRoutine.
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        /// Set by Scheduler::start before the body first runs; the awaiters read the clock and
        /// the other routines through it.
        Scheduler* scheduler = nullptr;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
        static void* operator new(std::size_t bytes) { return allocateRoutineFrame(bytes); }
        static void operator delete(void* frame, std::size_t bytes) noexcept { freeRoutineFrame(frame, bytes); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    Handle release() { return std::exchange(h_, {}); }

private:
    explicit Routine(Handle h) : h_(h) {}
    Handle h_;
};

/// Names a started routine; awaiting it waits until that routine has ended (or was stopped).
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;

    // Whether the routine is over is asked in await_suspend, which knows the awaiting routine and
    // so its scheduler; false there goes straight on, as a ready awaitable would.
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitAwaitable {
    RoutineWait::Kind kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Seconds of game time (scaled by the time scale; 0 yields once).
inline WaitAwaitable waitSeconds(double s) { return {RoutineWait::Kind::GameSeconds, s}; }
/// Seconds of real time, unaffected by the time scale.
inline WaitAwaitable waitRealSeconds(double s) { return {RoutineWait::Kind::RealSeconds, s}; }
/// Resumes after the every-frame hooks of the next frame.
inline WaitAwaitable nextFrame() { return {RoutineWait::Kind::NextFrame, 0.0}; }
/// Resumes after this frame has been drawn.
inline WaitAwaitable endOfFrame() { return {RoutineWait::Kind::EndOfFrame, 0.0}; }

}  // namespace eng
