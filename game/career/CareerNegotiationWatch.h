// What the office's negotiations went through over a reported run, read at each frame's end:
// each change of the office's negotiation slots is kept once, with the career's date when it
// came, so a run shows the weeks passing one calendar move after another, not only where the
// negotiation stood when the run ended. Nothing is read while no career runs.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

class CareerMacroController;

class CareerNegotiationWatch {
public:
    // The office's busy negotiation slots as one text: "event E week W of T" for each (E the
    // item's place in the database's event list, "sponsor S" for a sponsor's), joined by
    // ", ", or "none", then " on D/M" (the career's date).
    static std::string Describe(const CareerMacroController& career);
    // The running career's reading, kept when it differs from the last one kept.
    static void OnFrame();
    // "Qel2 career negotiation steps: R then R then ..." with every reading kept, if any.
    static void Print(std::FILE* out);
    static const std::vector<std::string>& GetSteps();
};
