// Files in the app's data folder: read whole, write atomically, find the folder.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace Files {
// The player's data folder: TAPFALL_DATA_DIR, else $XDG_DATA_HOME/tapfall, else ~/.local/share/tapfall.
// Created on first use. SetDataDir overrides it (--data-dir, tests, the simulator).
const std::string& PersistentDataPath();
void SetDataDir(const std::string& dir);
// Where files the game can make again are kept (the synthesised sounds): $XDG_CACHE_HOME/tapfall,
// else ~/.cache/tapfall. Not created until something is written there. SetCacheDir overrides it.
std::string CacheDir();
std::string SetCacheDir(const std::string& dir);  // hands back the override it replaces ("" for none)

// The most any file of the data folder is read at (the save, the settings, the receipts ...): far
// beyond what the game writes, and small enough that a file grown wild cannot fill the memory.
inline constexpr std::size_t kMostDataFileBytes = 1 << 20;

bool Exists(const std::string& path);
std::optional<std::string> ReadAll(const std::string& path);
// The same, but a file longer than `mostBytes` is not read into memory: nothing, `tooLarge` set.
std::optional<std::string> ReadAll(const std::string& path, std::size_t mostBytes, bool& tooLarge);
// Writes to a temporary file beside the target, flushes it to disk and renames it over the
// target, so a crash leaves either the old file or the new one, never a torn one.
bool WriteAtomic(const std::string& path, const std::string& bytes);
// The temporary file WriteAtomic uses for `path`; one left behind is from a write cut short.
std::string TemporaryPath(const std::string& path);
// Off for a data folder that is thrown away afterwards (the simulator's runs): writes stay atomic
// but are not flushed to disk, which costs a sweep of many runs most of its time.
bool SetFlushToDisk(bool flush);  // hands back the setting it replaces
// Moves a file out of the way under a name that is not taken yet; returns the new path or "".
std::string MoveAside(const std::string& path, const std::string& suffix);
// True when the file is gone afterwards (also when it never was there).
bool Remove(const std::string& path);

// Every call above that would change a file asks the gate first; a gate that says no makes the
// call fail without touching anything. Tests stand a crash or a full disk in with it; an empty
// gate (the default) lets everything through.
enum class Change { Write, Rename, Remove };
using ChangeGate = std::function<bool(Change, const std::string& path)>;
ChangeGate SetChangeGate(ChangeGate gate);  // hands back the gate it replaces
}  // namespace Files
