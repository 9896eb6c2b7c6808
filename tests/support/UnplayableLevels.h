// Level files that no driver may play, with the fault each names after the file: for the tests of
// `tapfall --level FILE` and `tapfall sim --level FILE`, which refuse them alike.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/LevelBuilder.h"

struct UnplayableLevel {
    const char* name;  // the file's name
    std::string text;
    const char* fault;  // how the one error line goes on after "FILE: "
};

inline std::vector<UnplayableLevel> UnplayableLevels() {
    using Json = nlohmann::ordered_json;
    auto with = [](Json level, auto change) {
        change(level);
        return level.dump();
    };
    const Json one = LevelBuilder("B").Json(), four = LevelBuilder("B B / R Y").Json();
    return {
        {"broken.json", "{\"width\": 9,\n \"height\": ", "not JSON: "},
        {"badcell.json", with(one, [](Json& l) { l["layers"][2]["data"][0] = "x"; }),
         "layers[2].data[0]: not an integer: \"x\""},
        {"huge.json", with(one, [](Json& l) { l["width"] = l["height"] = 65; }),
         "a board of 65 x 65 cells cannot be played"},
        {"vast.json", with(one, [](Json& l) { l["width"] = l["height"] = 100000; }),
         "a board of 100000 x 100000 cells cannot be played"},
        {"flat.json", with(one, [](Json& l) { l["height"] = 0; }), "a board of 0 x 1 cells cannot be played"},
        {"narrow.json", with(one, [](Json& l) { l["width"] = 0; }), "a board of 1 x 0 cells cannot be played"},
        {"short.json", with(four, [](Json& l) { l["layers"][2]["data"].erase(3); }),
         "the \"items\" layer has 3 values for 4 cells"},
        {"shortcages.json", with(four, [](Json& l) { l["layers"][3]["data"].erase(0); }),
         "the \"Lock\" layer has 3 values for 4 cells"},
        {"nocages.json", with(four, [](Json& l) { l["layers"].erase(3); }),
         "the \"Lock\" layer has 0 values for 4 cells"},
    };
}
