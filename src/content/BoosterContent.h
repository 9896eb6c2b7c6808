// The booster bar of the level screen and the purchase popups of the eight boosters.
#pragma once

class Booster;
class SceneObject;
class World;
class itemGrid;

// The bar along the bottom of the level canvas, wired to the board and to the five popups.
Booster* BuildBoosterBar(World& world, SceneObject* canvas, itemGrid* board);
void RegisterBoosterTemplates();
