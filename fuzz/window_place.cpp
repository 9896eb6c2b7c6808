// The remembered window place on any text: read it, and a place that reads must come back the
// same from the text the game writes for it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/Letterbox.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto place = ParseWindowPlace(text);
    if (!place) return 0;
    const auto again = ParseWindowPlace(WindowPlaceText(*place));
    if (!again || !(*again == *place)) std::abort();
    return 0;
}
