#include "blast/BlastEffects.h"

#include "platform/ParticlePool.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

namespace {
constexpr float kFrontZ = -12.0f;  // in front of every piece
constexpr float kStripeSeconds = 1.0f;
}  // namespace

namespace BlastEffects {

SceneObject* Spawn(const std::string& path, Vec3 position) {
    ParticlePool* pool = ParticlePool::current.get();
    return pool ? pool->Spawn(path, position) : nullptr;
}

void Stripe(const std::string& path, Vec3 position, float degrees) {
    World* world = World::Current();
    if (!world || !Resources::Template(path)) return;
    SceneObject* stripe = world->Instantiate(path, position);
    if (!stripe) return;
    stripe->localRotation = {0, 0, -degrees};
    stripe->SetPosition({position.x, position.y, kFrontZ});
    world->Destroy(stripe, kStripeSeconds);
}

// Read from a clone: a template is a recipe, not an object. Kind changes are rare, so no cache.
Sprite TemplateSprite(const std::string& path) {
    World* world = World::Current();
    const ObjectTemplate* tmpl = Resources::Template(path);
    if (!world || !tmpl) return {};
    SceneObject* probe = world->Instantiate(*tmpl);
    probe->SetActive(false);  // never touched, drawn or updated before it goes
    Sprite sprite;
    if (const auto* renderer = probe->GetComponent<SpriteRenderer>()) sprite = renderer->sprite;
    world->Destroy(probe);
    return sprite;
}

}  // namespace BlastEffects
