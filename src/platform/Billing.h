// The in-app billing service the game buys coins through, behind one interface. A real store
// plug-in implements `BillingService` and reports back through `BillingListener` on the game
// thread; the default has no store at all and says so, so every caller works without billing.
#pragma once

#include <memory>
#include <string>
#include <vector>

struct BillingPurchase {
    std::string productId;
    std::string developerPayload;
    std::string orderId;  // the store's receipt number, unique per payment
    std::string ToString() const;
};

struct BillingOptions {
    bool checkInventory = false;  // during initialisation
    int checkInventoryTimeoutMs = 20000;
    int discoveryTimeoutMs = 10000;
    std::vector<std::string> preferredStores;  // in order
    // Which store is used: the one that installed the app, then the best fit.
    bool installerStoreFirst = true;
};

// The ten events a billing service reports.
class BillingListener {
public:
    virtual ~BillingListener() = default;
    virtual void OnBillingSupported() {}
    virtual void OnBillingNotSupported(const std::string& /*text*/) {}
    virtual void OnInventoryReceived(const std::vector<BillingPurchase>& /*owned*/) {}
    virtual void OnInventoryFailed(const std::string& /*text*/) {}
    virtual void OnPurchaseSucceded(const BillingPurchase& /*purchase*/) {}
    virtual void OnPurchaseFailed(int /*code*/, const std::string& /*text*/) {}
    virtual void OnConsumeSucceeded(const BillingPurchase& /*purchase*/) {}
    virtual void OnConsumeFailed(const std::string& /*text*/) {}
    virtual void OnTransactionRestored(const std::string& /*productId*/) {}
    virtual void OnRestoreFailed(const std::string& /*text*/) {}
};

class BillingService {
public:
    static constexpr const char* kGooglePlay = "Google Play";
    static constexpr const char* kAppleAppStore = "Apple App Store";

    virtual ~BillingService() = default;

    virtual void MapProduct(const std::string& /*store*/, const std::string& /*productId*/) {}
    virtual void Init(const BillingOptions& options);
    virtual void QueryInventory();
    virtual void Purchase(const std::string& productId, const std::string& developerPayload);
    virtual void Consume(const BillingPurchase& purchase);
    virtual void RestoreTransactions();

    void Subscribe(BillingListener* listener);
    void Unsubscribe(BillingListener* listener);

protected:
    // Tells every listener subscribed now; one that unsubscribes meanwhile is skipped.
    template <class F>
    void Notify(F&& tell) {
        const std::vector<BillingListener*> now = listeners_;
        for (BillingListener* l : now)
            if (Subscribed(l)) tell(*l);
    }
    bool Subscribed(const BillingListener* l) const;

private:
    std::vector<BillingListener*> listeners_;
};

namespace Billing {
// The installed service; the no-store default until one is installed.
BillingService& Current();
// Replaces the service and hands back the one it replaces; null goes back to the default.
// Listeners of the old one are not moved.
std::unique_ptr<BillingService> Install(std::unique_ptr<BillingService> service);
}  // namespace Billing
