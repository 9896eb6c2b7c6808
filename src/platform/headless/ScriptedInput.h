// Headless input: a script of pointer presses, releases and back presses, one step per frame.
// Tests, the simulator and bots drive the game through it exactly as a player's hand would.
#pragma once

#include <deque>

#include "platform/Backend.h"

class ScriptedInput : public InputSource {
public:
    // Each call queues one frame's event; frames without a queued event have none.
    void Press(Vec3 screenPosition);
    void Release(Vec3 screenPosition);
    // Press in one frame, release in the next.
    void Tap(Vec3 screenPosition);
    // The held pointer moves to a new place (a drag), and the mouse wheel turns by notches.
    void MoveTo(Vec3 screenPosition);
    // A mouse with no button down comes to rest over a place, or leaves the screen.
    void Hover(Vec3 screenPosition);
    void Leave();
    void Wheel(float notches);
    void Back();
    // The app goes to the background (true) or comes back (false), as a minimised window does.
    void Pause(bool paused);
    // One frame with these keys down.
    void Keys(InputState::Keys keys);
    // Ends the game at the next frame, like closing the window.
    void Close();
    bool idle() const { return script_.empty(); }

    bool Poll(InputState& state) override;

private:
    enum class Kind { Press, Release, Move, Hover, Leave, Wheel, Back, Pause, Resume, Keys, Close };
    struct Event {
        Kind kind;
        Vec3 position;
        float amount = 0;
        InputState::Keys keys{};
    };
    std::deque<Event> script_;
};
