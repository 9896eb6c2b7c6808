/*
 * Turns each audio request into a list entry stamped with game time; music requests first update
 * one running state, then store a copy of it.
 */
#include "platform/headless/RecordingAudio.h"

#include <algorithm>

#include "platform/World.h"

namespace {
template <class T>
void Keep(std::vector<T>& v, T item) {
    // Dropping half at once keeps the costly shift rare: at 4096 entries the oldest 2048 go, and
    // the new one makes 2049.
    if (v.size() >= RecordingAudio::kMaxShots) v.erase(v.begin(), v.begin() + RecordingAudio::kMaxShots / 2);
    v.push_back(std::move(item));
}
}  // namespace

double RecordingAudio::Now() const {
    const World* world = World::Current();
    return world ? world->time() : 0.0;
}

void RecordingAudio::PlayOneShot(const AudioClip& clip, float volume) { Keep(shots, {clip.name, volume, Now()}); }

void RecordingAudio::PlayMusic(const AudioClip& clip, float volume) {
    music = {clip.name, volume, true};
    Keep(musicChanges, {music, Now()});
}

void RecordingAudio::SetMusicVolume(float volume) {
    music.volume = volume;
    Keep(musicChanges, {music, Now()});
}

void RecordingAudio::StopMusic() {
    // Clip and volume stay, so the entry shows what was stopped.
    music.playing = false;
    Keep(musicChanges, {music, Now()});
}

// Sees only the shots still held, so a long run can count fewer than were requested.
int RecordingAudio::Count(const std::string& clip) const {
    return static_cast<int>(std::count_if(shots.begin(), shots.end(), [&](const Shot& s) { return s.clip == clip; }));
}

void RecordingAudio::Clear() {
    shots.clear();
    music = {};
    musicChanges.clear();
}
