/*
 * Shows the result of a won level and leads back to the map. Start takes the stars and score from
 * the board, fills the labels, hides the stars and the button row, and gives back a life.
 * ShowStars then reveals the earned stars in turn and brings the button row back last, so the way
 * out appears only after the show. LeaveToMap stores the level to open next and hands over to the
 * interstitial.
 */
#include "play/UIWinPopup.h"

#include <string>

#include "blast/BlastEffects.h"
#include "board/itemGrid.h"
#include "level/StageLoader.h"
#include "model/Configuration.h"
#include "monetisation/AdSetting.h"
#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"
#include "platform/World.h"

namespace {
void SetShown(const Ref<Image>& image, bool shown) {
    if (image) image->gameObject->SetActive(shown);
}
}  // namespace

void UIWinPopup::Start() {
    // Without a board the star count and score keep their defaults of 0, and the popup still
    // opens.
    if (SceneObject* o = world().Find("Board"))
        if (const itemGrid* board = o->GetComponent<itemGrid>()) {
            star = board->star;
            score = board->score;
        }
    const int stage = StageLoader::instance ? StageLoader::instance->Stage : 0;
    if (levelText) levelText->text = "Level " + std::to_string(stage);
    SetShown(star1, false);
    SetShown(star2, false);
    SetShown(star3, false);
    // The routine reads star, so the board has to be read first; it opens with a wait, so the row
    // can still be hidden after it starts.
    StartRoutine(ShowStars());
    ShowButtonRow(false);
    Configuration* config = Configuration::instance.get();
    // This only prints the bonus; the purse is not changed here.
    if (bonusText && config)
        bonusText->text = std::to_string(star == 3   ? config->bonus3Star
                                         : star == 2 ? config->bonus2Star
                                         : star == 1 ? config->bonus1Star
                                                     : 0);
    if (scoreText) scoreText->text = "Score: " + std::to_string(score);
    if (config && stage == config->maxLevel && buttonText) buttonText->text = "Close";
    // The life the level cost comes back with the win.
    if (config) config->life = std::min(config->life + 1, config->maxLife);
}

// The row is reached through the label's parent, so without buttonText nothing is shown or hidden.
void UIWinPopup::ShowButtonRow(bool shown) {
    if (buttonText && buttonText->gameObject->parent()) buttonText->gameObject->parent()->SetActive(shown);
}

void UIWinPopup::Burst(const Ref<Image>& on) {
    if (on) BlastEffects::Spawn(Configuration::StarExplode(), UiWorldPoint(on->gameObject));
}

// Three stars appear at about 1, 1.5 and 2 seconds and the button row at 4; with one star or none
// the row comes at 3. A count outside 1 to 3 skips the stars but still reaches the row, so the
// player can leave.
Routine UIWinPopup::ShowStars() {
    co_await WaitSeconds(1.0);
    if (star >= 1 && star <= 3) {
        SetShown(star1, true);
        BlastEffects::Play(&SFXManager::Star1Audio);
        Burst(star1);
        if (star >= 2) {
            co_await WaitSeconds(0.5);
            SetShown(star2, true);
            BlastEffects::Play(&SFXManager::Star2Audio);
            Burst(star2);
            if (star == 3) {
                co_await WaitSeconds(0.5);
                SetShown(star3, true);
                BlastEffects::Play(&SFXManager::Star3Audio);
                Burst(star3);
            }
        }
    }
    co_await WaitSeconds(1.0);
    co_await WaitSeconds(1.0);
    ShowButtonRow(true);
}

void UIWinPopup::LeaveToMap() {
    // The next level is stored before the interstitial is asked for, so it is in place whatever
    // the ad does.
    MapAutoPopup();
    AdSetting::InterstitialAfterResult(StageLoader::instance ? StageLoader::instance->Stage : 0);
}

void UIWinPopup::MapAutoPopup() {
    Configuration* config = Configuration::instance.get();
    // Winning level 7 stores 8.
    if (config && StageLoader::instance) config->autoPopup = StageLoader::instance->Stage + 1;
}
