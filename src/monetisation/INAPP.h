// The coin store's controller: starts billing, starts the purchases of the five coin packages and
// credits what the store reports as paid. Every purchase is consumed once credited, so a package
// can be bought again; one paid but never credited (the game ended in between) is credited and
// consumed when billing next starts. The ledger beside the save makes each payment credit once.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/Billing.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "progress/PurchaseLedger.h"

class INAPP : public Component, public BillingListener {
public:
    static inline Ref<INAPP> Instance;
    static constexpr std::array<int, 5> kCoins = {60, 128, 218, 400, 600};
    static constexpr const char* kLedgerFile = PurchaseLedger::kFile;

    bool _isInitialized = false;
    // The store's identifiers of product 1 ... 5: settings, filled in before the controller starts.
    std::array<std::string, 5> productIds;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void p1() { Buy(1); }
    void p2() { Buy(2); }
    void p3() { Buy(3); }
    void p4() { Buy(4); }
    void p5() { Buy(5); }
    void Buy(int package);
    // 1 ... 5 for a product identifier, 0 for one that is none of ours.
    int PackageOf(const std::string& productId) const;

    void OnBillingSupported() override;
    void OnBillingNotSupported(const std::string& text) override;
    void OnInventoryReceived(const std::vector<BillingPurchase>& owned) override;
    void OnInventoryFailed(const std::string& text) override;
    void OnPurchaseSucceded(const BillingPurchase& purchase) override;
    void OnPurchaseFailed(int code, const std::string& text) override;
    void OnConsumeSucceeded(const BillingPurchase& purchase) override;
    void OnConsumeFailed(const std::string& text) override;
    void OnTransactionRestored(const std::string& productId) override;
    void OnRestoreFailed(const std::string& text) override;

    static std::string LedgerPath();

private:
    // Credits a paid purchase unless the ledger shows it was, then consumes it once the coins are saved.
    void CreditAndConsume(const BillingPurchase& purchase);
    Routine QueryInventoryLater();
    bool subscribed_ = false;
};
