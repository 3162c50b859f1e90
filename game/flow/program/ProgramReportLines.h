// Lines the program's run report ("--report") gains from the libraries it loaded: the game
// flow cannot name what sits above it (the career), so each such library adds its printer
// when it is loaded and the report runs them after the menus' position.
#pragma once
#include <cstddef>
#include <cstdio>

class ProgramReportLines {
public:
    using Printer = void (*)(std::FILE* out);
    // Kept once each, in the order added; null refused (false).
    static bool Add(Printer printer);
    static void PrintAll(std::FILE* out);
    static size_t GetCount();
};
