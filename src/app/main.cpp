#include <SDL.h>

#include "app/Cli.h"

int main(int argc, char** argv) {
    const int status = RunCli(argc, argv);
    // Frees what SDL keeps for the whole run (hints among them), so leak checks see a clean exit.
    SDL_Quit();
    return status;
}
