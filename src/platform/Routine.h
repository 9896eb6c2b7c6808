// Timed routines: C++20 coroutines that wait on game time, frames, fixed steps or each other.
// A routine is started by a component, runs at once to its first wait and dies with its owner.
#pragma once

#include <coroutine>
#include <memory>
#include <optional>
#include <vector>

class Component;
class Scheduler;

struct RoutineState {
    std::coroutine_handle<> handle;
    Component* owner = nullptr;  // cleared when the owner dies
    Scheduler* scheduler = nullptr;
    bool finished = false;
    bool killed = false;
    std::vector<std::weak_ptr<RoutineState>> waiters;  // routines awaiting this one

    bool alive() const { return !finished && !killed; }
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        void await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        std::shared_ptr<RoutineState> state = std::make_shared<RoutineState>();

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    ~Routine();

    // Awaiting a routine directly starts it under the awaiting routine's owner and waits for it.
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<promise_type> parent);
    void await_resume() const noexcept {}

    Handle release() {
        auto h = h_;
        h_ = {};
        return h;
    }
    bool valid() const { return bool(h_); }

private:
    explicit Routine(Handle h) : h_(h) {}
    Handle h_;
};

// Returned by StartRoutine: lets callers stop a routine or wait for it to finish.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool running() const { return state_ && state_->alive(); }
    const std::shared_ptr<RoutineState>& state() const { return state_; }

    // Awaiting a handle suspends until that routine has finished (or was stopped).
    bool await_ready() const noexcept { return !running(); }
    bool await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}

private:
    std::shared_ptr<RoutineState> state_;
};

// Waits. Each suspends the current routine and registers it with the scheduler of its owner.
struct WaitSeconds {
    double seconds;
    explicit WaitSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};

// Until a game time: what a routine started again from a copy waits for, to the bit.
struct WaitUntilTime {
    double due;
    explicit WaitUntilTime(double t) : due(t) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};

struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};

struct FixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};

// Owns every running routine frame and resumes them at the points of the frame loop.
class Scheduler {
public:
    explicit Scheduler(const double* clock) : now_(clock) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(const std::shared_ptr<RoutineState>& state);
    void StopAllOf(Component* owner);
    void KillAll();

    // Frame-loop entry points.
    void ResumeFixedStep();
    void ResumeDue();  // seconds that have elapsed and next-frame waits
    void ResumeEndOfFrame();

    size_t runningCount() const;
    // The game time of the earliest wake-up: the current time when a routine waits for a frame,
    // its end or a fixed step; nothing when no routine waits at all.
    std::optional<double> NextWake() const;

    // Used by the awaiters.
    void WaitUntil(const std::shared_ptr<RoutineState>& s, double time);
    void WaitNextFrame(const std::shared_ptr<RoutineState>& s);
    void WaitEndOfFrame(const std::shared_ptr<RoutineState>& s);
    void WaitFixed(const std::shared_ptr<RoutineState>& s);
    void Finished(RoutineState& s);
    void Resume(const std::shared_ptr<RoutineState>& s);
    double now() const { return *now_; }

    // Frees the frames of finished and stopped routines; only call it when no routine is running.
    void Collect();

    // An aside (World::BeginAside): every routine there is now holds still and waits, as it is, until
    // TakeBackHeld; whatever started meanwhile is stopped then and freed.
    void HoldAll();
    void TakeBackHeld();

private:
    struct Timed {
        double due;
        unsigned long long seq;
        std::weak_ptr<RoutineState> state;
    };
    void Destroy(RoutineState& s);
    void ResumeList(std::vector<std::weak_ptr<RoutineState>>& list);

    struct Held {
        std::vector<std::shared_ptr<RoutineState>> all;
        std::vector<Timed> timed;
        std::vector<std::weak_ptr<RoutineState>> nextFrame, endOfFrame, fixed;
        unsigned long long seq = 0;
        bool dirty = false;
    };
    std::unique_ptr<Held> held_;

    const double* now_;
    std::vector<std::shared_ptr<RoutineState>> all_;
    std::vector<Timed> timed_;
    std::vector<std::weak_ptr<RoutineState>> nextFrame_, endOfFrame_, fixed_;
    unsigned long long seq_ = 0;
    bool dirty_ = false;
};
