// The ranking pages' line of the program's run report, once one of them was shown:
// "Qel2 leaderboards: ranking shown N time(s)[ (PAGE)], super special stage shown M time(s)
// [ (PAGE)]", where PAGE, for the page shown now, tells its reads ("reads R, waiting" while
// one runs), the rows the service counted, the first row ("first RANK NAME POINTS", "first
// none") and whether the no-entry panel is up ("no entry shown|hidden"). Once a leaderboard
// row's menu opened (the time records' too), also "Qel2 leaderboard rows: menus N, player
// information M" (the player information dialogs its answers opened).
#pragma once
#include <cstdio>

class LeaderboardsRunReport {
public:
    static void Print(std::FILE* out);
};
