// A level from 0 to 1 set by pressing along a track (in steps of a tenth), or, from the keyboard,
// stepped up a quarter at a time with Enter, coming round to 0 after full. Its fill and knob follow.
#pragma once

#include <functional>

#include "platform/Component.h"
#include "platform/EventSystem.h"
#include "platform/Ref.h"

class Image;
class SceneObject;
class Text;

class VolumeSlider : public Component, public PointerDownHandler {
public:
    float value = 1.0f;
    std::function<void(float)> onChange;
    Ref<SceneObject> fill, knob;
    Ref<Text> percent;
    float trackWidth = 300;

    void OnPointerDown() override;
    void Update() override;
    void Preview() override { Update(); }
    void Set(float v);
};
