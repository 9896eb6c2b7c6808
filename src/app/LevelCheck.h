// `tapfall level check FILE...`: loads level files one after another through one loader, as
// the game would, and prints what was read (stdout, one JSON object a line) or where it failed; a
// level the game could not play (board size, short layers) fails too.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

class StageLoader;

// Exit status: 0 when every file loaded, 1 when any failed, 2 without files.
int RunLevelCheck(const std::vector<std::string>& files);

// The loaded level keyed by the loader's field names in declaration order (all but `names`),
// kinds as their numbers and "target_lbl" as the file wrote it.
nlohmann::ordered_json LevelDataJson(const StageLoader& loader);
