/*
 * Writes the shop's labels once in Start, then polls the purse every frame and swaps the shortage
 * message for the balance once it differs from the opening amount. BuyButtonClick only starts a
 * purchase; its coins show up through that polling.
 */
#include "monetisation/UIShopPopupPlay.h"

#include <string>

#include "audio/SFXManager.h"
#include "model/Configuration.h"
#include "monetisation/CoinPurchase.h"
#include "platform/Text.h"
#include "progress/CoreData.h"

namespace {
int Coins() { return CoreData::instance ? CoreData::instance->GetPlayerCoin() : 0; }
}  // namespace

void UIShopPopupPlay::Start() {
    openedWith_ = Coins();
    if (coinAmount) coinAmount->text = "Insufficient Coins!";
    CoinPurchase::ShowPackages({coin1.get(), coin2.get(), coin3.get(), coin4.get(), coin5.get()},
                               {cost1.get(), cost2.get(), cost3.get(), cost4.get(), cost5.get()});
}

void UIShopPopupPlay::Update() {
    const int coins = Coins();
    // A purse that comes back to exactly the opening amount leaves the label as last written.
    if (!coinAmount || coins == openedWith_) return;
    const std::string line = "You have " + std::to_string(coins) + (coins == 1 ? " coin" : " coins");
    if (coinAmount->text != line) coinAmount->text = line;
}

void UIShopPopupPlay::BuyButtonClick(int package) {
    if (SFXManager::instance) SFXManager::instance->ButtonClickAudio();
    CoinPurchase::Start(package);
}
