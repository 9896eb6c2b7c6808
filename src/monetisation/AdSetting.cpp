/*
 * Connects the game to its ads: banners, interstitials and rewarded videos go through
 * Ads::Current(), and a second source of interstitials goes through Ads::Network(). Each of the
 * three components claims a single instance in Awake, and a copy that loses the claim neither
 * subscribes nor requests ads. Events from the first service are only logged, while those of the
 * network also keep the state its ShowInterstitial reads. An interstitial after a level takes two
 * steps: InterstitialAfterResult marks it as due, and ShowDueInterstitial shows it later.
 */
#include "monetisation/AdSetting.h"

#include <algorithm>

#include "platform/Advertising.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/SingleInstance.h"
#include "ui/SceneTransition.h"

void AdSetting::Awake() {
    if (!ClaimSingleInstance(this, instance)) return;
    Ads::Current().Subscribe(this);
    // Reached only by the copy that won the claim, so a scene change asks for the banner once and
    // not once per copy.
    SceneTransition::performed.Listen(*this, [this] { Showbanner(); });
}
void AdSetting::OnDestroy() { Ads::Current().Unsubscribe(this); }

// The services' events are only logged.
void AdSetting::OnAdLoaded(AdKind k) { Log::Debug(std::string(AdKindName(k)) + " loaded"); }
void AdSetting::OnAdFailedToLoad(AdKind k, const std::string& message) {
    Log::Debug(std::string(AdKindName(k)) + " failed to load: " + message);
}
void AdSetting::OnAdOpening(AdKind k) { Log::Debug(std::string(AdKindName(k)) + " opening"); }
void AdSetting::OnAdClosed(AdKind k) { Log::Debug(std::string(AdKindName(k)) + " closed"); }
void AdSetting::OnAdLeavingApplication(AdKind k) { Log::Debug(std::string(AdKindName(k)) + " leaving the app"); }

void AdSetting::Start() {
    // A losing copy would otherwise count the same session again and request its own ads.
    if (instance.get() != this) return;
    // Read before the count is raised, so it leaves out the current session: the first run keeps 0
    // and stores 1, the second keeps 1 and stores 2. A negative stored count reads as 0.
    earlierSessions_ = std::max(0, Prefs::GetInt(kSessionsKey, 0));
    Prefs::SetInt(kSessionsKey, earlierSessions_ + 1);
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
    // The previous interstitial goes first, so a repeated request replaces it.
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

// Also works when no AdSetting exists, by asking the service directly.
void AdSetting::ShowBannerNow() {
    if (instance)
        instance->Showbanner();
    else
        Ads::Current().ShowBanner();
}

void AdSetting::HideBannerNow() {
    if (instance)
        instance->Hidebanner();
    else
        Ads::Current().HideBanner();
}

void AdSetting::InterstitialAfterResult(int level) {
    AdSetting* ads = instance.get();
    // Nothing is shown here. In a first session earlierSessions_ is 0, so no interstitial falls
    // due whatever the level; after that the level must reach firstInterstitialLevel.
    if (ads && ads->earlierSessions_ > 0 && level >= ads->firstInterstitialLevel) ads->due_ = true;
}

void AdSetting::ShowDueInterstitial() {
    AdSetting* ads = instance.get();
    if (!ads || !ads->due_) return;
    // Cleared before the attempt, so one mark gives one attempt: if no interstitial is loaded, the
    // turn is dropped and not kept for later.
    ads->due_ = false;
    ads->ShowInterstitialAds();
}

void rewardedVideoAds::Awake() {
    if (ClaimSingleInstance(this, instance)) Ads::Current().Subscribe(this);
}
void rewardedVideoAds::OnDestroy() { Ads::Current().Unsubscribe(this); }

void rewardedVideoAds::OnRewardedVideoCached(const std::string& p) { Log::Debug("didCacheRewardedVideo: " + p); }
void rewardedVideoAds::OnRewardedVideoDisplayed(const std::string& p) { Log::Debug("didDisplayRewardedVideo: " + p); }
void rewardedVideoAds::OnRewardedVideoDismissed(const std::string& p) { Log::Debug("didDismissRewardedVideo: " + p); }
void rewardedVideoAds::OnRewardedVideoClicked(const std::string& p) { Log::Debug("didClickRewardedVideo: " + p); }
void rewardedVideoAds::OnRewardedVideoClosed(const std::string& p) { Log::Debug("didCloseRewardedVideo: " + p); }
void rewardedVideoAds::OnRewardedVideoFailedToLoad(const std::string& p) {
    Log::Debug("didFailToLoadRewardedVideo: " + p);
}
void rewardedVideoAds::OnRewardedVideoCompleted(const std::string& p, int reward) {
    Log::Debug("didCompleteRewardedVideo: reward " + std::to_string(reward) + " at location " + p);
}

// The callback is handed on to the service; the event methods above take no part in it.
void rewardedVideoAds::showRewardedVideo(std::function<void(bool rewarded, int reward)> ended) {
    Ads::Current().ShowRewardedVideo(std::move(ended));
}

void InterstitialAdsSettings::Awake() { ClaimSingleInstance(this, instance); }

void InterstitialAdsSettings::Start() {
    if (instance.get() != this) return;
    // Set only on the copy that installs the handlers, so OnDestroy of a losing copy leaves the
    // winner's handlers in place.
    listening_ = true;
    InterstitialNetwork& network = Ads::Network();
    const std::string format = InterstitialNetwork::kInterstitialFormat;
    // The handlers are installed before the network starts, so that no early answer is missed.
    // They hold `format` by value because the local is gone by the time they run. A newer offer
    // overwrites the number kept in `ad`.
    network.events.available = [this, format](int offered, const std::string& f) {
        if (f != format) return;
        interstitialAd = true;
        ad = offered;
    };
    network.events.notAvailable = [this, format](const std::string& f) {
        if (f == format) interstitialAd = false;
    };
    network.events.requestFailed = [](const std::string& description) { Log::Debug("OnRequestError: " + description); };
    network.events.started = [this](int) { interstitialAd = false; };
    network.events.finished = [format](const std::string& f, const std::string& status, const std::string& message) {
        if (f == format) Log::Debug("interstitial closed with result: " + status + "and message: " + message);
    };
    network.Start(appId);
    network.RequestInterstitial();
}

void InterstitialAdsSettings::OnDestroy() {
    // The handlers hold `this`, so they must go before the component does.
    if (listening_) Ads::Network().events = {};
}

void InterstitialAdsSettings::ShowInterstitial() {
    if (!interstitialAd) return;
    // Lowered at once, so a second call before the `started` event cannot start the same offer
    // again.
    interstitialAd = false;
    Ads::Network().StartAd(ad);
}
