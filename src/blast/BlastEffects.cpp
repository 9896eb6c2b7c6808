/*
 * Turns effect paths into things on screen by three routes. Bursts come from the particle pool,
 * stripes are instantiated in the world with a timed removal, and pictures are copied off a
 * short-lived clone. The pool and the world are looked up afresh on each call, so nothing is
 * remembered between calls.
 */
#include "blast/BlastEffects.h"

#include <array>

#include "model/Configuration.h"
#include "platform/ParticlePool.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

namespace {
constexpr float kFrontZ = -12.0f;  // in front of every piece
constexpr float kStripeSeconds = 1.0f;

using Accessor = std::string (*)();
using C = Configuration;
// Indexed by colour - 1, so the order here is the colour numbering: colour 1 is blue, colour 4
// purple, colour 6 yellow.
constexpr std::array<Accessor, 6> kColourExplosion = {&C::BlueBoxExplosion,      &C::GreenBoxExplosion,
                                                      &C::OrangeCookieExplosion, &C::PurpleCookieExplosion,
                                                      &C::RedCookieExplosion,    &C::YellowCookieExplosion};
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
    // A turn about (0, 0, -1) is the opposite turn about z, hence the minus: 90 is stored as -90.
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
    // Holds its own copy, because the renderer it is read from goes with the probe.
    Sprite sprite;
    if (const auto* renderer = probe->GetComponent<SpriteRenderer>()) sprite = renderer->sprite;
    world->Destroy(probe);
    return sprite;
}

void TakePicture(SceneObject& obj, const std::string& path) {
    if (auto* sprite = obj.GetComponent<SpriteRenderer>()) sprite->sprite = TemplateSprite(path);
}

void SpawnColourExplosion(int colour, Vec3 position) {
    // The range check keeps colour - 1 within the table's indices 0..5.
    if (colour >= 1 && colour <= 6) Spawn(kColourExplosion[static_cast<size_t>(colour - 1)](), position);
}

}  // namespace BlastEffects
