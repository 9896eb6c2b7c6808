/*
 * Queues input events in call order and plays them back, one for each Poll, by writing them into
 * the caller's InputState. Poll touches only the fields its event concerns, so a press stays held
 * over later polls until a Release is reached. It does not reset one-frame flags such as pressed,
 * released and back; that is left to the caller.
 */
#include "platform/headless/ScriptedInput.h"

void ScriptedInput::Press(Vec3 p) { script_.push_back({Kind::Press, p}); }
void ScriptedInput::Release(Vec3 p) { script_.push_back({Kind::Release, p}); }
// Two queued events, so the press and the release are seen by separate polls.
void ScriptedInput::Tap(Vec3 p) {
    Press(p);
    Release(p);
}
void ScriptedInput::MoveTo(Vec3 p) { script_.push_back({Kind::Move, p}); }
void ScriptedInput::Hover(Vec3 p) { script_.push_back({Kind::Hover, p}); }
void ScriptedInput::Leave() { script_.push_back({Kind::Leave, {}}); }
void ScriptedInput::Wheel(float notches) { script_.push_back({Kind::Wheel, {}, notches}); }
void ScriptedInput::Back() { script_.push_back({Kind::Back, {}}); }
void ScriptedInput::Pause(bool paused) { script_.push_back({paused ? Kind::Pause : Kind::Resume, {}}); }
void ScriptedInput::Keys(InputState::Keys keys) { script_.push_back({Kind::Keys, {}, 0, keys}); }
void ScriptedInput::Close() { script_.push_back({Kind::Close, {}}); }

bool ScriptedInput::Poll(InputState& state) {
    // An exhausted script means no input, not the end of the game; only Close returns false.
    if (script_.empty()) return true;
    // Copied, because pop_front destroys the queued element.
    Event e = script_.front();
    script_.pop_front();
    switch (e.kind) {
        case Kind::Press:
            state.pointer.pressed = state.pointer.held = true;
            state.pointer.screenPosition = e.position;
            break;
        case Kind::Release:
            state.pointer.released = true;
            state.pointer.held = false;
            state.pointer.screenPosition = e.position;
            break;
        case Kind::Move:
            // Leaves held alone, so this is a drag only between a Press and its Release.
            state.pointer.screenPosition = e.position;
            break;
        case Kind::Hover:
            state.pointer.hovering = true;
            state.pointer.hoverPosition = e.position;
            break;
        case Kind::Leave:
            state.pointer.hovering = false;
            break;
        case Kind::Wheel:
            // Adds to what the state already holds, where the other events overwrite.
            state.wheel += e.amount;
            break;
        case Kind::Back:
            state.back = true;
            break;
        case Kind::Pause:
            state.pauseChange = true;
            break;
        case Kind::Resume:
            state.pauseChange = false;
            break;
        case Kind::Keys:
            state.keys = e.keys;
            break;
        case Kind::Close:
            return false;
    }
    return true;
}
