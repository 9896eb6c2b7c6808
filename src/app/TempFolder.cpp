#include "app/TempFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

namespace fs = std::filesystem;

namespace {
// What a signal handler may read: fixed arrays, each entry published by its flag last. A handler
// can call no allocator, so the paths are copied here whole.
constexpr int kSlots = 8;
constexpr std::size_t kPathBytes = 4096;
struct Slot {
    char path[kPathBytes];
    volatile std::sig_atomic_t used;
};
Slot gFolders[kSlots];

constexpr int kMostWorkers = 256;
pid_t gWorkers[kMostWorkers];
volatile std::sig_atomic_t gWorkerCount = 0;

#ifdef __EMSCRIPTEN__
// No raw system calls in the browser; its C library's getdents() fills the same records.
using Entry = dirent;
long ReadEntries(int dir, char* buffer, std::size_t size) {
    return ::getdents(dir, reinterpret_cast<dirent*>(buffer), size);
}
const char* EntryName(const Entry* entry) { return entry->d_name; }
unsigned EntryLength(const Entry* entry) { return entry->d_reclen; }
#else
struct Entry {
    ino64_t ino;
    off64_t off;
    unsigned short reclen;
    unsigned char type;
    char name[1];
};
long ReadEntries(int dir, char* buffer, std::size_t size) { return ::syscall(SYS_getdents64, dir, buffer, size); }
const char* EntryName(const Entry* entry) { return entry->name; }
unsigned EntryLength(const Entry* entry) { return entry->reclen; }
#endif

// Removes the folder `name` in `parent` and what it holds, with calls a signal handler may make.
// The data folder is flat; a few levels below it are enough.
void RemoveTree(int parent, const char* name, int depth) {
    if (::unlinkat(parent, name, 0) == 0 || (errno != EISDIR && errno != EPERM)) return;
    const int dir = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0) return;
    alignas(8) char buffer[4096];
    for (long n; depth > 0 && (n = ReadEntries(dir, buffer, sizeof buffer)) > 0;) {
        for (long at = 0; at < n;) {
            const auto* entry = reinterpret_cast<const Entry*>(buffer + at);
            at += EntryLength(entry);
            const char* name = EntryName(entry);
            if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
            RemoveTree(dir, name, depth - 1);
        }
    }
    ::close(dir);
    ::unlinkat(parent, name, AT_REMOVEDIR);
}

void OnSignal(int sig) {
    const int saved = errno;
    for (int w = 0; w < gWorkerCount; ++w) ::kill(gWorkers[w], sig);
    for (int w = 0; w < gWorkerCount; ++w) {
        int status = 0;
        while (::waitpid(gWorkers[w], &status, 0) < 0 && errno == EINTR) {
        }
    }
    for (Slot& slot : gFolders)
        if (slot.used) RemoveTree(AT_FDCWD, slot.path, 4);
    errno = saved;
    // Ends the process as the signal would have, so the caller sees how it stopped.
    std::signal(sig, SIG_DFL);
    ::raise(sig);
}
// A new folder from a pattern ending in XXXXXX. The browser build's mkdtemp draws its names from a
// clock too coarse to tell apart simulators started in the same moment (and its retries see the
// same time), so there the names come from the system's random source.
char* MakeFolder(std::string& pattern) {
#ifdef __EMSCRIPTEN__
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device entropy;
    const size_t from = pattern.size() - 6;
    for (int attempt = 0; attempt < 100; ++attempt) {
        for (size_t i = from; i < pattern.size(); ++i) pattern[i] = kLetters[entropy() % (sizeof kLetters - 1)];
        if (::mkdir(pattern.c_str(), 0700) == 0) return pattern.data();
        if (errno != EEXIST) return nullptr;
    }
    return nullptr;
#else
    return ::mkdtemp(pattern.data());
#endif
}
}  // namespace

TempFolder::TempFolder() {
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "tapfall-sim-XXXXXX").string();
    if (ec) pattern = "/tmp/tapfall-sim-XXXXXX";
    if (pattern.size() >= kPathBytes) return;
    // Signals wait while the folder is made and published, so no folder is made unseen.
    sigset_t block, old;
    sigemptyset(&block);
    sigaddset(&block, SIGINT);
    sigaddset(&block, SIGTERM);
    ::sigprocmask(SIG_BLOCK, &block, &old);
    if (MakeFolder(pattern)) {
        path_ = pattern;
        for (int k = 0; k < kSlots; ++k)
            if (!gFolders[k].used) {
                std::memcpy(gFolders[k].path, path_.c_str(), path_.size() + 1);
                gFolders[k].used = 1;
                slot_ = k;
                break;
            }
    }
    ::sigprocmask(SIG_SETMASK, &old, nullptr);
}

TempFolder::~TempFolder() {
    if (path_.empty()) return;
    std::error_code ec;
    fs::remove_all(path_, ec);
    if (slot_ >= 0) gFolders[slot_].used = 0;
}

void TempFolder::RemoveOnSignals() {
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // Both signals are held while either is handled: the folders are removed once.
    sigaddset(&action.sa_mask, SIGINT);
    sigaddset(&action.sa_mask, SIGTERM);
    for (int sig : {SIGINT, SIGTERM}) ::sigaction(sig, &action, nullptr);
}

void TempFolder::AddWorker(pid_t pid) {
    if (gWorkerCount >= kMostWorkers) return;
    gWorkers[gWorkerCount] = pid;
    gWorkerCount = gWorkerCount + 1;
}

void TempFolder::ForgetWorkers() { gWorkerCount = 0; }

void TempFolder::ForgetInherited() {
    gWorkerCount = 0;
    for (Slot& slot : gFolders) slot.used = 0;
}
