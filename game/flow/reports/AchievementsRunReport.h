// The achievements line of the program's run report: how many achievements the game loaded
// and hold unlocked now, then each one the achievement service took, in the order the game
// unlocked them, by name and number ("ACH_PODIUM (3)").
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "libs/genericlib/GrowableArray.h"

namespace dblib {
class UnlockableMng;
}

class AchievementsRunReport {
public:
    // "N loaded, K unlocked now; committed NAME (number), ..." ("committed none"); a number
    // that no loaded achievement carries is shown as "unknown (number)", and one that several
    // carry (as -1, an achievement the file gives no number) by the first of them.
    static std::string Describe(const dblib::UnlockableMng* achievements, const ZUN::CGrowableArray<int32_t>& committed);
    // "Qel2 achievements: ..." over the game's achievements and the service in use (the PC's;
    // nothing without one).
    static void Print(std::FILE* out);
};
