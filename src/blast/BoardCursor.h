// Keyboard play on the board: the arrow keys move a frame from cell to cell, Enter or Space taps
// the piece under it exactly as a finger would. The frame appears with the first arrow key and
// goes when the pointer is used again.
#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

class SceneObject;
class itemGrid;

class BoardCursor : public Component {
public:
    int row = 0, column = 0;
    bool shown = false;

    void Update() override;
    // The cell Enter would tap now, or nothing.
    class Node* Cell() const;

private:
    void Show();
    Ref<SceneObject> frame_;
    bool placed_ = false;  // started in the middle of the board once it was built
};
