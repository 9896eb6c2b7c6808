#include "monetisation/UIShopPopupPlay.h"

#include <string>

#include "audio/SFXManager.h"
#include "model/Configuration.h"
#include "monetisation/CoinPurchase.h"
#include "platform/Text.h"

void UIShopPopupPlay::Start() {
    if (coinAmount) coinAmount->text = "Insufficient Coins!";
    CoinPurchase::ShowPackages({coin1.get(), coin2.get(), coin3.get(), coin4.get(), coin5.get()},
                               {cost1.get(), cost2.get(), cost3.get(), cost4.get(), cost5.get()});
}

void UIShopPopupPlay::BuyButtonClick(int package) {
    if (SFXManager::instance) SFXManager::instance->ButtonClickAudio();
    CoinPurchase::Start(package);
}
