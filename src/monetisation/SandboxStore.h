// The billing service of the desktop game: a local store that takes no money. A purchase asks the
// player in a dialog of the game's own (or answers at once as its setting says), and the store
// then reports it through the same events a real store would. Its receipts are kept in the data
// folder until consumed, so a payment the game never credited is still owned after a restart.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Billing.h"

class SandboxStore : public BillingService {
public:
    enum class Answer { Dialog, Succeed, Fail, Cancel };
    static constexpr const char* kReceiptsFile = "sandbox_receipts.json";
    static constexpr int kCodeCancelled = 1;
    static constexpr int kCodeDeclined = 6;
    static constexpr int kCodeBusy = 7;
    static constexpr const char* kCancelledText = "Test purchase cancelled by the player";
    static constexpr const char* kDeclinedText = "Test purchase declined by the sandbox store";

    // Opens the confirmation dialog for a purchase; false when there is nowhere to show it.
    using OpenDialog = std::function<bool(const std::string& productId, const std::string& payload)>;

    SandboxStore(Answer answer, OpenDialog openDialog);
    static Answer AnswerNamed(const std::string& name);  // "succeed", "fail", "cancel"; else the dialog
    // The installed service when it is this store.
    static SandboxStore* Installed();
    static std::string ReceiptsPath();

    void Init(const BillingOptions& options) override;
    void QueryInventory() override;
    void Purchase(const std::string& productId, const std::string& developerPayload) override;
    void Consume(const BillingPurchase& purchase) override;
    void RestoreTransactions() override;

    // The dialog's answers: paid, or cancelled.
    void Pay(const std::string& productId, const std::string& developerPayload);
    void Decline();
    bool waitingForPlayer() const { return waiting_; }
    // The purchases paid and not consumed, oldest first.
    std::vector<BillingPurchase> Owned() const;

    // The receipts file's text as the store reads it: a receipt of the wrong shape is set aside
    // (kept in the file, never reported), the rest read. Nothing for a text that is no receipts at all.
    struct Receipts {
        long long nextOrder = 1;
        std::vector<BillingPurchase> owned;
        std::vector<std::string> setAside;
    };
    static std::optional<Receipts> Parse(std::string_view text);

private:
    Receipts Read() const;
    bool Write(const Receipts& r) const;

    Answer answer_;
    OpenDialog openDialog_;
    bool waiting_ = false;
};
