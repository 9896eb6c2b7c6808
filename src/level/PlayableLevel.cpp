#include "level/PlayableLevel.h"

#include <array>
#include <cstddef>
#include <string>
#include <utility>

#include "level/StageLoader.h"

std::optional<std::string> UnplayableReason(const StageLoader& level) {
    if (level.row < 1 || level.column < 1 || level.row > kMostBoardSide || level.column > kMostBoardSide)
        return "a board of " + std::to_string(level.row) + " x " + std::to_string(level.column) +
               " cells cannot be played";
    const size_t cells = static_cast<size_t>(level.row) * static_cast<size_t>(level.column);
    // Named as the file names them, so the message points at the layer to fix.
    const std::array<std::pair<const char*, size_t>, 4> layers = {{{"Tiles", level.tileLayerData.size()},
                                                                   {"breakable", level.breakableLayerData.size()},
                                                                   {"items", level.itemLayerData.size()},
                                                                   {"Lock", level.lockLayerData.size()}}};
    for (const auto& [name, size] : layers)
        if (size < cells)
            return "the \"" + std::string(name) + "\" layer has " + std::to_string(size) + " values for " +
                   std::to_string(cells) + " cells";
    // Every new piece takes a colour drawn by weight; with nothing to draw, a colour cone caught in
    // a blast would clear "colour 0": the colourless pieces.
    bool drawsAColour = false;
    for (size_t k = 0; k < level.usingItems.size() && k < level.itemWeight.size(); ++k)
        drawsAColour = drawsAColour || level.itemWeight[k] > 0;
    if (!drawsAColour) return "no colour the level uses has a weight above 0 in \"items_weight\"";
    return std::nullopt;
}
