// Before a tap: the group a tap would clear is outlined, under a resting mouse or the keyboard's
// frame, so the player sees what the tap will take. A touch shows nothing (a finger hides it anyway).
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

class Item;
class Node;
class SceneObject;

class GroupOutline : public Component {
public:
    static constexpr float kThickness = 0.12f;  // world units
    void Update() override;
    // The cells outlined now, row by row; empty when nothing is.
    const std::vector<const Node*>& cells() const { return cells_; }

private:
    Node* Aimed() const;  // the cell under the mouse or the keyboard's frame
    void Outline(const std::vector<const Node*>& cells);
    std::vector<const Node*> cells_;
    std::vector<Ref<SceneObject>> edges_;
    Ref<Item> aimedPiece_;
    int framesSinceLook_ = 0;
};
