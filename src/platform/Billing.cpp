/*
 * The billing service with no store behind it: its requests answer during the call itself with the
 * matching failure event, sent to whoever is subscribed. Listeners are held as plain pointers the
 * service does not own, so one must unsubscribe before it is destroyed. The functions in Billing
 * keep one service for the whole process and fall back to a default instance while none is
 * installed.
 */
#include "platform/Billing.h"

#include <algorithm>
#include <utility>

namespace {
constexpr const char* kNoStore = "no billing service on this device";

std::unique_ptr<BillingService>& Installed() {
    static std::unique_ptr<BillingService> service;
    return service;
}
}  // namespace

std::string BillingPurchase::ToString() const {
    return "{productId: " + productId + ", orderId: " + orderId + ", developerPayload: " + developerPayload + "}";
}

void BillingService::Init(const BillingOptions&) {
    Notify([](BillingListener& l) { l.OnBillingNotSupported(kNoStore); });
}
void BillingService::QueryInventory() {
    Notify([](BillingListener& l) { l.OnInventoryFailed(kNoStore); });
}
void BillingService::Purchase(const std::string&, const std::string&) {
    Notify([](BillingListener& l) { l.OnPurchaseFailed(-1, kNoStore); });
}
void BillingService::Consume(const BillingPurchase&) {
    Notify([](BillingListener& l) { l.OnConsumeFailed(kNoStore); });
}
void BillingService::RestoreTransactions() {
    Notify([](BillingListener& l) { l.OnRestoreFailed(kNoStore); });
}

void BillingService::Subscribe(BillingListener* listener) {
    // Null and repeats are dropped, so Notify tells a listener once per event.
    if (listener && !Subscribed(listener)) listeners_.push_back(listener);
}
void BillingService::Unsubscribe(BillingListener* listener) { std::erase(listeners_, listener); }
bool BillingService::Subscribed(const BillingListener* l) const {
    return std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end();
}

namespace Billing {
BillingService& Current() {
    static BillingService noStore;
    // Chosen anew on each call: after Install, fetch the service again, because the old one now
    // belongs to Install's caller.
    return Installed() ? *Installed() : noStore;
}
std::unique_ptr<BillingService> Install(std::unique_ptr<BillingService> service) {
    return std::exchange(Installed(), std::move(service));
}
}  // namespace Billing
