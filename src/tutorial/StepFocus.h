// Where a step points on this very board: a group, a special piece, a cage, or a part of the
// interface (the moves, the targets, a booster button). Found when the step starts and followed
// every frame, it places the step's hand over it, its text beside it and its dimming mask around it,
// so the cells or the button it teaches stay lit and touchable.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/RectTransform.h"
#include "platform/Ref.h"

class Node;
class SceneObject;

class StepFocus : public Component {
public:
    enum class On { Nothing, Group, Pieces, Object };
    On on = On::Nothing;
    int colour = 0;                        // Group: prefer a group of this colour
    bool (*piece)(const Node&) = nullptr;  // Pieces: the cells to light
    int most = 1;                          // Pieces: how many of them
    std::string object;                    // Object: a named interface element
    float margin = 10;
    bool replacesEarlier = false;  // hides the steps shown before it when it starts

    Ref<SceneObject> hand;                 // stands above the focus, pointing down at it
    Ref<SceneObject> panel;                // the sentence, beside the focus
    std::array<Ref<SceneObject>, 4> mask;  // top, bottom, left, right of the lit hole; may be empty

    void Start() override;
    void Update() override;

    bool found() const { return found_; }
    const std::vector<std::pair<int, int>>& cells() const { return cells_; }
    Rect focus() const { return focus_; }  // canvas units, centre relative to the canvas centre

private:
    void FindCells();
    bool Measure();
    void Place(SceneObject* o, float x, float y, float w = -1, float h = -1);
    std::vector<std::pair<int, int>> cells_;
    bool found_ = false;
    Rect focus_;
};
