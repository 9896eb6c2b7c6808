// Effects the particle pool hands out (bursts of sparks, crumbs, stars and rings tinted per
// colour) and the light beams a line breaker leaves along its row or column.
#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include "content/TemplateKit.h"
#include "model/Configuration.h"
#include "platform/ParticlePool.h"
#include "platform/SceneObject.h"
#include "platform/Tween.h"
#include "platform/World.h"

using namespace kit;

namespace {

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kGold{1.0f, 0.82f, 0.25f, 1};
constexpr Color kSteel{0.62f, 0.68f, 0.78f, 1};
constexpr Color kMarshmallow{1.0f, 0.86f, 0.93f, 1};

struct Burst {
    const char* particle;
    float size;
    int count;
    float speed;
    float gravity;
    float startScale, endScale;
    Color color;
};

// All bursts of one effect sit on its root and share one lifetime: a burst hides its object when
// it ends, and the pool takes the root back once it is hidden.
Build Effect(float lifetime, std::initializer_list<Burst> bursts, const char* layer = "Effects") {
    std::vector<Burst> list(bursts);
    return [=](SceneObject& o) {
        for (const Burst& b : list) {
            auto* p = o.AddComponent<ParticleBurst>();
            p->particle = Picture(b.particle, b.size, b.size);
            p->count = b.count;
            p->speed = b.speed;
            p->lifetime = lifetime;
            p->gravity = b.gravity;
            p->startScale = b.startScale;
            p->endScale = b.endScale;
            p->color = b.color;
            p->sortingLayerName = layer;
        }
    };
}

// Colour effects: a plain piece pops into crumbs, a bomb flashes and throws stars, a line
// breaker sends out a ring of sparks.
Build PieceExplosion(Color c) {
    return Effect(0.55f, {{"particle_crumb", 0.2f, 10, 2.6f, -6, 1.0f, 0.3f, c},
                          {"particle_spark", 0.22f, 5, 1.6f, 0, 1.0f, 0.2f, kWhite}});
}
Build BombExplosion(Color c) {
    return Effect(0.7f, {{"particle_glow", 0.5f, 1, 0, 0, 1.0f, 4.0f, kWhite},
                         {"particle_star", 0.3f, 12, 4.5f, -3, 1.2f, 0.3f, c},
                         {"particle_crumb", 0.22f, 10, 3.0f, -5, 1.0f, 0.3f, c}});
}
Build Striped(Color c) {
    return Effect(
        0.5f, {{"particle_ring", 0.6f, 1, 0, 0, 0.5f, 2.5f, c}, {"particle_spark", 0.28f, 12, 3.5f, 0, 1.0f, 0.2f, c}});
}

// A beam along the whole column from the piece (boards are at most 9 rows of 0.75), drawn
// upright; row beams are the same template turned.
constexpr float kBeamLength = 14.4f;
Build Beam(const std::string& picture, float width) {
    const Sprite sprite = Picture(picture, width, kBeamLength);
    return [sprite](SceneObject& o) { AddSprite(o, sprite, "Effects", 5); };
}

struct ColourEffects {
    Accessor explosion, bombExplosion, striped, stripe, bigStripe;
};
const std::array<ColourEffects, 6> kByColour{{
    {&Configuration::BlueBoxExplosion, &Configuration::BreakerExplosion1, &Configuration::ColRowBreaker1,
     &Configuration::ColumnBreakerAnimation1, &Configuration::BigColumnBreakerAnimation1},
    {&Configuration::GreenBoxExplosion, &Configuration::BreakerExplosion2, &Configuration::ColRowBreaker2,
     &Configuration::ColumnBreakerAnimation2, &Configuration::BigColumnBreakerAnimation2},
    {&Configuration::OrangeCookieExplosion, &Configuration::BreakerExplosion3, &Configuration::ColRowBreaker3,
     &Configuration::ColumnBreakerAnimation3, &Configuration::BigColumnBreakerAnimation3},
    {&Configuration::PurpleCookieExplosion, &Configuration::BreakerExplosion4, &Configuration::ColRowBreaker4,
     &Configuration::ColumnBreakerAnimation4, &Configuration::BigColumnBreakerAnimation4},
    {&Configuration::RedCookieExplosion, &Configuration::BreakerExplosion5, &Configuration::ColRowBreaker5,
     &Configuration::ColumnBreakerAnimation5, &Configuration::BigColumnBreakerAnimation5},
    {&Configuration::YellowCookieExplosion, &Configuration::BreakerExplosion6, &Configuration::ColRowBreaker6,
     &Configuration::ColumnBreakerAnimation6, &Configuration::BigColumnBreakerAnimation6},
}};

const Entry kOthers[] = {
    // The colour cone: confetti stars in three colours round a flash.
    {&Configuration::RainbowExplosion,
     Effect(0.8f, {{"particle_glow", 0.6f, 1, 0, 0, 1.0f, 3.0f, kWhite},
                   {"particle_star", 0.28f, 6, 3.2f, -2, 1.1f, 0.3f, {1.0f, 0.45f, 0.6f, 1}},
                   {"particle_star", 0.28f, 6, 3.0f, -2, 1.1f, 0.3f, {0.35f, 0.75f, 1.0f, 1}},
                   {"particle_star", 0.28f, 6, 2.8f, -2, 1.1f, 0.3f, kGold}})},
    // Spent moves: a gold ring widening round the move counter.
    {&Configuration::RingExplosion,
     Effect(0.5f, {{"particle_ring", 0.6f, 1, 0, 0, 0.4f, 2.0f, kGold}, {"particle_spark", 0.2f, 8, 2.0f, 0, 1.0f, 0.2f, kGold}},
            "On Top UI")},
    {&Configuration::BreakableExplosion,
     Effect(0.6f, {{"particle_puff", 0.3f, 7, 2.2f, -2, 1.0f, 0.4f, kMarshmallow},
                   {"particle_crumb", 0.16f, 8, 3.0f, -6, 1.0f, 0.3f, kWhite}})},
    {&Configuration::MineExplosion,
     Effect(0.6f, {{"particle_crumb", 0.22f, 10, 3.0f, -6, 1.0f, 0.3f, kSteel},
                   {"particle_spark", 0.26f, 8, 3.5f, 0, 1.0f, 0.2f, kGold}})},
    // The oven booster's marker stays on its cell until removed: a frame, with a sparkle that
    // plays when the pool (or the gallery) starts it. The sparkle is a child so that its end
    // hides only itself, never the frame.
    {&Configuration::BoosterActive,
     [](SceneObject& o) {
         AddSprite(o, Picture("booster_active", 0.8f, 0.8f), "Effects");
         // The picked piece's frame breathes until the second piece is chosen.
         o.world()->tweens().ScaleTo(&o, {1.1f, 1.1f, 1},
                                     {.time = 0.4f, .ease = Ease::EaseInOutSine, .loop = LoopType::PingPong, .ambient = true});
         auto* sparkle = o.world()->CreateObject("Sparkle", &o);
         Effect(0.8f, {{"particle_star", 0.2f, 6, 1.2f, 0, 1.0f, 0.2f, kGold}})(*sparkle);
     }},
    {&Configuration::StarExplode,
     Effect(0.8f, {{"particle_glow", 0.5f, 1, 0, 0, 1.0f, 3.0f, kGold}, {"particle_star", 0.3f, 12, 4.0f, -3, 1.2f, 0.3f, kGold}},
            "On Top UI")},
};

}  // namespace

void RegisterEffectTemplates() {
    Register(kOthers);
    std::vector<Entry> entries;
    for (int n = 1; n <= 6; ++n) {
        const ColourEffects& a = kByColour[n - 1];
        const Color c = kColours[n - 1].tint;
        entries.push_back({a.explosion, PieceExplosion(c)});
        entries.push_back({a.bombExplosion, BombExplosion(c)});
        entries.push_back({a.striped, Striped(c)});
        entries.push_back({a.stripe, Beam("stripe_" + std::to_string(n), kBeamLength / 20)});
        entries.push_back({a.bigStripe, Beam("big_stripe_" + std::to_string(n), 3 * kBeamLength / 20)});
    }
    Register(entries);
}
