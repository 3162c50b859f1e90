// The time records page's line of the program's run report, once the page has opened:
// "Qel2 ghost records: page opened N time(s), downloads D, last saved INSTANCE|none" and,
// while the page is open, the stage shown, the rows the service listed and the first row
// ("page: stage TRACK, rows R, first RANK NAME TIME"), otherwise "page closed".
#pragma once
#include <cstdio>

class GhostRecordsRunReport {
public:
    static void Print(std::FILE* out);
};
