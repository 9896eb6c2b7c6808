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

    // The cover's and the loading picture's alpha a share of the way through a fade (0 clear, 1 at
    // its darkest): the cover is whole before the picture comes, so neither scene is seen behind it.
    static constexpr float kCoverShare = 0.8f;
    static float CoverAlpha(float progress);
    static float PictureAlpha(float progress);

private:
    void SetAlphas(float progress, const Ref<Image>& picture);
};
