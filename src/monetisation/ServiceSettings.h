// Everything the billing and advertising services are set up with: the store's product
// identifiers, the ad units and application identifiers, and the local stand-ins' switches. They
// come from "services.json" in the data folder; what it leaves out keeps the shipped default.
#pragma once

#include <array>
#include <string>

struct ServiceSettings {
    std::array<std::string, 5> productIds;  // product 1 ... 5
    std::string bannerAdUnit;
    std::string interstitialAdUnit;
    std::string rewardedAppId;      // the rewarded-video service's application identifier
    std::string interstitialAppId;  // the further interstitial service's
    bool houseAds = true;
    // How the sandbox store answers a purchase: "dialog" asks the player; "succeed", "fail" and
    // "cancel" answer at once.
    std::string sandbox = "dialog";

    static constexpr const char* kFileName = "services.json";
    static std::string Path();
    // The file over `defaults`. A missing file is written with the defaults, so there is one to
    // edit; an unreadable one is logged and left alone, and a field of the wrong type is ignored.
    static ServiceSettings Load(const ServiceSettings& defaults);
    static bool ValidSandboxAnswer(const std::string& answer);
};
