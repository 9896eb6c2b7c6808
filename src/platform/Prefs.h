// The small key-value store of settings that survive restarts (switches, lives, the last canvas).
// One JSON file in the data folder, rewritten atomically on every change so nothing is lost on a crash.
#pragma once

#include <string>

namespace Prefs {
int GetInt(const std::string& key, int defaultValue = 0);
float GetFloat(const std::string& key, float defaultValue = 0.0f);
std::string GetString(const std::string& key, const std::string& defaultValue = "");
void SetInt(const std::string& key, int value);
void SetFloat(const std::string& key, float value);
void SetString(const std::string& key, const std::string& value);
bool HasKey(const std::string& key);
void DeleteKey(const std::string& key);
void DeleteAll();
// Writes now if anything changed (the setters already do; kept for callers that flush).
void Save();
// Forgets what was loaded, so the next read comes from the file of the current data folder.
void Reload();
std::string FilePath();
}  // namespace Prefs
