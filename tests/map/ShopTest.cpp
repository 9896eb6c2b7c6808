/*
 * Checks the shop's price text: a dollar sign, decimals only where needed, and no trailing zeros,
 * so 19.5 gives "$19.5".
 */
#include <gtest/gtest.h>

#include "monetisation/CoinPurchase.h"

TEST(MapShop, PricesShowInTheGeneralNumberFormat) {
    const struct {
        float price;
        const char* shown;
    } cases[] = {{0.99f, "$0.99"}, {5.0f, "$5"}, {4.99f, "$4.99"}, {19.5f, "$19.5"}, {1234.5f, "$1234.5"}, {0, "$0"}};
    for (const auto& c : cases) EXPECT_EQ(CoinPurchase::PriceText(c.price), c.shown) << c.price;
}
