// The running game: the scene tree, the frame loop, scenes, destruction, routines and tweens.
// One World exists at a time; tests make a fresh one per case.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Backend.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "platform/Tween.h"

struct ObjectTemplate;

class World {
public:
    explicit World(std::unique_ptr<Clock> clock = std::make_unique<VirtualClock>());
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The live world, for game code that reaches the scene statically (Find, Destroy ...).
    static World* Current();

    // Objects
    SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
    // Clones a template: the clone is named after it with "(Clone)" appended. Without a
    // position the clone keeps the template's own local placement under `parent`.
    SceneObject* Instantiate(const ObjectTemplate& tmpl, SceneObject* parent = nullptr);
    SceneObject* Instantiate(const ObjectTemplate& tmpl, Vec3 position, SceneObject* parent = nullptr);
    // By resource path; nothing (and a log line) when no template is registered there.
    SceneObject* Instantiate(const std::string& path, SceneObject* parent = nullptr);
    SceneObject* Instantiate(const std::string& path, Vec3 position, SceneObject* parent = nullptr);
    // A template built under `parent` but never woken, started or updated: what it would show at
    // rest, for the window to make its pictures before it is opened. EndPreview takes it away
    // without a word to its components; it goes with the frame's destruction.
    SceneObject* Preview(const ObjectTemplate& tmpl, SceneObject* parent);
    void EndPreview(SceneObject* obj);
    void Destroy(SceneObject* obj, float delaySeconds = 0.0f);
    void Destroy(Component* component);
    void DontDestroyOnLoad(SceneObject* obj);
    // Depth-first over active objects, roots in creation order.
    SceneObject* Find(std::string_view name) const;
    template <class T>
    T* FindObjectOfType() const {
        for (auto& r : roots_)
            if (auto* t = r->GetComponentInChildren<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
    size_t objectCount() const;

    // Scenes
    using SceneBuilder = std::function<void(World&)>;
    static void RegisterScene(const std::string& name, SceneBuilder builder);
    static bool HasScene(const std::string& name);
    // Takes effect at the end of the current frame.
    void LoadScene(const std::string& name);
    // Immediately, for start-up and tests.
    bool LoadSceneNow(const std::string& name);
    const std::string& sceneName() const { return sceneName_; }

    // Time
    double time() const { return time_; }
    // From the next frame on, time advances by the new clock.
    void SetClock(std::unique_ptr<Clock> clock) { clock_ = std::move(clock); }
    float deltaTime() const { return deltaTime_; }
    // Game time runs this much faster than the clock (the players' "fast" animation speed).
    double timeScale = 1.0;
    // Hurrying: each frame runs this many whole steps of the frame's time, drawing only the last,
    // so what happens is what would have happened frame by frame, only sooner.
    int stepsPerFrame = 1;
    long frameCount() const { return frame_; }
    static constexpr double kFixedDeltaTime = 0.02;

    // Input of the current frame
    const InputState& input() const { return input_; }
    void SetInputSource(InputSource* source) { inputSource_ = source; }
    InputSource* inputSource() const { return inputSource_; }
    void SetRenderer(Renderer* renderer) { renderer_ = renderer; }
    // Whether frames are drawn at all: purely visual work is skipped when they are not.
    bool drawing() const { return renderer_ != nullptr; }

    // The frame loop
    void Step();
    void RunFrames(int frames);
    void RunFor(double seconds);
    // Steps until pred() holds or the time limit passes; returns whether pred() held.
    bool RunUntil(const std::function<bool()>& pred, double maxSeconds);
    // Game seconds until the loop has something of its own to do (a timed wait or a delayed
    // destruction falls due): 0 while anything waits for the next frame, a tween runs or a scene
    // load or destruction is pending; infinity when only the player can start something.
    double SecondsUntilDue() const;
    // After this many seconds without the player touching anything, ambient motion (TweenArgs::
    // ambient, AnimationClip::ambient) stands still until the next touch, and so does it while the
    // app is in the background; 0 (headless, tests) never rests.
    double ambientRestAfter = 0;
    static constexpr double kPlayersAmbientRest = 6.0;  // the windowed game's, where a player watches
    bool ambientResting() const;
    // The same rest for motion that is worth more of the player's time (a hint): after `seconds`
    // untouched, or ambientRestAfter if that is longer.
    bool ambientResting(double seconds) const;
    bool quitRequested() const { return quit_; }
    void Quit();  // ask the loop to end; components hear OnApplicationQuit
    // The player asked to close the window: a screen where that would cost something may ask
    // first (the guard returns true when it did, and the game goes on); otherwise the game ends.
    void SetCloseGuard(std::function<bool()> guard) { closeGuard_ = std::move(guard); }
    void SetPaused(bool paused);  // app sent to the background or back

    Scheduler& routines() { return scheduler_; }
    Tweens& tweens() { return tweens_; }

    // An aside: a stretch of play that is taken back afterwards, without a second process. While it
    // runs, the routines, tweens and timed destructions there were hold still; an object there was
    // that is destroyed goes out of the scene as usual (its Refs empty, its OnDestroy runs) but is
    // kept. EndAside frees everything made since, brings back what was destroyed and puts the tree,
    // every object's placement and active flag, every component's frame-loop state, the routines,
    // the tweens, the clock, the time and the input back as they were. Components' own fields are
    // their owners' to put back. False when the world cannot step aside now (within a frame, with a
    // destruction or a scene change pending, or in an aside already).
    bool BeginAside();
    bool CanBeginAside() const;
    void EndAside();
    bool inAside() const { return aside_ != nullptr; }
    // Made since the aside began, and so gone when it ends.
    bool MadeInAside(const SceneObject* obj) const;
    bool MadeInAside(const Component* c) const;

private:
    friend class SceneObject;
    friend class Component;

    void Register(Component* c);
    void WakeUpdates(Component* c);
    void Awake(Component* c);
    void StartAndUpdate();
    // One step of the frame order; input is polled on the first of a frame's steps, the screen
    // drawn on the last.
    void StepOnce(double dt, bool poll, bool draw);
    static bool Live(const Component* c);
    void RunDestruction();
    void DestroyTree(SceneObject* obj);
    void FreeObject(SceneObject* obj);
    static void InvalidateTree(SceneObject* obj);
    void UnloadScene();
    template <class F>
    void ForEachComponent(F f);

    std::unique_ptr<Clock> clock_;
    Scheduler scheduler_;
    Tweens tweens_;
    struct Aside;
    void Bury(SceneObject* obj);
    std::unique_ptr<Aside> aside_;
    std::uint64_t nextSerial_ = 0;
    std::vector<std::unique_ptr<SceneObject>> roots_;
    std::vector<Component*> components_;  // creation order; null where destroyed
    // The frame visits only these, both in creation order: components still to start (an inactive
    // one waits here), and those that have a per-frame step.
    std::vector<Component*> unstarted_;
    std::vector<Component*> updating_;
    std::vector<Component*> waking_;  // back into updating_ at the next frame
    std::vector<Ref<SceneObject>> pendingObjects_;
    std::vector<Ref<Component>> pendingComponents_;
    struct Delayed {
        double due;
        Ref<SceneObject> obj;
    };
    std::vector<Delayed> delayed_;
    int batching_ = 0;
    std::vector<Component*> awakeQueue_;
    std::uint64_t nextOrder_ = 0;

    InputState input_;
    InputSource* inputSource_ = nullptr;
    Renderer* renderer_ = nullptr;
    double time_ = 0.0;
    double fixedTime_ = 0.0;
    float deltaTime_ = 0.0f;
    long frame_ = 0;
    double lastTouch_ = 0.0;  // game time of the last input, or of the scene's start
    bool inBackground_ = false;
    bool quit_ = false;
    std::function<bool()> closeGuard_;
    std::string sceneName_;
    std::string pendingScene_;
};

// Shorthands for game code, as the scene is reached statically everywhere.
inline SceneObject* Find(std::string_view name) { return World::Current()->Find(name); }
inline void Destroy(SceneObject* obj, float delay = 0.0f) { World::Current()->Destroy(obj, delay); }
