// Where buying a coin package begins: the map's shop calls it with the package (1 to 5). The store
// controller (`INAPP`) takes it to the billing service.
#pragma once

namespace CoinPurchase {
void Start(int package);
}  // namespace CoinPurchase
