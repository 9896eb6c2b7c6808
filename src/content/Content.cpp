#include "content/Content.h"

void RegisterContent() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterTemplates();
    RegisterMenuScenes();
    RegisterGalleryScene();
}
