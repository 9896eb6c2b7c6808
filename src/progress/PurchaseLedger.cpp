/*
 * Turns the ledger file into lists in memory and back. Read passes the file's text to Parse, which
 * sorts entries through ReadEntry into the credited or crediting list or, when the shape is wrong,
 * sets them aside. Text writes all three lists out again, so a damaged entry outlives a rewrite.
 * Looking up and dropping orders works on memory alone; the result reaches the file through Write.
 */
#include "progress/PurchaseLedger.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/Files.h"
#include "platform/JsonText.h"
#include "platform/Log.h"

namespace {
using Json = nlohmann::ordered_json;

constexpr std::size_t kMostBytes = Files::kMostDataFileBytes;

// An absent key passes only when optional, but a present one must be a string either way: the
// typed reads in ReadEntry would throw on another type.
bool IsText(const Json& entry, const char* key, bool required) {
    const auto it = entry.find(key);
    return it == entry.end() ? !required : it->is_string();
}

// One entry of either list, or nothing for an entry of the wrong shape. The older form kept every
// entry under "crediting" with the purse before and after and a "credited" flag.
bool ReadEntry(const Json& e, bool inCreditedList, PurchaseLedger& into) {
    // No path that returns false has added anything to the ledger, so Parse can set the entry
    // aside without keeping it twice.
    if (inCreditedList) {
        if (!e.is_string() || e.get<std::string>().empty()) return false;
        into.credited.push_back(e.get<std::string>());
        return true;
    }
    if (!e.is_object() || !IsText(e, "order", true) || !IsText(e, "product", false) || !IsText(e, "save", false))
        return false;
    const std::string order = e["order"].get<std::string>();
    if (order.empty()) return false;
    // A true flag puts the order straight into the credited list; a false one falls through and
    // stays an order still being credited.
    if (const auto it = e.find("credited"); it != e.end()) {
        if (!it->is_boolean()) return false;
        if (it->get<bool>()) {
            into.credited.push_back(order);
            return true;
        }
    }
    PurchaseLedger::Crediting c;
    c.order = order;
    c.product = e.value("product", std::string());
    c.save = e.value("save", std::string());
    if (c.save.empty()) {
        const auto after = e.find("after");
        // Without a fingerprint the purse amount is required and must fit an int: 2147483648 gets
        // the entry set aside instead of wrapping negative.
        if (after == e.end() || !after->is_number_integer() || *after < INT_MIN || *after > INT_MAX) return false;
        c.after = after->get<int>();
    }
    into.crediting.push_back(std::move(c));
    return true;
}
}  // namespace

std::string PurchaseLedger::Path() { return Files::PersistentDataPath() + "/" + kFile; }

std::optional<PurchaseLedger> PurchaseLedger::Parse(std::string_view text, std::string& why) {
    JsonText::Failure failure;
    const auto parsed = JsonText::ParseOrdered(text, failure);
    if (!parsed) {
        why = failure.Located();
        return std::nullopt;
    }
    if (!parsed->is_object()) {
        why = "not an object";
        return std::nullopt;
    }
    PurchaseLedger ledger;
    for (const char* list : {"credited", "crediting"}) {
        const auto it = parsed->find(list);
        if (it == parsed->end()) continue;
        if (!it->is_array()) {
            // The key is kept with its value: a "credited" that holds 5 is set aside as
            // {"credited":5}.
            ledger.setAside.push_back(Json{{list, *it}}.dump());
            continue;
        }
        for (const Json& e : *it)
            if (!ReadEntry(e, list == std::string("credited"), ledger)) ledger.setAside.push_back(e.dump());
    }
    // Strings are taken as they stand; dumping them again would add a layer of quotes with every
    // read and write.
    if (const auto it = parsed->find("set_aside"); it != parsed->end() && it->is_array())
        for (const Json& e : *it) ledger.setAside.push_back(e.is_string() ? e.get<std::string>() : e.dump());
    return ledger;
}

std::string PurchaseLedger::Text() const {
    Json j = Json::object();
    j["credited"] = credited;
    Json list = Json::array();
    for (const Crediting& c : crediting) {
        Json e = {{"order", c.order}, {"product", c.product}};
        if (c.save.empty())
            e["after"] = c.after;
        else
            e["save"] = c.save;
        list.push_back(std::move(e));
    }
    j["crediting"] = std::move(list);
    if (!setAside.empty()) j["set_aside"] = setAside;
    return j.dump(1) + "\n";
}

PurchaseLedger PurchaseLedger::Read() {
    bool tooLarge = false;
    const auto text = Files::ReadAll(Path(), kMostBytes, tooLarge);
    std::string why = tooLarge ? "larger than " + std::to_string(kMostBytes) + " bytes" : "";
    if (text)
        if (auto ledger = Parse(*text, why)) {
            for (const std::string& e : ledger->setAside) Log::Error(std::string(kFile) + ": entry set aside: " + e);
            return std::move(*ledger);
        }
    // A missing file skips this and gives an empty ledger. Unreadable bytes are moved away first,
    // because the next Write would replace them.
    if (text || tooLarge) {
        const std::string aside = Files::MoveAside(Path(), ".unreadable");
        Log::Error(std::string(kFile) + " cannot be read (" + why + ")" +
                   (aside.empty() ? std::string() : "; kept as " + aside));
    }
    return {};
}

bool PurchaseLedger::Write() const { return Files::WriteAtomic(Path(), Text()); }

bool PurchaseLedger::IsCredited(const std::string& order) const {
    return std::find(credited.begin(), credited.end(), order) != credited.end();
}

// The pointer leads into the crediting vector, so adding or dropping an entry can leave it
// dangling.
const PurchaseLedger::Crediting* PurchaseLedger::FindCrediting(const std::string& order) const {
    for (const Crediting& c : crediting)
        if (c.order == order) return &c;
    return nullptr;
}

void PurchaseLedger::DropCrediting(const std::string& order) {
    std::erase_if(crediting, [&](const Crediting& c) { return c.order == order; });
}

void PurchaseLedger::Forget(const std::string& order) {
    DropCrediting(order);
    std::erase(credited, order);
}

std::string PurchaseLedger::Fingerprint(std::string_view saveText) {
    // FNV-1a, 64 bits: the same on every machine and build, unlike std::hash.
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (const char c : saveText) {
        // Where char is signed, a byte such as 0xC3 would otherwise extend to a negative value and
        // flip the upper bits as well.
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3ull;
    }
    // Sixteen digits, leading zeros included, and the terminator. Even an empty text gives sixteen
    // digits, never the empty string that marks the older form.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}
