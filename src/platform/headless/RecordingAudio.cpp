/*
 * Keeps effect requests as a growing history but music as a single current state, which each
 * PlayMusic call overwrites.
 */
#include "platform/headless/RecordingAudio.h"

#include <algorithm>

#include "platform/World.h"

void RecordingAudio::PlayOneShot(const AudioClip& clip, float volume) {
    // At 4096 entries the oldest 2048 go in one move, so Count covers only the requests still
    // kept.
    if (shots.size() >= kMaxShots) shots.erase(shots.begin(), shots.begin() + kMaxShots / 2);
    const World* world = World::Current();
    // Without a live World the time is recorded as 0.
    shots.push_back({clip.name, volume, world ? world->time() : 0.0});
}

void RecordingAudio::PlayMusic(const AudioClip& clip, float volume) { music = {clip.name, volume, true}; }

void RecordingAudio::SetMusicVolume(float volume) { music.volume = volume; }

void RecordingAudio::StopMusic() { music.playing = false; }

int RecordingAudio::Count(const std::string& clip) const {
    return static_cast<int>(std::count_if(shots.begin(), shots.end(), [&](const Shot& s) { return s.clip == clip; }));
}

void RecordingAudio::Clear() {
    shots.clear();
    music = {};
}
