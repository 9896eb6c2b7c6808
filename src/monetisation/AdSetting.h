// The game's side of the banner and the interstitial: asks for both when the game starts, shows
// the banner in levels and hides it on the map, and shows the interstitial once the player has
// left a level's result for the map: never over the result itself, never after the first levels a
// new player meets, never in a player's first session. Nothing asks for a second interstitial, so
// a run shows at most one.
#pragma once

#include <functional>
#include <string>

#include "platform/Advertising.h"
#include "platform/Component.h"
#include "platform/Ref.h"

class AdSetting : public Component, public AdListener {
public:
    static inline Ref<AdSetting> instance;
    std::string bannerAdUnit;  // settings, filled in before it starts
    std::string interstitialAdUnit;
    int firstInterstitialLevel = 1;  // a level below it is left without an ad (the first booster's)
    static inline const std::string kSessionsKey = "sessions_started";

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OnAdLoaded(AdKind kind) override;
    void OnAdFailedToLoad(AdKind kind, const std::string& message) override;
    void OnAdOpening(AdKind kind) override;
    void OnAdClosed(AdKind kind) override;
    void OnAdLeavingApplication(AdKind kind) override;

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
    // The player leaves the result of `level`; the interstitial, if the player is past the first
    // levels and the first session, waits for the map.
    static void InterstitialAfterResult(int level);
    // The map has come: the interstitial a left result asked for, if any.
    static void ShowDueInterstitial();

private:
    int earlierSessions_ = 0;
    bool due_ = false;
};

// The game's side of the rewarded video: a completed one gives a lost level its moves.
class rewardedVideoAds : public Component, public AdListener {
public:
    static inline Ref<rewardedVideoAds> instance;
    static constexpr const char* kDefaultPlacement = "Default";
    static constexpr const char* kGameScreenPlacement = "GameScreen";

    void Awake() override;
    void OnDestroy() override;
    void OnRewardedVideoCached(const std::string& placement) override;
    void OnRewardedVideoDisplayed(const std::string& placement) override;
    void OnRewardedVideoDismissed(const std::string& placement) override;
    void OnRewardedVideoClicked(const std::string& placement) override;
    void OnRewardedVideoClosed(const std::string& placement) override;
    void OnRewardedVideoFailedToLoad(const std::string& placement) override;
    void OnRewardedVideoCompleted(const std::string& placement, int reward) override;
    // Shows the video; its end reaches the handler of the screen that asked for it.
    static void showRewardedVideo(std::function<void(bool rewarded, int reward)> ended);
};

// The further interstitial network's side: asks for one ad when the game starts and keeps it
// until a control shows it.
class InterstitialAdsSettings : public Component {
public:
    static inline Ref<InterstitialAdsSettings> instance;
    std::string appId;            // a setting, filled in before it starts
    bool interstitialAd = false;  // an ad is ready to show
    int ad = 0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void ShowInterstitial();

private:
    bool listening_ = false;
};
