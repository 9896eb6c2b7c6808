/*
 * Sets up one level button when the map starts and handles its taps. Start takes the level from
 * the button's place among its siblings, compares it with the opened level and draws the matching
 * look; the status set there later decides whether LevelClick goes on to MapScene. Scene order is
 * therefore level order, and moving a button renumbers it.
 */
#include "map/UILevel.h"

#include <string>

#include "audio/SFXManager.h"
#include "map/MapScene.h"
#include "model/Configuration.h"
#include "platform/Image.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"
#include "platform/Tween.h"
#include "platform/World.h"
#include "progress/CoreData.h"

void UILevel::Start() {
    level = gameObject->GetSiblingIndex();
    if (number) number->text = std::to_string(level);
    const Configuration* config = Configuration::instance.get();
    const int opened = MapScene::OpenedLevel();
    if (level == opened) {
        status = MAP_LEVEL_STATUS::CURRENT;
        if (background) background->sprite = currentBackgroundSprite;
        // The opened level is capped at the last one, so a finished last level is still current
        // and may have stars to show.
        if (config && level == config->maxLevel) ShowStars();
        if (SceneObject* pointer = world().Find("TargetPointer")) {
            // Above the button, among the buttons. On the canvas a unit is a reference pixel, so the
            // lift and the bob are in those units.
            pointer->SetParent(gameObject->parent(), false);
            pointer->localPosition = gameObject->localPosition + Vec3{0, 100, 0};
            world().tweens().MoveBy(
                pointer, {0, 20, 0},
                TweenArgs{.time = 1.0f, .ease = Ease::Linear, .loop = LoopType::PingPong, .local = true});
        }
    } else if (level < opened) {
        status = MAP_LEVEL_STATUS::OPENED;
        if (background) background->sprite = openedBackgroundSprite;
        ShowStars();
    }
    // A level whose file is not there yet says "soon" where its stars would be.
    const bool soon = !MapScene::LevelExists(level);
    if (comingSoon) comingSoon->SetActive(soon);
    for (const Ref<Image>& star : {star1, star2, star3})
        if (star && soon) star->gameObject->SetActive(false);
}

void UILevel::ShowStars() {
    const int stars = CoreData::instance ? CoreData::instance->GetLevelStar(level) : 0;
    // With no stars the sprites stay as the scene has them; with 2, the first two turn gold and
    // the third grey.
    if (stars < 1 || stars > 3) return;
    const Ref<Image> each[] = {star1, star2, star3};
    for (int k = 0; k < 3; ++k)
        if (each[k]) each[k]->sprite = k < stars ? starGoldSprite : starGreySprite;
}

void UILevel::LevelClick() {
    if (SFXManager::instance) SFXManager::instance->ButtonClickAudio();
    // LOCKED is the default that Start leaves on levels above the opened one; such a tap only
    // clicks.
    if (status == MAP_LEVEL_STATUS::LOCKED) return;
    if (MapScene* map = MapScene::Current()) map->ChooseLevel(level);
}

void UILevel::ShowHelp(int /*level*/) { StartRoutine(ShowHelpLater()); }

Routine UILevel::ShowHelpLater() {
    co_await WaitSeconds(0.5);
    // Looked up after the wait, as the map may have gone meanwhile.
    if (MapScene* map = MapScene::Current()) map->ShowMapTutorial();
}
