// Qel2: the rally game. Starts from the launcher's settings on the engine and runs until the
// player quits (see ProgramOptions.h for the command line).
#include "game/flow/program/ProgramEntry.h"

int main(int argc, char** argv) { return RunProgram(argc, argv); }
