// The sounds, pooled effects and stripes that go with blasts. Each quietly does nothing when the
// sound manager, the effect pool or the template is missing: visuals never change what is cleared.
#pragma once

#include <string>

#include "audio/SFXManager.h"
#include "platform/SpriteRenderer.h"
#include "platform/Vec3.h"

class SceneObject;

namespace BlastEffects {

template <class Sound>
void Play(Sound sound) {
    if (SFXManager* sfx = SFXManager::instance.get()) (sfx->*sound)();
}

// An activated instance of the effect at `path` from the pool, placed at `position`; null when
// the pool has none to give.
SceneObject* Spawn(const std::string& path, Vec3 position);

// A stripe across the board from `position`, turned by `degrees` about (0, 0, -1); drawn in front
// of the pieces and removed a second later.
void Stripe(const std::string& path, Vec3 position, float degrees);

// The picture of the template at `path`, for pieces that change kind in place.
Sprite TemplateSprite(const std::string& path);

// Gives the object (a piece, a waffle) the picture of the template at `path`.
void TakePicture(SceneObject& obj, const std::string& path);

// The burst of a plain piece of colour 1..6 at `position`; nothing for any other colour.
void SpawnColourExplosion(int colour, Vec3 position);

}  // namespace BlastEffects
