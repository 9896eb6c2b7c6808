// Integers and lists as level files write them: decimal text, blanks around it and a sign
// allowed, lists separated by commas.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// Nothing when the text is not a decimal integer. Magnitudes too large for any 32-bit check
// saturate (beyond 2^40) rather than overflow, so callers can still tell "too big" apart.
std::optional<std::int64_t> ParseDecimal(std::string_view text);

// Digits only, no sign or blanks: how a command line tells a level number from a file name.
bool PlainNumber(std::string_view text);

// "1,,2" gives "1", "", "2"; the empty text gives one empty part, as a split would.
std::vector<std::string_view> SplitCommas(std::string_view text);
