#include "map/UI_MapShop.h"

#include <cstdio>
#include <string>

#include "audio/SFXManager.h"
#include "model/Configuration.h"
#include "monetisation/CoinPurchase.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/RectTransform.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"

std::string UI_MapShop::PriceText(float price) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "$%.7g", static_cast<double>(price));
    return buf;
}

void UI_MapShop::Start() {
    // On the card's top edge, as every popup wears its ribbon: at the top of the screen it floated
    // far above the card.
    const auto* card = gameObject->GetComponent<RectTransform>();
    if (topBar && card) topBar->gameObject->localPosition = {0, card->height * 0.5f - kRibbonInset, 0};
    UI_MapShop::ShowPackages({coin1.get(), coin2.get(), coin3.get(), coin4.get(), coin5.get()},
                             {cost1.get(), cost2.get(), cost3.get(), cost4.get(), cost5.get()});
}

void UI_MapShop::ShowPackages(const std::array<Text*, 5>& coins, const std::array<Text*, 5>& costs) {
    const Configuration* c = Configuration::instance.get();
    if (!c) return;
    const int amount[] = {c->product1Coin, c->product2Coin, c->product3Coin, c->product4Coin, c->product5Coin};
    const float price[] = {c->product1Price, c->product2Price, c->product3Price, c->product4Price, c->product5Price};
    for (size_t k = 0; k < 5; ++k) {
        if (coins[k]) coins[k]->text = std::to_string(amount[k]);
        if (costs[k]) costs[k]->text = PriceText(price[k]);
    }
}

void UI_MapShop::BuyButtonClick(int package) {
    if (SFXManager::instance) SFXManager::instance->ButtonClickAudio();
    CoinPurchase::Start(package);
}
