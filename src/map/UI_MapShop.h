// The map's coin shop ("ShopPopupMap(Clone)"): five coin packages with their prices.
#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

class Image;
class Text;

class UI_MapShop : public Component {
public:
    Ref<Image> topBar;  // the ribbon, its centre this far below the card's top edge
    static constexpr float kRibbonInset = 40;
    Ref<Text> coin1, cost1, coin2, cost2, coin3, cost3, coin4, cost4, coin5, cost5;

    void Start() override;
    void Preview() override { Start(); }  // only its own ribbon and prices
    // A package's buy button: the coin purchase starts here.
    void BuyButtonClick(int package);
};
