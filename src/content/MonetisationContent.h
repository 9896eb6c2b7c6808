// The coin shops, the test store's dialog and the local services' set-up.
#pragma once

#include <optional>
#include <string>

#include "monetisation/ServiceSettings.h"

class World;

void RegisterMonetisationTemplates();
// The identifiers the game ships with; "services.json" in the data folder overrides them.
ServiceSettings DefaultServiceSettings();
// The settings as the data folder has them, with `sandbox` over the file's answer when given and
// the house ads off with `noAds`.
ServiceSettings CurrentServiceSettings(const std::optional<std::string>& sandbox = std::nullopt, bool noAds = false);
// Installs the desktop's own services: the sandbox store, answering as the settings say.
void InstallLocalServices(const ServiceSettings& settings);
// Back to the defaults that have nothing: no store, no ads.
void UninstallLocalServices();

namespace kit {
// The store controller, with the product identifiers of the settings (first one only).
void CreateMonetisationObjects(World& world);
}  // namespace kit
