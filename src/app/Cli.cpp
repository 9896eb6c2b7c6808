#include "app/Cli.h"

#include <cstdio>
#include <string>
#include <vector>

#include "platform/Resources.h"

int RunCli(int argc, char** argv) {
    Resources::SetExecutablePath(argc > 0 ? argv[0] : "tapfall");
    std::vector<std::string> args(argv + 1, argv + argc);
    std::fprintf(stderr, "tapfall: nothing to do yet\n");
    return 0;
}
