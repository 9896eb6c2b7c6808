// Files in the app's data folder: read whole, write atomically, find the folder.
#pragma once

#include <optional>
#include <string>

namespace Files {
// The player's data folder: TAPFALL_DATA_DIR, else $XDG_DATA_HOME/tapfall, else ~/.local/share/tapfall.
// Created on first use. SetDataDir overrides it (--data-dir, tests, the simulator).
const std::string& PersistentDataPath();
void SetDataDir(const std::string& dir);

bool Exists(const std::string& path);
std::optional<std::string> ReadAll(const std::string& path);
// Writes to a temporary file beside the target, flushes it to disk and renames it over the
// target, so a crash leaves either the old file or the new one, never a torn one.
bool WriteAtomic(const std::string& path, const std::string& bytes);
// Off for a data folder that is thrown away afterwards (the simulator's runs): writes stay atomic
// but are not flushed to disk, which costs a sweep of many runs most of its time.
void SetFlushToDisk(bool flush);
// Moves a file out of the way under a name that is not taken yet; returns the new path or "".
std::string MoveAside(const std::string& path, const std::string& suffix);
}  // namespace Files
