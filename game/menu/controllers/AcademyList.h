// The academies (the database's challenge categories) and their challenges as the academy
// pages show them: each academy's name, icon, lock and "new" mark with the description
// that goes with them, and each challenge's names, pictures, driver, stage, times and
// status after the player's saved progress.
#pragma once
#include <cstddef>

#include "game/dataviews/RallyRecords.h"

namespace DB {
class Challenge;
struct ChallengeCategory;
} // namespace DB

class AcademyList {
public:
    // Status of a challenge card: plain, locked, passed, completed.
    enum Status : int32_t { kPlain = 0, kLocked = 1, kPassed = 2, kCompleted = 3 };

    // Every academy, rebuilt.
    static void Fill(DataView::AcademyList& list);
    // The academy's challenges, rebuilt (a challenge the database lacks leaves its card empty).
    static void FillChallenges(DataView::ChallengeList& list, const DB::ChallengeCategory& academy);
    // Emptied, then the challenges of the academy at that running index when there is one.
    static void FillChallengesOf(DataView::ChallengeList& list, size_t academyIndex);
    static void FillChallenge(DataView::Challenge& card, const DB::Challenge& challenge,
                              const DB::ChallengeCategory& academy);
};
