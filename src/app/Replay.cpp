/*
 * Turns the JSON lines a sim printed back into options for running it again. The first non-blank
 * line supplies the level and seed, and each later line with a tap adds a cell in the order
 * played. Results go straight into `out`, so after an error it may be partly filled, and taps are
 * appended to those it already held.
 */
#include "app/Replay.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

std::optional<std::string> ReplayOptions(const std::string& output, const std::string& levelFile, SimOptions& out) {
    std::istringstream lines(output);
    std::string line;
    bool first = true;
    int number = 0;
    while (std::getline(lines, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        // With exceptions off, malformed text comes back as a discarded value, which is not an
        // object, so one test covers both cases.
        const auto json = nlohmann::json::parse(line, nullptr, false);
        if (!json.is_object()) return "line " + std::to_string(number + 1) + " is not a JSON object";
        ++number;
        if (first) {
            const auto level = json.find("level");
            const auto seed = json.find("seed");
            // The parser stores non-negative integers as unsigned, so the full 64-bit seed range
            // passes while -1 or 1.5 is refused.
            if (level == json.end() || !level->is_number_integer() || seed == json.end() ||
                !seed->is_number_unsigned())
                return std::string("the first line names no level and seed: not the output of tapfall sim");
            const long long stage = level->get<long long>();
            if (stage < 0 || stage > std::numeric_limits<int>::max()) return std::string("the level number is out of range");
            out.seed = seed->get<std::uint64_t>();
            if (levelFile.empty()) {
                out.level = std::to_string(stage);
            } else {
                out.level = levelFile;
                out.stage = static_cast<int>(stage);
                out.stageGiven = true;
            }
            first = false;
            continue;
        }
        const auto tap = json.find("tap");
        if (tap == json.end()) continue;  // the result line
        if (!tap->is_array() || tap->size() != 2 || !(*tap)[0].is_number_integer() || !(*tap)[1].is_number_integer())
            return "line " + std::to_string(number) + " has a tap that is not [row, column]";
        // Held as 64-bit until the range is checked, so 4294967296 is refused rather than narrowed
        // to 0.
        const long long row = (*tap)[0].get<long long>(), column = (*tap)[1].get<long long>();
        if (row < 0 || column < 0 || row > 1000 || column > 1000)
            return "line " + std::to_string(number) + " taps outside any board";
        out.taps.push_back({static_cast<int>(row), static_cast<int>(column)});
    }
    if (first) return std::string("it is empty");
    return std::nullopt;
}
