// The game's side of the banner and the interstitial: asks for both when the game starts, shows
// the banner in levels and hides it on the map, and shows the interstitial when a level ends.
// Nothing asks for a second interstitial, so a run shows at most one.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"

class AdSetting : public Component {
public:
    static inline Ref<AdSetting> instance;
    std::string bannerAdUnit;        // settings, filled in before it starts
    std::string interstitialAdUnit;

    void Awake() override;
    void Start() override;

    void RequestBanner();
    void RequestInterstitial();
    void Showbanner();
    void Hidebanner();
    void ShowInterstitialAds();
    void DestroyIntrestitialAds();
    bool isbannerloaded();

    // For the screens: through the controller when there is one, straight to the service if not.
    static void ShowBannerNow();
    static void HideBannerNow();
    static void InterstitialAtLevelEnd();
};

// The game's side of the rewarded video: a completed one gives a lost level its moves.
class rewardedVideoAds : public Component {
public:
    static inline Ref<rewardedVideoAds> instance;
    static constexpr const char* kDefaultPlacement = "Default";
    static constexpr const char* kGameScreenPlacement = "GameScreen";

    void Awake() override;
    // Shows the video; its end reaches the lose popup's handler.
    static void showRewardedVideo();
    static void OnRewardedVideoEnded(bool rewarded, int reward);
};
