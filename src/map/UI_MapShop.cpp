#include "map/UI_MapShop.h"

#include "audio/SFXManager.h"
#include "monetisation/CoinPurchase.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/RectTransform.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"

void UI_MapShop::Start() {
    // On the card's top edge, as every popup wears its ribbon: at the top of the screen it floated
    // far above the card.
    const auto* card = gameObject->GetComponent<RectTransform>();
    if (topBar && card) topBar->gameObject->localPosition = {0, card->height * 0.5f - kRibbonInset, 0};
    CoinPurchase::ShowPackages({coin1.get(), coin2.get(), coin3.get(), coin4.get(), coin5.get()},
                               {cost1.get(), cost2.get(), cost3.get(), cost4.get(), cost5.get()});
}

void UI_MapShop::BuyButtonClick(int package) {
    if (SFXManager::instance) SFXManager::instance->ButtonClickAudio();
    CoinPurchase::Start(package);
}
