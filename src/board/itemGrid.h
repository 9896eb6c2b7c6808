// The board controller. Declared here so pieces and cells can refer to it before the board is built.
#pragma once

#include "platform/Component.h"

class itemGrid : public Component {};  // Stub: the board construction work fills in the controller.
