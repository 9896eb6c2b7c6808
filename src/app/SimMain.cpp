// `tapfall-sim`: the simulator alone, without the window's libraries. It takes the words of
// `tapfall sim`. The difficulty report runs it: its worker processes (--jobs), and the rare board
// the looking bots cannot copy in the process, are forked, and a process without some eighty
// display and sound libraries mapped forks several times faster.
#include <string>
#include <vector>

#include "app/Sim.h"

int main(int argc, char** argv) { return RunSim(std::vector<std::string>(argv + 1, argv + argc)); }
