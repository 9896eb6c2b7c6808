/*
 * Serves settings from an in-memory JSON object that is read from disk on first use and written
 * back whole by every setter and delete. Each of them calls EnsureLoaded before touching the
 * shared Store, because that call fills the values and sets the path Write uses. Reload only marks
 * the Store stale; the next access reads the file.
 */
#include "platform/Prefs.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/Files.h"
#include "platform/JsonText.h"
#include "platform/Log.h"

namespace {
using json = nlohmann::ordered_json;

struct Store {
    bool loaded = false;
    std::string path;
    json values = json::object();
};

Store& S() {
    static Store s;
    return s;
}

void EnsureLoaded() {
    Store& s = S();
    const std::string path = Prefs::FilePath();
    // The path is compared on each call, so a changed data folder makes the next access load that
    // folder's file.
    if (s.loaded && s.path == path) return;
    s.loaded = true;
    s.path = path;
    s.values = json::object();
    bool tooLarge = false;
    auto text = Files::ReadAll(path, Files::kMostDataFileBytes, tooLarge);
    // With no text and no size problem the store stays empty and callers get their defaults. An
    // oversized file goes on to be moved aside, like one that fails to parse.
    if (!text && !tooLarge) return;
    JsonText::Failure failure;
    std::optional<json> parsed = text ? JsonText::Parse(*text, failure) : std::nullopt;
    // Valid JSON that is not an object, such as an array, counts as unreadable too, since keys
    // need an object.
    if (parsed && parsed->is_object()) {
        s.values = std::move(*parsed);
    } else {
        // Keep the unreadable file for a look later instead of writing over it.
        std::string aside = Files::MoveAside(path, ".unreadable");
        Log::Warning("preferences file is unreadable; starting with defaults" +
                     (aside.empty() ? std::string() : ", kept as " + aside));
    }
}

void Write() {
    Store& s = S();
    Files::WriteAtomic(s.path, s.values.dump());
}
}  // namespace

namespace Prefs {
std::string FilePath() { return (std::filesystem::path(Files::PersistentDataPath()) / "prefs.json").string(); }

int GetInt(const std::string& key, int def) {
    EnsureLoaded();
    auto it = S().values.find(key);
    // A value of another kind gives the default instead of an exception: a stored 2.5 or "7"
    // returns def.
    return it != S().values.end() && it->is_number_integer() ? it->get<int>() : def;
}

float GetFloat(const std::string& key, float def) {
    EnsureLoaded();
    auto it = S().values.find(key);
    return it != S().values.end() && it->is_number() ? it->get<float>() : def;
}

std::string GetString(const std::string& key, const std::string& def) {
    EnsureLoaded();
    auto it = S().values.find(key);
    return it != S().values.end() && it->is_string() ? it->get<std::string>() : def;
}

void SetInt(const std::string& key, int value) {
    EnsureLoaded();
    S().values[key] = value;
    Write();
}

void SetFloat(const std::string& key, float value) {
    EnsureLoaded();
    // Stored as a JSON float even when whole, so GetInt and GetFloat keep their kinds apart.
    S().values[key] = static_cast<double>(value);
    Write();
}

void SetString(const std::string& key, const std::string& value) {
    EnsureLoaded();
    S().values[key] = value;
    Write();
}

bool HasKey(const std::string& key) {
    EnsureLoaded();
    return S().values.contains(key);
}

void DeleteKey(const std::string& key) {
    EnsureLoaded();
    S().values.erase(key);
    Write();
}

void DeleteAll() {
    EnsureLoaded();
    S().values = json::object();
    Write();
}

void Save() {
    EnsureLoaded();
    Write();
}

void Reload() { S().loaded = false; }
}  // namespace Prefs
