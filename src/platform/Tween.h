// Tweens move, scale or turn a scene object over time. They are keyed by their object:
// a destroyed object's tweens stop silently, and named tweens can be stopped by name.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Ease.h"
#include "platform/Ref.h"
#include "platform/Vec3.h"

class SceneObject;

enum class LoopType { None, Loop, PingPong };

struct TweenArgs {
    std::string name;
    float time = 1.0f;
    float delay = 0.0f;
    Ease ease = Ease::Linear;
    LoopType loop = LoopType::None;
    bool local = false;  // move in the parent's space instead of world space
    // Motion that only decorates a screen (a bob, a breath): it stands still while the screen
    // rests (World::ambientResting) and never keeps a resting screen awake.
    bool ambient = false;
    std::function<void()> onStart;
    std::function<void()> onComplete;  // not called for looping tweens, nor when stopped
};

class Tweens {
public:
    void MoveTo(SceneObject* obj, Vec3 to, TweenArgs args);
    void MoveBy(SceneObject* obj, Vec3 by, TweenArgs args);
    // A smooth path (Catmull-Rom) through the points, starting at the first one.
    void MovePath(SceneObject* obj, std::vector<Vec3> points, TweenArgs args);
    void ScaleTo(SceneObject* obj, Vec3 to, TweenArgs args);
    void ScaleBy(SceneObject* obj, Vec3 factor, TweenArgs args);
    void RotateTo(SceneObject* obj, Vec3 eulerDegrees, TweenArgs args);
    void RotateBy(SceneObject* obj, Vec3 eulerDegrees, TweenArgs args);
    // A random wobble of up to `amount` degrees that fades to nothing, then settles back.
    void ShakeRotation(SceneObject* obj, Vec3 amount, TweenArgs args);

    void Stop(SceneObject* obj, const std::string& name);
    void StopAll(SceneObject* obj);
    bool IsRunning(SceneObject* obj, const std::string& name = {}) const;
    size_t count() const { return tweens_.size(); }
    // Whether any tween would move something on screen in the next frame: ambient ones count only
    // while the screen is not resting and their object is shown.
    bool Moving(bool resting) const;

    // Frame loop: tweens added in this frame begin with the next one. Resting, ambient ones hold.
    void Advance(float dt, long frame, bool resting = false);
    void Clear() { tweens_.clear(); }
    // An aside: the tweens there are now hold still until TakeBackHeld, which drops the aside's own.
    void HoldAll();
    void TakeBackHeld();

private:
    enum class Kind { Move, MovePath, Scale, Rotate, Shake };
    struct Tween {
        Ref<SceneObject> target;
        Kind kind;
        TweenArgs args;
        Vec3 from, to;
        bool relative = false;
        std::vector<Vec3> path;
        long createdFrame = 0;
        bool started = false;
        bool reversed = false;
        bool stopped = false;
        float waited = 0, elapsed = 0;
    };
    void Add(SceneObject* obj, Kind kind, Vec3 to, bool relative, TweenArgs args, std::vector<Vec3> path = {});
    void Apply(Tween& t, float progress);
    Vec3 Current(const Tween& t) const;

    std::vector<Tween> tweens_;
    long frame_ = 0;
    unsigned shakeSeed_ = 12345u;
    struct Held {
        std::vector<Tween> tweens;
        long frame = 0;
        unsigned shakeSeed = 0;
        bool holding = false;
    } held_;
};

Vec3 CatmullRom(const std::vector<Vec3>& points, float t);
