#include "content/Content.h"

void RegisterGalleryScene() {}
