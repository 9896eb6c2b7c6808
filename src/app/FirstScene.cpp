#include "app/FirstScene.h"

#include <exception>
#include <filesystem>

#include "content/SceneKit.h"
#include "level/PlayableLevel.h"
#include "level/StageLoader.h"
#include "platform/Random.h"
#include "platform/World.h"

namespace {
const char* const kLevelScene = "Level";
}  // namespace

std::optional<std::string> LoadLevelFile(StageLoader& loader, const std::string& text) {
    try {
        loader.LoadLevelText(text);
    } catch (const std::exception& e) {
        return e.what();  // the loader's own error; anything else is refused the same way
    }
    return UnplayableReason(loader);
}

std::string FirstScene(World& world, const PlayOptions& options, const std::string& levelText) {
    if (!options.level) return options.scene;
    kit::CreateProcessObjects(world);
    StageLoader* loader = StageLoader::instance.get();
    if (!loader) return kLevelScene;
    loader->Stage = *options.level;
    if (!options.levelFile.empty()) {
        // The same text passed this load before the window opened.
        LoadLevelFile(*loader, levelText);
        loader->preloaded = true;
        // The file's name stands for the level on screen; a name is one line.
        std::string name = std::filesystem::path(options.levelFile).filename().string();
        for (char& c : name)
            if (static_cast<unsigned char>(c) < 0x20) c = ' ';
        loader->preloadedName = name;
    }
    // Nothing draws from the generator between here and the board's deal, as in the simulator.
    if (options.seed) Random::InitState(*options.seed);
    return kLevelScene;
}
