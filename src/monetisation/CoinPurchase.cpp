#include "monetisation/CoinPurchase.h"

#include <string>

#include "platform/Log.h"

namespace CoinPurchase {
void Start(int package) { Log::Debug("coin package " + std::to_string(package) + " asked for; no store is connected"); }
}  // namespace CoinPurchase
