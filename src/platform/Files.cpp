/*
 * Changes files in steps that a crash can interrupt without harm to the target, and works out
 * which folders they live in. WriteAtomic has WriteAndSync fill the temporary name, renames that
 * over the target and then syncs the folder; Remove clears up when a step fails. The folders, the
 * gate and the flush switch are function-local statics, shared by the calls here and built on
 * first use. The gate is asked just before a file is written, renamed or removed, but not for
 * creating folders.
 */
#include "platform/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "platform/Log.h"

namespace fs = std::filesystem;

namespace {
std::string& DataDir() {
    static std::string dir;
    return dir;
}

Files::ChangeGate& Gate() {
    static Files::ChangeGate gate;
    return gate;
}

// An empty gate must be tested first, because calling an empty std::function throws.
bool Allowed(Files::Change change, const std::string& path) { return !Gate() || Gate()(change, path); }

std::string& CacheDirOverride() {
    static std::string dir;
    return dir;
}

std::string DefaultDataDir() {
    // A variable set to nothing counts as unset. This one is used as it stands, while
    // XDG_DATA_HOME=/data gives /data/tapfall.
    if (const char* env = std::getenv("TAPFALL_DATA_DIR"); env && *env) return env;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return (fs::path(xdg) / "tapfall").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / ".local" / "share" / "tapfall").string();
    return (fs::temp_directory_path() / "tapfall").string();
}

bool& FlushToDisk() {
    static bool flush = true;
    return flush;
}

// Made new and only by us: a name already there (a write cut short, or a link planted to send
// the bytes elsewhere) is taken away first, and a link is never followed.
int CreateNew(const std::string& path) {
    constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(path.c_str(), kFlags, 0644);
    // Removing the name takes away a link itself, not what it points to. There is one retry: if
    // the name is back by then, the write fails.
    if (fd < 0 && errno == EEXIST && ::unlink(path.c_str()) == 0) fd = ::open(path.c_str(), kFlags, 0644);
    return fd;
}

bool WriteAndSync(const std::string& path, const std::string& bytes) {
    if (!Allowed(Files::Change::Write, path)) return false;
    int fd = CreateNew(path);
    if (fd < 0) return false;
    size_t done = 0;
    // One write may take fewer bytes than asked, so the rest goes out from where it stopped. Empty
    // bytes skip the loop and leave an empty file.
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            ::close(fd);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    // The bytes must be on disk before WriteAtomic renames, or a power cut could keep the new name
    // with missing contents.
    bool ok = !FlushToDisk() || ::fsync(fd) == 0;
    // Closing comes first in the test so that the descriptor is released even when the sync
    // failed.
    return ::close(fd) == 0 && ok;
}

// A rename changes the folder, not the file, so the folder needs a sync of its own. A failure is
// ignored, as the target is already replaced.
void SyncDirectory(const fs::path& dir) {
    if (!FlushToDisk()) return;
    // A bare file name has an empty parent path, which means the current folder.
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}
}  // namespace

namespace Files {
const std::string& PersistentDataPath() {
    // SetDataDir stores the path even if the folder cannot be made, so the default is worked out
    // and warned about once.
    if (DataDir().empty()) SetDataDir(DefaultDataDir());
    return DataDir();
}

bool SetFlushToDisk(bool flush) { return std::exchange(FlushToDisk(), flush); }

void SetDataDir(const std::string& dir) {
    DataDir() = dir;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) Log::Warning("cannot create data folder " + dir + ": " + ec.message());
}

std::string CacheDir() {
    if (!CacheDirOverride().empty()) return CacheDirOverride();
    // A relative value is to be ignored, as for every XDG folder.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && xdg[0] == '/')
        return (fs::path(xdg) / "tapfall").string();
    if (const char* home = std::getenv("HOME"); home && *home) return (fs::path(home) / ".cache" / "tapfall").string();
    return (fs::temp_directory_path() / "tapfall-cache").string();
}

std::string SetCacheDir(const std::string& dir) { return std::exchange(CacheDirOverride(), dir); }

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

std::optional<std::string> ReadAll(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    // An empty file sets the fail bit on ss, not on in, so it comes back as an empty string rather
    // than as nothing.
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}

std::optional<std::string> ReadAll(const std::string& path, std::size_t mostBytes, bool& tooLarge) {
    tooLarge = false;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // Read in pieces up to one byte past the bound: the size a file reports can change under us.
    std::string text;
    char chunk[64 * 1024];
    while (in && text.size() <= mostBytes) {
        // With a bound of 10 this asks for 11 bytes: a file of 10 passes, one of 11 is too large.
        // The last, short read ends the loop, yet its bytes still count through gcount.
        in.read(chunk, static_cast<std::streamsize>(std::min(sizeof chunk, mostBytes + 1 - text.size())));
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) return std::nullopt;
    if (text.size() > mostBytes) {
        tooLarge = true;
        return std::nullopt;
    }
    return text;
}

std::string TemporaryPath(const std::string& path) { return path + ".tmp"; }

bool Remove(const std::string& path) {
    if (!Exists(path)) return true;
    if (!Allowed(Change::Remove, path)) return false;
    std::error_code ec;
    fs::remove(path, ec);
    return !ec;
}

bool WriteAtomic(const std::string& path, const std::string& bytes) {
    const std::string tmp = TemporaryPath(path);
    if (!WriteAndSync(tmp, bytes)) {
        Log::Error("cannot write " + tmp);
        // If this is refused too, the leftover does no harm: CreateNew takes it away at the next
        // write.
        Remove(tmp);
        return false;
    }
    if (!Allowed(Change::Rename, path) || std::rename(tmp.c_str(), path.c_str()) != 0) {
        Log::Error("cannot replace " + path);
        Remove(tmp);
        return false;
    }
    SyncDirectory(fs::path(path).parent_path());
    return true;
}

std::string MoveAside(const std::string& path, const std::string& suffix) {
    // For "save" and ".bad" this tries save.bad, save.bad-1 and so on up to save.bad-999, then
    // gives up with "".
    for (int n = 0; n < 1000; ++n) {
        std::string target = path + suffix + (n ? "-" + std::to_string(n) : "");
        if (Exists(target)) continue;
        if (!Allowed(Change::Rename, path)) return "";
        std::error_code ec;
        fs::rename(path, target, ec);
        return ec ? "" : target;
    }
    return "";
}

ChangeGate SetChangeGate(ChangeGate gate) { return std::exchange(Gate(), std::move(gate)); }
}  // namespace Files
