// The one binary's command line: play, `sim`, `level check` ...
#pragma once

int RunCli(int argc, char** argv);
