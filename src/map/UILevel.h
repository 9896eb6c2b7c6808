// One level button on the map: its number, its state (locked, current, opened) and its stars.
#pragma once

#include "map/MapLevelStatus.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/SpriteRenderer.h"

class Image;
class PopupOpener;
class SceneObject;
class Text;

class UILevel : public Component {
public:
    int level = 0;
    MAP_LEVEL_STATUS status = MAP_LEVEL_STATUS::LOCKED;
    Ref<Image> background;
    Ref<Text> number;
    Ref<Image> star1;
    Ref<Image> star2;
    Ref<Image> star3;
    Sprite openedBackgroundSprite;
    Sprite currentBackgroundSprite;
    Sprite lockedBackgroundSprite;
    Sprite starGoldSprite;
    Sprite starGreySprite;
    Ref<SceneObject> button;
    Ref<PopupOpener> levelPopup;
    // Shown over a level whose file is not there yet; such a level cannot be opened.
    Ref<SceneObject> comingSoon;

    void Start() override;
    void LevelClick();
    void ShowHelp(int level);
    Routine ShowHelpLater();

private:
    void ShowStars();
};
