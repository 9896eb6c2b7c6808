// Behaviour attached to a scene object; the runtime calls its hooks from the frame loop.
#pragma once

#include <cstdint>
#include <utility>

#include "platform/Ref.h"
#include "platform/Routine.h"

class SceneObject;
struct ObjectTemplate;
class World;

class Component : public Object {
public:
    ~Component() override = default;

    // The object this component lives on; valid for the component's whole life.
    SceneObject* gameObject = nullptr;
    bool enabled = true;

    virtual void Awake() {}
    virtual void Start() {}
    // The base version marks the component as one without a per-frame step, so the frame loop
    // stops visiting it (pools hold thousands of such components).
    virtual void Update() { hasUpdate_ = false; }
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // Runs the routine at once up to its first wait; it then belongs to this component
    // and is destroyed with it.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    World& world() const;
    bool isActiveAndEnabled() const;
    // A template this component may soon put on screen (a dialog behind a button) and the object
    // it goes under: a resting screen has its pictures made beforehand.
    virtual std::pair<const ObjectTemplate*, SceneObject*> opensLater() const { return {nullptr, nullptr}; }
    // Built unseen, so its pictures are made before it opens (`World::Preview`): fills in what it
    // would most likely show when opened (a shop's prices, the next level's number), touching
    // nothing outside its own tree. Nothing else of it runs.
    virtual void Preview() {}

protected:
    // A component with nothing to do for a while (a burst that has played) leaves the frame's
    // update list; WakeUpdates puts it back, in creation order, from the next frame on.
    void SleepUpdates() { hasUpdate_ = false; }
    void WakeUpdates();

private:
    friend class SceneObject;
    friend class World;
    bool started_ = false;
    bool hasUpdate_ = true;
    bool inUpdating_ = false;  // in the frame's update list
    bool waking_ = false;      // waiting to go back into it
    bool destroyed_ = false;
    std::uint64_t order_ = 0;
};
