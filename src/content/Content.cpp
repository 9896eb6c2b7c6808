#include "content/Content.h"

void RegisterContent() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterSounds();
    RegisterTemplates();
    RegisterMenuScenes();
    RegisterLevelScene();
    RegisterMapScreen();
    RegisterResultPopups();
    RegisterGalleryScene();
}
