// Object templates registered by resource path, and text resources read from the asset folder.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

class SceneObject;

struct ObjectTemplate {
    std::string path;
    std::string name;  // the last part of the path: clones are named after it
    std::function<void(SceneObject&)> build;
};

namespace Resources {
// Later registrations at the same path replace earlier ones.
void RegisterTemplate(const std::string& path, std::function<void(SceneObject&)> build);
const ObjectTemplate* Template(const std::string& path);
std::vector<std::string> TemplatePaths();

// assets/<path>.json; nothing when missing, unreadable or the path tries to leave the asset folder.
std::optional<std::string> Text(const std::string& path);
// Whether that file is there, without reading it (the map asks for every level).
bool HasText(const std::string& path);

// The asset folder: TAPFALL_ASSETS, else "assets" next to the executable or one folder up,
// else the source tree's copy the build was made from.
const std::string& AssetRoot();
void SetAssetRoot(const std::string& root);
// Lets the root be found next to the running binary.
void SetExecutablePath(const std::string& argv0);
}  // namespace Resources
