/*
 * Converts the settings to JSON and lays a JSON file over the caller's defaults. Load starts from
 * a copy of those defaults and replaces a field only when its entry passes the check, so one bad
 * entry leaves the others in force. ToJson and Load each spell out the keys, so a new or renamed
 * key has to change in both.
 */
#include "monetisation/ServiceSettings.h"

#include <nlohmann/json.hpp>

#include "platform/Files.h"
#include "platform/JsonText.h"
#include "platform/Log.h"

namespace {
using Json = nlohmann::ordered_json;
constexpr std::size_t kMostBytes = 64 * 1024;

Json ToJson(const ServiceSettings& s) {
    Json j;
    // Keys count from one and the array from zero: index 0 is "product1", index 4 is "product5".
    for (size_t k = 0; k < s.productIds.size(); ++k) j["product" + std::to_string(k + 1)] = s.productIds[k];
    j["banner_ad_unit"] = s.bannerAdUnit;
    j["interstitial_ad_unit"] = s.interstitialAdUnit;
    j["rewarded_app_id"] = s.rewardedAppId;
    j["interstitial_app_id"] = s.interstitialAppId;
    j["house_ads"] = s.houseAds;
    j["sandbox"] = s.sandbox;
    return j;
}

void Take(const Json& j, const char* key, std::string& into) {
    auto it = j.find(key);
    if (it == j.end()) return;
    // An empty text is refused like a wrong type, whereas an absent key returns above without a
    // warning.
    if (it->is_string() && !it->get<std::string>().empty()) into = it->get<std::string>();
    else Log::Warning(std::string(ServiceSettings::kFileName) + ": '" + key + "' needs a text; the default is kept");
}
}  // namespace

std::string ServiceSettings::Path() { return Files::PersistentDataPath() + "/" + kFileName; }

bool ServiceSettings::ValidSandboxAnswer(const std::string& a) {
    return a == "dialog" || a == "succeed" || a == "fail" || a == "cancel";
}

ServiceSettings ServiceSettings::Load(const ServiceSettings& defaults) {
    ServiceSettings s = defaults;
    const std::string path = Path();
    if (!Files::Exists(path)) {
        Files::WriteAtomic(path, ToJson(defaults).dump(2) + "\n");
        return s;
    }
    bool tooLarge = false;
    const auto text = Files::ReadAll(path, kMostBytes, tooLarge);
    JsonText::Failure failure;
    // Parsing is tried only when there is text, so the message below may use `failure` only after
    // ruling out a missing text and a parsed non-object.
    const auto parsed = text ? JsonText::ParseOrdered(*text, failure) : std::nullopt;
    if (!parsed || !parsed->is_object()) {
        Log::Error(std::string(kFileName) + " cannot be read (" +
                   (tooLarge ? "too large" : !text ? "unreadable" : parsed ? "not an object" : failure.Located()) +
                   "); the defaults are used");
        return s;
    }
    const Json& j = *parsed;
    for (size_t k = 0; k < s.productIds.size(); ++k)
        Take(j, ("product" + std::to_string(k + 1)).c_str(), s.productIds[k]);
    Take(j, "banner_ad_unit", s.bannerAdUnit);
    Take(j, "interstitial_ad_unit", s.interstitialAdUnit);
    Take(j, "rewarded_app_id", s.rewardedAppId);
    Take(j, "interstitial_app_id", s.interstitialAppId);
    if (auto it = j.find("house_ads"); it != j.end() && it->is_boolean()) s.houseAds = it->get<bool>();
    // The entry goes through a copy, so an unknown word such as "maybe" never reaches s.sandbox.
    std::string answer = s.sandbox;
    Take(j, "sandbox", answer);
    if (ValidSandboxAnswer(answer)) s.sandbox = answer;
    else Log::Warning(std::string(kFileName) + ": 'sandbox' is dialog, succeed, fail or cancel; the default is kept");
    return s;
}
