/*
 * Stores running tweens in one vector and advances them once per frame. The public calls all go
 * through Add, which only records the request; Advance later waits out the delay, reads the start
 * value with Current, and writes each new value with Apply. Stopping sets a flag, and the flagged
 * entries are erased at the end of Advance, so callbacks may stop or add tweens while the loop
 * runs. HoldAll and TakeBackHeld swap the whole set out and back in.
 */
#include "platform/Tween.h"

#include <algorithm>

#include "platform/SceneObject.h"

namespace {
// Absorbs float rounding, so frame deltas that sum to just under a delay or duration still count
// as having reached it.
constexpr float kDoneEpsilon = 1e-5f;
}

// Each section between neighbouring points gets an equal share of t, whatever its length. With
// three points, t = 0.75 gives t * n = 1.5, so section 1 at u = 0.5.
Vec3 CatmullRom(const std::vector<Vec3>& pts, float t) {
    if (pts.empty()) return {};
    if (pts.size() == 1) return pts[0];
    // Extend both ends by mirroring, so the curve starts and ends on the first and last point
    // without a lead-in loop.
    const size_t n = pts.size() - 1;  // sections
    t = std::clamp(t, 0.0f, 1.0f);
    // At t = 1 the product is n, one past the last section; the cap keeps i at n - 1 and u becomes
    // 1, which lands on the last point.
    size_t i = std::min(static_cast<size_t>(t * n), n - 1);
    const float u = t * n - i;
    auto at = [&](long k) -> Vec3 {
        if (k < 0) return pts[0] + (pts[0] - pts[1]);
        if (k > static_cast<long>(n)) return pts[n] + (pts[n] - pts[n - 1]);
        return pts[k];
    };
    const Vec3 a = at(long(i) - 1), b = at(long(i)), c = at(long(i) + 1), d = at(long(i) + 2);
    const float u2 = u * u, u3 = u2 * u;
    return (b * 2.0f + (c - a) * u + (a * 2.0f - b * 5.0f + c * 4.0f - d) * u2 + (b * 3.0f - a - c * 3.0f + d) * u3) *
           0.5f;
}

void Tweens::Add(SceneObject* obj, Kind kind, Vec3 to, bool relative, TweenArgs args, std::vector<Vec3> path) {
    if (!obj) return;
    Tween t;
    t.target = obj;
    t.kind = kind;
    t.to = to;
    t.relative = relative;
    t.args = std::move(args);
    t.path = std::move(path);
    // frame_ holds the frame of the latest Advance. A tween added by a callback inside Advance for
    // frame 8 carries 8 and waits for frame 9, while one added before that Advance carries 7 and
    // moves in frame 8.
    t.createdFrame = frame_;
    tweens_.push_back(std::move(t));
}

void Tweens::MoveTo(SceneObject* o, Vec3 to, TweenArgs a) { Add(o, Kind::Move, to, false, std::move(a)); }
void Tweens::MoveBy(SceneObject* o, Vec3 by, TweenArgs a) { Add(o, Kind::Move, by, true, std::move(a)); }
void Tweens::MovePath(SceneObject* o, std::vector<Vec3> pts, TweenArgs a) {
    if (pts.empty()) return;
    // Copied out before pts is moved into the call.
    Vec3 last = pts.back();
    Add(o, Kind::MovePath, last, false, std::move(a), std::move(pts));
}
void Tweens::ScaleTo(SceneObject* o, Vec3 to, TweenArgs a) { Add(o, Kind::Scale, to, false, std::move(a)); }
void Tweens::ScaleBy(SceneObject* o, Vec3 f, TweenArgs a) { Add(o, Kind::Scale, f, true, std::move(a)); }
void Tweens::RotateTo(SceneObject* o, Vec3 to, TweenArgs a) { Add(o, Kind::Rotate, to, false, std::move(a)); }
void Tweens::RotateBy(SceneObject* o, Vec3 by, TweenArgs a) { Add(o, Kind::Rotate, by, true, std::move(a)); }
void Tweens::ShakeRotation(SceneObject* o, Vec3 amount, TweenArgs a) {
    Add(o, Kind::Shake, amount, false, std::move(a));
}

void Tweens::Stop(SceneObject* obj, const std::string& name) {
    // Only flags the entry, since erasing would shift the vector under a running Advance. An empty
    // name matches just unnamed tweens here, whereas in IsRunning it matches any.
    for (auto& t : tweens_)
        if (t.target.get() == obj && t.args.name == name) t.stopped = true;
}

void Tweens::StopAll(SceneObject* obj) {
    for (auto& t : tweens_)
        if (t.target.get() == obj) t.stopped = true;
}

bool Tweens::IsRunning(SceneObject* obj, const std::string& name) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [&](const Tween& t) {
        return !t.stopped && t.target.get() == obj && (name.empty() || t.args.name == name);
    });
}

// The target must be alive: Advance checks it before calling this or Apply.
Vec3 Tweens::Current(const Tween& t) const {
    SceneObject* o = t.target.get();
    switch (t.kind) {
        case Kind::Move:
        case Kind::MovePath:
            return t.args.local ? o->localPosition : o->position();
        case Kind::Scale:
            return o->localScale;
        case Kind::Rotate:
        case Kind::Shake:
            return o->localRotation;
    }
    return {};
}

void Tweens::Apply(Tween& t, float p) {
    SceneObject* o = t.target.get();
    // Progress is mirrored before easing, so the way back retraces the way out: p = 0.25 reversed
    // is eased as 0.75.
    const float e = Evaluate(t.args.ease, t.reversed ? 1.0f - p : p);
    switch (t.kind) {
        case Kind::Move: {
            Vec3 v = Vec3::Lerp(t.from, t.to, e);
            if (t.args.local)
                o->localPosition = v;
            else
                o->SetPosition(v);
            break;
        }
        case Kind::MovePath: {
            Vec3 v = CatmullRom(t.path, e);
            if (t.args.local)
                o->localPosition = v;
            else
                o->SetPosition(v);
            break;
        }
        case Kind::Scale:
            o->localScale = Vec3::Lerp(t.from, t.to, e);
            break;
        case Kind::Rotate:
            o->localRotation = Vec3::Lerp(t.from, t.to, e);
            break;
        case Kind::Shake: {
            // The last step restores the starting rotation exactly, so no random offset is left
            // behind.
            if (p >= 1.0f) {
                o->localRotation = t.from;
                break;
            }
            // A private generator: visual wobble must not disturb the game's shared draws.
            auto rnd = [this]() {
                shakeSeed_ = shakeSeed_ * 1664525u + 1013904223u;
                // The upper 24 bits give a value from 0 up to but not including 1, which is then
                // stretched to the range from -1 to 1.
                return (shakeSeed_ >> 8) / float(1u << 24) * 2.0f - 1.0f;
            };
            // With an amount of 10 degrees, the wobble at p = 0.75 stays within 2.5 degrees.
            const float fade = 1.0f - p;
            o->localRotation = t.from + Vec3(t.to.x * rnd(), t.to.y * rnd(), t.to.z * rnd()) * fade;
            break;
        }
    }
}

bool Tweens::Moving(bool resting) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [resting](const Tween& t) {
        if (t.stopped) return false;
        if (!t.args.ambient) return true;
        return !resting && t.target && t.target->activeInHierarchy();
    });
}

void Tweens::Advance(float dt, long frame, bool resting) {
    frame_ = frame;
    // Index loop: callbacks may add tweens and reallocate the vector.
    for (size_t i = 0; i < tweens_.size(); ++i) {
        if (tweens_[i].stopped || tweens_[i].createdFrame >= frame) continue;
        if (resting && tweens_[i].args.ambient) continue;
        if (!tweens_[i].target) {
            tweens_[i].stopped = true;
            continue;
        }
        Tween* t = &tweens_[i];
        if (!t->started) {
            t->waited += dt;
            if (t->waited + kDoneEpsilon < t->args.delay) continue;
            t->started = true;
            t->elapsed = dt;  // the start frame counts towards the duration
            // The start value is read when the delay is over, not when the tween was added, so it
            // includes movement made meanwhile. A relative target is resolved here once: MoveBy 2
            // from 5 fixes the target at 7, and later loops reuse it.
            t->from = Current(*t);
            if (t->relative) {
                if (t->kind == Kind::Scale)
                    t->to = Vec3::Scale(t->from, t->to);
                else
                    t->to = t->from + t->to;
            }
            if (t->args.onStart) {
                // Runs a copy, because a callback that adds a tween can reallocate the vector and
                // destroy the function being executed.
                auto cb = t->args.onStart;
                cb();
                // The old pointer may dangle after the callback, which may also have stopped this
                // tween or destroyed its target.
                t = &tweens_[i];
                if (t->stopped || !t->target) continue;
            }
        } else {
            t->elapsed += dt;
        }
        const float duration = t->args.time;
        // A duration of zero or less jumps to the end in the start frame and avoids dividing by
        // zero.
        float p = duration <= 0 ? 1.0f : t->elapsed / duration;
        if (p + kDoneEpsilon >= 1.0f) p = 1.0f;
        Apply(*t, p);
        if (p < 1.0f) continue;
        switch (t->args.loop) {
            case LoopType::None: {
                // Flagged before the callback, so IsRunning no longer reports this tween there and
                // a successor may take the same name.
                t->stopped = true;
                if (t->args.onComplete) {
                    auto cb = t->args.onComplete;
                    cb();
                }
                break;
            }
            case LoopType::Loop:
                t->elapsed = 0;
                break;
            case LoopType::PingPong:
                t->elapsed = 0;
                t->reversed = !t->reversed;
                break;
        }
    }
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return t.stopped; }),
                  tweens_.end());
}

// The frame number and shake seed are saved too, so creation frames still compare correctly and
// the wobble resumes its sequence. There is a single slot: a second call before TakeBackHeld would
// overwrite the held tweens.
void Tweens::HoldAll() {
    held_ = {std::move(tweens_), frame_, shakeSeed_, true};
    tweens_.clear();
}

void Tweens::TakeBackHeld() {
    if (!held_.holding) return;
    // Overwriting the vector discards the tweens added since HoldAll without calling their
    // onComplete.
    tweens_ = std::move(held_.tweens);
    frame_ = held_.frame;
    shakeSeed_ = held_.shakeSeed;
    held_ = {};
}
