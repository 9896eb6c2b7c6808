// The UI elements of every canvas in drawing order, with their rectangles in screen pixels.
// The window draws this list; pointer presses test it back to front, so what is drawn on top
// is what a press reaches.
#pragma once

#include <vector>

#include "platform/RectTransform.h"

class World;
class SceneObject;
class Canvas;
class Image;
class Text;

struct UiElement {
    SceneObject* obj;
    Canvas* canvas;
    Image* image;  // may be null
    Text* text;    // may be null
    Rect screenRect;  // pixels, origin bottom-left, centre and size
    float scale;      // canvas units to pixels
    int layer;        // sorting layer index of the canvas
    int order;        // the canvas's sorting order
};

std::vector<UiElement> CollectUi(const World& world, int screenWidth, int screenHeight);
