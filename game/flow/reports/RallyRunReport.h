// The single rally's line of the program's run report: the stages the running rally plays,
// as the rally calendar page stored them. Nothing is printed while no rally mode runs.
#pragma once
#include <cstdio>

class BaseRallyMacroController;

class RallyRunReport {
public:
    // "Qel2 rally: N stages: A, B, ...": each stage by its place in the chosen rally's own
    // stage list ("?" for a stage not in it).
    static void Print(BaseRallyMacroController& rally, std::FILE* out);
    // The running rally of the game director's game-mode phase, if any.
    static void PrintRunning(std::FILE* out);
};
