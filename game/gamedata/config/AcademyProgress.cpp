/*
 * Answers questions about academy challenges by finding their entry in the current challenge table
 * and comparing its status word. The lookups share one helper, which turns a challenge id into its
 * position in the database list and uses that as the table index. Nothing is cached, so a status
 * set here is seen by the next query.
 */
#include "game/gamedata/config/AcademyProgress.h"

#include "game/gamedata/config/UnlockableObject.h"
#include "libs/db/ChallengeRecords.h"
#include "libs/db/Queries.h"

namespace {

// The entry of the challenge in the current table: its place in the database's list.
GameData::UnlockableChallengeObject* AcademyEntryOf(const ZUN::CObjectId& challenge)
{
    // The table is fetched anew on each call, so the returned pointer is meant for immediate use.
    GameData::UnlockableChallengeObjectWrapper* table = GameData::GetCurrentChallengeTable();
    if (!table) return nullptr;
    for (size_t i = 0; i < DB::GetChallengeCount(); ++i) {
        const DB::Challenge* record = DB::GetChallenge(i);
        // The position comes from the database and may lie past the end of a shorter table: the
        // challenge at position 12 has no entry in a table of 10.
        if (record && record->GetId().IsEqual(challenge)) return i < table->Array.Count() ? &table->Array[i] : nullptr;
    }
    return nullptr;
}

bool AcademyHasStatus(const ZUN::CObjectId& challenge, int32_t wanted)
{
    const GameData::UnlockableChallengeObject* entry = AcademyEntryOf(challenge);
    // The status is compared as a whole word, not tested bit by bit, so an entry matches exactly
    // one of the constants.
    return entry && int32_t(entry->Status) == wanted;
}

} // namespace

bool AcademyProgress::GetStatus(const ZUN::CObjectId& challenge, int32_t& status)
{
    const GameData::UnlockableChallengeObject* entry = AcademyEntryOf(challenge);
    if (!entry) return false;
    status = int32_t(entry->Status);
    return true;
}

bool AcademyProgress::IsChallengeLocked(const ZUN::CObjectId& challenge) { return AcademyHasStatus(challenge, kLocked); }
bool AcademyProgress::IsChallengeNew(const ZUN::CObjectId& challenge) { return AcademyHasStatus(challenge, kNew); }
bool AcademyProgress::IsChallengeTried(const ZUN::CObjectId& challenge) { return AcademyHasStatus(challenge, kTried); }
bool AcademyProgress::IsChallengePassed(const ZUN::CObjectId& challenge)
{
    // A completed entry holds 64 and no longer equals 32, so both values have to be asked for.
    return AcademyHasStatus(challenge, kPassed) || AcademyHasStatus(challenge, kCompleted);
}
bool AcademyProgress::IsChallengeCompleted(const ZUN::CObjectId& challenge) { return AcademyHasStatus(challenge, kCompleted); }

float AcademyProgress::GetTimeToBeat(const ZUN::CObjectId& challenge)
{
    const GameData::UnlockableChallengeObject* entry = AcademyEntryOf(challenge);
    // A result of 0 can mean a missing entry as well as a stored 0; the caller cannot tell them
    // apart.
    return entry ? entry->TimeToBeat : 0.0f;
}

float AcademyProgress::GetRecord(const ZUN::CObjectId& challenge)
{
    const GameData::UnlockableChallengeObject* entry = AcademyEntryOf(challenge);
    return entry ? entry->Record : 0.0f;
}

// The value is stored as given, without a check that it is one of the class's constants.
bool AcademyProgress::SetStatus(const ZUN::CObjectId& challenge, int32_t status)
{
    GameData::UnlockableChallengeObject* entry = AcademyEntryOf(challenge);
    if (!entry) return false;
    entry->Status = GameData::UnlockStatus(status);
    return true;
}

bool AcademyProgress::HasNewChallenge(const DB::ChallengeCategory& academy)
{
    for (const ZUN::CObjectId& challenge : academy.m_aChallenge)
        if (AcademyHasStatus(challenge, kNew)) return true;
    return false;
}

bool AcademyProgress::HasLockedChallenge(const DB::ChallengeCategory& academy)
{
    for (const ZUN::CObjectId& challenge : academy.m_aChallenge)
        if (AcademyHasStatus(challenge, kLocked)) return true;
    return false;
}

// Statuses 0 and 8 give true; 0 and 2 give false, because a new challenge ends the search at once;
// only locked ones, or none at all, give false.
bool AcademyProgress::HasUnlockedWithoutNew(const DB::ChallengeCategory& academy)
{
    bool unlocked = false;
    for (const ZUN::CObjectId& challenge : academy.m_aChallenge) {
        int32_t status = 0;
        // A challenge without an entry counts neither as new nor as unlocked.
        if (!GetStatus(challenge, status)) continue;
        if (status == kNew) return false;
        unlocked = unlocked || status != kLocked;
    }
    return unlocked;
}

const TextLib::TextEntry* AcademyProgress::GetUnlockText(const DB::ChallengeCategory& /*academy*/,
                                                        const ZUN::CObjectId& /*challenge*/)
{
    // The academies' unlock conditions are not in the database yet: none to show.
    return nullptr;
}
