#include "platform/World.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <limits>

#include "platform/Log.h"
#include "platform/Resources.h"

namespace {
World* gCurrent = nullptr;
constexpr int kMaxFixedStepsPerFrame = 5;
constexpr int kMaxDestructionRounds = 16;

std::map<std::string, World::SceneBuilder>& SceneRegistry() {
    static std::map<std::string, World::SceneBuilder> registry;
    return registry;
}

// No error escapes a frame: a failing hook is logged and the game goes on.
template <class F>
void Guarded(const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(std::string(what) + ": " + e.what());
    } catch (...) {
        Log::Error(std::string(what) + ": unknown error");
    }
}
}  // namespace

// ---- Component ----

RoutineHandle Component::StartRoutine(Routine routine) { return world().routines().Start(this, std::move(routine)); }
void Component::StopRoutine(const RoutineHandle& handle) { world().routines().Stop(handle.state()); }
void Component::StopAllRoutines() { world().routines().StopAllOf(this); }
World& Component::world() const { return *gameObject->world(); }
void Component::WakeUpdates() { world().WakeUpdates(this); }
bool Component::isActiveAndEnabled() const { return enabled && !destroyed_ && gameObject->activeInHierarchy(); }

// ---- World ----

World::World(std::unique_ptr<Clock> clock) : clock_(std::move(clock)), scheduler_(&time_) { gCurrent = this; }

World::~World() {
    for (auto& r : roots_) DestroyTree(r.get());
    scheduler_.KillAll();
    tweens_.Clear();
    components_.clear();
    unstarted_.clear();
    updating_.clear();
    waking_.clear();
    roots_.clear();
    if (gCurrent == this) gCurrent = nullptr;
}

World* World::Current() { return gCurrent; }

SceneObject* World::CreateObject(std::string name, SceneObject* parent) {
    auto obj = std::make_unique<SceneObject>(this, std::move(name));
    SceneObject* raw = obj.get();
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(std::move(obj));
    } else {
        roots_.push_back(std::move(obj));
    }
    return raw;
}

SceneObject* World::Instantiate(const ObjectTemplate& tmpl, SceneObject* parent) {
    ++batching_;
    SceneObject* obj = CreateObject(tmpl.name + "(Clone)", parent);
    Guarded("building template", [&] {
        if (tmpl.build) tmpl.build(*obj);
    });
    // Awake runs once the whole clone exists, so components can find their siblings.
    if (--batching_ == 0) {
        auto queue = std::move(awakeQueue_);
        awakeQueue_.clear();
        for (Component* c : queue) Awake(c);
    }
    return obj;
}

SceneObject* World::Preview(const ObjectTemplate& tmpl, SceneObject* parent) {
    const size_t queued = awakeQueue_.size();
    ++batching_;
    SceneObject* obj = CreateObject(tmpl.name + "(Preview)", parent);
    Guarded("building template", [&] {
        if (tmpl.build) tmpl.build(*obj);
    });
    --batching_;
    awakeQueue_.resize(queued);
    return obj;
}

void World::EndPreview(SceneObject* obj) {
    if (!obj) return;
    std::vector<SceneObject*> stack{obj};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        for (auto& c : o->components_) c->destroyed_ = true;
        for (auto& ch : o->children_) stack.push_back(ch.get());
    }
    obj->SetActive(false);
    Destroy(obj);
}

SceneObject* World::Instantiate(const ObjectTemplate& tmpl, Vec3 position, SceneObject* parent) {
    // Placed before Awake would be nicer, but nothing here reads its position in Awake.
    SceneObject* obj = Instantiate(tmpl, parent);
    obj->SetPosition(position);
    return obj;
}

SceneObject* World::Instantiate(const std::string& path, SceneObject* parent) {
    const ObjectTemplate* t = Resources::Template(path);
    if (!t) {
        Log::Warning("no template at " + path);
        return nullptr;
    }
    return Instantiate(*t, parent);
}

SceneObject* World::Instantiate(const std::string& path, Vec3 position, SceneObject* parent) {
    const ObjectTemplate* t = Resources::Template(path);
    if (!t) {
        Log::Warning("no template at " + path);
        return nullptr;
    }
    return Instantiate(*t, position, parent);
}

void World::Register(Component* c) {
    c->order_ = nextOrder_++;
    components_.push_back(c);
    unstarted_.push_back(c);
    updating_.push_back(c);
    c->inUpdating_ = true;
    if (batching_ > 0)
        awakeQueue_.push_back(c);
    else
        Awake(c);
}

void World::WakeUpdates(Component* c) {
    c->hasUpdate_ = true;
    if (c->inUpdating_ || c->waking_ || c->destroyed_) return;
    c->waking_ = true;
    waking_.push_back(c);
}

void World::Awake(Component* c) {
    if (c->destroyed_) return;
    Guarded("Awake", [c] { c->Awake(); });
}

void World::Destroy(SceneObject* obj, float delaySeconds) {
    if (!obj) return;
    if (delaySeconds > 0.0f) {
        delayed_.push_back({time_ + delaySeconds, Ref<SceneObject>(obj)});
        return;
    }
    if (obj->destroyPending_) return;
    obj->destroyPending_ = true;
    pendingObjects_.emplace_back(obj);
}

void World::Destroy(Component* component) {
    if (component && !component->destroyed_) pendingComponents_.emplace_back(component);
}

void World::DontDestroyOnLoad(SceneObject* obj) {
    if (!obj) return;
    // Only whole trees survive: the root of the object is what gets marked.
    while (obj->parent_) obj = obj->parent_;
    obj->dontDestroyOnLoad_ = true;
}

SceneObject* World::Find(std::string_view name) const {
    std::vector<const SceneObject*> stack;
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        const SceneObject* o = stack.back();
        stack.pop_back();
        if (!o->active_) continue;
        if (o->name == name) return const_cast<SceneObject*>(o);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
    }
    return nullptr;
}

size_t World::objectCount() const {
    size_t n = 0;
    std::vector<const SceneObject*> stack;
    for (auto& r : roots_) stack.push_back(r.get());
    while (!stack.empty()) {
        const SceneObject* o = stack.back();
        stack.pop_back();
        ++n;
        for (auto& c : o->children_) stack.push_back(c.get());
    }
    return n;
}

void World::RegisterScene(const std::string& name, SceneBuilder builder) { SceneRegistry()[name] = std::move(builder); }
bool World::HasScene(const std::string& name) { return SceneRegistry().count(name) > 0; }
void World::LoadScene(const std::string& name) { pendingScene_ = name; }

bool World::LoadSceneNow(const std::string& name) {
    auto it = SceneRegistry().find(name);
    if (it == SceneRegistry().end()) {
        Log::Error("no scene named " + name);
        return false;
    }
    UnloadScene();
    sceneName_ = name;
    lastTouch_ = time_;  // a new screen shows its motion for a while
    auto builder = it->second;
    Guarded("building scene", [&] { builder(*this); });
    return true;
}

void World::UnloadScene() {
    for (auto& r : roots_)
        if (!r->dontDestroyOnLoad_) Destroy(r.get());
    delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(),
                                  [](const Delayed& d) { return !d.obj || !d.obj->dontDestroyOnLoad(); }),
                   delayed_.end());
    RunDestruction();
}

template <class F>
void World::ForEachComponent(F f) {
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (!c->destroyed_) f(c);
    }
}

namespace {
// Drops the entries among the first `visited` that `keep` refuses; later ones were added meanwhile.
template <class Keep>
void KeepIf(std::vector<Component*>& list, size_t visited, Keep keep) {
    const auto end = list.begin() + static_cast<std::ptrdiff_t>(visited);
    list.erase(std::remove_if(list.begin(), end, [&](Component* c) { return !keep(c); }), end);
}
}  // namespace

// Components created during this pass start and update from the next frame on. The lists are
// compacted only in a frame where one of them changed.
// isActiveAndEnabled, spelled out so the two hottest loops of the frame keep it inline.
bool World::Live(const Component* c) { return c->enabled && !c->destroyed_ && c->gameObject->activeInHierarchy(); }

void World::StartAndUpdate() {
    for (Component* c : waking_) {
        c->waking_ = false;
        if (c->inUpdating_) continue;
        const auto at = std::upper_bound(updating_.begin(), updating_.end(), c->order_,
                                         [](std::uint64_t order, const Component* o) { return order < o->order_; });
        updating_.insert(at, c);
        c->inUpdating_ = true;
    }
    waking_.clear();
    const size_t starting = unstarted_.size();
    bool started = false;
    for (size_t i = 0; i < starting; ++i) {
        Component* c = unstarted_[i];
        if (c->started_ || !Live(c)) continue;
        c->started_ = started = true;
        Guarded("Start", [c] { c->Start(); });
    }
    if (started) KeepIf(unstarted_, starting, [](Component* c) { return !c->started_; });
    const size_t updating = updating_.size();
    bool leaving = false;
    for (size_t i = 0; i < updating; ++i) {
        Component* c = updating_[i];
        if (!c->started_ || !c->hasUpdate_ || !Live(c)) continue;
        Guarded("Update", [c] { c->Update(); });
        leaving = leaving || !c->hasUpdate_;
    }
    if (leaving)
        KeepIf(updating_, updating, [](Component* c) {
            c->inUpdating_ = c->hasUpdate_;
            return c->hasUpdate_;
        });
}

void World::DestroyTree(SceneObject* obj) {
    for (auto& c : obj->components_) {
        if (c->destroyed_) continue;
        c->destroyed_ = true;
        Component* raw = c.get();
        Guarded("OnDestroy", [raw] { raw->OnDestroy(); });
        scheduler_.StopAllOf(raw);
    }
    tweens_.StopAll(obj);
    for (size_t i = 0; i < obj->children_.size(); ++i) DestroyTree(obj->children_[i].get());
}

void World::FreeObject(SceneObject* obj) {
    std::vector<SceneObject*> stack{obj};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->Invalidate();
        for (auto& c : o->components_) c->Invalidate();
        for (auto& ch : o->children_) stack.push_back(ch.get());
    }
    auto owned = obj->DetachFromParent();
    owned.reset();
}

void World::RunDestruction() {
    for (int round = 0; round < kMaxDestructionRounds; ++round) {
        if (pendingObjects_.empty() && pendingComponents_.empty()) break;
        auto objects = std::move(pendingObjects_);
        auto comps = std::move(pendingComponents_);
        pendingObjects_.clear();
        pendingComponents_.clear();

        for (auto& c : comps) {
            Component* raw = c.get();
            if (!raw || raw->destroyed_) continue;
            raw->destroyed_ = true;
            Guarded("OnDestroy", [raw] { raw->OnDestroy(); });
            scheduler_.StopAllOf(raw);
        }
        for (auto& o : objects)
            if (o) DestroyTree(o.get());
        scheduler_.Collect();

        // Nothing may point at freed memory: the update list loses the dead first.
        for (auto* list : {&components_, &unstarted_, &updating_, &waking_})
            list->erase(std::remove_if(list->begin(), list->end(), [](Component* c) { return c->destroyed_; }),
                        list->end());
        for (auto& c : comps) {
            Component* raw = c.get();
            if (!raw) continue;
            raw->Invalidate();
            auto& list = raw->gameObject->components_;
            list.erase(std::remove_if(list.begin(), list.end(), [raw](const auto& p) { return p.get() == raw; }),
                       list.end());
        }
        for (auto& o : objects)
            if (o) FreeObject(o.get());
    }
}

void World::Step() {
    const double dt = clock_->NextDelta() * timeScale;
    const int steps = std::max(1, stepsPerFrame);
    for (int k = 0; k < steps && !quitRequested(); ++k) StepOnce(dt, k == 0, k == steps - 1);
}

void World::StepOnce(double dt, bool poll, bool draw) {
    // 1. Clock and fixed steps
    deltaTime_ = static_cast<float>(dt);
    time_ += dt;
    ++frame_;
    int steps = 0;
    while (fixedTime_ + kFixedDeltaTime <= time_ + 1e-9) {
        if (++steps > kMaxFixedStepsPerFrame) {
            fixedTime_ = time_;  // too far behind: drop the backlog rather than spiral
            break;
        }
        fixedTime_ += kFixedDeltaTime;
        scheduler_.ResumeFixedStep();
    }

    // 2. Input
    input_.pointer.pressed = input_.pointer.released = false;
    input_.back = false;
    input_.pauseChange.reset();
    input_.wheel = 0;
    input_.keys = {};
    if (poll && inputSource_ && !inputSource_->Poll(input_) && !(closeGuard_ && closeGuard_())) Quit();
    if (input_.pauseChange) {
        inBackground_ = *input_.pauseChange;
        SetPaused(*input_.pauseChange);
    }
    if (input_.pointer.pressed || input_.pointer.released || input_.pointer.held || input_.back || input_.wheel != 0 ||
        input_.pauseChange || input_.keys.any())
        lastTouch_ = time_;

    // 3. Start and Update
    StartAndUpdate();

    // 4. Routines due, tweens
    scheduler_.ResumeDue();
    tweens_.Advance(deltaTime_, frame_, ambientResting());

    // 5. Draw
    if (draw && renderer_) renderer_->Draw(*this);

    // 6. End of frame: routines, destruction, scene change
    scheduler_.ResumeEndOfFrame();
    for (auto it = delayed_.begin(); it != delayed_.end();) {
        if (it->due <= time_ + 1e-9) {
            if (it->obj) Destroy(it->obj.get());
            it = delayed_.erase(it);
        } else {
            ++it;
        }
    }
    RunDestruction();
    if (!pendingScene_.empty()) {
        std::string name = std::move(pendingScene_);
        pendingScene_.clear();
        LoadSceneNow(name);
    }
}

void World::RunFrames(int frames) {
    for (int i = 0; i < frames && !quit_; ++i) Step();
}

void World::RunFor(double seconds) {
    const double end = time_ + seconds - 1e-9;
    while (time_ < end && !quit_) Step();
}

bool World::RunUntil(const std::function<bool()>& pred, double maxSeconds) {
    const double end = time_ + maxSeconds;
    while (!pred()) {
        if (time_ >= end || quit_) return pred();
        Step();
    }
    return true;
}

double World::SecondsUntilDue() const {
    if (!pendingScene_.empty() || !pendingObjects_.empty() || !pendingComponents_.empty() ||
        tweens_.Moving(ambientResting()))
        return 0.0;
    double due = std::numeric_limits<double>::infinity();
    if (auto wake = scheduler_.NextWake()) due = *wake - time_;
    for (const Delayed& d : delayed_)
        if (d.obj) due = std::min(due, d.due - time_);
    return std::max(0.0, due);
}

bool World::ambientResting() const { return ambientResting(0.0); }

bool World::ambientResting(double seconds) const {
    if (ambientRestAfter <= 0) return false;
    return inBackground_ || time_ - lastTouch_ >= std::max(seconds, ambientRestAfter);
}

void World::Quit() {
    if (quit_) return;
    quit_ = true;
    ForEachComponent([](Component* c) { Guarded("OnApplicationQuit", [c] { c->OnApplicationQuit(); }); });
}

void World::SetPaused(bool paused) {
    ForEachComponent([paused](Component* c) { Guarded("OnApplicationPause", [&] { c->OnApplicationPause(paused); }); });
}
