// The in-level coin shop ("ShopPopupPlay(Clone)"), opened when the player is short of coins:
// the five packages with their coins and prices.
#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

class Text;

class UIShopPopupPlay : public Component {
public:
    Ref<Text> coinAmount;
    Ref<Text> coin1, cost1, coin2, cost2, coin3, cost3, coin4, cost4, coin5, cost5;

    void Start() override;
    void Preview() override { Start(); }  // only its own labels
    // Once coins come in, the shortage it opened with gives way to the purse.
    void Update() override;
    void BuyButtonClick(int package);

private:
    int openedWith_ = 0;
};
