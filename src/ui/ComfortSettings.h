// The comfort settings of the settings popup, kept with the other preferences: less motion (no
// head-shaking hint, fewer particles), a faster pace, and the music and effects levels beside
// their on/off switches. Every scene applies them when it starts; the popup when they change.
#pragma once

#include "platform/Component.h"

class World;

namespace ComfortSettings {
inline constexpr const char* kReducedMotion = "reduced_motion";  // int 0/1
inline constexpr const char* kFastAnimations = "fast_animations";  // int 0/1
inline constexpr const char* kMusicVolume = "music_volume";        // float 0 … 1
inline constexpr const char* kEffectsVolume = "effects_volume";    // float 0 … 1

// How much faster a "fast" game runs, and the share of particles shown with less motion.
inline constexpr double kFastTimeScale = 1.5;
inline constexpr float kReducedParticles = 0.35f;

bool ReducedMotion();
bool FastAnimations();
float MusicVolume();
float EffectsVolume();
void SetReducedMotion(bool on);
void SetFastAnimations(bool on);
void SetMusicVolume(float volume);
void SetEffectsVolume(float volume);

// Puts the stored settings into effect in the runtime.
void Apply(World& world);
}  // namespace ComfortSettings

// Applies the settings as its scene starts.
class ComfortApplier : public Component {
public:
    void Awake() override;
};
