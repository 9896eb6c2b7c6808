// The map's window onto its content. Besides its size it turns the player's hand into scrolling:
// a drag moves the content, a flick flings it on until it slows down or meets an end, the mouse
// wheel steps it; a press that does not become a drag is a tap on the level button under it.
#pragma once

#include <optional>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Vec3.h"

class AnimatedButton;
class MapScene;
class SceneObject;

class UIScrollViewport : public Component {
public:
    Ref<SceneObject> content;
    Ref<MapScene> map;   // its limits, and the scroll a drag takes over from
    float velocity = 0;  // canvas units per second, of the fling

    static constexpr float kDragStartPixels = 12;  // a press that moves less is a tap
    static constexpr float kFlingDecay = 3.5f;     // per second: a fling fades within about a second
    static constexpr float kWheelStep = 120;       // canvas units per notch
    static constexpr float kStopFlingSpeed = 150;  // a press on a map gliding faster only stops it

    void Start() override;
    void Update() override;
    bool dragging() const { return dragging_; }

private:
    void MoveContent(float dy);
    bool tracking_ = false, dragging_ = false;
    Vec3 pressAt_, lastAt_;
    Ref<AnimatedButton> pressedButton_;
};
