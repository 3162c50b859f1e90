// The career's line of the program's run report: where the running career stands when the
// run ends (its money, reputation, next event, chosen sponsors, owned cars and finished
// events). Nothing is
// printed while no career runs.
#pragma once
#include <cstdio>

class CareerMacroController;

class CareerRunReport {
public:
    // "Qel2 career: money M, reputation R, event E of N (or none), sponsors S, owned cars C of
    // N, events done D": E is the event's place in the database's event list, S the sponsors
    // chosen (main and side), C the cars of the database's career list the player owns, D the
    // database's events with a place in the career's palmares. Then "Qel2 career places:
    // event E place P, ..." for each of those events (P as the palmares keeps it, 0 the
    // winner's), or "none".
    static void Print(const CareerMacroController& career, std::FILE* out);
    // The running career of the game director's game-mode phase, if any.
    static void PrintRunning(std::FILE* out);
};
