#include "platform/ParticlePool.h"

#include <algorithm>
#include <cmath>

#include "platform/SceneObject.h"
#include "platform/World.h"

namespace {
// Visual spread only; the game's shared generator stays untouched so play replays exactly.
float Wobble(unsigned& seed) {
    seed = seed * 1664525u + 1013904223u;
    // The top 24 bits fit a float exactly, so the result stays below 1; seed 0 gives 0.236.
    return (seed >> 8) / float(1u << 24);
}
unsigned gBurstSeed = 987654321u;
}  // namespace

void ParticleBurst::Restart() {
    age_ = 0;
    // Update sleeps once a burst is over, so without this a reused one would never move or end.
    WakeUpdates();
    // Nothing draws them headless: the burst keeps only its clock, which returns it to the pool.
    if (!world().drawing()) return;
    // Built on the first drawn run and kept; a later change of `count` or `particle` does not
    // reach them.
    if (particles_.empty()) {
        for (int i = 0; i < count; ++i) {
            auto* o = world().CreateObject("Particle", gameObject);
            auto* s = o->AddComponent<SpriteRenderer>();
            s->sprite = particle;
            s->sortingLayerName = sortingLayerName;
            s->color = color;
            particles_.push_back({o, s, {}});
        }
    }
    // 12 particles at share 0.5 show 6; share 0 still shows one.
    const size_t shown = std::max<size_t>(1, static_cast<size_t>(std::lround(particles_.size() * shownShare)));
    for (size_t i = 0; i < particles_.size(); ++i) {
        auto& p = particles_[i];
        if (!p.obj) continue;
        if (i >= shown) {
            p.obj->SetActive(false);
            continue;
        }
        // One slot of the circle per shown particle, jittered inside it: of 6, index 2 flies
        // between 120 and 180 degrees.
        const float a = (float(i) + Wobble(gBurstSeed)) / float(shown) * 6.2831853f;
        const float v = speed * (0.6f + 0.4f * Wobble(gBurstSeed));
        p.velocity = {std::cos(a) * v, std::sin(a) * v, 0};
        p.obj->localPosition = {};
        p.obj->localScale = Vec3::one() * startScale;
        p.obj->SetActive(true);
    }
}

void ParticleBurst::Update() {
    // Played out: pooled bursts wait by the hundred, and none of them needs a visit every frame.
    if (age_ >= lifetime) return SleepUpdates();
    // A burst of the run holds still while an aside plays (World::BeginAside): it is the run's.
    if (world().inAside() && !world().MadeInAside(this)) return;
    const float dt = world().deltaTime();
    age_ += dt;
    const float t = std::min(1.0f, age_ / lifetime);
    for (auto& p : particles_) {
        if (!p.obj) continue;
        p.velocity.y += gravity * dt;
        p.velocity = p.velocity * (1.0f - 1.5f * dt);
        p.obj->localPosition += p.velocity * dt;
        const float s = startScale + (endScale - startScale) * t;
        p.obj->localScale = {s, s, 1};
        if (SpriteRenderer* r = p.sprite.get()) r->color.a = color.a * (1.0f - t);
    }
    if (age_ >= lifetime) {
        gameObject->SetActive(false);  // back to the pool
        SleepUpdates();
    }
}

void ParticlePool::Awake() {
    // A destroyed pool reads as empty, so a later one can take its place.
    if (!current) current = this;
}

SceneObject* ParticlePool::Spawn(const std::string& path, Vec3 position) {
    auto& pool = pools_[path];
    SceneObject* obj = nullptr;
    // An aside takes no part of the run's: what it spawns is its own and goes with it.
    for (auto& r : pool)
        if (r && !r->activeSelf() && !(world().inAside() && !world().MadeInAside(r.get()))) {
            obj = r.get();
            break;
        }
    if (!obj) {
        // Parts an aside made and took back leave empty handles behind.
        std::erase_if(pool, [](const Ref<SceneObject>& r) { return !r; });
        obj = world().Instantiate(path, gameObject);
        if (!obj) return nullptr;
        pool.emplace_back(obj);
    }
    obj->SetActive(true);
    obj->SetPosition(position);
    std::vector<ParticleBurst*> bursts;
    obj->GetComponentsInChildren(bursts);
    for (auto* b : bursts) b->Restart();
    return obj;
}

size_t ParticlePool::pooledCount(const std::string& path) const {
    // Looking up with find keeps the query from adding an entry; busy instances count too.
    auto it = pools_.find(path);
    return it == pools_.end() ? 0 : it->second.size();
}
