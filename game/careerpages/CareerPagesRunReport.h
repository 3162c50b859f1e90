// The career pages' line of the program's run report: what the sponsor selection page last
// showed ("Qel2 career sponsor page: main list N at I, side list M at J, focus on the main
// switch|side switch|menu bar"), when the page was opened.
#pragma once
#include <cstdio>

class CareerPagesRunReport {
public:
    static void Print(std::FILE* out);
};
