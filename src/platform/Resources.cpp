/*
 * Keeps object templates by path and reads JSON texts from below an asset root. AssetRoot searches
 * for the root on first use and caches it; SetExecutablePath records the binary's folder, which
 * the search uses, and drops the cached root unless TAPFALL_ASSETS is set. Text and HasText check
 * a path before joining it to the root.
 */
#include "platform/Resources.h"

#include <cstdlib>
#include <filesystem>
#include <map>

#include "platform/Files.h"

namespace fs = std::filesystem;

namespace {
std::map<std::string, ObjectTemplate>& Registry() {
    static std::map<std::string, ObjectTemplate> registry;
    return registry;
}
std::string& RootSetting() {
    static std::string root;
    return root;
}
std::string& ExeDir() {
    static std::string dir;
    return dir;
}

bool SafeRelative(const std::string& path) {
    if (path.empty()) return false;
    fs::path p(path);
    // Joining an absolute path with `/` would replace the root altogether.
    if (p.is_absolute() || p.has_root_name()) return false;
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

std::string FindRoot() {
    if (const char* env = std::getenv("TAPFALL_ASSETS"); env && *env) return env;
    // With an error code, a candidate that does not exist reads as false and does not throw.
    std::error_code ec;
    if (!ExeDir().empty()) {
        // Beside the binary (a build), or where the package puts them (/usr/games -> /usr/share/games).
        for (fs::path candidate : {fs::path(ExeDir()) / "assets", fs::path(ExeDir()) / ".." / "assets",
                                   fs::path(ExeDir()) / ".." / "share" / "games" / "tapfall"})
            if (fs::is_directory(candidate / "Levels", ec)) return candidate.lexically_normal().string();
    }
#ifdef TAPFALL_SOURCE_ASSETS
    return TAPFALL_SOURCE_ASSETS;
#else
    return "assets";
#endif
}
}  // namespace

namespace Resources {
void RegisterTemplate(const std::string& path, std::function<void(SceneObject&)> build) {
    auto slash = path.find_last_of('/');
    // `Effects/Pop` gets the name `Pop`; a path without a slash is its own name.
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    Registry()[path] = ObjectTemplate{path, std::move(name), std::move(build)};
}

const ObjectTemplate* Template(const std::string& path) {
    auto it = Registry().find(path);
    // Map entries do not move, so the pointer stays valid through later registrations; one for the
    // same path changes what it shows.
    return it == Registry().end() ? nullptr : &it->second;
}

std::vector<std::string> TemplatePaths() {
    std::vector<std::string> out;
    for (auto& [path, t] : Registry()) out.push_back(path);
    return out;
}

std::optional<std::string> Text(const std::string& path) {
    if (!SafeRelative(path)) return std::nullopt;
    return Files::ReadAll((fs::path(AssetRoot()) / (path + ".json")).string());
}

bool HasText(const std::string& path) {
    std::error_code ec;
    return SafeRelative(path) && fs::is_regular_file(fs::path(AssetRoot()) / (path + ".json"), ec);
}

const std::string& AssetRoot() {
    // An empty setting means not searched yet, so SetAssetRoot with an empty string brings the
    // search back.
    if (RootSetting().empty()) RootSetting() = FindRoot();
    return RootSetting();
}

void SetAssetRoot(const std::string& root) { RootSetting() = root; }

void SetExecutablePath(const std::string& argv0) {
    std::error_code ec;
    fs::path p = fs::canonical("/proc/self/exe", ec);
    // Without /proc the folder comes from argv0, resolved against the current directory.
    if (ec) p = fs::absolute(argv0, ec);
    ExeDir() = p.parent_path().string();
    if (std::getenv("TAPFALL_ASSETS") == nullptr) RootSetting().clear();
}
}  // namespace Resources
