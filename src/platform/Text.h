// A text label on a canvas. The window draws it with the game's font; headless it is just data.
#pragma once

#include <string>

#include "platform/Color.h"
#include "platform/Component.h"

class Text : public Component {
public:
    enum class Align { Left, Center, Right };

    std::string text;
    float fontSize = 40;  // canvas units
    Color color;
    Align alignment = Align::Center;
    bool bold = true;
    // Outline for legibility over busy art.
    Color outlineColor{0.15f, 0.08f, 0.25f, 1.0f};
    float outline = 0;  // canvas units; 0 draws none
};
