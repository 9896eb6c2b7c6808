// Effects are reused, not rebuilt: the pool hands out an activated instance of an effect template
// at a place, and takes it back (inactive) when its burst has played out.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/SpriteRenderer.h"
#include "platform/Vec3.h"

class SceneObject;

// A burst of sprites flying out from the centre, slowing and fading; it hides itself when done.
class ParticleBurst : public Component {
public:
    Sprite particle;
    int count = 12;
    // The share of `count` that is shown: fewer particles for players who ask for less motion.
    static inline float shownShare = 1.0f;
    float speed = 3.0f;     // world units per second at the start
    float lifetime = 0.6f;  // seconds
    float gravity = -4.0f;
    float startScale = 1.0f, endScale = 0.2f;
    Color color;
    std::string sortingLayerName = "Effects";

    void Restart();
    bool playing() const { return age_ < lifetime; }
    void Update() override;

private:
    struct Particle {
        Ref<SceneObject> obj;
        Ref<SpriteRenderer> sprite;  // kept, so the fade does not look it up every frame
        Vec3 velocity;
    };
    std::vector<Particle> particles_;
    float age_ = 1e9f;
};

class ParticlePool : public Component {
public:
    static inline Ref<ParticlePool> current;

    // An active instance of the template at `path`, placed at `position`; null when there is no template.
    SceneObject* Spawn(const std::string& path, Vec3 position);
    size_t pooledCount(const std::string& path) const;

    void Awake() override;

private:
    std::map<std::string, std::vector<Ref<SceneObject>>> pools_;
};
