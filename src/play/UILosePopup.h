// The lose popup: leave for the map, replay the level, skip it for coins, or keep playing with
// the moves a rewarded video gives.
#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

class PopupOpener;
class SceneObject;
class SceneTransition;
class Text;

class UILosePopup : public Component {
public:
    Ref<SceneTransition> toMap;
    Ref<Text> coinText;
    Ref<Text> skipCost;
    Ref<PopupOpener> shopPopup;
    // The keep button shows only when its reward can be had: the coins it asks for and a video.
    Ref<SceneObject> keepButton;

    void Start() override;
    void ExitButtonClick();
    void ReplayButtonClick();
    void SkipButtonClick();
    void KeepButtonClick();

    // Whether the player could keep playing now.
    static bool CanKeepPlaying();
    // A rewarded video ended: with its reward the level plays on with the moves it gave;
    // without it the lose popup comes back, so the player is never left with nothing to tap.
    static void OnRewardedVideoEnded(bool rewarded, int reward);

private:
    void Leave();
    bool leaving_ = false;  // one way out per popup
};
