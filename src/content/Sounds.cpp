#include "content/Content.h"

void RegisterSounds() {}
