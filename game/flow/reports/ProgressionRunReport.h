// The online progression page's line of the program's run report, once the page has opened:
// "Qel2 online progression: page opened N time(s)" and, while the page is open, whether the
// player's row was read ("stats read|none|waiting"), his overall level with its rank, the super
// special stage level, the six car categories' levels and his hall of fame and super
// special stage positions, and what the page's overall level label shows; otherwise "page
// closed".
#pragma once
#include <cstdio>

class ProgressionRunReport {
public:
    static void Print(std::FILE* out);
};
