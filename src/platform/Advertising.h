// The advertising the game shows (a banner, an interstitial when a level ends, a rewarded video
// that can grant more moves), behind one interface. The default has nothing loaded, so every
// caller works without ads; the real services replace it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

enum class AdKind { Banner, Interstitial, RewardedVideo };
const char* AdKindName(AdKind kind);

// What the services report, on the game thread. The banner and the interstitial each have the
// first five; a rewarded video has its own, its completion with the reward it earned among them.
class AdListener {
public:
    virtual ~AdListener() = default;
    virtual void OnAdLoaded(AdKind) {}
    virtual void OnAdFailedToLoad(AdKind, const std::string& /*message*/) {}
    virtual void OnAdOpening(AdKind) {}
    virtual void OnAdClosed(AdKind) {}
    virtual void OnAdLeavingApplication(AdKind) {}
    virtual void OnRewardedVideoCached(const std::string& /*placement*/) {}
    virtual void OnRewardedVideoDisplayed(const std::string& /*placement*/) {}
    virtual void OnRewardedVideoDismissed(const std::string& /*placement*/) {}
    virtual void OnRewardedVideoClicked(const std::string& /*placement*/) {}
    virtual void OnRewardedVideoClosed(const std::string& /*placement*/) {}
    virtual void OnRewardedVideoFailedToLoad(const std::string& /*placement*/) {}
    virtual void OnRewardedVideoCompleted(const std::string& /*placement*/, int /*reward*/) {}
};

class AdService {
public:
    virtual ~AdService() = default;

    virtual void ShowBanner() {}
    virtual void HideBanner() {}
    // Makes the banner for an ad unit (full width, at the top); ShowBanner loads and shows it.
    virtual void CreateBanner(const std::string& /*adUnit*/) {}
    virtual bool IsBannerLoaded() const { return false; }
    // How much of the top the shown banner covers, in 720 x 1280 reference units: a screen built
    // while it shows starts below it.
    virtual float BannerHeight() const { return 0; }
    // Asks for an interstitial of an ad unit; a later IsInterstitialLoaded says whether one came.
    virtual void LoadInterstitial(const std::string& /*adUnit*/) {}
    virtual void DestroyInterstitial() {}
    virtual bool IsInterstitialLoaded() const { return false; }
    virtual void ShowInterstitial() {}
    // Whether a rewarded video could be shown now.
    virtual bool IsRewardedVideoReady() const { return false; }
    // Shows the video; `ended` hears, on the game thread, whether it earned its reward and how much.
    // Without a video it ends at once with no reward.
    virtual void ShowRewardedVideo(std::function<void(bool rewarded, int reward)> ended) {
        if (ended) ended(false, 0);
    }

    void Subscribe(AdListener* listener);
    void Unsubscribe(AdListener* listener);
    // Tells every listener subscribed now; one that unsubscribes meanwhile is skipped.
    void Notify(const std::function<void(AdListener&)>& tell);

private:
    std::vector<AdListener*> listeners_;
};

// A further interstitial network that is asked for ads and offers them when it has one. Its
// default never has one.
class InterstitialNetwork {
public:
    static constexpr const char* kInterstitialFormat = "interstitial";
    struct Events {
        std::function<void(int ad, const std::string& format)> available;
        std::function<void(const std::string& format)> notAvailable;
        std::function<void(const std::string& description)> requestFailed;
        std::function<void(int ad)> started;
        std::function<void(const std::string& format, const std::string& status, const std::string& message)> finished;
    };
    virtual ~InterstitialNetwork() = default;
    virtual void Start(const std::string& /*appId*/) {}
    // Answers through `events.available` or `events.notAvailable`.
    virtual void RequestInterstitial() {
        if (events.notAvailable) events.notAvailable(kInterstitialFormat);
    }
    virtual void StartAd(int /*ad*/) {}
    Events events;
};

namespace Ads {
// The further interstitial network; one that never has an ad until another is installed.
InterstitialNetwork& Network();
// Each install hands back the one it replaces (null for the default).
std::unique_ptr<InterstitialNetwork> InstallNetwork(std::unique_ptr<InterstitialNetwork> network);
// The installed service; the nothing-loaded default until one is installed.
AdService& Current();
// Replaces the service; null goes back to the default.
std::unique_ptr<AdService> Install(std::unique_ptr<AdService> service);
}  // namespace Ads
