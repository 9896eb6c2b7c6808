/*
 * Hands the package number to the coin store's controller, or only logs it when none exists.
 */
#include "monetisation/CoinPurchase.h"

#include <string>

#include "monetisation/INAPP.h"
#include "platform/Log.h"

namespace CoinPurchase {
void Start(int package) {
    if (INAPP::Instance) INAPP::Instance->Buy(package);
    else Log::Debug("coin package " + std::to_string(package) + " asked for; there is no coin store");
}
}  // namespace CoinPurchase
