#include "app/Replay.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "boosters/BoosterKinds.h"

namespace {
using Json = nlohmann::json;

// A cell as the sim printed it: any pair of 32-bit numbers, on the board or off it.
std::optional<SimCell> Cell(const Json& pair) {
    if (!pair.is_array() || pair.size() != 2) return std::nullopt;
    for (const Json& n : pair)
        if (!n.is_number_integer() || n.get<long long>() < std::numeric_limits<int>::min() ||
            n.get<long long>() > std::numeric_limits<int>::max())
            return std::nullopt;
    return SimCell{pair[0].get<int>(), pair[1].get<int>()};
}
}  // namespace

std::optional<std::string> ReplayOptions(const std::string& output, const std::string& levelFile, SimOptions& out) {
    std::istringstream lines(output);
    std::string line;
    bool first = true;
    int number = 0;
    while (std::getline(lines, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        const auto json = Json::parse(line, nullptr, false);
        if (!json.is_object()) return "line " + std::to_string(number + 1) + " is not a JSON object";
        ++number;
        if (first) {
            const auto level = json.find("level");
            const auto seed = json.find("seed");
            if (level == json.end() || !level->is_number_integer() || seed == json.end() || !seed->is_number_unsigned())
                return std::string("the first line names no level and seed: not the output of tapfall sim");
            const long long stage = level->get<long long>();
            if (stage < 0 || stage > std::numeric_limits<int>::max())
                return std::string("the level number is out of range");
            out.seed = seed->get<std::uint64_t>();
            // The begin boosters the run began with: ticked, one of each in stock.
            if (const auto begin = json.find("begin"); begin != json.end()) {
                if (!begin->is_array()) return std::string("the first line's begin boosters are not a list");
                for (const Json& word : *begin) {
                    const BoosterKind* kind = word.is_string() ? FindBooster(word.get<std::string>()) : nullptr;
                    if (!kind || kind->inLevel()) return std::string("the first line names no begin booster");
                    out.begin.push_back(kind->type);
                    out.stocks[kind->type] = 1;
                }
            }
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
        const std::string at = "line " + std::to_string(number);
        const auto cell = Cell(*tap);
        if (!cell) return at + " has a tap that is not [row, column]";
        SimStep step;
        static_cast<SimCell&>(step) = *cell;
        if (const auto booster = json.find("booster"); booster != json.end()) {
            const BoosterKind* kind = booster->is_string() ? FindBooster(booster->get<std::string>()) : nullptr;
            if (!kind || !kind->inLevel()) return at + " names no booster of the bar";
            step.booster = kind->type;
            if (step.booster == BOOSTER_TYPE::OVEN_BREAKER) {
                const auto to = json.find("to");
                const auto second = to == json.end() ? std::nullopt : Cell(*to);
                if (!second) return at + " has an oven without its second cell";
                step.second = *second;
            }
            // The stock the run had is not printed; as many as it fired gives the same answers:
            // a refusal for want of stock comes only after the last one fired.
            const auto accepted = json.find("accepted");
            if (accepted != json.end() && accepted->is_boolean() && accepted->get<bool>()) ++out.stocks[step.booster];
        }
        out.taps.push_back(step);
    }
    if (first) return std::string("it is empty");
    // Everything not fired has none, as in the fresh folder a sim plays in.
    out.boosters = 0;
    return std::nullopt;
}
