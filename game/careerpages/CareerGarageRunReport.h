// The garage hub's line of the program's run report, while its data view is kept: the
// team's overall level, the state of each research slot the page shows, the state of each
// mechanic slot (none for a row past the garage's slots), the chief engineer's level, the
// menu bar's buttons and, while the page is open, which side has the focus ("Qel2 career
// garage page: level N, research slots busy|empty|locked ..., mechanic slots
// filled|empty|locked|none ..., chief engineer level L, menu bar A B C, focus on the menu
// bar|content"), and the edit-car page's ("Qel2 career edit car page: upgrades done N,
// waiting M, developing K, sheet shown|none"), or, on the research page, the state of the
// category its part shows ("Qel2 career research part: done|waiting|developing").
#pragma once
#include <cstdio>

class CareerGarageRunReport {
public:
    static void Print(std::FILE* out);
};
