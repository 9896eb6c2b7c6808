/*
 * Plays a billing store out of one JSON file of receipts. `Purchase` answers at once or opens the
 * dialog, which later calls `Pay` or `Decline`; `Pay` adds a receipt and `Consume` removes it. No
 * receipts are held in memory: each operation reads the whole file, changes its own copy and
 * writes it back before reporting success. Beyond the file, the only state that changes is
 * `waiting_`, which allows one open dialog at a time.
 */
#include "monetisation/SandboxStore.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <random>

#include "platform/Files.h"
#include "platform/JsonText.h"
#include "platform/Log.h"

namespace {
using Json = nlohmann::ordered_json;
}

SandboxStore::SandboxStore(Answer answer, OpenDialog openDialog)
    : answer_(answer), openDialog_(std::move(openDialog)) {}

// The match is exact, so "Fail" with a capital gives the dialog.
SandboxStore::Answer SandboxStore::AnswerNamed(const std::string& name) {
    if (name == "succeed") return Answer::Succeed;
    if (name == "fail") return Answer::Fail;
    if (name == "cancel") return Answer::Cancel;
    return Answer::Dialog;
}

SandboxStore* SandboxStore::Installed() { return dynamic_cast<SandboxStore*>(&Billing::Current()); }

std::string SandboxStore::ReceiptsPath() { return Files::PersistentDataPath() + "/" + kReceiptsFile; }

namespace {
// A missing key is fine and later reads as empty text. One that holds something other than text
// must be caught here, because the JSON library's `value` would throw on it.
bool TextOrMissing(const Json& e, const char* key) {
    const auto it = e.find(key);
    return it == e.end() || it->is_string();
}

// A receipt of the wrong shape names no purchase the store could report: nothing, and it is set aside.
std::optional<BillingPurchase> ReadReceipt(const Json& e) {
    // The order is required, as `Consume` finds a receipt by it.
    if (!e.is_object() || !e.contains("order") || !e["order"].is_string() || !TextOrMissing(e, "product") ||
        !TextOrMissing(e, "payload"))
        return std::nullopt;
    return BillingPurchase{e.value("product", std::string()), e.value("payload", std::string()),
                           e["order"].get<std::string>()};
}

// The next order number as stored; one beyond what a number holds stops at the most.
long long ReadNextOrder(const Json& value) {
    // Compared while still unsigned, since converting a larger number first could turn it
    // negative.
    if (value.is_number_unsigned())
        return value.get<unsigned long long>() > LLONG_MAX ? LLONG_MAX : value.get<long long>();
    // Negative numbers get here: -4 becomes 1. Fractions, text and null fall through to 1 as well.
    if (value.is_number_integer()) return std::max(1LL, value.get<long long>());
    return 1;
}

// Order ids are never used twice, even after the receipts are lost and the count starts again.
std::string OrderTag() {
    std::random_device device;
    // Two numbers of eight hex digits each, and the closing zero.
    char tag[17];
    std::snprintf(tag, sizeof tag, "%08x%08x", device(), device());
    return tag;
}
}  // namespace

std::optional<SandboxStore::Receipts> SandboxStore::Parse(std::string_view text) {
    JsonText::Failure failure;
    const auto j = JsonText::ParseOrdered(text, failure);
    // Only a text that is no JSON object fails as a whole. Missing keys keep their defaults, so {}
    // reads as order 1 with nothing owned.
    if (!j || !j->is_object()) return std::nullopt;
    Receipts r;
    if (auto it = j->find("next_order"); it != j->end()) r.nextOrder = ReadNextOrder(*it);
    if (auto it = j->find("owned"); it != j->end()) {
        // An "owned" that is no list is kept whole among the set-aside entries; otherwise the next
        // write would lose it.
        if (!it->is_array())
            r.setAside.push_back(Json{{"owned", *it}}.dump());
        else
            for (const Json& e : *it)
                if (auto receipt = ReadReceipt(e))
                    r.owned.push_back(std::move(*receipt));
                else
                    r.setAside.push_back(e.dump());
    }
    // Entries set aside earlier were written as strings and are taken as they stand. Dumping them
    // again would add another layer of quotes at every read and write.
    if (auto it = j->find("set_aside"); it != j->end() && it->is_array())
        for (const Json& e : *it) r.setAside.push_back(e.is_string() ? e.get<std::string>() : e.dump());
    return r;
}

SandboxStore::Receipts SandboxStore::Read() const {
    bool tooLarge = false;
    const auto text = Files::ReadAll(ReceiptsPath(), Files::kMostDataFileBytes, tooLarge);
    // No text counts as no receipts yet. A file over the size limit has no text to parse either,
    // but goes on to be moved aside.
    if (!text && !tooLarge) return {};
    if (auto r = text ? Parse(*text) : std::nullopt) {
        for (const std::string& e : r->setAside) Log::Error(std::string(kReceiptsFile) + ": receipt set aside: " + e);
        return std::move(*r);
    }
    // Kept for whoever looks into it; the store goes on with none owned.
    Files::MoveAside(ReceiptsPath(), ".unreadable");
    Log::Error(std::string(kReceiptsFile) + " cannot be read; it was moved aside");
    return {};
}

bool SandboxStore::Write(const Receipts& r) const {
    Json j;
    j["next_order"] = r.nextOrder;
    Json owned = Json::array();
    for (const BillingPurchase& p : r.owned)
        owned.push_back({{"order", p.orderId}, {"product", p.productId}, {"payload", p.developerPayload}});
    j["owned"] = owned;
    if (!r.setAside.empty()) j["set_aside"] = r.setAside;
    // The result must be checked: a caller may report a change only once it is written.
    return Files::WriteAtomic(ReceiptsPath(), j.dump(1) + "\n");
}

std::vector<BillingPurchase> SandboxStore::Owned() const { return Read().owned; }

void SandboxStore::Init(const BillingOptions&) {
    // There is nothing to connect to, so support is reported straight away and the options are not
    // used.
    Notify([](BillingListener& l) { l.OnBillingSupported(); });
}

void SandboxStore::QueryInventory() {
    // A list of its own, because a listener may consume purchases while going through it, which
    // rewrites the file but leaves this list whole.
    const std::vector<BillingPurchase> owned = Read().owned;
    Notify([&](BillingListener& l) { l.OnInventoryReceived(owned); });
}

void SandboxStore::Purchase(const std::string& productId, const std::string& developerPayload) {
    // The open dialog keeps its claim; the newcomer fails as busy and does not replace it.
    if (waiting_) {
        Notify([](BillingListener& l) {
            l.OnPurchaseFailed(kCodeBusy, "Another test purchase is waiting for the player");
        });
        return;
    }
    switch (answer_) {
        case Answer::Succeed:
            Pay(productId, developerPayload);
            return;
        case Answer::Fail:
            Notify([](BillingListener& l) { l.OnPurchaseFailed(kCodeDeclined, kDeclinedText); });
            return;
        case Answer::Cancel:
            Notify([](BillingListener& l) { l.OnPurchaseFailed(kCodeCancelled, kCancelledText); });
            return;
        case Answer::Dialog:
            break;
    }
    // Set before the dialog opens, so that an answer given during the opening can clear it. Set
    // afterwards, it would stay on and block later purchases.
    waiting_ = true;
    if (!openDialog_ || !openDialog_(productId, developerPayload)) {
        // No dialog will come to answer, so the flag must go, or each later purchase would be
        // refused as busy.
        waiting_ = false;
        Notify(
            [](BillingListener& l) { l.OnPurchaseFailed(kCodeDeclined, "The test store cannot ask the player here"); });
    }
}

void SandboxStore::Pay(const std::string& productId, const std::string& developerPayload) {
    // Cleared before any event, so a listener that buys again on hearing the result is not turned
    // away as busy.
    waiting_ = false;
    Receipts r = Read();
    // Checked before the count is raised below, which would overflow at this value.
    if (r.nextOrder == LLONG_MAX) {
        Notify(
            [](BillingListener& l) { l.OnPurchaseFailed(kCodeDeclined, "The test store has no order number left"); });
        return;
    }
    // With 12 as the next order, the id is "sandbox-12-" and 16 hex digits.
    BillingPurchase purchase{productId, developerPayload, "sandbox-" + std::to_string(r.nextOrder) + "-" + OrderTag()};
    ++r.nextOrder;
    // The receipt and the raised count go to disk in one write, so neither is saved without the
    // other.
    r.owned.push_back(purchase);
    // Reported as paid only once the receipt is on disk.
    if (!Write(r)) {
        Notify([](BillingListener& l) { l.OnPurchaseFailed(kCodeDeclined, "The test store cannot keep its receipt"); });
        return;
    }
    Notify([&](BillingListener& l) { l.OnPurchaseSucceded(purchase); });
}

void SandboxStore::Decline() {
    waiting_ = false;
    Notify([](BillingListener& l) { l.OnPurchaseFailed(kCodeCancelled, kCancelledText); });
}

void SandboxStore::Consume(const BillingPurchase& purchase) {
    Receipts r = Read();
    for (auto it = r.owned.begin(); it != r.owned.end(); ++it) {
        // Order and product must both match; an order id under another product is passed over.
        if (it->orderId != purchase.orderId || it->productId != purchase.productId) continue;
        // Copied first, because erasing destroys the receipt and the listeners still need it.
        const BillingPurchase consumed = *it;
        r.owned.erase(it);
        // Only the copy in memory has lost the receipt, so after a failed write the purchase is
        // still owned and the next inventory lists it again.
        if (!Write(r)) {
            Notify([](BillingListener& l) { l.OnConsumeFailed("The test store cannot update its receipts"); });
            return;
        }
        Notify([&](BillingListener& l) { l.OnConsumeSucceeded(consumed); });
        // Leaving here also matters for the loop, whose iterator is no longer valid after the
        // erase.
        return;
    }
    // Consuming the same purchase a second time ends here, as its receipt is already gone.
    Notify([&](BillingListener& l) { l.OnConsumeFailed("Not owned: " + purchase.ToString()); });
}

void SandboxStore::RestoreTransactions() {
    // Coin packages are consumed: there is nothing to restore, and nothing went wrong.
}
