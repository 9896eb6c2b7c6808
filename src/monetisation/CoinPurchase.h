// The five coin packages as the shops show them, and where buying one begins: a shop calls it with
// the package (1 to 5). The store controller (`INAPP`) takes it to the billing service.
#pragma once

#include <array>
#include <string>

class Text;

namespace CoinPurchase {
void Start(int package);
// "$" and a price in the general number format: $0.99, $5.
std::string PriceText(float price);
// The five packages' coins and prices on their labels (a missing label is skipped).
void ShowPackages(const std::array<Text*, 5>& coins, const std::array<Text*, 5>& costs);
}  // namespace CoinPurchase
