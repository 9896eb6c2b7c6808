// Which paid orders have their coins in the save: the answer that lets a purchase be credited
// exactly once, whatever write fails and whatever the purse does afterwards. Kept in its own file
// beside the save (whose bytes stay as they always were); `CoreData` writes the two in an order
// that keeps the answer sound, told in docs/ARCHITECTURE.md.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class PurchaseLedger {
public:
    static constexpr const char* kFile = "purchase_ledger.json";
    static std::string Path();

    // An order whose coins are being written: `save` is the fingerprint of the save text that holds
    // them. Until it is settled no other save is written, so the save on disk tells.
    struct Crediting {
        std::string order;
        std::string product;
        std::string save;  // Fingerprint() of the text; empty for an entry of the older form
        int after = 0;     // the older form: the purse the save would hold
    };

    std::vector<std::string> credited;  // orders whose coins are in the save
    std::vector<Crediting> crediting;
    // Entries of a wrong shape, kept as they were for whoever looks into the file.
    std::vector<std::string> setAside;

    // Reads the text of the file; a wrong entry is set aside and the rest read. Nothing when the
    // text is no ledger at all (not JSON, not an object).
    static std::optional<PurchaseLedger> Parse(std::string_view text, std::string& why);
    std::string Text() const;

    // The file as it is, or an empty ledger (a missing file; an unreadable one is moved aside).
    static PurchaseLedger Read();
    bool Write() const;

    bool IsCredited(const std::string& order) const;
    const Crediting* FindCrediting(const std::string& order) const;
    void DropCrediting(const std::string& order);
    void Forget(const std::string& order);  // out of both lists

    static std::string Fingerprint(std::string_view saveText);
};
