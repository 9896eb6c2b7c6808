// Buying coins through the test store, the whole game headless: what is credited, what is saved,
// what a failure leaves, and a payment that outlives the game that never credited it.
// The packages' coins (60, 128, 218, 400, 600) are pinned on purpose: they are what the shop promises.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "map/MapFixture.h"
#include "model/Configuration.h"
#include "monetisation/INAPP.h"
#include "monetisation/SandboxStore.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Text.h"
#include "progress/CoreData.h"
#include "progress/SaveNotice.h"
#include "tutorial/Help.h"
#include "ui/PopupOpener.h"

namespace {
class CoinStore : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        Log::SetListener([this](Log::Level, const std::string& line) { log.push_back(line); });
    }
    // The game on the map, its store answering as told, billing started and its inventory read.
    void StartOnMap(std::optional<std::string> answer) {
        driver.reset();
        DriveOptions options;
        options.dataDir = dataDir();
        options.now = "2026-06-01 12:00:00";
        options.sandbox = answer;
        driver = std::make_unique<Driver>(options);
        ASSERT_EQ(driver->error(), "");
        Do("click PlayButton; wait 1.6");
    }
    void Buy(int package) {
        Do("click ShopButton; wait 1; click BuyProduct" + std::to_string(package) + "Button; wait 0.2");
    }
    int Coins() { return Dump()["coins"]; }
    bool Logged(const std::string& line) const {
        for (const std::string& l : log)
            if (l == line) return true;
        return false;
    }
    const std::string& ProductId(int package) const { return INAPP::Instance->productIds[package - 1]; }
    void WriteDataFile(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(dataDir());
        std::ofstream(dataDir() + "/" + name) << text;
    }
    bool LoggedSomething(const std::string& part) const {
        for (const std::string& l : log)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    static bool Is(const std::string& path, const char* file) {
        return std::filesystem::path(path).filename().string().rfind(file, 0) == 0;
    }

    std::vector<std::string> log;
};

// Package 3 adds 218 coins: 100 becomes 318, and the second purchase makes it 536. The restart at
// the end reads the balance back from what was saved.
TEST_F(CoinStore, BuyingProductThreeWithAHundredCoinsLeaves318SavedAndShown) {
    StartOnMap("succeed");
    CoreData::instance->SavePlayerCoin(100);
    Buy(3);
    EXPECT_EQ(Coins(), 318);
    EXPECT_EQ(TextOf("CoinText"), "318") << "the map's label";
    EXPECT_TRUE(Logged("Purchase succeded: " + ProductId(3) + "; Payload: "));
    EXPECT_TRUE(SandboxStore::Installed()->Owned().empty()) << "consumed once credited";
    Do("click CloseButton; wait 1");
    Buy(3);
    EXPECT_EQ(Coins(), 536) << "a consumed package can be bought again";
    StartOnMap("succeed");
    EXPECT_EQ(Coins(), 536) << "saved at once, and nothing credited twice on the next start";
}

// Every coin package, pinned on purpose to the amounts and prices the tuning writes down: the shop
// shows them, and buying each once credits exactly what it showed.
TEST_F(CoinStore, EachPackageBoughtOnceCreditsWhatTheShopShows) {
    const struct {
        int coins;
        const char* price;
    } packages[] = {{60, "$0.99"}, {128, "$1.99"}, {218, "$2.99"}, {400, "$4.99"}, {600, "$6.99"}};
    StartOnMap("succeed");
    int purse = 100;
    CoreData::instance->SavePlayerCoin(purse);
    for (int k = 1; k <= 5; ++k) {
        const std::string n = std::to_string(k);
        SCOPED_TRACE("package " + n);
        Do("click ShopButton; wait 1");
        ASSERT_TRUE(IsOpen("ShopPopupMap(Clone)"));
        EXPECT_EQ(TextOf("Coin" + n), std::to_string(packages[k - 1].coins));
        const SceneObject* buy = InPopup("ShopPopupMap(Clone)", "BuyProduct" + n + "Button");
        ASSERT_NE(buy, nullptr);
        EXPECT_EQ(buy->FindChild("Label")->GetComponent<Text>()->text, packages[k - 1].price);
        Do("click BuyProduct" + n + "Button; wait 0.2");
        purse += packages[k - 1].coins;
        EXPECT_EQ(Coins(), purse);
        EXPECT_EQ(TextOf("CoinText"), std::to_string(purse)) << "the map's label";
        Do("click CloseButton; wait 1");
    }
}

TEST_F(CoinStore, AFailedOrCancelledPurchaseChangesNothingAndLogsWhy) {
    const struct {
        const char* answer;
        const char* text;
    } cases[] = {{"fail", SandboxStore::kDeclinedText}, {"cancel", SandboxStore::kCancelledText}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        StartOnMap(c.answer);
        CoreData::instance->SavePlayerCoin(100);
        // Drops the lines logged so far, so only this case's purchase can supply the expected
        // message.
        log.clear();
        Buy(3);
        EXPECT_EQ(Coins(), 100);
        EXPECT_TRUE(Logged(std::string("purchaseFailedEvent: ") + c.text));
        EXPECT_TRUE(SandboxStore::Installed()->Owned().empty());
    }
}

// The waits bracket the processing time: half a second after the click nothing is credited, one
// second later 10 + 60 = 70 is, and after another second the dialog has closed.
TEST_F(CoinStore, TheDialogBuysAfterItsProcessingAndCancelReportsAFailure) {
    StartOnMap(std::nullopt);  // the answer of the settings: ask the player
    CoreData::instance->SavePlayerCoin(10);
    Buy(1);
    ASSERT_TRUE(IsOpen("SandboxPurchasePopup(Clone)"));
    EXPECT_EQ(TextOf("SandboxQuestion"), "Buy 60 coins for $0.99?");
    Do("click SandboxBuyButton; wait 0.5");
    EXPECT_EQ(Coins(), 10) << "still processing";
    EXPECT_EQ(TextOf("SandboxStatus"), "Processing...");
    Do("wait 1");
    EXPECT_EQ(Coins(), 70);
    Do("wait 1");
    EXPECT_FALSE(IsOpen("SandboxPurchasePopup(Clone)"));

    // The shop underneath is still open, so the second package is clicked without going through
    // ShopButton again.
    Do("click BuyProduct2Button; wait 0.5; click SandboxCancelButton; wait 1");
    EXPECT_EQ(Coins(), 70);
    EXPECT_TRUE(Logged(std::string("purchaseFailedEvent: ") + SandboxStore::kCancelledText));
    EXPECT_FALSE(SandboxStore::Installed()->waitingForPlayer());
}

TEST_F(CoinStore, TheInLevelShopShowsThePackagesAndBuysThem) {
    StartOnMap("succeed");
    CoreData::instance->SavePlayerCoin(100);
    // The game stands on the map, so the level's version of the shop is opened through an opener
    // made for this test.
    auto* opener = world().CreateObject("Opener")->AddComponent<PopupOpener>();
    opener->popupPrefab = Resources::Template("Prefabs/Popups/ShopPopupPlay");
    ASSERT_NE(opener->OpenPopup(), nullptr);
    Do("wait 1");
    EXPECT_EQ(TextOf("CoinAmount"), "Insufficient Coins!");
    const Configuration& c = *Configuration::instance;
    EXPECT_EQ(TextOf("Coin4"), std::to_string(c.product4Coin));
    EXPECT_EQ(InPopup("ShopPopupPlay(Clone)", "BuyProduct4Button")->FindChild("Label")->GetComponent<Text>()->text,
              "$4.99");
    Do("click BuyProduct3Button; wait 0.2");
    EXPECT_EQ(Coins(), 318);
}

// Short of coins for a booster, the player buys coins in the level's shop: both popups show the
// new purse at once, and the warning goes.
TEST_F(CoinStore, CoinsBoughtOverABoosterPopupShowInItAndInTheShop) {
    WriteLevel(7, SmallLevel().Set("moves", 20).Set("target_1", "2,90,5"));
    Help::enabled = false;
    StartOnMap("succeed");
    CoreData::instance->SaveOpendedLevel(7);
    CoreData::instance->SavePlayerCoin(10);
    StartOnMap("succeed");  // the map of a player at level 7
    Do("click Level 7; wait 1; click PlayButton; wait 3.5; click SingleBoosterButton; wait 1");
    ASSERT_TRUE(IsOpen("SingleBoosterPopup(Clone)"));
    EXPECT_EQ(TextOf("Purse"), "You have 10 coins");
    Do("click BuyPackage1Button; wait 1");
    ASSERT_TRUE(IsOpen("ShopPopupPlay(Clone)"));
    EXPECT_NE(Find("NotEnoughCoins"), nullptr);
    EXPECT_EQ(TextOf("CoinAmount"), "Insufficient Coins!");
    Do("click BuyProduct1Button; wait 0.5");
    Help::enabled = true;
    ASSERT_EQ(Coins(), 70);
    EXPECT_EQ(TextOf("CoinAmount"), "You have 70 coins");
    EXPECT_EQ(TextOf("Purse"), "You have 70 coins");
    EXPECT_EQ(Find("NotEnoughCoins"), nullptr) << "70 pays for the package now";
}

TEST_F(CoinStore, AnIdentifierOfNoProductCreditsNothing) {
    StartOnMap("succeed");
    CoreData::instance->SavePlayerCoin(100);
    // Hands the result straight to the handler, bypassing the store, which lets the test use an
    // unknown and an empty identifier.
    INAPP::Instance->OnPurchaseSucceded({"not.a.product.of.ours", "", "other-1"});
    INAPP::Instance->OnPurchaseSucceded({"", "", "other-2"});
    EXPECT_EQ(Coins(), 100);
}

// The store took the payment and the game ended before it heard: the next start credits it, once.
TEST_F(CoinStore, APurchasePaidBeforeACrashIsCreditedOnceOnTheNextStart) {
    StartOnMap("succeed");
    CoreData::instance->SavePlayerCoin(100);
    Billing::Current().Unsubscribe(INAPP::Instance.get());  // the game goes before it hears
    Billing::Current().Purchase(ProductId(2), "");
    ASSERT_EQ(SandboxStore::Installed()->Owned().size(), 1u);
    EXPECT_EQ(Coins(), 100);

    // The receipt left in the store is found at the start and credited: 100 + 128 = 228. The
    // further start below shows that it is not found again.
    StartOnMap("succeed");
    EXPECT_EQ(Coins(), 228);
    EXPECT_EQ(TextOf("CoinText"), "228");
    EXPECT_TRUE(SandboxStore::Installed()->Owned().empty());
    StartOnMap("succeed");
    EXPECT_EQ(Coins(), 228);
}

// Credited, then cut short before the store consumed it (and in the second case before the
// ledger noted the credit): the next start consumes it without crediting it again.
TEST_F(CoinStore, APurchaseCreditedButNotConsumedIsNotCreditedAgain) {
    for (const bool noteLost : {false, true}) {
        SCOPED_TRACE(noteLost ? "the ledger's note lost too" : "the consumption lost");
        std::filesystem::remove_all(dataDir());
        StartOnMap("succeed");
        CoreData::instance->SavePlayerCoin(100);
        INAPP* store = INAPP::Instance.get();
        Billing::Current().Unsubscribe(store);
        Billing::Current().Purchase(ProductId(2), "");
        Billing::Current().Subscribe(store);
        const std::vector<BillingPurchase> paid = SandboxStore::Installed()->Owned();
        ASSERT_EQ(paid.size(), 1u);
        // The receipts cannot change any more, nor the ledger once the purse holds the credit.
        Files::SetChangeGate([&](Files::Change, const std::string& path) {
            if (path.find(SandboxStore::kReceiptsFile) != std::string::npos) return false;
            if (noteLost && path.find(INAPP::kLedgerFile) != std::string::npos)
                return CoreData::instance->GetPlayerCoin() == 100;
            return true;
        });
        log.clear();
        store->OnPurchaseSucceded(paid[0]);
        EXPECT_EQ(Coins(), 228);
        EXPECT_EQ(SandboxStore::Installed()->Owned().size(), 1u) << "not consumed";
        Files::SetChangeGate({});

        StartOnMap("succeed");
        EXPECT_EQ(Coins(), 228) << "credited once";
        EXPECT_TRUE(SandboxStore::Installed()->Owned().empty()) << "consumed now";
    }
}

// A nearly full disk: the save cannot be written, the small files still can. The coins are not
// shown as if they were kept, the store keeps the payment, and a later start credits it.
TEST_F(CoinStore, APurchaseWhoseSaveFailsStaysWithTheStoreUntilALaterStartCreditsIt) {
    StartOnMap("succeed");
    CoreData::instance->SavePlayerCoin(100);
    Files::SetChangeGate([](Files::Change change, const std::string& path) {
        return !(change == Files::Change::Write && Is(path, "items.dat.tmp"));
    });
    Buy(3);
    EXPECT_EQ(Coins(), 100) << "not in the save, so not in the purse";
    EXPECT_EQ(SandboxStore::Installed()->Owned().size(), 1u) << "not consumed";
    EXPECT_EQ(TextOf("SaveNoticeText"), SaveNotice::kText);
    Do("wait " + std::to_string(SaveNotice::kShownSeconds + 0.5));
    EXPECT_EQ(Find(SaveNotice::kShownName), nullptr) << "a small notice that goes";
    Do("click CloseButton; wait 1");
    Buy(1);
    EXPECT_EQ(Find(SaveNotice::kShownName), nullptr) << "told once while the saves keep failing";
    EXPECT_EQ(SandboxStore::Installed()->Owned().size(), 2u);
    Files::SetChangeGate({});

    StartOnMap("succeed");
    EXPECT_EQ(Coins(), 100 + 218 + 60);
    EXPECT_TRUE(SandboxStore::Installed()->Owned().empty());
    StartOnMap("succeed");
    EXPECT_EQ(Coins(), 378);
}

// The purse is saved with the coins, but the ledger's note and the consumption fail; then the
// purse changes. The next start must not take the changed purse for an uncredited payment.
TEST_F(CoinStore, ACreditWhoseNoteIsLostStaysCreditedOnceAfterThePurseChanges) {
    StartOnMap("succeed");
    CoreData::instance->SavePlayerCoin(500);
    bool saved = false;
    Files::SetChangeGate([&](Files::Change change, const std::string& path) {
        if (Is(path, "items.dat") && change == Files::Change::Rename && !Is(path, "items.dat.bak")) saved = true;
        if (!saved) return true;
        return !Is(path, INAPP::kLedgerFile) && !Is(path, SandboxStore::kReceiptsFile);
    });
    Buy(3);
    EXPECT_EQ(Coins(), 718);
    ASSERT_TRUE(saved);
    Files::SetChangeGate({});
    CoreData::instance->SavePlayerCoin(Coins() - 24);  // a booster bought

    StartOnMap("succeed");
    EXPECT_EQ(Coins(), 694);
    EXPECT_TRUE(SandboxStore::Installed()->Owned().empty());
    EXPECT_TRUE(CoreData::instance->ledger().credited.empty()) << "consumed, so forgotten";
}

// Fields of another type in either file: the entry is set aside and logged, the rest is read and
// crediting goes on, at this start and for the purchases after it.
TEST_F(CoinStore, EntriesOfTheWrongShapeAreSetAsideAndTheRestIsCredited) {
    StartOnMap("succeed");
    CoreData::instance->SavePlayerCoin(100);
    const std::string product2 = ProductId(2);
    driver.reset();
    WriteDataFile(SandboxStore::kReceiptsFile,
                  R"({"next_order":5,"owned":[{"order":1,"product":")" + product2 +
                      R"("},{"order":"sandbox-3","product":5},7,{"order":"sandbox-4","product":")" + product2 +
                      R"(","payload":""}]})");
    WriteDataFile(INAPP::kLedgerFile,
                  R"({"crediting":[{"order":1},{"order":"x","product":5,"before":1,"after":2,"credited":false},)"
                  R"({"order":"y","credited":"yes"}],"credited":[3,"old"]})");
    log.clear();
    StartOnMap("succeed");
    EXPECT_EQ(Coins(), 228) << "the good receipt beside the bad ones";
    EXPECT_TRUE(LoggedSomething("receipt set aside: {\"order\":1"));
    EXPECT_TRUE(LoggedSomething("entry set aside: {\"order\":1}"));
    Buy(1);
    EXPECT_EQ(Coins(), 288) << "new purchases go on";
    // Nothing is thrown away: the wrong entries stay in the files for whoever looks.
    EXPECT_NE(Files::ReadAll(SandboxStore::ReceiptsPath())->find("sandbox-3"), std::string::npos);
    EXPECT_NE(Files::ReadAll(INAPP::LedgerPath())->find("yes"), std::string::npos);
}

// An entry left credited (the consumption was heard, its removal from the ledger was not), then
// the receipts lost: order ids are never used again, and the stale entry goes at the next start.
TEST_F(CoinStore, AStaleCreditedEntryNeverSwallowsALaterPurchase) {
    StartOnMap("succeed");
    CoreData::instance->SavePlayerCoin(100);
    driver.reset();
    WriteDataFile(INAPP::kLedgerFile,
                  R"({"crediting":[{"order":"sandbox-1","product":"p","before":1,"after":61,"credited":true}]})");
    std::filesystem::remove(SandboxStore::ReceiptsPath());
    StartOnMap("succeed");
    EXPECT_TRUE(CoreData::instance->ledger().credited.empty()) << "the store owns no such order";
    Buy(3);
    EXPECT_EQ(Coins(), 318);

    // The store's count starts again without its file; its order ids do not.
    Billing::Current().Unsubscribe(INAPP::Instance.get());
    Billing::Current().Purchase(ProductId(1), "");
    const std::string first = SandboxStore::Installed()->Owned().at(0).orderId;
    std::filesystem::remove(SandboxStore::ReceiptsPath());
    Billing::Current().Purchase(ProductId(1), "");
    EXPECT_NE(SandboxStore::Installed()->Owned().at(0).orderId, first);
    Billing::Current().Subscribe(INAPP::Instance.get());
}

// A purse near the most it holds, and an order count at its end: never wrapped.
TEST_F(CoinStore, AFullPurseStopsAtTheMostAndTheLastOrderNumberRefuses) {
    StartOnMap("succeed");
    CoreData::instance->SavePlayerCoin(INT_MAX - 10);
    Buy(3);
    EXPECT_EQ(Coins(), INT_MAX);
    EXPECT_TRUE(SandboxStore::Installed()->Owned().empty());

    for (const char* last : {"9223372036854775807", "18446744073709551615"}) {
        SCOPED_TRACE(last);
        CoreData::instance->SavePlayerCoin(100);
        WriteDataFile(SandboxStore::kReceiptsFile, std::string(R"({"next_order":)") + last + R"(,"owned":[]})");
        log.clear();
        Do("click CloseButton; wait 1");
        Buy(3);
        EXPECT_EQ(Coins(), 100);
        EXPECT_TRUE(Logged("purchaseFailedEvent: The test store has no order number left"));
    }
}

// Every file write of one purchase fails in turn, then each pair of writes in a row, with the purse
// changed afterwards or left alone; or the game is killed before each write (nothing from there on
// reaches the disk). By the end of the next start the payment is credited exactly once when the store said it
// was paid, and not at all when it did not.
TEST_F(CoinStore, AFailureAtAnyWriteOfAPurchaseCreditsItExactlyOnce) {
    // The writes of one purchase, counted once without failures.
    StartOnMap("succeed");
    CoreData::instance->SavePlayerCoin(100);
    int writes = 0;
    Files::SetChangeGate([&](Files::Change, const std::string&) {
        ++writes;
        return true;
    });
    Buy(3);
    Files::SetChangeGate({});
    ASSERT_EQ(Coins(), 318);
    ASSERT_GE(writes, 6);

    for (int first = 0; first < writes; ++first)
        for (const int count : {1, 2, -1, -2, 0}) {  // negative: the purse stays; 0: killed
            const bool killed = count == 0, spends = count > 0;
            const int last = killed ? writes : first + std::abs(count);
            if (last > writes) continue;
            SCOPED_TRACE((killed ? "killed before write " : "writes from ") + std::to_string(first) +
                         (killed ? "" : " to " + std::to_string(last - 1) + " fail") +
                         (spends ? ", then coins spent" : ""));
            std::filesystem::remove_all(dataDir());
            StartOnMap("succeed");
            CoreData::instance->SavePlayerCoin(100);
            int at = 0;
            Files::SetChangeGate([&](Files::Change, const std::string&) {
                const int n = at++;
                return n < first || (!killed && n >= last);
            });
            log.clear();
            Buy(3);
            const bool paid = Logged("Purchase succeded: " + ProductId(3) + "; Payload: ");
            int spent = 0;
            if (killed) {
                driver.reset();  // what it would still write on the way out is lost too
            } else {
                Files::SetChangeGate({});
                const int shown = Coins();
                EXPECT_TRUE(shown == 100 || shown == 318) << shown;
                if (spends) {
                    spent = 24;
                    CoreData::instance->SavePlayerCoin(shown - spent);  // whatever the purse does afterwards
                }
            }
            Files::SetChangeGate({});

            StartOnMap("succeed");
            EXPECT_EQ(Coins(), 100 - spent + (paid ? 218 : 0));
            EXPECT_TRUE(SandboxStore::Installed()->Owned().empty());
            EXPECT_TRUE(CoreData::instance->ledger().credited.empty());
            EXPECT_TRUE(CoreData::instance->ledger().crediting.empty());
        }
}
}  // namespace
