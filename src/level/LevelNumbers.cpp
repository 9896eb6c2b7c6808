/*
 * Reads decimal text and cuts comma lists; the list parts are views, so the caller's text must
 * outlive them.
 */
#include "level/LevelNumbers.h"

namespace {
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
constexpr std::int64_t kSaturation = std::int64_t{1} << 40;
}  // namespace

std::optional<std::int64_t> ParseDecimal(std::string_view text) {
    size_t i = 0, end = text.size();
    while (i < end && IsBlank(text[i])) ++i;
    while (end > i && IsBlank(text[end - 1])) --end;
    bool negative = false;
    if (i < end && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Blank text and a lone sign both end here: "-" leaves i at end.
    if (i == end) return std::nullopt;
    std::int64_t value = 0;
    for (; i < end; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        // From 2^40 on, digits are still checked but not added, so value stays below 2^44 and
        // cannot overflow.
        if (value < kSaturation) value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

bool PlainNumber(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

std::vector<std::string_view> SplitCommas(std::string_view text) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, comma - start));
        // After a trailing comma start equals text.size(), which substr accepts: "1," gives "1"
        // and "".
        start = comma + 1;
    }
}
