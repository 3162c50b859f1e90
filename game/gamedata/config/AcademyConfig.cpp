/*
 * Records the result of a finished academy challenge and reports the academy's totals. A win goes
 * to the challenge table through the status and record setters, while the totals are counted from
 * the status list that RebuildChallengeStatuses fills in database order.
 */
#include "game/gamedata/config/AcademyConfig.h"

#include "game/gamedata/config/PlayerChoice.h"
#include "game/gamedata/config/UnlockableObject.h"
#include "game/gamedata/stats/GameStatsRecords.h"
#include "libs/db/ChallengeRecords.h"
#include "libs/db/Database.h"
#include "libs/db/Queries.h"
#include "libs/db/progression/GameStatsRegistry.h"
#include "libs/db/progression/UnlockableMng.h"
#include "platform/engine/Hash.h"

namespace GameData {

namespace {

constexpr int32_t kCompleted = int32_t(UnlockStatus::Completed);
constexpr int32_t kMastered = int32_t(UnlockStatus::Mastered);

// Without an unlockable manager the event is dropped.
void Report(const char* event)
{
    if (dblib::UnlockableMng* achievements = DB::GetAchievements()) achievements->NotifyEvent(event, true);
}

} // namespace

void AcademyConfig::OnChallengeEnded(bool won, float time)
{
    if (won && m_pPlayerChoice) {
        const ZUN::CObjectId challenge = m_pPlayerChoice->m_oChallengeKey;
        // A mastered challenge is not set back to completed by a later, slower win.
        if (!IsChallengeMastered(challenge)) SetChallengeCompleted(challenge);
        // The time must be strictly better: with a record of 62.5, a win in 61.0 masters the
        // challenge, while 62.5 or 0 does not.
        if (GetChallengeRecord(challenge) > time && time > 0.0f) {
            SetChallengeRecord(challenge, time);
            SetChallengeMastered(challenge);
        }
    }
    ReportChallengeTotals();
}

void AcademyConfig::RebuildChallengeStatuses()
{
    m_aStatuses.Clear();
    for (size_t i = 0; i < DB::GetChallengeCount(); ++i) {
        const DB::Challenge* challenge = DB::GetChallenge(i);
        // A missing record is looked up under the empty id and still adds a status, so list
        // positions keep matching the database's.
        const ZUN::CObjectId id = challenge ? challenge->m_oId : ZUN::CObjectId();
        int32_t status = 0;
        if (IsChallengeCompleted(id))
            status = IsChallengeMastered(id) ? kMastered : kCompleted;
        else if (IsChallengeUnlocked(id))
            status = int32_t(UnlockStatus::Unlocked);
        else if (IsChallengeChecked(id))
            status = int32_t(UnlockStatus::UnlockedAndChecked);
        m_aStatuses.PushBack(status);
    }
    ReportChallengeTotals();
}

void AcademyConfig::ReportChallengeTotals()
{
    int32_t completed = 0;
    bool allCompleted = true, allMastered = true;
    for (int32_t status : m_aStatuses) {
        // Mastered counts as completed too: mastered, completed and unlocked give a count of 2 and
        // neither of the "all" events.
        const bool done = status == kCompleted || status == kMastered;
        completed += done ? 1 : 0;
        allCompleted = allCompleted && done;
        allMastered = allMastered && status == kMastered;
    }
    static constexpr uint64_t kStatsContainerKey = ZUN::Hash64("StatsContainer");
    // Without a stats container the count is not stored, but the events below are still reported.
    if (auto* stats = static_cast<GameStats::StatsContainer*>(dblib::GetGameStatsRegistry()->Find(kStatsContainerKey)))
        stats->m_oAchievementStats.m_uiQelAccademyCompletedChallenges = completed;
    Report("CHALLENGE");
    if (allCompleted) Report("ALL_CHALLENGES_COMPLETED");
    if (allMastered) Report("ALL_CHALLENGES_STORMED");
}

} // namespace GameData
