/*
 * Asks the world, on Start, to keep this object across scene loads.
 */
#include "ui/DontDestroy.h"

#include "platform/World.h"

void DontDestroy::Start() { world().DontDestroyOnLoad(gameObject); }
