// The map's scrolled content: as tall as its stacked pictures, plus room at the top.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

class Image;

class UIScrollContent : public Component {
public:
    std::vector<Ref<Image>> images;  // the background pictures, bottom first
    void Start() override;
};
