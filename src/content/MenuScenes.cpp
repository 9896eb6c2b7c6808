#include "content/Content.h"

#include "platform/Camera.h"
#include "platform/SpriteRenderer.h"
#include "platform/World.h"

namespace {
// Until the title menu exists, the first scene shows the six pieces on their floor.
void BuildTitle(World& world) {
    auto* cam = world.CreateObject("Main Camera")->AddComponent<Camera>();
    cam->orthographicSize = 5.0f;
    static const char* const kPieces[] = {"bluebox", "greenbox", "orangebox", "purplebox", "redbox", "yellowbox"};
    for (int i = 0; i < 6; ++i) {
        auto* tile = world.CreateObject("tile");
        tile->localPosition = {(i - 2.5f) * 0.75f, 0, 0};
        auto* ts = tile->AddComponent<SpriteRenderer>();
        ts->sprite = {i % 2 ? "sprites/dark_tile.svg" : "sprites/light_tile.svg", 0.75f, 0.75f};
        ts->sortingLayerName = "Board";
        auto* piece = world.CreateObject(kPieces[i], tile);
        auto* ps = piece->AddComponent<SpriteRenderer>();
        ps->sprite = {std::string("sprites/") + kPieces[i] + ".svg", 0.7f, 0.7f};
        ps->sortingLayerName = "Items";
    }
}
}  // namespace

void RegisterMenuScenes() { World::RegisterScene("Title", BuildTitle); }
