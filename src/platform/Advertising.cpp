/*
 * Holds the installed ad service and interstitial network, each with a do-nothing fallback while
 * its slot is empty, and passes ad events to subscribed listeners. Listeners are kept as raw
 * pointers, so each has to unsubscribe before it is destroyed.
 */
#include "platform/Advertising.h"

#include <algorithm>
#include <utility>

namespace {
std::unique_ptr<AdService>& Installed() {
    static std::unique_ptr<AdService> service;
    return service;
}
std::unique_ptr<InterstitialNetwork>& InstalledNetwork() {
    static std::unique_ptr<InterstitialNetwork> network;
    return network;
}
}  // namespace

const char* AdKindName(AdKind kind) {
    switch (kind) {
        case AdKind::Banner:
            return "banner";
        case AdKind::Interstitial:
            return "interstitial";
        case AdKind::RewardedVideo:
            return "rewarded video";
    }
    return "ad";
}

// Null and repeated listeners are ignored, so one Notify reaches a listener once.
void AdService::Subscribe(AdListener* listener) {
    if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}
void AdService::Unsubscribe(AdListener* listener) { std::erase(listeners_, listener); }
void AdService::Notify(const std::function<void(AdListener&)>& tell) {
    // A copy is walked because a callback may change listeners_; one added meanwhile waits for the
    // next event, and one removed is never dereferenced.
    const std::vector<AdListener*> now = listeners_;
    for (AdListener* l : now)
        if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) tell(*l);
}

namespace Ads {
InterstitialNetwork& Network() {
    static InterstitialNetwork none;
    return InstalledNetwork() ? *InstalledNetwork() : none;
}
std::unique_ptr<InterstitialNetwork> InstallNetwork(std::unique_ptr<InterstitialNetwork> network) {
    return std::exchange(InstalledNetwork(), std::move(network));
}
AdService& Current() {
    static AdService nothingLoaded;
    return Installed() ? *Installed() : nothingLoaded;
}
std::unique_ptr<AdService> Install(std::unique_ptr<AdService> service) {
    // Subscriptions belong to the service object and do not move to its replacement.
    return std::exchange(Installed(), std::move(service));
}
}  // namespace Ads
