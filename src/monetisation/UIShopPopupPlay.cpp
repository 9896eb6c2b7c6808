#include "monetisation/UIShopPopupPlay.h"

#include <string>

#include "audio/SFXManager.h"
#include "map/UI_MapShop.h"
#include "model/Configuration.h"
#include "monetisation/CoinPurchase.h"
#include "platform/Text.h"

void UIShopPopupPlay::Start() {
    if (coinAmount) coinAmount->text = "Insufficient Coins!";
    const Configuration* c = Configuration::instance.get();
    if (!c) return;
    const struct {
        const Ref<Text>& coin;
        const Ref<Text>& cost;
        int coins;
        float price;
    } rows[] = {{coin1, cost1, c->product1Coin, c->product1Price},
                {coin2, cost2, c->product2Coin, c->product2Price},
                {coin3, cost3, c->product3Coin, c->product3Price},
                {coin4, cost4, c->product4Coin, c->product4Price},
                {coin5, cost5, c->product5Coin, c->product5Price}};
    for (const auto& row : rows) {
        if (row.coin) row.coin->text = std::to_string(row.coins);
        if (row.cost) row.cost->text = UI_MapShop::PriceText(row.price);
    }
}

void UIShopPopupPlay::BuyButtonClick(int package) {
    if (SFXManager::instance) SFXManager::instance->ButtonClickAudio();
    CoinPurchase::Start(package);
}
