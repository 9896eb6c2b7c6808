// Fresh folders under the system's temporary folder for `tapfall sim`, removed with everything in
// them when they go, and also when the process is stopped by SIGINT or SIGTERM (Ctrl-C reaches
// every worker of `--runs`; a TERM to the parent alone is passed on to its workers).
#pragma once

#include <sys/types.h>

#include <string>

class TempFolder {
public:
    TempFolder();  // path() is empty when no folder could be made
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return path_; }

    // Once per process, before any folder or worker: on SIGINT or SIGTERM the live folders are
    // removed, the workers are stopped the same way and waited for, then the signal ends the
    // process as it would have.
    static void RemoveOnSignals();
    // The parent names each worker it forks and forgets them once it has waited for them; a
    // forked worker forgets what it inherited.
    static void AddWorker(pid_t pid);
    static void ForgetWorkers();
    static void ForgetInherited();

private:
    std::string path_;
    int slot_ = -1;
};
