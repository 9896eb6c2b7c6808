// A UI layer drawn over (or among) the sprites. Laid out in reference units and scaled to the screen
// matching width and height half and half, so a portrait layout fits any window.
#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Vec3.h"

class Canvas : public Component {
public:
    float referenceWidth = 720, referenceHeight = 1280;
    float matchWidthOrHeight = 0.5f;
    // Overlay canvases draw after everything else; others draw at their sorting layer among sprites.
    bool overlay = true;
    std::string sortingLayerName = "UI";
    int sortingOrder = 0;
    // A backdrop: also drawn stretched over the whole window, behind everything, so the margins
    // around the letterboxed game show the scene's own background.
    bool coverWindow = false;

    // Reference units to screen pixels for a screen of this size.
    float ScaleFactor(int screenWidth, int screenHeight) const;
    // The canvas's own size in its units for that screen (the screen divided by the scale).
    Vec3 Size(int screenWidth, int screenHeight) const;
    Vec3 Size() const;  // for the main camera's screen
    // Screen pixels (origin bottom-left) to canvas units (origin at the centre), and back.
    Vec3 ScreenToCanvas(Vec3 screen, int screenWidth, int screenHeight) const;
    Vec3 CanvasToScreen(Vec3 canvasPoint, int screenWidth, int screenHeight) const;

    // Every canvas that exists, in no particular order: the interface is found from these
    // rather than by walking the whole scene (the board alone has hundreds of objects).
    static const std::vector<Canvas*>& All();
    // The same list to change: an aside (World::BeginAside) puts it back.
    static std::vector<Canvas*>& Registry();
    void Awake() override;
    void OnDestroy() override;
};

// The canvas an object is drawn on: the nearest Canvas at or above it.
Canvas* CanvasOf(const SceneObject* obj);
// The world point the main camera shows under the centre of a UI element, so that things in the
// world can fly to the interface; an object on no canvas (or without a camera) gives its position.
Vec3 UiWorldPoint(const SceneObject* obj);
