// The narrow interfaces a backend implements: the clock, the input source and the screen.
// The SDL backend is the game; the headless one serves tests, the simulator and benchmarks.
#pragma once

#include <chrono>
#include <optional>

#include "platform/Vec3.h"

class World;

// What the frame loop knows of the player's hands in one frame.
struct InputState {
    struct Pointer {
        bool pressed = false;   // went down in this frame
        bool released = false;  // went up in this frame
        bool held = false;
        Vec3 screenPosition;  // pixels, origin bottom-left
        // A mouse over the screen with no button down, and where (a touch never hovers).
        bool hovering = false;
        Vec3 hoverPosition;
    } pointer;
    bool back = false;  // the back key went down in this frame
    // The app went to the background (true: minimised, out of focus) or came back (false) in this
    // frame; the frame loop tells every component's OnApplicationPause.
    std::optional<bool> pauseChange;
    float wheel = 0;  // mouse-wheel notches in this frame, positive away from the player
    // The keyboard's way to play, each for a key that went down in this frame: the arrows (x right,
    // y down, -1 0 or 1), Enter or Space, and Tab (Shift+Tab goes back).
    struct Keys {
        int moveX = 0, moveY = 0;
        bool confirm = false;
        int focusStep = 0;  // 1 for Tab, -1 for Shift+Tab
        bool any() const { return moveX || moveY || confirm || focusStep; }
    } keys;
};

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since the previous frame.
    virtual double NextDelta() = 0;
};

// Headless time: every frame lasts exactly the same, so runs replay exactly and nothing sleeps.
class VirtualClock : public Clock {
public:
    explicit VirtualClock(double step = 1.0 / 60.0) : step_(step) {}
    double NextDelta() override { return step_; }

private:
    double step_;
};

// Wall-clock time, with long stalls (a dragged window, a debugger) cut short so the game doesn't jump.
class RealClock : public Clock {
public:
    explicit RealClock(double maxDelta = 0.1) : maxDelta_(maxDelta), last_(std::chrono::steady_clock::now()) {}
    double NextDelta() override {
        auto now = std::chrono::steady_clock::now();
        double d = std::chrono::duration<double>(now - last_).count();
        last_ = now;
        const double limit = maxDelta_ + planned_;
        planned_ = 0;
        return d > limit ? limit : d;
    }
    // The loop is about to wait this long on purpose (nothing to do until then): that time is
    // not a stall, and the next frame counts it whole.
    void PlanWait(double seconds) { planned_ = seconds > 0 ? seconds : 0; }

private:
    double maxDelta_;
    double planned_ = 0;
    std::chrono::steady_clock::time_point last_;
};

class InputSource {
public:
    virtual ~InputSource() = default;
    // Fills this frame's input; returns false when the player asked to close the game.
    virtual bool Poll(InputState& state) = 0;
};

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void Draw(World& world) = 0;
};
