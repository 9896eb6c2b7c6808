/*
 * Fills the template and scene registries by calling each part's registration function in turn,
 * behind a single static flag.
 */
#include "content/Content.h"

#include "content/BoosterContent.h"
#include "content/MonetisationContent.h"

void RegisterContent() {
    static bool done = false;
    if (done) return;
    // Set before the parts run, so a nested call returns at once instead of recursing.
    done = true;
    RegisterSounds();
    RegisterTemplates();
    RegisterMenuScenes();
    RegisterLevelScene();
    RegisterMapScreen();
    RegisterResultPopups();
    RegisterBoosterTemplates();
    RegisterMonetisationTemplates();
    RegisterGalleryScene();
}
