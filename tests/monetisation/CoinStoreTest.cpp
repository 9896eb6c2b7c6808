// Buying coins through the test store, the whole game headless: what is credited, what is saved,
// what a failure leaves, and a payment that outlives the game that never credited it.
#include <gtest/gtest.h>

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

    std::vector<std::string> log;
};

// Package 3 is pinned on purpose to the 218 coins the shop promises.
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
        log.clear();
        Buy(3);
        EXPECT_EQ(Coins(), 100);
        EXPECT_TRUE(Logged(std::string("purchaseFailedEvent: ") + c.text));
        EXPECT_TRUE(SandboxStore::Installed()->Owned().empty());
    }
}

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

    Do("click BuyProduct2Button; wait 0.5; click SandboxCancelButton; wait 1");
    EXPECT_EQ(Coins(), 70);
    EXPECT_TRUE(Logged(std::string("purchaseFailedEvent: ") + SandboxStore::kCancelledText));
    EXPECT_FALSE(SandboxStore::Installed()->waitingForPlayer());
}

TEST_F(CoinStore, TheInLevelShopShowsThePackagesAndBuysThem) {
    StartOnMap("succeed");
    CoreData::instance->SavePlayerCoin(100);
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

TEST_F(CoinStore, AnIdentifierOfNoProductCreditsNothing) {
    StartOnMap("succeed");
    CoreData::instance->SavePlayerCoin(100);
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
}  // namespace
