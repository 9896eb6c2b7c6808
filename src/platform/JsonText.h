// JSON text from outside the game (level files, the save) parsed with a bound on nesting. The
// parser itself is iterative, but copying, comparing or printing a value recurses once per level,
// so a file nested thousands deep would overflow the stack long after it was read.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace JsonText {
// Level files nest 4 deep, the save 3; the editor's own extras a few more.
inline constexpr int kMostNesting = 16;

struct Failure {
    std::string what;        // the library's text without its prefix, or the nesting refused
    std::size_t line = 0;    // from 1
    std::size_t column = 0;  // from 1, in bytes
    bool tooDeep = false;

    // "line 2, column 13: syntax error ..."
    std::string Located() const;
};

// The value the whole text holds, or nothing with `failure` filled in. Never throws the
// library's exceptions: a number beyond a double, bad UTF-8 and trailing text are failures too.
std::optional<nlohmann::json> Parse(std::string_view text, Failure& failure, int mostNesting = kMostNesting);
std::optional<nlohmann::ordered_json> ParseOrdered(std::string_view text, Failure& failure,
                                                   int mostNesting = kMostNesting);
}  // namespace JsonText
