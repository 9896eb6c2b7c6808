// The level start popup ("LevelPopup(Clone)"): the level, the stars earned so far, the goal, the
// three begin-booster slots and the play button, which spends a life and starts the level.
#pragma once

#include "board/BoosterType.h"
#include "platform/Component.h"
#include "platform/Ref.h"

class Image;
class PopupOpener;
class SceneObject;
class SceneTransition;
class Text;

class UI_Level : public Component {
public:
    Ref<Text> levelText;
    Ref<Image> star1, star2, star3;
    Ref<Image> tick1, tick2, tick3;
    Ref<Image> add1, add2, add3;
    Ref<Text> number1, number2, number3;
    Ref<Text> targetText;
    Ref<SceneTransition> transition;
    // A slot with no stock opens its purchase popup through these; the booster shop fills their
    // templates ("Prefabs/Popups/BeginBooster1Popup" …). Without one the tap only logs.
    Ref<PopupOpener> beginBooster1Popup, beginBooster2Popup, beginBooster3Popup;
    bool avaialbe1 = false, avaialbe2 = false, avaialbe3 = false;
    Ref<Image> booster1, booster2, booster3;
    Ref<SceneObject> locked1, locked2, locked3;
    Ref<Text> lockedText1, lockedText2, lockedText3;

    void Awake() override;
    void Start() override;
    // As for the newest level open, the one most often played next.
    void Preview() override;
    // Slot 1, 2 or 3: tick or untick it, or open its purchase popup when the stock is empty.
    void BeginBoosterClick(int booster);
    void PlayButtonClick();
    void ButtonClickAudio();

private:
    void BoosterBought(BOOSTER_TYPE kind, int stock);
    struct Slot;
    Slot SlotOf(int booster);
    void Show(int level);   // its number, stars and booster slots
    bool started_ = false;  // one level start per popup, however often play is pressed
};
