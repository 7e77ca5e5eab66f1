#include "engine/core/Scheduler.h"

#include <algorithm>
#include <array>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace eng {

namespace {
// Frames by size class (64-byte steps up to 2 KiB; larger ones go straight to the heap). Per
// thread, as each engine runs on one; what a thread kept is freed when it ends.
constexpr std::size_t kFrameStep = 64;
constexpr std::size_t kFrameClasses = 32;
thread_local bool keepingFrames = true;  // false once the thread's lists are gone
struct FreeFrames {
    std::array<std::vector<void*>, kFrameClasses> lists;
    ~FreeFrames() {
        keepingFrames = false;
        for (auto& list : lists)
            for (void* p : list) ::operator delete(p);
    }
};
thread_local FreeFrames freeFrames;
std::size_t frameClass(std::size_t bytes) { return (bytes + kFrameStep - 1) / kFrameStep; }
}  // namespace

void* allocateRoutineFrame(std::size_t bytes) {
    const std::size_t c = frameClass(bytes);
    if (c >= kFrameClasses || !keepingFrames) return ::operator new(c < kFrameClasses ? c * kFrameStep : bytes);
    auto& list = freeFrames.lists[c];
    if (list.empty()) return ::operator new(c* kFrameStep);
    void* p = list.back();
    list.pop_back();
    return p;
}

void freeRoutineFrame(void* frame, std::size_t bytes) noexcept {
    const std::size_t c = frameClass(bytes);
    if (c >= kFrameClasses || !keepingFrames) {
        ::operator delete(frame);
        return;
    }
    auto& list = freeFrames.lists[c];
    try {
        list.push_back(frame);
    } catch (...) {
        ::operator delete(frame);  // no room to keep it: give it back
    }
}

Scheduler::~Scheduler() {
    for (auto& t : tasks_)
        if (t.handle) t.handle.destroy();
}

// ---- delayed calls ----

const std::string* Scheduler::intern(std::string_view name) {
    for (const auto& n : names_)
        if (*n == name) return n.get();
    names_.push_back(std::make_unique<std::string>(name));
    return names_.back().get();
}

void Scheduler::invoke(Component& owner, std::string_view name, double delay, double period, std::function<void()> fn) {
    calls_.push_back(Call{&owner, Ref<Component>(owner), intern(name), time_.time() + std::max(0.0, delay), period,
                          std::move(fn), nextSeq_++});
}

void Scheduler::cancelCalls(const Component& owner) {
    for (auto& c : calls_)
        if (c.owner == &owner) c.cancelled = true;
}

void Scheduler::cancelCalls(const Component& owner, std::string_view name) {
    for (auto& c : calls_)
        if (c.owner == &owner && *c.name == name) c.cancelled = true;
}

bool Scheduler::isInvoking(const Component& owner, std::string_view name) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const Call& c) { return !c.cancelled && c.owner == &owner && *c.name == name; });
}

bool Scheduler::isInvoking(const Component& owner) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) { return !c.cancelled && c.owner == &owner; });
}

std::size_t Scheduler::pendingCalls() const {
    return static_cast<std::size_t>(std::count_if(calls_.begin(), calls_.end(), [](const Call& c) { return !c.cancelled; }));
}

void Scheduler::runDueCalls() {
    const double now = time_.time();
    const std::uint64_t frame = time_.frameCount();
    // Calls made while these run wait for a later frame; a repeating call fires at most once a
    // frame and catches up on later frames. Nothing is erased until the end, so indexes hold.
    std::vector<std::size_t>& due = due_;
    due.clear();
    for (std::size_t i = 0; i < calls_.size(); ++i)
        if (!calls_[i].cancelled && calls_[i].due <= now) due.push_back(i);
    std::sort(due.begin(), due.end(), [&](std::size_t x, std::size_t y) {
        const Call& a = calls_[x];
        const Call& b = calls_[y];
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    for (std::size_t i : due) {
        Call& c = calls_[i];
        if (c.cancelled || c.firedFrame == frame) continue;
        if (!c.ref) {
            c.cancelled = true;
            continue;
        }
        c.firedFrame = frame;
        if (c.period > 0.0)
            c.due += c.period;
        else
            c.cancelled = true;
        // Moved out, as the call may add calls and move calls_; back in by index (nothing is erased
        // before the end) for the next time of a repeating call.
        std::function<void()> fn = std::move(c.fn);
        fn();
        calls_[i].fn = std::move(fn);
    }
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const Call& c) { return c.cancelled; }), calls_.end());
}

// ---- routines ----

RoutineHandle Scheduler::start(Component& owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    if (!owner.object().inScene() || !owner.object().activeInHierarchy()) {
        h.destroy();  // an inactive object runs no routines
        return {};
    }
    h.promise().scheduler = this;
    const std::uint64_t id = nextId_++;
    tasks_.push_back(Task{id, &owner, Ref<Component>(owner), h});
    resume(tasks_.size() - 1);
    sweep();
    return RoutineHandle{id};
}

Scheduler::Task* Scheduler::find(std::uint64_t id) {
    for (auto& t : tasks_)
        if (t.id == id) return &t;
    return nullptr;
}

const Scheduler::Task* Scheduler::find(std::uint64_t id) const {
    for (auto& t : tasks_)
        if (t.id == id) return &t;
    return nullptr;
}

void Scheduler::stop(RoutineHandle handle) {
    if (Task* t = find(handle.id)) t->stopped = true;
    sweep();
}

void Scheduler::stopAll(const Component& owner) {
    for (auto& t : tasks_)
        if (t.owner == &owner) t.stopped = true;
    sweep();
}

void Scheduler::forget(const Component& owner) {
    cancelCalls(owner);
    stopAll(owner);
}

bool Scheduler::isRunning(RoutineHandle handle) const {
    const Task* t = find(handle.id);
    return t && !t->stopped && t->handle && !t->handle.done();
}

std::size_t Scheduler::runningRoutines() const {
    return static_cast<std::size_t>(std::count_if(tasks_.begin(), tasks_.end(),
                                                  [](const Task& t) { return !t.stopped && t.handle && !t.handle.done(); }));
}

bool Scheduler::ready(const Task& t, bool endOfFrame) const {
    if (t.stopped || t.running || !t.handle || t.handle.done()) return false;
    const RoutineWait& w = t.handle.promise().wait;
    using K = RoutineWait::Kind;
    if (endOfFrame) return w.kind == K::EndOfFrame && w.frame <= time_.frameCount();
    switch (w.kind) {
        case K::GameSeconds: return w.frame < time_.frameCount() && time_.time() >= w.until;
        case K::RealSeconds: return w.frame < time_.frameCount() && time_.realtimeSinceStartup() >= w.until;
        case K::NextFrame: return w.frame < time_.frameCount();
        case K::Routine: return !isRunning(RoutineHandle{w.routine});
        case K::EndOfFrame:
        case K::Start: return false;
    }
    return false;
}

void Scheduler::resume(std::size_t index) {
    Task& t = tasks_[index];
    const std::uint64_t outer = current_;
    t.running = true;
    current_ = t.id;
    ++depth_;
    Routine::Handle h = t.handle;
    h.resume();  // may start routines (growing tasks_) or stop this one; nothing is erased meanwhile
    --depth_;
    current_ = outer;
    tasks_[index].running = false;
}

void Scheduler::resumeRoutines() {
    // Another pass only when a routine ended, since that may release a routine waiting for it.
    for (bool ended = true; ended;) {
        ended = false;
        for (std::size_t i = 0; i < tasks_.size(); ++i) {
            if (!ready(tasks_[i], false)) continue;
            resume(i);
            ended |= tasks_[i].handle.done() || tasks_[i].stopped;
        }
    }
    sweep();
}

void Scheduler::resumeEndOfFrame() {
    const std::size_t n = tasks_.size();
    for (std::size_t i = 0; i < n && i < tasks_.size(); ++i)
        if (ready(tasks_[i], true)) resume(i);
    sweep();
}

void Scheduler::sweep() {
    if (depth_ > 0) return;  // a frame is on the stack; free it once it has suspended
    auto gone = [](const Task& t) { return t.stopped || !t.handle || t.handle.done() || !t.ref; };
    for (auto& t : tasks_)
        if (gone(t) && t.handle) {
            t.handle.destroy();
            t.handle = {};
        }
    tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(), [](const Task& t) { return !t.handle; }), tasks_.end());
}

// ---- awaitables ----

void WaitAwaitable::await_suspend(Routine::Handle h) const noexcept {
    const Time& t = h.promise().scheduler->time();
    RoutineWait& w = h.promise().wait;
    w.kind = kind;
    w.frame = t.frameCount();
    w.until = kind == RoutineWait::Kind::RealSeconds ? t.realtimeSinceStartup() + seconds : t.time() + seconds;
}

bool RoutineHandle::await_suspend(Routine::Handle h) const noexcept {
    const Scheduler& s = *h.promise().scheduler;
    if (!s.isRunning(*this)) return false;
    RoutineWait& w = h.promise().wait;
    w.kind = RoutineWait::Kind::Routine;
    w.routine = id;
    w.frame = s.time().frameCount();
    return true;
}

}  // namespace eng
