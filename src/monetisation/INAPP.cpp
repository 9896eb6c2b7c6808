/*
 * Turns what the billing service reports into coins in the save. `Awake` subscribes to the events,
 * `Start` names the products and starts billing, and once billing is supported the inventory is
 * asked for. New purchases and those found in the inventory take the same path through
 * `CreditAndConsume`, which credits first and consumes after. The order id ties the steps
 * together: the ledger remembers it from the credit until the store has let the purchase go.
 */
#include "monetisation/INAPP.h"

#include "platform/Log.h"
#include "platform/SingleInstance.h"
#include "progress/CoreData.h"

std::string INAPP::LedgerPath() { return PurchaseLedger::Path(); }

void INAPP::Awake() {
    // A second copy leaves before subscribing, so one payment is not handled by two controllers.
    // Its `subscribed_` stays false, and `OnDestroy` then leaves the service alone.
    if (!ClaimSingleInstance(this, Instance)) return;
    Billing::Current().Subscribe(this);
    subscribed_ = true;
}

void INAPP::OnDestroy() {
    if (subscribed_) Billing::Current().Unsubscribe(this);
    subscribed_ = false;
}

void INAPP::Start() {
    if (Instance.get() != this) return;
    BillingService& billing = Billing::Current();
    // Both stores use the same identifiers, and they are mapped before `Init` starts billing.
    for (const std::string& id : productIds) {
        billing.MapProduct(BillingService::kGooglePlay, id);
        billing.MapProduct(BillingService::kAppleAppStore, id);
    }
    BillingOptions options;
    options.checkInventory = false;
    options.checkInventoryTimeoutMs = 20000;
    options.discoveryTimeoutMs = 10000;
    options.preferredStores = {BillingService::kGooglePlay, BillingService::kAppleAppStore};
    options.installerStoreFirst = true;
    billing.Init(options);
}

int INAPP::PackageOf(const std::string& productId) const {
    // A product left unset has an empty identifier too, so without this an empty id would match it
    // and be credited as that package.
    if (productId.empty()) return 0;
    for (size_t k = 0; k < productIds.size(); ++k)
        if (productIds[k] == productId) return static_cast<int>(k) + 1;
    return 0;
}

void INAPP::Buy(int package) {
    // Packages count from 1 and the array from 0: package 5 reads index 4, while 0 or 6 buys
    // nothing.
    if (package < 1 || package > static_cast<int>(productIds.size())) return;
    Billing::Current().Purchase(productIds[package - 1], "");
}

void INAPP::OnBillingSupported() {
    _isInitialized = true;
    Log::Debug("billingSupportedEvent");
    // What was paid and never credited waits in the inventory.
    StartRoutine(QueryInventoryLater());
}

Routine INAPP::QueryInventoryLater() {
    co_await WaitSeconds(1.0);
    Billing::Current().QueryInventory();
}

void INAPP::OnBillingNotSupported(const std::string& text) { Log::Debug("billingNotSupportedEvent: " + text); }

void INAPP::OnInventoryReceived(const std::vector<BillingPurchase>& owned) {
    std::string listed;
    for (const BillingPurchase& p : owned) listed += (listed.empty() ? "" : ", ") + p.ToString();
    Log::Debug("queryInventorySucceededEvent: [" + listed + "]");
    for (const BillingPurchase& p : owned) CreditAndConsume(p);
    // Orders consumed while the ledger could not note it would otherwise stay for ever.
    if (CoreData::instance) {
        // An order the store still lists keeps its ledger entry even if it was just credited. Its
        // consumption may yet fail, and without the entry the next inventory would credit it
        // again.
        std::vector<std::string> orders;
        for (const BillingPurchase& p : owned) orders.push_back(p.orderId);
        CoreData::instance->ForgetOrdersOtherThan(orders);
    }
}

void INAPP::OnInventoryFailed(const std::string& text) { Log::Debug("queryInventoryFailedEvent: " + text); }

void INAPP::OnPurchaseSucceded(const BillingPurchase& purchase) {
    Log::Debug("Purchase succeded: " + purchase.productId + "; Payload: " + purchase.developerPayload);
    CreditAndConsume(purchase);
}

void INAPP::CreditAndConsume(const BillingPurchase& purchase) {
    const int package = PackageOf(purchase.productId);
    // The purchase is not consumed either, so it stays with the store. Without the player's data
    // there is nowhere to put the coins.
    if (!package || !CoreData::instance) return;  // none of ours: nothing is credited
    // Package 3 reads index 2, which is 218 coins.
    const int coins = kCoins[static_cast<size_t>(package - 1)];
    // Consumed only once its coins are in the save; otherwise the store keeps it for a later start.
    switch (CoreData::instance->CreditOrder(purchase.orderId, purchase.productId, coins)) {
        case CoreData::Credit::Credited:
            Log::Debug("product" + std::to_string(package) + purchase.productId);
            break;
        // The coins came in an earlier try whose consumption did not finish. No more are given,
        // but the purchase still goes on to `Consume`, or the store would go on listing it and the
        // package could not be freed.
        case CoreData::Credit::AlreadyCredited:
            break;
        case CoreData::Credit::NotSaved:
            Log::Error("the purchase " + purchase.orderId +
                       " is not saved; it stays with the store until a later start");
            return;
    }
    Billing::Current().Consume(purchase);
}

void INAPP::OnPurchaseFailed(int code, const std::string& text) {
    (void)code;
    Log::Debug("purchaseFailedEvent: " + text);
}

void INAPP::OnConsumeSucceeded(const BillingPurchase& purchase) {
    Log::Debug("consumePurchaseSucceededEvent: " + purchase.ToString());
    // Only now can the entry go: the store has given the purchase up, so no later inventory should
    // bring this order back.
    if (!purchase.orderId.empty() && CoreData::instance) CoreData::instance->ForgetOrder(purchase.orderId);
}

void INAPP::OnConsumeFailed(const std::string& text) { Log::Debug("consumePurchaseFailedEvent: " + text); }
void INAPP::OnTransactionRestored(const std::string& productId) { Log::Debug("Transaction restored: " + productId); }
void INAPP::OnRestoreFailed(const std::string& text) { Log::Debug("Transaction restore failed: " + text); }
