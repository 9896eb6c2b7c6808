/*
 * Reads a level file through Files::ReadAll and turns its failures into a one-line reason.
 */
#include "level/LevelFile.h"

#include "level/StageLoader.h"
#include "platform/Files.h"

std::optional<std::string> ReadLevelFile(const std::string& path, std::string& why) {
    bool tooLarge = false;
    auto text = Files::ReadAll(path, kMostLevelFileBytes, tooLarge);
    // Tested first, so an oversized file gets the more exact message.
    if (tooLarge)
        why = "more than a level file may hold (" + std::to_string(kMostLevelFileBytes) + " bytes)";
    else if (!text)
        why = "cannot read the file";
    return text;
}
