#include "platform/Animator.h"

#include <algorithm>

#include "platform/World.h"

// An unknown name still becomes the current state, but nothing plays. A known clip is posed at 0
// at once, without waiting for Update.
void Animator::Play(const std::string& state) {
    auto it = clips.find(state);
    state_ = state;
    time_ = 0;
    playing_ = it != clips.end();
    if (playing_ && it->second.sample) it->second.sample(*gameObject, 0.0f);
}

void Animator::Start() {
    if (!entryState.empty() && state_.empty()) Play(entryState);
}

void Animator::Update() {
    if (!playing_) return;
    auto it = clips.find(state_);
    if (it == clips.end()) {
        playing_ = false;
        return;
    }
    const AnimationClip& clip = it->second;
    // Time stands still too, so the clip resumes where it paused.
    if (clip.ambient && world().ambientResting()) return;
    time_ += world().deltaTime();
    // 0.15 s into a 0.3 s clip gives 0.5; a zero duration ends on its first update.
    const float p = clip.duration > 0 ? std::min(1.0f, time_ / clip.duration) : 1.0f;
    if (clip.sample) clip.sample(*gameObject, p);
    if (p < 1.0f) return;
    playing_ = false;
    if (!clip.next.empty()) {
        state_ = clip.next;
        auto n = clips.find(state_);
        if (n != clips.end()) Play(state_);
    }
}
