// The further interstitial network's controller: it keeps the one ad offered and shows it once.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "monetisation/AdSetting.h"
#include "platform/Advertising.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

namespace {
// Answers a request inside the call itself, so an offer is already in place when
// RequestInterstitial returns.
class OfferingNetwork : public InterstitialNetwork {
public:
    std::string startedWith;
    std::vector<int> shown;
    void Start(const std::string& appId) override { startedWith = appId; }
    void RequestInterstitial() override {
        // Offer 7 comes first, so a controller that kept any format would later show 7 instead of
        // 42.
        if (events.available) events.available(7, "video");  // not the format asked for
        if (events.available) events.available(42, kInterstitialFormat);
    }
    void StartAd(int ad) override {
        shown.push_back(ad);
        if (events.started) events.started(ad);
    }
};

TEST(InterstitialAdsSettings, KeepsTheOfferedInterstitialAndShowsItOnce) {
    auto owned = std::make_unique<OfferingNetwork>();
    // Taken before the move below empties the pointer; the object itself stays where it is.
    OfferingNetwork& network = *owned;
    Ads::InstallNetwork(std::move(owned));
    {
        World world;
        auto* ads = world.CreateObject("InterstitialAdsSettings")->AddComponent<InterstitialAdsSettings>();
        // AddComponent has already run Awake, so the id reaches the network only if it is read
        // during the frame below.
        ads->appId = "app-from-settings";
        world.RunFrames(1);
        EXPECT_EQ(network.startedWith, "app-from-settings");
        EXPECT_TRUE(ads->interstitialAd);
        ads->ShowInterstitial();
        // The first call used up ad 42, so this one must not add a second entry to shown.
        ads->ShowInterstitial();
        EXPECT_EQ(network.shown, std::vector<int>{42});
        EXPECT_FALSE(ads->interstitialAd);
    }
}
}  // namespace
