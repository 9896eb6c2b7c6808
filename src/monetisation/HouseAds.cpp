/*
 * Shows the game's own banner strip and full-screen cards as ads, each made from a template, and
 * reports their steps to the ad listeners. The strip is made once, then only hidden and shown
 * again, while its routine changes the line. A card is made for each showing: its routine counts
 * down, and the countdown or a button leads to `Finish`. That destroys the card, notifies the
 * listeners and last calls the handler of whoever asked for the video.
 */
#include "monetisation/HouseAds.h"

#include "audio/SFXManager.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "progress/CoreData.h"

namespace {
void Click() {
    if (SFXManager::instance) SFXManager::instance->ButtonClickAudio();
}
}  // namespace

HouseAds::HouseAds(Looks looks) : looks_(std::move(looks)) {}

SceneObject* HouseAds::Open(const std::string& path) {
    World* world = World::Current();
    const ObjectTemplate* tmpl = Resources::Template(path);
    // Null means no ad could be made; the callers then report no opening.
    if (!world || !tmpl) return nullptr;
    SceneObject* o = world->Instantiate(*tmpl);
    o->SetActive(true);
    // Over any scene change that comes while it is up.
    world->DontDestroyOnLoad(o);
    return o;
}

// The cast gives null while another ad service is installed; a finishing card then skips the
// listeners but still calls its handler.
HouseAds* HouseAds::Installed() { return dynamic_cast<HouseAds*>(&Ads::Current()); }

void HouseAds::ShowBanner() {
    const bool fresh = !banner_;
    if (fresh) banner_ = Open(looks_.banner);
    if (!banner_) return;
    if (fresh) Notify([](AdListener& l) { l.OnAdLoaded(AdKind::Banner); });
    // Asked before the strip is activated below, or a return from hidden could not be told from a
    // repeated call. A call while the strip already shows reports nothing.
    if (!banner_->activeSelf() || fresh) Notify([](AdListener& l) { l.OnAdOpening(AdKind::Banner); });
    banner_->SetActive(true);
}

void HouseAds::LoadInterstitial(const std::string&) {
    interstitialLoaded_ = true;
    Notify([](AdListener& l) { l.OnAdLoaded(AdKind::Interstitial); });
}

void HouseAds::HideBanner() {
    if (banner_) banner_->SetActive(false);
}

bool HouseAds::bannerShown() const { return banner_ && banner_->activeSelf(); }

void HouseAds::ShowInterstitial() {
    if (!interstitialLoaded_) return;
    // One load pays for one showing. It is used up even if the card cannot be made, so the next
    // showing needs a new load.
    interstitialLoaded_ = false;
    if (Open(looks_.interstitial)) Notify([](AdListener& l) { l.OnAdOpening(AdKind::Interstitial); });
}

void HouseAds::ShowRewardedVideo(std::function<void(bool, int)> ended) {
    SceneObject* card = Open(looks_.rewarded);
    auto* c = card ? card->GetComponent<HouseAdCard>() : nullptr;
    if (!c) {
        // The handler hears "no reward" at once, so a screen waiting for the video's end is not
        // left hanging.
        if (ended) ended(false, 0);
        return;
    }
    c->ended = std::move(ended);
    Notify([](AdListener& l) { l.OnRewardedVideoDisplayed("GameScreen"); });
}

// ---- the cards ----

void HouseAdCard::Start() {
    if (closeButton) closeButton->SetActive(false);
    StartRoutine(Run());
}

// Both cards count their wait down where the player looks for the way out.
Routine HouseAdCard::Run() {
    const int seconds = rewarded ? HouseAds::kRewardedSeconds : HouseAds::kCloseAfterSeconds;
    // A wait of 3 shows 3, 2, 1 for a second each, and goes on below without ever showing 0.
    for (int left = seconds; left > 0; --left) {
        if (countdown) countdown->text = std::to_string(left);
        co_await WaitSeconds(1.0);
    }
    if (rewarded) {
        // Sitting through the countdown earns the reward by itself; no button is needed.
        Finish(true);
        co_return;
    }
    // The number's parent is hidden, not just the number, so its surroundings go with it when the
    // close button appears.
    if (countdown && countdown->gameObject->parent()) countdown->gameObject->parent()->SetActive(false);
    if (closeButton) closeButton->SetActive(true);
}

void HouseAdCard::CloseButtonClick() {
    Click();
    if (closeButton && closeButton->activeSelf()) Finish(false);
}

void HouseAdCard::SkipButtonClick() {
    Click();
    Finish(false);
}

// A skip and the end of the countdown can both lead here; the first decides the result and `done_`
// drops the other.
void HouseAdCard::Finish(bool earned) {
    if (done_) return;
    done_ = true;
    // The lines below still read this card's fields, so they rely on the destroyed card staying in
    // memory until this call returns.
    world().Destroy(gameObject);
    if (HouseAds* ads = HouseAds::Installed()) {
        if (!rewarded)
            ads->Notify([](AdListener& l) { l.OnAdClosed(AdKind::Interstitial); });
        else if (earned)
            ads->Notify([](AdListener& l) { l.OnRewardedVideoCompleted("GameScreen", HouseAds::kReward); });
        else
            ads->Notify([](AdListener& l) { l.OnRewardedVideoDismissed("GameScreen"); });
        // Follows completed or dismissed, so a listener knows the result before it hears of the
        // closing.
        if (rewarded) ads->Notify([](AdListener& l) { l.OnRewardedVideoClosed("GameScreen"); });
    }
    // Moved out first, so the card no longer holds the handler while it runs.
    if (auto tell = std::move(ended)) tell(earned, earned ? HouseAds::kReward : 0);
}

// ---- the banner ----

void HouseBanner::Start() { StartRoutine(Cycle()); }

// Keeps the order of `lines`: with starting levels 1, 5 and 9, an `opened` of 5 gives the first
// two.
std::vector<std::string> HouseBanner::LinesFor(int opened) const {
    std::vector<std::string> out;
    for (const Line& l : lines)
        if (l.fromLevel <= opened) out.push_back(l.text);
    return out;
}

Routine HouseBanner::Cycle() {
    if (lines.empty()) co_return;
    // Its own count, not the game's shared draws: a banner must not change a seeded game.
    size_t at = 0;
    for (;;) {
        // Built anew at each turn, so a level opened meanwhile adds its lines. Without the
        // player's data, level 1 is assumed.
        const auto shown = LinesFor(CoreData::instance ? CoreData::instance->GetOpendedLevel() : 1);
        // The remainder keeps the index valid as the list grows: with three lines, a count of 7
        // shows index 1.
        if (line && !shown.empty()) line->text = shown[at % shown.size()];
        ++at;
        co_await WaitSeconds(kLineSeconds);
    }
}
