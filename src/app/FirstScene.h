// What the window opens with: the title, or a level chosen on the command line, set up as the
// simulator sets one up so that a seed deals the same board in both.
#pragma once

#include <optional>
#include <string>

#include "app/Play.h"

class StageLoader;
class World;

// Loads a level file's text into `loader`: what keeps it from being played, or nothing.
std::optional<std::string> LoadLevelFile(StageLoader& loader, const std::string& text);

// Prepares `world` for the first scene and returns its name. For a level opened at once the
// long-lived objects are made here (the level scene keeps them), the level is chosen on the
// loader, a level file's text (already found playable) is loaded into it, and with a seed the
// shared generator is seeded last, right before the scene is built.
std::string FirstScene(World& world, const PlayOptions& options, const std::string& levelText);
