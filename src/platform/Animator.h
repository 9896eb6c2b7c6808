// Plays named clips on its object ("Open", "Close", "Pressed" ...) and answers the current state.
// Clips are functions of time written in content, sampled every frame; a clip that ends either
// holds its last pose or returns to the state it names.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/Component.h"

class SceneObject;

struct AnimationClip {
    float duration = 0.3f;
    // Sets the pose at progress 0..1.
    std::function<void(SceneObject&, float)> sample;
    // State to enter when the clip ends; empty keeps the clip's state, holding its last pose.
    std::string next;
    // Only decoration (an idle breath): holds its pose while the screen rests.
    bool ambient = false;
};

class Animator : public Component {
public:
    std::map<std::string, AnimationClip> clips;
    std::string entryState;  // played when the animator starts, if set

    void Play(const std::string& state);
    // Triggers and states are the same thing here: a trigger plays the clip of that name.
    void SetTrigger(const std::string& trigger) { Play(trigger); }
    bool IsInState(const std::string& state) const { return state_ == state; }
    const std::string& currentState() const { return state_; }
    // Where the clip stands as a value, for a copy of a run that is put back (play/CourseCopy.h).
    struct Pose {
        std::string state;
        float time;
        bool playing;
    };
    Pose pose() const { return {state_, time_, playing_}; }
    void SetPose(const Pose& p) {
        state_ = p.state;
        time_ = p.time;
        playing_ = p.playing;
    }

    void Start() override;
    void Update() override;

private:
    std::string state_;
    float time_ = 0;
    bool playing_ = false;
};
