/*
 * Finds a layer name's position in a back-to-front list by linear search; an unlisted name gets 1,
 * the position of "Default".
 */
#include "platform/SpriteRenderer.h"

#include <array>
#include <string_view>

int SortingLayerIndex(const std::string& name) {
    static constexpr std::array<std::string_view, 7> kLayers{"Background", "Default", "Board", "Items",
                                                            "Effects",    "UI",      "On Top UI"};
    for (size_t i = 0; i < kLayers.size(); ++i)
        if (kLayers[i] == name) return static_cast<int>(i);
    return 1;
}
