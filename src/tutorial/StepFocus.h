// Where a step points on this very board: a group, a special piece, a cage, or a part of the
// interface (the moves, the targets, a booster button). Found when the step starts and followed
// every frame, it places the step's hand over it, its text beside it and, on a step that dims,
// a mask around exactly what it lights, so the cells or the button it teaches stay lit and
// touchable and everything else (the bars and the gear too) lies under the dim.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/RectTransform.h"
#include "platform/Ref.h"

class Node;
class SceneObject;
class itemGrid;

class StepFocus : public Component {
public:
    using Cells = std::vector<std::pair<int, int>>;
    // Group: the biggest group of `colour`; Pieces: the first `most` cells `piece` names; Chain: the
    // breaker whose blast reaches the most other breakers; Object: a named interface element.
    enum class On { Nothing, Group, Pieces, Chain, Object };
    On on = On::Nothing;
    int colour = 0;
    bool (*piece)(const Node&) = nullptr;
    int most = 1;
    std::string object;
    float margin = 6;              // around an interface element; cells are lit exactly
    bool dims = false;             // dims the rest and swallows presses there: the step waits for its tap
    bool needsArmed = false;       // its tap only counts with a booster armed
    bool hasNext = false;          // moves on by its next control, not by a tap
    bool replacesEarlier = false;  // hides the steps shown before it when it starts
    Color dimColour{0.04f, 0.02f, 0.10f, 0.62f};

    Ref<SceneObject> hand;   // stands above the focus, pointing down at it
    Ref<SceneObject> panel;  // the sentence, beside the focus

    void Start() override;
    void Update() override;

    bool found() const { return found_; }
    const Cells& cells() const { return cells_; }
    Rect focus() const { return focus_; }  // canvas units, centre relative to the canvas centre
    // The lit holes and the dimming pieces placed last frame, in canvas units.
    const std::vector<Rect>& holes() const { return holes_; }
    std::vector<Rect> dimPieces() const;

    // A step that waits for a tap on the cells it lights.
    bool WaitsForTap() const { return dims && !hasNext && on != On::Object && on != On::Nothing; }
    // Whether a tap on cell (i, j) does what the step asks (always, for a step that waits for none).
    bool Accepts(int i, int j, bool armed) const;

    // The cells the blast of a breaker at (i, j) reaches, as the board's rules set them off.
    static bool Reaches(const itemGrid& board, int i, int j, int ti, int tj);

private:
    void FindCells();
    bool Measure();
    void Place(SceneObject* o, float x, float y, float w = -1, float h = -1);
    void LayMask(float W, float H);
    SceneObject* MaskPiece(size_t k);
    Cells cells_;
    bool found_ = false;
    Rect focus_;
    std::vector<Rect> holes_;
    std::vector<Ref<SceneObject>> mask_;
    Vec3 aim_;  // the lit thing the hand points at
};
