// The advertising of the desktop game: the game's own content in place of an ad network. The
// banner is a strip along the top with a tip or a booster's reminder; the interstitial a card
// whose close button comes after 3 s; the rewarded video a card that counts 5 s down and then
// reports its reward of 5 moves, or is skipped and gives nothing. An interstitial is there only
// once asked for and is gone once shown: the game asks once a run (`AdSetting`).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Advertising.h"
#include "platform/Component.h"
#include "platform/Ref.h"

class SceneObject;
class Text;

class HouseAds : public AdService {
public:
    static constexpr int kCloseAfterSeconds = 3;
    static constexpr int kRewardedSeconds = 5;
    static constexpr int kReward = 5;

    // The templates of the banner strip and the two cards.
    struct Looks {
        std::string banner, interstitial, rewarded;
    };
    explicit HouseAds(Looks looks);

    void ShowBanner() override;
    void HideBanner() override;
    static constexpr float kBannerHeight = 60;
    bool IsBannerLoaded() const override { return static_cast<bool>(banner_); }
    float BannerHeight() const override { return bannerShown() ? kBannerHeight : 0; }
    void LoadInterstitial(const std::string& adUnit) override;
    void DestroyInterstitial() override { interstitialLoaded_ = false; }
    bool IsInterstitialLoaded() const override { return interstitialLoaded_; }
    void ShowInterstitial() override;
    bool IsRewardedVideoReady() const override { return true; }  // made here, never missing
    void ShowRewardedVideo(std::function<void(bool rewarded, int reward)> ended) override;

    bool bannerShown() const;
    // The installed service when it is the house ads.
    static HouseAds* Installed();

private:
    SceneObject* Open(const std::string& path);
    Looks looks_;
    Ref<SceneObject> banner_;
    bool interstitialLoaded_ = false;
};

// The full-screen card of an interstitial or a rewarded video.
class HouseAdCard : public Component {
public:
    bool rewarded = false;
    Ref<SceneObject> closeButton;  // the interstitial's, shown after its wait
    Ref<SceneObject> skipButton;   // the rewarded video's
    Ref<Text> countdown;
    std::function<void(bool rewarded, int reward)> ended;

    void Start() override;
    void CloseButtonClick();
    void SkipButtonClick();

private:
    Routine Run();
    void Finish(bool earned);
    bool done_ = false;
};

// The banner strip: shows its lines in turn, those the player has reached.
class HouseBanner : public Component {
public:
    static constexpr double kLineSeconds = 8.0;
    struct Line {
        int fromLevel;  // shown once the player has opened this level
        std::string text;
    };
    Ref<Text> line;
    std::vector<Line> lines;
    // The lines for a player whose highest open level is `opened`.
    std::vector<std::string> LinesFor(int opened) const;
    void Start() override;

private:
    Routine Cycle();
};
