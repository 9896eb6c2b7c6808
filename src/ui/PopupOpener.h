// Opens a dialog from its template under the scene's main canvas ("Canvas"), scaled to nothing so
// the dialog's own "Open" animation brings it in.
#pragma once

#include "platform/Canvas.h"
#include "platform/Component.h"
#include "platform/Ref.h"

struct ObjectTemplate;
class SceneObject;

class PopupOpener : public Component {
public:
    const ObjectTemplate* popupPrefab = nullptr;
    Ref<Canvas> m_canvas;

    void Awake() override;
    // Returns the opened popup, or nothing without a template.
    SceneObject* OpenPopup();
    std::pair<const ObjectTemplate*, SceneObject*> opensLater() const override;

private:
    void FindCanvas();
};
