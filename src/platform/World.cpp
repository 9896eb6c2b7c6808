/*
 * Runs the game's frames and owns the scene tree, with lists of raw component pointers beside it.
 * Step reads the clock and calls StepOnce, which takes input, updates components, resumes
 * routines, advances tweens, draws, and finally handles destruction and scene changes. Destroy and
 * LoadScene only queue their work, so hooks can call them while the tree and lists are in use.
 * RunDestruction removes components from the lists before freeing them. BeginAside records the
 * state of play, and EndAside rebuilds it and discards what was created in between.
 */
#include "platform/World.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <limits>

#include "platform/Canvas.h"
#include "platform/Log.h"
#include "platform/Physics2D.h"
#include "platform/Resources.h"

namespace {
// Points to the world constructed last; destroying another world leaves it alone.
World* gCurrent = nullptr;
constexpr int kMaxFixedStepsPerFrame = 5;
// An OnDestroy hook may request further destruction, which takes another round. Requests left
// after the last round wait in the queues for the next call.
constexpr int kMaxDestructionRounds = 16;

// A function-local static is built on first use, so scenes can be registered during static
// initialisation in any order.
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

// Everything EndAside needs to put the world back. Its raw pointers stay valid because objects and
// components older than the aside are kept, not freed, while it lasts.
struct World::Aside {
    std::unique_ptr<Clock> clock;
    double time = 0, fixedTime = 0, lastTouch = 0;
    float deltaTime = 0;
    long frame = 0;
    bool inBackground = false;
    InputState input;
    std::vector<Delayed> delayed;
    std::vector<Component*> components, unstarted, updating, waking;
    // These double as dividing lines: an order or serial at or above them was handed out during
    // the aside.
    std::uint64_t nextOrder = 0, nextSerial = 0;
    // The tree in depth-first order, each object with its child count and placement.
    struct Placed {
        SceneObject* object;
        std::uint32_t children;
        Vec3 position, rotation, scale;
        int layer;
        bool active, destroyPending, dontDestroyOnLoad;
    };
    // The child counts are enough to rebuild the shape: root A with children B and C, followed by
    // root D, is stored as A2, B0, C0, D0.
    std::vector<Placed> tree;
    size_t roots = 0;
    struct Flags {
        Component* component;
        bool enabled, started, hasUpdate, inUpdating, waking;
    };
    std::vector<Flags> flags;
    std::vector<std::unique_ptr<SceneObject>> buried;  // destroyed in the aside, kept for its end
    struct Lost {
        SceneObject* owner;
        size_t index;
        std::unique_ptr<Component> component;
    };
    std::vector<Lost> lostComponents;
    // The lists components join on waking, which the runtime keeps beside the tree.
    std::vector<BoxCollider2D*> colliders;
    std::vector<Canvas*> canvases;
};

// ---- Component ----

RoutineHandle Component::StartRoutine(Routine routine) { return world().routines().Start(this, std::move(routine)); }
void Component::StopRoutine(const RoutineHandle& handle) { world().routines().Stop(handle.state()); }
void Component::StopAllRoutines() { world().routines().StopAllOf(this); }
// gameObject is set by AttachComponent after construction, so this and the routine calls above
// belong in Awake or later, not in a constructor.
World& Component::world() const { return *gameObject->world(); }
void Component::WakeUpdates() { world().WakeUpdates(this); }
bool Component::isActiveAndEnabled() const { return enabled && !destroyed_ && gameObject->activeInHierarchy(); }

// ---- World ----

World::World(std::unique_ptr<Clock> clock) : clock_(std::move(clock)), scheduler_(&time_) { gCurrent = this; }

// An open aside is ended first so the trees it replaced get their OnDestroy too. The hooks run
// while all objects still exist; routines, tweens and the raw pointer lists are then emptied
// before roots_ frees the memory.
World::~World() {
    if (aside_) EndAside();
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

// The tree owns the new object and the caller gets a borrowed pointer. No epoch bump is needed,
// because a new object has no cached active state yet.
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
    // A depth count rather than a flag: a template that instantiates another leaves its components
    // queued until the outermost call finishes.
    ++batching_;
    SceneObject* obj = CreateObject(tmpl.name + "(Clone)", parent);
    Guarded("building template", [&] {
        if (tmpl.build) tmpl.build(*obj);
    });
    // Awake runs once the whole clone exists, so components can find their siblings.
    if (--batching_ == 0) {
        // The queue is moved to a local first, because an Awake may itself instantiate templates
        // and use awakeQueue_ again.
        auto queue = std::move(awakeQueue_);
        awakeQueue_.clear();
        for (Component* c : queue) Awake(c);
    }
    return obj;
}

// Builds the template like Instantiate but calls Preview on the components in place of Awake.
SceneObject* World::Preview(const ObjectTemplate& tmpl, SceneObject* parent) {
    const size_t queued = awakeQueue_.size();
    ++batching_;
    SceneObject* obj = CreateObject(tmpl.name + "(Preview)", parent);
    Guarded("building template", [&] {
        if (tmpl.build) tmpl.build(*obj);
    });
    --batching_;
    // Drops just the entries this build queued. If an outer build had queued 3 and the preview
    // added 2, the list is cut back to 3 and the outer components still get their Awake.
    awakeQueue_.resize(queued);
    std::vector<SceneObject*> stack{obj};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        for (auto& c : o->components_) Guarded("previewing", [&] { c->Preview(); });
        for (auto& ch : o->children_) stack.push_back(ch.get());
    }
    return obj;
}

void World::EndPreview(SceneObject* obj) {
    if (!obj) return;
    std::vector<SceneObject*> stack{obj};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        // Marked beforehand so that DestroyTree skips these components: they had no Awake, and so
        // get no OnDestroy.
        for (auto& c : o->components_) c->destroyed_ = true;
        for (auto& ch : o->children_) stack.push_back(ch.get());
    }
    obj->SetActive(false);
    Destroy(obj);
}

SceneObject* World::Instantiate(const ObjectTemplate& tmpl, Vec3 position, SceneObject* parent) {
    // Placed before Awake would be nicer, but nothing here reads its position in Awake.
    SceneObject* obj = Instantiate(tmpl, parent);
    // The position is in world space and is converted through the parent, so the parent's
    // transform must already be set.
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
    // Orders only grow here, so the lists are sorted by creation; StartAndUpdate depends on that
    // for its binary search.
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
    // A component still in the update list needs just the flag, and one already waiting must not
    // be queued twice. The list itself is left alone here because this may be called from inside
    // an Update.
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
        // The queue holds a Ref, so an object destroyed earlier by other means simply leaves an
        // empty entry. With a delay of 0.5 at time 2.0 it falls due at 2.5 of game time.
        delayed_.push_back({time_ + delaySeconds, Ref<SceneObject>(obj)});
        return;
    }
    // The flag keeps an object from being queued twice; it stays alive and usable until
    // RunDestruction.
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

// Depth-first in sibling order, hence the reversed pushes onto the stack. An inactive object hides
// its whole subtree, and the first match wins.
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

// Inactive objects and those waiting for destruction are counted as well.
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
// The switch happens at the end of the step, so the calling component is not freed while it runs.
// A later call in the same step replaces the name.
void World::LoadScene(const std::string& name) { pendingScene_ = name; }

bool World::LoadSceneNow(const std::string& name) {
    // Looked up before unloading, so an unknown name leaves the current scene standing.
    auto it = SceneRegistry().find(name);
    if (it == SceneRegistry().end()) {
        Log::Error("no scene named " + name);
        return false;
    }
    UnloadScene();
    sceneName_ = name;
    lastTouch_ = time_;  // a new screen shows its motion for a while
    // The copy stays valid even if the builder registers this scene name again while running.
    auto builder = it->second;
    Guarded("building scene", [&] { builder(*this); });
    return true;
}

void World::UnloadScene() {
    // Destroy only queues the roots, so roots_ does not change during the loop; RunDestruction
    // below frees them before the new scene is built.
    for (auto& r : roots_)
        if (!r->dontDestroyOnLoad_) Destroy(r.get());
    delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(),
                                  [](const Delayed& d) { return !d.obj || !d.obj->dontDestroyOnLoad(); }),
                   delayed_.end());
    RunDestruction();
}

template <class F>
void World::ForEachComponent(F f) {
    // The size is read on each turn, so components added by f are visited too and a reallocation
    // does no harm.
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

// Takes in woken components, then calls Start, then Update, so a component can have both in the
// same frame. Sizes are fixed before each loop to leave out components created by the hooks
// themselves.
void World::StartAndUpdate() {
    for (Component* c : waking_) {
        c->waking_ = false;
        if (c->inUpdating_) continue;
        // Keeps updates in creation order: a woken component with order 5 goes between those with
        // 3 and 8.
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
        // A component that is disabled or inactive stays in unstarted_ and gets its Start in the
        // first frame that finds it live.
        if (c->started_ || !Live(c)) continue;
        // Set before the call, so a Start that throws is logged once and not repeated every frame.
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
        // A component whose hasUpdate_ is false after its Update leaves the list, sparing later
        // frames the visit, until WakeUpdates brings it back.
        leaving = leaving || !c->hasUpdate_;
    }
    if (leaving)
        KeepIf(updating_, updating, [](Component* c) {
            // remove_if calls the predicate once per entry, so it can also bring inUpdating_ into
            // line with the list.
            c->inUpdating_ = c->hasUpdate_;
            return c->hasUpdate_;
        });
}

// Runs the hooks and stops routines and tweens, parent before children, but frees nothing.
// Components already marked destroyed are passed over.
void World::DestroyTree(SceneObject* obj) {
    for (auto& c : obj->components_) {
        if (c->destroyed_) continue;
        // Set before the hook, so a Destroy call on this component from its own OnDestroy is
        // ignored.
        c->destroyed_ = true;
        Component* raw = c.get();
        Guarded("OnDestroy", [raw] { raw->OnDestroy(); });
        scheduler_.StopAllOf(raw);
    }
    tweens_.StopAll(obj);
    for (size_t i = 0; i < obj->children_.size(); ++i) DestroyTree(obj->children_[i].get());
}

// Every handle to the tree and its components reads as empty from now on.
void World::InvalidateTree(SceneObject* obj) {
    std::vector<SceneObject*> stack{obj};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->Invalidate();
        for (auto& c : o->components_) c->Invalidate();
        for (auto& ch : o->children_) stack.push_back(ch.get());
    }
}

void World::FreeObject(SceneObject* obj) {
    // An object older than the aside has to survive for EndAside, so it is put away instead of
    // freed.
    if (aside_ && !MadeInAside(obj)) return Bury(obj);
    InvalidateTree(obj);
    auto owned = obj->DetachFromParent();
    owned.reset();
}

void World::RunDestruction() {
    for (int round = 0; round < kMaxDestructionRounds; ++round) {
        if (pendingObjects_.empty() && pendingComponents_.empty()) break;
        // Taking the queues into locals lets OnDestroy hooks queue more work without disturbing
        // these loops; it is handled in the next round.
        auto objects = std::move(pendingObjects_);
        auto comps = std::move(pendingComponents_);
        pendingObjects_.clear();
        pendingComponents_.clear();

        // All the round's OnDestroy hooks, for components and whole trees, run before anything is
        // freed, so they can still reach one another.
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
            // Components are removed while their owners still exist; freeing the objects first
            // would leave gameObject dangling.
            auto& list = raw->gameObject->components_;
            const auto at = std::find_if(list.begin(), list.end(), [raw](const auto& p) { return p.get() == raw; });
            if (at == list.end()) continue;
            if (aside_ && !MadeInAside(raw))
                aside_->lostComponents.push_back(
                    {raw->gameObject, static_cast<size_t>(at - list.begin()), std::move(*at)});
            // If the aside took the component, this erases only the emptied slot; otherwise it
            // frees the component.
            list.erase(at);
        }
        for (auto& o : objects)
            if (o) FreeObject(o.get());
    }
}

void World::Step() {
    // The clock is read once and each sub-step gets the full delta: with stepsPerFrame 4 and a
    // delta of 0.02, game time advances by 0.08. Input is polled on the first sub-step and the
    // picture drawn on the last.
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
    // The tiny allowance keeps rounding in the summed times from pushing a due fixed step into the
    // next frame.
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
    // Presses, releases, wheel and keys last one sub-step, so they are cleared even when no poll
    // follows. The pointer's held state is kept.
    input_.back = false;
    input_.pauseChange.reset();
    input_.wheel = 0;
    input_.keys = {};
    // When Poll returns false the game quits, unless closeGuard_ is set and returns true, which
    // keeps it running.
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
            // This only queues the object; RunDestruction just below frees it in the same step.
            if (it->obj) Destroy(it->obj.get());
            it = delayed_.erase(it);
        } else {
            ++it;
        }
    }
    RunDestruction();
    if (!pendingScene_.empty()) {
        // Taken and cleared before loading, so a builder can request another scene, which then
        // loads at the end of the next step.
        std::string name = std::move(pendingScene_);
        pendingScene_.clear();
        LoadSceneNow(name);
    }
}

void World::RunFrames(int frames) {
    for (int i = 0; i < frames && !quit_; ++i) Step();
}

void World::RunFor(double seconds) {
    // none
    const double end = time_ + seconds - 1e-9;
    while (time_ < end && !quit_) Step();
}

// The condition is tested before the first step, so one that already holds costs no frame, and
// once more when time runs out or the game quits.
bool World::RunUntil(const std::function<bool()>& pred, double maxSeconds) {
    const double end = time_ + maxSeconds;
    while (!pred()) {
        if (time_ >= end || quit_) return pred();
        Step();
    }
    return true;
}

// Zero means there is work for the next frame, and infinity that nothing is scheduled. Components'
// Update calls are not taken into account.
double World::SecondsUntilDue() const {
    if (!pendingScene_.empty() || !pendingObjects_.empty() || !pendingComponents_.empty() ||
        tweens_.Moving(ambientResting()))
        return 0.0;
    double due = std::numeric_limits<double>::infinity();
    if (auto wake = scheduler_.NextWake()) due = *wake - time_;
    for (const Delayed& d : delayed_)
        if (d.obj) due = std::min(due, d.due - time_);
    // An overdue entry would give a negative wait, so it is raised to zero.
    return std::max(0.0, due);
}

bool World::ambientResting() const { return ambientResting(0.0); }

// The argument can only lengthen the wait: with ambientRestAfter 5, passing 2 still means 5
// seconds and passing 8 means 8. In the background resting begins at once, but a setting of zero
// or less turns it off there as well.
bool World::ambientResting(double seconds) const {
    if (ambientRestAfter <= 0) return false;
    return inBackground_ || time_ - lastTouch_ >= std::max(seconds, ambientRestAfter);
}

void World::Quit() {
    // Set before the hooks run, so a Quit from inside OnApplicationQuit returns at once.
    if (quit_) return;
    quit_ = true;
    ForEachComponent([](Component* c) { Guarded("OnApplicationQuit", [c] { c->OnApplicationQuit(); }); });
}

void World::SetPaused(bool paused) {
    ForEachComponent([paused](Component* c) { Guarded("OnApplicationPause", [&] { c->OnApplicationPause(paused); }); });
}

// ---- Asides ----

namespace {
// The aside's clock until someone sets another: the time steps as it did before.
class BorrowedClock : public Clock {
public:
    // Holds a plain reference: the Aside owns the real clock and must keep it alive as long as
    // this wrapper is in use.
    explicit BorrowedClock(Clock& clock) : clock_(clock) {}
    double NextDelta() override { return clock_.NextDelta(); }

private:
    Clock& clock_;
};
}  // namespace

bool World::MadeInAside(const SceneObject* obj) const { return aside_ && obj->serial_ >= aside_->nextSerial; }
bool World::MadeInAside(const Component* c) const { return aside_ && c->order_ >= aside_->nextOrder; }

// To holders of a Ref the object is gone, as if freed, yet its memory remains so that the aside's
// saved pointers stay good.
void World::Bury(SceneObject* obj) {
    InvalidateTree(obj);
    if (auto owned = obj->DetachFromParent()) aside_->buried.push_back(std::move(owned));
}

// The destruction queues, the requested scene and a half-built template are not part of what an
// aside saves, so none may be outstanding.
bool World::CanBeginAside() const {
    return !aside_ && batching_ == 0 && pendingObjects_.empty() && pendingComponents_.empty() && pendingScene_.empty();
}

bool World::BeginAside() {
    if (!CanBeginAside()) return false;
    auto a = std::make_unique<Aside>();
    a->clock = std::move(clock_);
    clock_ = std::make_unique<BorrowedClock>(*a->clock);
    a->time = time_;
    a->fixedTime = fixedTime_;
    a->lastTouch = lastTouch_;
    a->deltaTime = deltaTime_;
    a->frame = frame_;
    a->inBackground = inBackground_;
    a->input = input_;
    // Moved out rather than copied, so destructions scheduled earlier do not fall due during the
    // aside.
    a->delayed = std::move(delayed_);
    delayed_.clear();
    // Copied, because the existing components go on running in the aside and the live lists may
    // change.
    a->components = components_;
    a->unstarted = unstarted_;
    a->updating = updating_;
    a->waking = waking_;
    a->nextOrder = nextOrder_;
    a->nextSerial = nextSerial_;
    a->roots = roots_.size();
    std::vector<SceneObject*> stack;
    // Pushed in reverse so that siblings come off the stack in order; EndAside relies on this
    // depth-first order to rebuild the tree.
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        // Lets EndAside find each object's saved entry directly, without a search.
        o->asideSlot_ = a->tree.size();
        a->tree.push_back({o, static_cast<std::uint32_t>(o->children_.size()), o->localPosition, o->localRotation,
                           o->localScale, o->layer, o->active_, o->destroyPending_, o->dontDestroyOnLoad_});
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
    }
    a->flags.reserve(components_.size());
    for (Component* c : components_)
        a->flags.push_back({c, c->enabled, c->started_, c->hasUpdate_, c->inUpdating_, c->waking_});
    a->colliders = Physics2D::Colliders();
    a->canvases = Canvas::Registry();
    scheduler_.HoldAll();
    tweens_.HoldAll();
    aside_ = std::move(a);
    return true;
}

// Takes the tree apart, sorts old objects from new, rebuilds the old tree from the saved entries,
// restores the flags, lists and clocks, and only then frees what the aside made.
void World::EndAside() {
    if (!aside_) return;
    // The aside's routines go first: their frames may hold anything of the aside's.
    scheduler_.TakeBackHeld();
    tweens_.TakeBackHeld();
    // From here on aside_ is null, so MadeInAside answers false; the code below compares with the
    // saved counters directly.
    std::unique_ptr<Aside> a = std::move(aside_);
    pendingObjects_.clear();
    pendingComponents_.clear();
    pendingScene_.clear();

    // Every object on its own, whoever held it.
    std::vector<std::unique_ptr<SceneObject>> loose;
    auto gather = [&](std::vector<std::unique_ptr<SceneObject>>& list) {
        for (auto& p : list) loose.push_back(std::move(p));
        list.clear();
    };
    gather(roots_);
    gather(a->buried);
    // loose grows while it is walked, until every child_ list is empty. Then freeing an object
    // made in the aside cannot take along an older one that was moved beneath it.
    for (size_t k = 0; k < loose.size(); ++k) {
        SceneObject* o = loose[k].get();
        gather(o->children_);
    }
    std::vector<std::unique_ptr<SceneObject>> slots(a->tree.size());
    std::vector<std::unique_ptr<SceneObject>> made;
    for (auto& p : loose) {
        // The serial rules out newer objects, whose slot was not assigned by this aside, and the
        // pointer comparison confirms the entry belongs to this object.
        if (p->serial_ < a->nextSerial && p->asideSlot_ < slots.size() && a->tree[p->asideSlot_].object == p.get())
            slots[p->asideSlot_] = std::move(p);
        else
            made.push_back(std::move(p));
    }
    for (auto& lost : a->lostComponents) {
        auto& list = lost.owner->components_;
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(lost.index, list.size())),
                    std::move(lost.component));
    }
    std::vector<std::unique_ptr<Component>> madeComponents;
    // A stack of parents with the number of children still to come. For A2, B0, C0, D0: A opens
    // with 2, B and C bring it to 0, then A is popped and D becomes a root.
    std::vector<std::pair<SceneObject*, std::uint32_t>> open;
    for (size_t k = 0; k < a->tree.size(); ++k) {
        const Aside::Placed& at = a->tree[k];
        std::unique_ptr<SceneObject> own = std::move(slots[k]);
        SceneObject* o = own.get();
        if (!o) continue;  // cannot happen: nothing frees an object in an aside
        while (!open.empty() && open.back().second == 0) open.pop_back();
        if (open.empty()) {
            o->parent_ = nullptr;
            roots_.push_back(std::move(own));
        } else {
            open.back().second -= 1;
            o->parent_ = open.back().first;
            o->parent_->children_.push_back(std::move(own));
        }
        if (at.children > 0) open.push_back({o, at.children});
        o->localPosition = at.position;
        o->localRotation = at.rotation;
        o->localScale = at.scale;
        o->layer = at.layer;
        o->active_ = at.active;
        o->destroyPending_ = at.destroyPending;
        o->dontDestroyOnLoad_ = at.dontDestroyOnLoad;
        o->Revive();
        auto& list = o->components_;
        for (auto it = list.begin(); it != list.end();) {
            // Components added to older objects during the aside are taken out here but freed only
            // at the end, once no list refers to them.
            if ((*it)->order_ >= a->nextOrder) {
                madeComponents.push_back(std::move(*it));
                it = list.erase(it);
            } else {
                (*it)->Revive();
                (*it)->destroyed_ = false;
                ++it;
            }
        }
    }
    // The flags are written back directly, without calling any hook, and match the saved lists
    // assigned just below.
    for (const Aside::Flags& f : a->flags) {
        Component* c = f.component;
        c->enabled = f.enabled;
        c->started_ = f.started;
        c->hasUpdate_ = f.hasUpdate;
        c->inUpdating_ = f.inUpdating;
        c->waking_ = f.waking;
    }
    components_ = std::move(a->components);
    unstarted_ = std::move(a->unstarted);
    updating_ = std::move(a->updating);
    waking_ = std::move(a->waking);
    // With the counters wound back, the next object and component get the same numbers as if the
    // aside had not taken place.
    nextOrder_ = a->nextOrder;
    nextSerial_ = a->nextSerial;
    delayed_ = std::move(a->delayed);
    // Replaces the aside's clock with the real one; the wrapper is destroyed first-hand by this
    // assignment while the clock it refers to lives on.
    clock_ = std::move(a->clock);
    time_ = a->time;
    fixedTime_ = a->fixedTime;
    lastTouch_ = a->lastTouch;
    deltaTime_ = a->deltaTime;
    frame_ = a->frame;
    inBackground_ = a->inBackground;
    input_ = a->input;
    Physics2D::Colliders() = std::move(a->colliders);
    Canvas::Registry() = std::move(a->canvases);
    // Parents and active flags were written directly, not through SetParent or SetActive, so
    // cached active states must be made stale here.
    ++SceneObject::activationEpoch_;

    // What the aside made goes without a word: nothing of it is left to hear.
    for (auto& c : madeComponents) c->Invalidate();
    // Handles are emptied before the memory goes, so a Ref kept by an older object reads as empty
    // instead of dangling.
    for (auto& o : made) {
        std::vector<SceneObject*> stack{o.get()};
        while (!stack.empty()) {
            SceneObject* m = stack.back();
            stack.pop_back();
            m->Invalidate();
            for (auto& c : m->components_) c->Invalidate();
            for (auto& ch : m->children_) stack.push_back(ch.get());
        }
    }
    // Freed last, when the world's lists have been restored and no longer mention these
    // components. World does not call OnDestroy for them.
    madeComponents.clear();
    made.clear();
}
