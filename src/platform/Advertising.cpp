#include "platform/Advertising.h"

namespace {
std::unique_ptr<AdService>& Installed() {
    static std::unique_ptr<AdService> service;
    return service;
}
}  // namespace

namespace Ads {
AdService& Current() {
    static AdService nothingLoaded;
    return Installed() ? *Installed() : nothingLoaded;
}
void Install(std::unique_ptr<AdService> service) { Installed() = std::move(service); }
}  // namespace Ads
