#include "monetisation/INAPP.h"

#include <nlohmann/json.hpp>

#include "platform/Files.h"
#include "platform/JsonText.h"
#include "platform/Log.h"
#include "platform/SingleInstance.h"
#include "progress/CoreData.h"

namespace {
using Json = nlohmann::ordered_json;

// One entry per payment being credited: the purse before and after, and whether the new purse
// was saved. An entry leaves once the store has consumed its purchase.
struct Ledger {
    Json entries = Json::array();

    static Ledger Read() {
        Ledger l;
        bool tooLarge = false;
        const auto text = Files::ReadAll(INAPP::LedgerPath(), 1 << 20, tooLarge);
        if (!text) return l;
        JsonText::Failure failure;
        const auto parsed = JsonText::ParseOrdered(*text, failure);
        if (parsed && parsed->is_object() && parsed->contains("crediting") && (*parsed)["crediting"].is_array())
            l.entries = (*parsed)["crediting"];
        else
            Log::Error(std::string(INAPP::kLedgerFile) + " cannot be read; purchases are credited as new");
        return l;
    }
    bool Write() const {
        Json j;
        j["crediting"] = entries;
        return Files::WriteAtomic(INAPP::LedgerPath(), j.dump(1) + "\n");
    }
    Json* Find(const std::string& order) {
        for (Json& e : entries)
            if (e.is_object() && e.value("order", std::string()) == order) return &e;
        return nullptr;
    }
    void Drop(const std::string& order) {
        for (auto it = entries.begin(); it != entries.end(); ++it)
            if (it->is_object() && it->value("order", std::string()) == order) {
                entries.erase(it);
                return;
            }
    }
};

int Purse() { return CoreData::instance ? CoreData::instance->GetPlayerCoin() : 0; }
}  // namespace

std::string INAPP::LedgerPath() { return Files::PersistentDataPath() + "/" + kLedgerFile; }

void INAPP::Awake() {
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
    if (productId.empty()) return 0;
    for (size_t k = 0; k < productIds.size(); ++k)
        if (productIds[k] == productId) return static_cast<int>(k) + 1;
    return 0;
}

void INAPP::Buy(int package) {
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
}

void INAPP::OnInventoryFailed(const std::string& text) { Log::Debug("queryInventoryFailedEvent: " + text); }

void INAPP::OnPurchaseSucceded(const BillingPurchase& purchase) {
    Log::Debug("Purchase succeded: " + purchase.productId + "; Payload: " + purchase.developerPayload);
    CreditAndConsume(purchase);
}

void INAPP::CreditAndConsume(const BillingPurchase& purchase) {
    const int package = PackageOf(purchase.productId);
    if (!package || !CoreData::instance) return;  // none of ours: nothing is credited
    const int coins = kCoins[static_cast<size_t>(package - 1)];
    const std::string& order = purchase.orderId;
    Ledger ledger = Ledger::Read();
    Json* entry = order.empty() ? nullptr : ledger.Find(order);
    // Cut short after the purse was saved but before the entry said so: the purse tells.
    const bool credited = entry && (entry->value("credited", false) || Purse() == entry->value("after", -1));
    if (!credited) {
        const int before = Purse(), after = before + coins;
        if (!order.empty()) {
            if (entry) ledger.Drop(order);
            ledger.entries.push_back({{"order", order}, {"product", purchase.productId}, {"before", before},
                                      {"after", after}, {"credited", false}});
            if (!ledger.Write()) {
                Log::Error("the purchase " + order + " cannot be recorded; it is credited when billing next starts");
                return;
            }
        }
        CoreData::instance->SavePlayerCoin(after);
        Log::Debug("product" + std::to_string(package) + purchase.productId);
        if (!order.empty()) {
            ledger.Find(order)->operator[]("credited") = true;
            ledger.Write();  // without it the purse still tells, as long as it is unchanged
        }
    }
    Billing::Current().Consume(purchase);
}

void INAPP::OnPurchaseFailed(int code, const std::string& text) {
    (void)code;
    Log::Debug("purchaseFailedEvent: " + text);
}

void INAPP::OnConsumeSucceeded(const BillingPurchase& purchase) {
    Log::Debug("consumePurchaseSucceededEvent: " + purchase.ToString());
    if (purchase.orderId.empty()) return;
    Ledger ledger = Ledger::Read();
    if (!ledger.Find(purchase.orderId)) return;
    ledger.Drop(purchase.orderId);
    ledger.Write();
}

void INAPP::OnConsumeFailed(const std::string& text) { Log::Debug("consumePurchaseFailedEvent: " + text); }
void INAPP::OnTransactionRestored(const std::string& productId) { Log::Debug("Transaction restored: " + productId); }
void INAPP::OnRestoreFailed(const std::string& text) { Log::Debug("Transaction restore failed: " + text); }
