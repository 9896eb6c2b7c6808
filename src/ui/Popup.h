// A dialog on the main canvas: it dims the screen behind itself while open, and on closing plays
// its "Close" animation, fades the dimmer out and removes both half a second later.
#pragma once

#include <vector>

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Ref.h"

class SceneObject;

class Popup : public Component {
public:
    Color backgroundColor{10.0f / 255.0f, 10.0f / 255.0f, 10.0f / 255.0f, 0.6f};
    Ref<SceneObject> m_background;
    // Whether the dimmed screen behind takes no presses. A cheer over a board still in play leaves
    // the board to the player.
    bool dimBlocksPresses = true;

    static constexpr float kFadeInSeconds = 0.4f;
    static constexpr float kFadeOutSeconds = 0.2f;
    static constexpr float kDestroyDelay = 0.5f;

    void Open();
    void Close();
    // Closed and on its way out: no longer open, though still on screen for a moment.
    bool closing() const { return closing_; }
    // Its own state as a value, for a copy of a run that is put back (play/CourseCopy.h).
    struct Shown {
        bool closing;
        Ref<Popup> covering;
        std::vector<Ref<SceneObject>> hidden;
    };
    Shown shown() const { return {closing_, covering_, hidden_}; }
    void SetShown(const Shown& s) {
        closing_ = s.closing;
        covering_ = s.covering;
        hidden_ = s.hidden;
    }
    void AddBackground();
    void RemoveBackground();
    Routine RunPopupDestroy();
    // Opened over another popup, this one hides that one's ribbon and close button until it closes:
    // one heading and one way out on screen.
    void Cover(bool covered);
    static constexpr const char* kChrome[] = {"Ribbon", "TopBar", "CloseButton"};

private:
    Popup* OpenPopupBelow() const;
    bool closing_ = false;
    Ref<Popup> covering_;                   // the popup this one hides the chrome of
    std::vector<Ref<SceneObject>> hidden_;  // this one's chrome, hidden while covered
};
