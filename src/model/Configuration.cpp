#include "model/Configuration.h"

#include "platform/SingleInstance.h"

// Each scene carries its own copy so any screen can be started first; the first one wins.
void Configuration::Awake() { ClaimSingleInstance(this, instance); }

#define TAPFALL_DEFINE_RESOURCE_PATH(name, path) \
    std::string Configuration::name() { return path; }
TAPFALL_RESOURCE_PATHS(TAPFALL_DEFINE_RESOURCE_PATH)
#undef TAPFALL_DEFINE_RESOURCE_PATH

std::vector<std::pair<std::string, std::string>> Configuration::AllResourcePaths() {
#define TAPFALL_LIST_RESOURCE_PATH(name, path) {#name, path},
    return {TAPFALL_RESOURCE_PATHS(TAPFALL_LIST_RESOURCE_PATH)};
#undef TAPFALL_LIST_RESOURCE_PATH
}
