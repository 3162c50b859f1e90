// The career's line of the program's run report: where the running career stands when the
// run ends (its money, reputation, next event, chosen sponsors and owned cars). Nothing is
// printed while no career runs.
#pragma once
#include <cstdio>

class CareerMacroController;

class CareerRunReport {
public:
    // "Qel2 career: money M, reputation R, event E of N (or none), sponsors S, owned cars C of
    // N": E is the event's place in the database's event list, S the sponsors chosen (main and
    // side), C the cars of the database's career list the player owns.
    static void Print(const CareerMacroController& career, std::FILE* out);
    // The running career of the game director's game-mode phase, if any.
    static void PrintRunning(std::FILE* out);
};
