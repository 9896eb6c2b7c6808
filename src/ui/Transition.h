// A scene change behind a cover: the screen fades to a colour with the loading picture on top, the
// next scene loads while it is covered, and the cover fades away. The cover's canvas survives the load.
#pragma once

#include <string>

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Ref.h"

class Image;
class SceneObject;

class Transition : public Component {
public:
    static inline Ref<SceneObject> m_canvas;  // "TransitionCanvas"
    Ref<SceneObject> m_overlay;               // "Background Layer"

    static void LoadLevel(const std::string& scene, float duration, Color color);

    // Creates the cover canvas.
    void Awake() override;
    Routine RunFade(float duration, std::string scene, Color color);

    // The loading picture's alpha for the cover's.
    static float PictureAlpha(float coverAlpha);

private:
    void SetAlphas(float alpha, const Ref<Image>& picture);
};
