// What the player's saved academy progress says of a challenge or an academy: its status
// word (0 locked, 2 new, 8 tried, 32 passed, 64 completed), the time to beat and his best
// time, read from the program's current challenge table, whose entries follow the
// database's challenge list. Without a table, or for a challenge the database lacks, no
// challenge counts as locked, new, tried, passed or completed and both times are 0.
#pragma once
#include <cstdint>

#include "libs/genericlib/ObjectId.h"

namespace DB {
struct ChallengeCategory;
}
namespace TextLib {
class TextEntry;
}

class AcademyProgress {
public:
    static constexpr int32_t kLocked = 0;
    static constexpr int32_t kNew = 2;
    static constexpr int32_t kSeen = 4;
    static constexpr int32_t kTried = 8;
    static constexpr int32_t kPassed = 32;
    static constexpr int32_t kCompleted = 64;

    static bool IsChallengeLocked(const ZUN::CObjectId& challenge);
    static bool IsChallengeNew(const ZUN::CObjectId& challenge);
    static bool IsChallengeTried(const ZUN::CObjectId& challenge);
    // Passed or completed.
    static bool IsChallengePassed(const ZUN::CObjectId& challenge);
    static bool IsChallengeCompleted(const ZUN::CObjectId& challenge);
    static float GetTimeToBeat(const ZUN::CObjectId& challenge);
    static float GetRecord(const ZUN::CObjectId& challenge);
    // Sets the challenge's status word; false without a table or such a challenge.
    static bool SetStatus(const ZUN::CObjectId& challenge, int32_t status);

    // Of an academy's challenges: one is new; one is locked; one is past locked and none new.
    static bool HasNewChallenge(const DB::ChallengeCategory& academy);
    static bool HasLockedChallenge(const DB::ChallengeCategory& academy);
    static bool HasUnlockedWithoutNew(const DB::ChallengeCategory& academy);
    // The condition that opens the challenge, as the academy's unlockables word it; null:
    // the database names none.
    static const TextLib::TextEntry* GetUnlockText(const DB::ChallengeCategory& academy, const ZUN::CObjectId& challenge);

private:
    // The status word of the challenge's entry; false without one.
    static bool GetStatus(const ZUN::CObjectId& challenge, int32_t& status);
};
