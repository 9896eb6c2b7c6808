#include "monetisation/AdSetting.h"

#include "platform/Advertising.h"
#include "platform/Log.h"
#include "platform/SingleInstance.h"
#include "play/UILosePopup.h"

void AdSetting::Awake() { ClaimSingleInstance(this, instance); }

void AdSetting::Start() {
    if (instance.get() != this) return;
    Log::Debug("Initialize & Request ++++++++++++++++++");
    RequestBanner();
    RequestInterstitial();
}

void AdSetting::RequestBanner() {
    Log::Debug("Request banner ++++++++++++++++++");
    Ads::Current().CreateBanner(bannerAdUnit);
}

void AdSetting::RequestInterstitial() {
    Log::Debug("RequestInterstitial ++++++++++++++++++");
    Ads::Current().DestroyInterstitial();
    Ads::Current().LoadInterstitial(interstitialAdUnit);
}

void AdSetting::Showbanner() {
    Log::Debug("load banner ++++++++++++++++++");
    Ads::Current().ShowBanner();
}

void AdSetting::Hidebanner() { Ads::Current().HideBanner(); }

void AdSetting::ShowInterstitialAds() {
    const bool loaded = Ads::Current().IsInterstitialLoaded();
    Log::Debug(std::string("Check if interstitial loaded ++++++ ") + (loaded ? "True" : "False"));
    if (!loaded) return;
    Log::Debug("Now show interstitial ++++++ True");
    Ads::Current().ShowInterstitial();
}

void AdSetting::DestroyIntrestitialAds() { Ads::Current().DestroyInterstitial(); }

bool AdSetting::isbannerloaded() {
    const bool loaded = Ads::Current().IsBannerLoaded();
    Log::Debug(loaded ? "banner not null ++++++++++++++++++" : "banner null ++++++++++++++++++");
    return loaded;
}

void AdSetting::ShowBannerNow() {
    if (instance) instance->Showbanner();
    else Ads::Current().ShowBanner();
}

void AdSetting::HideBannerNow() {
    if (instance) instance->Hidebanner();
    else Ads::Current().HideBanner();
}

void AdSetting::InterstitialAtLevelEnd() {
    if (instance) instance->ShowInterstitialAds();
    else if (Ads::Current().IsInterstitialLoaded()) Ads::Current().ShowInterstitial();
}

void rewardedVideoAds::Awake() { ClaimSingleInstance(this, instance); }

void rewardedVideoAds::showRewardedVideo() { Ads::Current().ShowRewardedVideo(&rewardedVideoAds::OnRewardedVideoEnded); }

void rewardedVideoAds::OnRewardedVideoEnded(bool rewarded, int reward) {
    if (rewarded)
        Log::Debug("didCompleteRewardedVideo: reward " + std::to_string(reward) + " at location " +
                   kGameScreenPlacement);
    UILosePopup::OnRewardedVideoEnded(rewarded, reward);
}
