#include "content/Content.h"

void RegisterTemplates() {}
