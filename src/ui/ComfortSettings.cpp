/*
 * Keeps four preferences and copies them into the values the runtime works from. The setters only
 * store, so a change is not felt until Apply reads the preferences back.
 */
#include "ui/ComfortSettings.h"

#include <algorithm>

#include "platform/Audio.h"
#include "platform/ParticlePool.h"
#include "platform/Prefs.h"
#include "platform/World.h"

namespace ComfortSettings {
bool ReducedMotion() { return Prefs::GetInt(kReducedMotion, 0) == 1; }
bool FastAnimations() { return Prefs::GetInt(kFastAnimations, 0) == 1; }
// Clamped on reading as well as on writing, so a stored 1.7 still gives 1.0.
float MusicVolume() { return std::clamp(Prefs::GetFloat(kMusicVolume, 1.0f), 0.0f, 1.0f); }
float EffectsVolume() { return std::clamp(Prefs::GetFloat(kEffectsVolume, 1.0f), 0.0f, 1.0f); }

void SetReducedMotion(bool on) { Prefs::SetInt(kReducedMotion, on ? 1 : 0); }
void SetFastAnimations(bool on) { Prefs::SetInt(kFastAnimations, on ? 1 : 0); }
void SetMusicVolume(float v) { Prefs::SetFloat(kMusicVolume, std::clamp(v, 0.0f, 1.0f)); }
void SetEffectsVolume(float v) { Prefs::SetFloat(kEffectsVolume, std::clamp(v, 0.0f, 1.0f)); }

void Apply(World& world) {
    // The time scale belongs to this one world, so another world needs its own Apply; the other
    // three values are static.
    world.timeScale = FastAnimations() ? kFastTimeScale : 1.0;
    ParticleBurst::shownShare = ReducedMotion() ? kReducedParticles : 1.0f;
    AudioListener::musicVolume = MusicVolume();
    AudioListener::effectsVolume = EffectsVolume();
}
}  // namespace ComfortSettings

void ComfortApplier::Awake() { ComfortSettings::Apply(world()); }
