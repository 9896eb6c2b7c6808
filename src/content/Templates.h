// What template registration shares with the gallery: the names of the floor's border pieces.
#pragma once

#include <string>
#include <vector>

// The nine border template names inside one of the four TileBorder folders (the folder
// accessor's path, e.g. Configuration::TileBorderTop()); empty for any other path.
std::vector<std::string> BorderTemplateNames(const std::string& folder);
