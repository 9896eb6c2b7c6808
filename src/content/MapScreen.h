// The level map, built into a canvas of the title scene (shown at once for a returning player)
// and into the map scene, with its popups: the level start popup, the lives popup and the shop.
#pragma once

class SceneObject;
class World;

namespace kit {
// Where level n's button stands in the scrolled content (x from the centre, y up from the bottom).
struct MapSpot {
    float x, y;
};
MapSpot LevelSpot(int level);
constexpr int kLevelsPerScenery = 20;

void BuildMapScreen(World& world, SceneObject* parent);
}  // namespace kit
