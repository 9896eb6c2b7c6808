// The small line that tells the player their progress could not be saved. It shows over every
// screen for a few seconds and then goes; the game goes on and tries again at the next save.
#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

class Text;

class SaveNotice : public Component {
public:
    static constexpr const char* kTemplate = "Prefabs/SaveNotice";
    static constexpr const char* kShownName = "SaveNotice(Clone)";
    static constexpr const char* kText = "Progress could not be saved";
    static constexpr double kShownSeconds = 4.0;

    Ref<Text> line;

    void Start() override;
    // Shows the notice unless it is up already; nothing without a world.
    static void Show();

private:
    Routine HideLater();
};
