/*
 * Checks level files without a window: each is loaded into a StageLoader in a bare World, then
 * printed as one compact JSON line or reported as one stderr line. RunLevelCheck takes the level
 * number from the file name, loads the text, asks UnplayableReason and hands the loader to
 * LevelDataJson. One loader serves the whole list, so its fields are read out before the next file
 * is loaded. A failing file sets the exit status but does not stop the files after it.
 */
#include "app/LevelCheck.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string_view>

#include "level/LevelFile.h"
#include "level/LevelNumbers.h"
#include "level/PlayableLevel.h"
#include "level/StageLoader.h"
#include "platform/World.h"

namespace {
template <class E>
std::vector<int> Numbers(const std::vector<E>& kinds) {
    std::vector<int> out;
    out.reserve(kinds.size());
    for (E k : kinds) out.push_back(ToInt(k));
    return out;
}

// The map sets Stage before loading; a file named after its level number gets the same.
int StageOf(const std::string& file) {
    // 7.json gives 7, while level7.json or a number above 2147483647 gives 0. The range is tested
    // before the cast, so a long run of digits cannot wrap into another level's number.
    const std::string stem = std::filesystem::path(file).stem().string();
    const bool digits = !stem.empty() && stem.find_first_not_of("0123456789") == std::string::npos;
    const auto n = digits ? ParseDecimal(stem) : std::nullopt;
    return n && *n <= 0x7fffffff ? static_cast<int>(*n) : 0;
}

// stderr gets exactly one line per failed file, whatever the message holds.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}
}  // namespace

nlohmann::ordered_json LevelDataJson(const StageLoader& s) {
    // ordered_json keeps insertion order, so the order of these assignments is the order of the
    // keys in the output.
    nlohmann::ordered_json j;
    j["Stage"] = s.Stage;
    j["column"] = s.column;
    j["row"] = s.row;
    j["moves"] = s.moves;
    j["tileLayerData"] = Numbers(s.tileLayerData);
    j["breakableLayerData"] = Numbers(s.breakableLayerData);
    j["itemLayerData"] = Numbers(s.itemLayerData);
    j["lockLayerData"] = Numbers(s.lockLayerData);
    j["usingItems"] = Numbers(s.usingItems);
    j["usingColors"] = s.usingColors;
    j["itemWeight"] = s.itemWeight;
    j["rocketToys"] = Numbers(s.rocketToys);
    j["rockettoysWeight"] = s.rockettoysWeight;
    j["rocketToysMarkers"] = s.rocketToysMarkers;
    j["maxRockettoys"] = s.maxRockettoys;
    j["target1Type"] = ToInt(s.target1Type);
    j["target2Type"] = ToInt(s.target2Type);
    j["target3Type"] = ToInt(s.target3Type);
    j["target4Type"] = ToInt(s.target4Type);
    j["target1Amount"] = s.target1Amount;
    j["target2Amount"] = s.target2Amount;
    j["target3Amount"] = s.target3Amount;
    j["target4Amount"] = s.target4Amount;
    j["target1Color"] = s.target1Color;
    j["target2Color"] = s.target2Color;
    j["target3Color"] = s.target3Color;
    j["target4Color"] = s.target4Color;
    j["score_Star_1"] = s.score_Star_1;
    j["score_Star_2"] = s.score_Star_2;
    j["score_Star_3"] = s.score_Star_3;
    // The one key that differs from the member it is read from.
    j["targetlbl"] = s.targetlblValue;
    j["collectibleCollectColumnMarkers"] = s.collectibleCollectColumnMarkers;
    j["collectibleCollectNodeMarkers"] = s.collectibleCollectNodeMarkers;
    j["collectibleGenerateMarkers"] = s.collectibleGenerateMarkers;
    j["collectibleMaxOnBoard"] = s.collectibleMaxOnBoard;
    j["marshmallowMoreThanTarget"] = s.marshmallowMoreThanTarget;
    j["doll"] = s.doll;
    return j;
}

int RunLevelCheck(const std::vector<std::string>& files) {
    if (files.empty()) {
        std::fprintf(stderr, "usage: tapfall level check FILE...\n");
        return 2;
    }
    World world;
    StageLoader* loader = world.CreateObject("StageLoader")->AddComponent<StageLoader>();
    int status = 0;
    for (const std::string& file : files) {
        // Fresh for each file: still empty after the try block means success, so text from an
        // earlier failure must not linger.
        std::string error;
        try {
            const auto text = ReadLevelFile(file, error);
            if (text) {
                loader->Stage = StageOf(file);
                loader->LoadLevelText(*text);
                // A file the game would refuse to play is no good level either.
                if (auto problem = UnplayableReason(*loader)) throw LevelError(*problem);
                // An indent of -1 keeps the object on one line, and the replace handler turns
                // invalid UTF-8 into U+FFFD where dump would otherwise throw and fail the file.
                const std::string line =
                    LevelDataJson(*loader).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
                std::fprintf(stdout, "%s\n", line.c_str());
                std::fflush(stdout);
            }
        } catch (const std::exception& e) {
            error = e.what();
        }
        if (!error.empty()) {
            std::fprintf(stderr, "%s: error: %s\n", OneLine(file).c_str(), OneLine(error).c_str());
            std::fflush(stderr);
            status = 1;
        }
    }
    return status;
}
