// The championship's line of the program's run report: the calendar the running
// championship plays, as the calendar page handed it over. Nothing is printed while no
// championship runs.
#pragma once
#include <cstdio>

class BaseChampionshipMacroController;

class ChampionshipRunReport {
public:
    // "Qel2 championship: N rallies: A (S stages: a, b, ...), ...": each rally of the calendar
    // by its place in the database's available-rally list ("?" for one not in it) with the
    // number of stages it runs, each by its place in the rally's own stage list.
    static void Print(BaseChampionshipMacroController& championship, std::FILE* out);
    // The running championship of the game director's game-mode phase, if any.
    static void PrintRunning(std::FILE* out);
};
