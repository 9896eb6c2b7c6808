// Where buying a coin package begins: the map's shop calls it with the package (1 to 5). The store
// that takes the payment and credits the coins is connected here; until then a request is logged.
#pragma once

namespace CoinPurchase {
void Start(int package);
}  // namespace CoinPurchase
