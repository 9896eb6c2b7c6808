// The map's controller (on "MapScene"): coins and stars, centring the map on a level, the level
// start popup (opened by a tap or by itself after a level), the lives popup, the coin shop and the
// back key.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Vec3.h"

class Help;
class PopupOpener;
class SceneObject;
class Text;

class MapScene : public Component {
public:
    Ref<PopupOpener> levelPopup;
    Ref<Text> coinText;
    Ref<Text> starText;
    Ref<PopupOpener> shopPopup;
    Ref<SceneObject> levels;  // child n is level n's button; child 0 holds none
    Ref<SceneObject> scrollContent;
    Ref<PopupOpener> lifePopup;
    float canvasHeight = 1280;

    // A line on the map for what cannot be played ("Level 7 is coming soon"), shown a while.
    Ref<Text> messageText;
    // The lowest the content may go: the visible height less the content's height (never above 0).
    float lowestContentY = 0;

    static MapScene* Current();  // the controller of the map on screen, if any

    void Awake() override;
    void Start() override;
    void Update() override;

    void UpdateCoinAmountLabel();
    void LifeButtonClick();
    void CoinButtonClick();
    void FoundTargetButtonClick();
    void ButtonClickAudio();
    void Quit_App();
    // The back key on the bare map: to the title, whose own back key asks before quitting.
    void BackToTitle();
    Vec3 TargetPosition() const;
    Routine OpenLevelPopup();
    // Shows the begin-booster step of levels 10, 20 and 23 over the open start popup.
    void ShowMapTutorial();
    Routine ScrollContent(Vec3 target);
    // Stops a scroll started by FoundTargetButtonClick (the player took over by dragging).
    void StopScrolling();

    // Sets the level to play, loads its file and opens its start popup; a level without a
    // playable file shows the message instead and changes nothing. True when the popup opened.
    bool ChooseLevel(int level);
    void ShowMessage(const std::string& text);
    // Whether level n has a file to play (the others show as "coming soon").
    static bool LevelExists(int level);
    // The highest opened level as the map counts it: a save beyond the last level means the last.
    static int OpenedLevel();
    // Level n's button, or nothing for a number the map has no button for.
    SceneObject* LevelButton(int level) const;

private:
    // The map's tutorial when level n's begin lesson would be shown now, else nothing.
    Help* MapLesson(int level);
    Routine TeachOverPopup(int level);
    void LessonLeavesWithItsPopup();
    void Measure();  // the visible height and how far the content can go
    Routine HideMessageLater(int shown);
    RoutineHandle scrolling_;
    int messagesShown_ = 0;
};
