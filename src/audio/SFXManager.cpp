#include "audio/SFXManager.h"

#include "audio/SoundSwitches.h"
#include "platform/SceneObject.h"
#include "platform/SingleInstance.h"
#include "platform/World.h"

void SFXManager::Awake() {
    // An instance that fails the claim stops here, without looking up a source.
    if (!ClaimSingleInstance(this, instance)) return;
    if (!efxSource) efxSource = gameObject->GetComponent<AudioSource>();
}

// A play taken back afterwards (World::BeginAside, the looking bots' copies) is never heard, and
// leaves the guards as they were.
void SFXManager::PlaySingleSound(const AudioClip* clip) {
    if (world().inAside() || !SoundSwitches::IsOn(SoundSwitches::kSoundOn)) return;
    if (efxSource) efxSource->PlayOneShot(clip);
}

void SFXManager::PlayGuarded(Guard flag, const AudioClip* clip) {
    if (this->*flag || world().inAside()) return;
    // Set with sound off too: the guard limits requests, not only what is heard.
    this->*flag = true;
    PlaySingleSound(clip);
    StartRoutine(ReleaseGuard(flag));
}

Routine SFXManager::ReleaseGuard(Guard flag) {
    co_await WaitSeconds(delay);
    this->*flag = false;
}
