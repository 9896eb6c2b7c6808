/*
 * Carries out the player's choice after a lost level. The first accepted choice sets leaving_,
 * after which further clicks only make their sound. Exit, skip and the usual replay end in Leave,
 * which starts the transition; replay and skip first put a stage number in autoPopup. Keeping on
 * closes this popup instead, and OnRewardedVideoEnded either resumes the board or shows the loss
 * again.
 */
#include "play/UILosePopup.h"

#include <string>

#include "audio/SFXManager.h"
#include "board/itemGrid.h"
#include "level/StageLoader.h"
#include "model/Configuration.h"
#include "monetisation/AdSetting.h"
#include "platform/Advertising.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "play/UITop.h"
#include "progress/CoreData.h"
#include "ui/Popup.h"
#include "ui/SceneTransition.h"

namespace {
void Click() {
    if (SFXManager::instance) SFXManager::instance->ButtonClickAudio();
}

itemGrid* Board() {
    World* world = World::Current();
    SceneObject* o = world ? world->Find("Board") : nullptr;
    return o ? o->GetComponent<itemGrid>() : nullptr;
}

int Coins() { return CoreData::instance ? CoreData::instance->GetPlayerCoin() : 0; }
}  // namespace

bool UILosePopup::CanKeepPlaying() {
    const Configuration* config = Configuration::instance.get();
    return config && Coins() >= config->keepPlayingCost && Ads::Current().IsRewardedVideoReady();
}

void UILosePopup::Start() {
    if (coinText) coinText->text = std::to_string(Coins());
    if (skipCost && Configuration::instance) skipCost->text = std::to_string(Configuration::instance->skipLevelCost);
    if (keepButton) keepButton->SetActive(CanKeepPlaying());
}

void UILosePopup::Leave() {
    leaving_ = true;
    AdSetting::InterstitialAfterResult(StageLoader::instance ? StageLoader::instance->Stage : 0);
    if (toMap) toMap->PerformTransition();  // the transition asks for the banner
}

void UILosePopup::ExitButtonClick() {
    Click();
    if (leaving_) return;
    Leave();
}

void UILosePopup::ReplayButtonClick() {
    Click();
    if (leaving_) return;
    // A level file played on its own has no place on the map: it is played again at once.
    if (StageLoader::instance && StageLoader::instance->preloaded && toMap) {
        // This path bypasses Leave, and with it the interstitial, so it has to set leaving_
        // itself.
        leaving_ = true;
        toMap->scene = "Level";
        toMap->PerformTransition();
        return;
    }
    if (Configuration::instance && StageLoader::instance)
        Configuration::instance->autoPopup = StageLoader::instance->Stage;
    Leave();
}

void UILosePopup::SkipButtonClick() {
    Click();
    Configuration* config = Configuration::instance.get();
    CoreData* data = CoreData::instance.get();
    // A balance equal to the cost is enough; one coin less and the click does nothing more.
    if (leaving_ || !config || !data || data->GetPlayerCoin() < config->skipLevelCost) return;
    if (SFXManager::instance) SFXManager::instance->CoinPayAudio();
    data->SavePlayerCoin(data->GetPlayerCoin() - config->skipLevelCost);
    // The board is saved as for a win: the next stage may open, and a star bonus is added to what
    // the payment left. With 100 coins, a cost of 70 and a bonus of 10, the player ends with 40.
    if (itemGrid* board = Board()) board->SaveLevelInfo();
    if (StageLoader::instance) config->autoPopup = StageLoader::instance->Stage + 1;
    Leave();
}

void UILosePopup::KeepButtonClick() {
    Click();
    // Checked again because the button's visibility was settled once in Start, and the video or
    // the coins may have changed since.
    if (leaving_ || !CanKeepPlaying()) return;
    leaving_ = true;
    if (auto* popup = gameObject->GetComponent<Popup>()) popup->Close();
    rewardedVideoAds::showRewardedVideo(&UILosePopup::OnRewardedVideoEnded);
}

// Runs after the popup was told to close, so it uses no instance and finds the board by name.
void UILosePopup::OnRewardedVideoEnded(bool rewarded, int reward) {
    itemGrid* board = Board();
    if (!board) return;
    const Configuration* config = Configuration::instance.get();
    const bool paid = config && Coins() >= config->keepPlayingCost;
    if (!rewarded || reward < 1 || !paid) {
        board->OpenLosePopup();
        return;
    }
    // The reward is the new move count, not an addition: a reward of 5 leaves exactly 5 moves.
    board->moveLeft = reward;
    if (board->UITop) board->UITop->Set5Moves(reward);
    // Clearing the result makes LeaveLevel::Costs true again, and the waiting state lets
    // DecideEndOfMove judge the next move; in another state it would decide nothing.
    board->resultShown = itemGrid::Result::NONE;
    board->state = GAME_STATE::WAITING_USER_SWAP;
    board->checkHintCall = 0;
    board->Hint();
}
