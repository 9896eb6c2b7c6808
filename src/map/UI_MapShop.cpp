#include "map/UI_MapShop.h"

#include <cstdio>
#include <string>

#include "audio/SFXManager.h"
#include "model/Configuration.h"
#include "monetisation/CoinPurchase.h"
#include "platform/Camera.h"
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
    const Camera* cam = Camera::main.get();
    const float w = cam ? static_cast<float>(cam->pixelWidth) : 720,
                h = cam ? static_cast<float>(cam->pixelHeight) : 1280;
    // Along the top edge of the screen, hanging down from it.
    if (topBar) {
        const auto* rect = topBar->gameObject->GetComponent<RectTransform>();
        topBar->gameObject->localPosition = {0, 720 * h / w * 0.5f - (rect ? rect->height * 0.5f : 0), 0};
    }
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
        if (row.cost) row.cost->text = PriceText(row.price);
    }
}

void UI_MapShop::BuyButtonClick(int package) {
    if (SFXManager::instance) SFXManager::instance->ButtonClickAudio();
    CoinPurchase::Start(package);
}
