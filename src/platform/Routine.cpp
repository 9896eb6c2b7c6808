/*
 * Runs coroutines from the points of a frame loop. Scheduler::Start takes over a coroutine's frame
 * and resumes it to its first wait; the awaiters put its state into one of the scheduler's lists
 * or another routine's waiters, and the Resume passes take it out again. A finished routine wakes
 * its waiters at once, but its frame stays until Collect. The scheduler owns the states through
 * all_, while wait lists and waiters hold weak pointers, so entries of dead routines lapse or are
 * skipped by Resume.
 */
#include "platform/Routine.h"

#include <algorithm>
#include <exception>

#include "platform/Log.h"

namespace {
// Real time drifts by rounding; a wait that is due within this much counts as due.
constexpr double kTimeEpsilon = 1e-6;

std::shared_ptr<RoutineState> StateOf(std::coroutine_handle<Routine::promise_type> h) { return h.promise().state; }
}  // namespace

// Rethrows only to learn the type. The coroutine then goes on to its final suspend, so a routine
// that failed wakes its waiters like one that ended normally.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("routine stopped by an error: ") + e.what());
    } catch (...) {
        Log::Error("routine stopped by an unknown error");
    }
}

// Returning void leaves the coroutine suspended at its end, so the frame still exists when Collect
// destroys it.
void Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    RoutineState& s = *h.promise().state;
    s.finished = true;
    if (s.scheduler) s.scheduler->Finished(s);
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

// The child gets the parent's owner, so StopAllOf reaches both. A child that ended inside Start
// has already gone through its waiters; adding the parent after that would leave it waiting
// forever, hence the check first.
bool Routine::await_suspend(std::coroutine_handle<promise_type> parent) {
    auto parentState = StateOf(parent);
    Scheduler* sched = parentState->scheduler;
    RoutineHandle child = sched->Start(parentState->owner, std::move(*this));
    if (!child.running()) return false;  // finished inside the start: carry on without suspending
    child.state()->waiters.push_back(parentState);
    return true;
}

// await_ready lets only a running routine get this far, so state_ is set here.
bool RoutineHandle::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    state_->waiters.push_back(StateOf(h));
    return true;
}

void WaitSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    auto s = StateOf(h);
    s->scheduler->WaitUntil(s, s->scheduler->now() + seconds);
}

void WaitUntilTime::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    auto s = StateOf(h);
    s->scheduler->WaitUntil(s, due);
}

void NextFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    auto s = StateOf(h);
    s->scheduler->WaitNextFrame(s);
}

void EndOfFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    auto s = StateOf(h);
    s->scheduler->WaitEndOfFrame(s);
}

void FixedStep::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    auto s = StateOf(h);
    s->scheduler->WaitFixed(s);
}

Scheduler::~Scheduler() { KillAll(); }

// Owner and scheduler are filled in before Resume because the first wait reads them from the
// state. release() empties the Routine, so its destructor no longer destroys the frame.
RoutineHandle Scheduler::Start(Component* owner, Routine routine) {
    if (!routine.valid()) return {};
    auto h = routine.release();
    auto state = h.promise().state;
    state->handle = h;
    state->owner = owner;
    state->scheduler = this;
    all_.push_back(state);
    Resume(state);
    return RoutineHandle(state);
}

void Scheduler::Resume(const std::shared_ptr<RoutineState>& s) {
    if (!s->alive() || !s->handle) return;
    s->handle.resume();
}

// Called from the routine's own final suspend, while its resume() is still on the call stack, so
// the frame is only marked for Collect. Waiters run nested inside this call.
void Scheduler::Finished(RoutineState& s) {
    dirty_ = true;
    // Copy first: a resumed waiter may start routines that wait on this one's list.
    auto waiters = std::move(s.waiters);
    s.waiters.clear();
    for (auto& w : waiters)
        if (auto p = w.lock()) Resume(p);
}

// The frame is left to Collect, because a routine may stop itself while it runs. Waiters go on in
// the next-frame pass, not inside this call. A routine the stopped one was awaiting keeps running.
void Scheduler::Stop(const std::shared_ptr<RoutineState>& state) {
    if (!state || !state->alive()) return;
    // A routine held by an aside is not running there: it is the run's, and comes back with it.
    if (held_ && std::find(held_->all.begin(), held_->all.end(), state) != held_->all.end()) return;
    state->killed = true;
    state->owner = nullptr;
    dirty_ = true;
    // Routines awaiting a stopped routine carry on, as they would had it finished.
    auto waiters = std::move(state->waiters);
    state->waiters.clear();
    for (auto& w : waiters)
        if (auto p = w.lock()) WaitNextFrame(p);
}

void Scheduler::StopAllOf(Component* owner) {
    if (!owner) return;
    for (size_t i = 0; i < all_.size(); ++i) {
        auto s = all_[i];
        if (s->owner == owner && s->alive()) {
            // A dead owner's routines never run again, and neither does anything they await.
            s->killed = true;
            s->owner = nullptr;
            s->waiters.clear();
            dirty_ = true;
        }
    }
}

// Everything is marked dead before the first frame is destroyed, so a destructor in one frame that
// leads to Resume finds no routine alive to run.
void Scheduler::KillAll() {
    for (auto& s : all_) {
        s->killed = true;
        s->owner = nullptr;
        s->waiters.clear();
    }
    for (auto& s : all_) Destroy(*s);
    all_.clear();
    timed_.clear();
    nextFrame_.clear();
    endOfFrame_.clear();
    fixed_.clear();
}

// Moves every list out, so passes during the aside see only routines started in it. The number and
// the dirty flag are copied, to be put back later.
void Scheduler::HoldAll() {
    held_ = std::make_unique<Held>(Held{std::move(all_), std::move(timed_), std::move(nextFrame_),
                                        std::move(endOfFrame_), std::move(fixed_), seq_, dirty_});
    all_.clear();
    timed_.clear();
    nextFrame_.clear();
    endOfFrame_.clear();
    fixed_.clear();
}

// KillAll must come first: it empties the live lists, which at this point hold only the aside's
// routines. Restoring seq_ lets later waits be numbered as if the aside had not happened. Without
// a HoldAll before it, this does nothing.
void Scheduler::TakeBackHeld() {
    if (!held_) return;
    KillAll();
    Held& h = *held_;
    all_ = std::move(h.all);
    timed_ = std::move(h.timed);
    nextFrame_ = std::move(h.nextFrame);
    endOfFrame_ = std::move(h.endOfFrame);
    fixed_ = std::move(h.fixed);
    seq_ = h.seq;
    dirty_ = h.dirty;
    held_.reset();
    // A routine of the aside that awaited one held here is gone: it is not woken later.
    for (auto& s : all_)
        s->waiters.erase(
            std::remove_if(s->waiters.begin(), s->waiters.end(), [](const auto& w) { return w.expired(); }),
            s->waiters.end());
}

void Scheduler::Destroy(RoutineState& s) {
    if (s.handle) {
        auto h = s.handle;
        // Cleared before destroy(), so destructors that run with the frame cannot lead to resuming
        // or destroying it a second time.
        s.handle = {};
        h.destroy();
    }
}

void Scheduler::Collect() {
    if (!dirty_) return;
    // Cleared before the frames go: a routine stopped by a destructor below sets it again and is
    // freed by the next Collect.
    dirty_ = false;
    std::vector<std::shared_ptr<RoutineState>> dead;
    // The dead leave all_ before their frames are destroyed, so destructors that start or stop
    // routines find a consistent list. Stable order keeps the living in the order they started.
    auto it = std::stable_partition(all_.begin(), all_.end(), [](const auto& s) { return s->alive(); });
    dead.assign(std::make_move_iterator(it), std::make_move_iterator(all_.end()));
    all_.erase(it, all_.end());
    for (auto& s : dead) Destroy(*s);
}

// The number records the order of registration, which breaks ties between equal due times in
// ResumeDue.
void Scheduler::WaitUntil(const std::shared_ptr<RoutineState>& s, double time) { timed_.push_back({time, seq_++, s}); }
void Scheduler::WaitNextFrame(const std::shared_ptr<RoutineState>& s) { nextFrame_.push_back(s); }
void Scheduler::WaitEndOfFrame(const std::shared_ptr<RoutineState>& s) { endOfFrame_.push_back(s); }
void Scheduler::WaitFixed(const std::shared_ptr<RoutineState>& s) { fixed_.push_back(s); }

void Scheduler::ResumeList(std::vector<std::weak_ptr<RoutineState>>& list) {
    // Only the routines waiting when the pass began: one that waits again goes to the next pass.
    auto batch = std::move(list);
    list.clear();
    for (auto& w : batch)
        if (auto s = w.lock()) Resume(s);
    // Each resume() of this pass has returned by now, so finished frames can be freed.
    Collect();
}

void Scheduler::ResumeFixedStep() { ResumeList(fixed_); }

void Scheduler::ResumeDue() {
    // Next-frame waits go first, so one that then asks for WaitSeconds(0) is picked up again by
    // the timed part of this same call.
    ResumeList(nextFrame_);
    const double now = *now_ + kTimeEpsilon;
    std::vector<Timed> due;
    // A wait due at 2.0 is taken when the clock reads 1.9999995, as the margin lifts that to
    // 2.0000005. Partition does not keep order, so the sort restores it: due 1.5 with number 4
    // runs before due 1.5 with number 7.
    auto it = std::partition(timed_.begin(), timed_.end(), [now](const Timed& t) { return t.due > now; });
    due.assign(std::make_move_iterator(it), std::make_move_iterator(timed_.end()));
    timed_.erase(it, timed_.end());
    std::sort(due.begin(), due.end(),
              [](const Timed& a, const Timed& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
    for (auto& t : due)
        if (auto s = t.state.lock()) Resume(s);
    Collect();
}

void Scheduler::ResumeEndOfFrame() { ResumeList(endOfFrame_); }

// Checks alive() because a stopped routine's entry stays in its list for a while. A routine that
// only awaits another is not counted itself; the one it awaits decides the time.
std::optional<double> Scheduler::NextWake() const {
    auto anyAlive = [](const std::vector<std::weak_ptr<RoutineState>>& list) {
        return std::any_of(list.begin(), list.end(), [](const auto& w) {
            auto s = w.lock();
            return s && s->alive();
        });
    };
    if (anyAlive(nextFrame_) || anyAlive(endOfFrame_) || anyAlive(fixed_)) return *now_;
    std::optional<double> first;
    for (const Timed& t : timed_)
        if (auto s = t.state.lock(); s && s->alive() && (!first || t.due < *first)) first = t.due;
    return first;
}

size_t Scheduler::runningCount() const {
    return std::count_if(all_.begin(), all_.end(), [](const auto& s) { return s->alive(); });
}
