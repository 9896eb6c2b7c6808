#include "app/Play.h"

#include <SDL.h>

#include <cstdio>

#include "content/Content.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/sdl/SdlBackend.h"

int RunGame(const PlayOptions& options) {
    SdlBackend backend;
    if (!backend.Open("Tapfall")) {
        std::fprintf(stderr, "tapfall: cannot open the game window (see the lines above)\n");
        return 1;
    }
    RegisterContent();
    World world(std::make_unique<RealClock>());
    world.SetInputSource(&backend);
    world.SetRenderer(&backend);
    if (!world.LoadSceneNow(options.scene)) return 1;

    const bool screenshot = !options.screenshotPath.empty();
    while (!world.quitRequested()) {
        if (screenshot && world.time() >= options.screenshotAfter) {
            backend.RequestScreenshot(options.screenshotPath);
            world.Step();
            if (!backend.screenshotTaken()) return 1;
            std::printf("%s\n", options.screenshotPath.c_str());
            return 0;
        }
        world.Step();
    }
    return 0;
}
