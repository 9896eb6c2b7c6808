/*
 * Hands a shop's chosen package to the store controller and fills the shop's labels from the
 * amounts and prices in `Configuration`.
 */
#include "monetisation/CoinPurchase.h"

#include <cstdio>
#include <string>

#include "model/Configuration.h"
#include "monetisation/INAPP.h"
#include "platform/Log.h"
#include "platform/Text.h"

namespace CoinPurchase {
void Start(int package) {
    if (INAPP::Instance) INAPP::Instance->Buy(package);
    else Log::Debug("coin package " + std::to_string(package) + " asked for; there is no coin store");
}

std::string PriceText(float price) {
    char buf[48];
    // Seven significant digits hide the float's rounding and drop trailing zeros: 0.99f widens to
    // 0.99000000953..., yet prints as $0.99.
    std::snprintf(buf, sizeof buf, "$%.7g", static_cast<double>(price));
    return buf;
}

void ShowPackages(const std::array<Text*, 5>& coins, const std::array<Text*, 5>& costs) {
    const Configuration* c = Configuration::instance.get();
    if (!c) return;
    const int amount[] = {c->product1Coin, c->product2Coin, c->product3Coin, c->product4Coin, c->product5Coin};
    const float price[] = {c->product1Price, c->product2Price, c->product3Price, c->product4Price, c->product5Price};
    // Slot k belongs to package k + 1 in both arrays, so slot 2 shows product 3.
    for (size_t k = 0; k < 5; ++k) {
        if (coins[k]) coins[k]->text = std::to_string(amount[k]);
        if (costs[k]) costs[k]->text = PriceText(price[k]);
    }
}
}  // namespace CoinPurchase
