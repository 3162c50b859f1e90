// The academy's configuration.
#include "game/gamedata/config/modes/AcademyConfig.h"

#include "game/gamedata/config/ChallengeTestTable.h"
#include "game/gamedata/config/Options.h"
#include "game/gamedata/config/PlayerChoice.h"
#include "game/gamedata/config/RaceOptions.h"
#include "game/gamedata/config/UnlockableObject.h"
#include "game/gamedata/config/ModeOverprint.h"
#include "game/gamedata/containers/RaceEvent.h"
#include "game/gamedata/stats/GameStatsRecords.h"
#include "libs/db/ChallengeRecords.h"
#include "libs/db/Database.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/db/progression/GameStatsRegistry.h"
#include "libs/db/progression/UnlockableMng.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "platform/engine/Hash.h"

namespace GameData {

namespace {

// Runs one academy challenge from its start to its recorded end and keeps a status for each
// challenge in the database. StartChallenge connects the container, fills the HUD and starts the
// race; EndChallenge records the outcome, while AbortChallenge drops the race without recording
// anything. Lasting progress is read and written through functions such as IsChallengeCompleted
// and SetChallengeCompleted, and m_aStatuses is a snapshot taken from them. The registry holds
// pointers to this object and to that snapshot, so the destructor withdraws both.
constexpr int32_t kCompleted = int32_t(UnlockStatus::Completed);
constexpr int32_t kMastered = int32_t(UnlockStatus::Mastered);

// Without an achievement manager the event is dropped.
void Report(const char* event)
{
    if (dblib::UnlockableMng* achievements = DB::GetAchievements()) achievements->NotifyEvent(event, true);
}

} // namespace

AcademyConfig::AcademyConfig()
{
    m_Results.CreateChallengeItems(kResultItems);
    if (ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry())
        registry->InsertObject(kPublishedName, this);
    RebuildChallengeStatuses();
}

AcademyConfig::~AcademyConfig()
{
    ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry();
    if (!registry) return;
    registry->Unregister(kPublishedName);
    // The published states must not outlive the configuration they belong to.
    const ZUN::RegistryBinding* stats = registry->Find(kStatsName);
    // The name is withdrawn only while it still points at this object's array; an entry another
    // object has put there stays.
    if (stats && stats->pObject == &m_aStatuses) registry->Unregister(kStatsName);
}

void AcademyConfig::SetOptions(Options* options)
{
    m_pOptions = options;
    // The test keeps a null options pointer from being used to form the address of its video
    // options.
    m_OverprintConfig.SetOptions(options, options ? &options->m_VideoOptions : nullptr);
}

int32_t AcademyConfig::StartChallenge()
{
    m_Container.SetResults(&m_Results);
    m_Container.SetPlayerChoice(&m_PlayerChoice);
    m_Container.SetOptions(m_pOptions);
    m_Container.SetRaceOptions(m_pRaceOptions);
    // The objective test of the challenge in the academy of its category.
    m_pChallengeTest = nullptr;
    // Each of these lookups can come back empty; the pointer cleared just above then stays null
    // instead of keeping the test of an earlier challenge.
    if (const DB::ChallengeCategory* category = DB::FindChallengeCategoryOfChallenge(m_PlayerChoice.m_oChallengeKey))
        if (const AcademyRecord* academy = DB::FindChallengeTestOfCategory(*category))
            m_pChallengeTest = academy->FindTestForChallenge(m_PlayerChoice.m_oChallengeKey);

    OverprintConfig& o = m_OverprintConfig;
    FillGaugeOverprint(o, m_PlayerChoice, 0);
    o.m_eHudMode = kHudMode;
    o.m_iLapCount = kLaps;
    // What the database does not know is left as it was.
    if (const DB::Challenge* challenge = DB::FindChallenge(m_PlayerChoice.m_oChallengeKey)) {
        o.m_szMapTextureLib = challenge->m_szMapTextureLib.c_str();
        o.m_szMapFile = challenge->m_szMapFile.c_str();
        o.m_fTargetTime = challenge->m_fTimeToBeat;
        if (const DB::Track* track = DB::FindTrack(challenge->m_oTrack)) {
            o.m_fMapScaleX = track->m_fMapScaleX;
            o.m_fMapScaleY = track->m_fMapScaleY;
            if (const DB::Rally* rally = DB::FindRallyOfStage(track->GetId()))
                if (const DB::Nation* nation = DB::FindNation(rally->m_oNation))
                    o.m_szFlagTexture = nation->m_szFlagTexture.c_str();
        }
    }
    // Cleared first, so that a start that yields no race does not leave the previous race's event
    // to be returned by GetRaceEvent.
    m_pRaceEvent = nullptr;
    return m_Container.StartNextRace(&m_pRaceEvent);
}

void AcademyConfig::ResetChallenge()
{
    m_Results.Clear(true);
    m_Results.CreateChallengeItems(kResultItems);
    m_Container.Reset();
    m_pRaceEvent = nullptr;
}

void AcademyConfig::AbortChallenge()
{
    m_Container.Abort();
    m_Container.Reset();
    m_Results.Clear(false);
    m_pRaceEvent = nullptr;
}

void AcademyConfig::EndChallenge(bool won, float time)
{
    // The registry is given the array's address, not its contents, so the statuses read again
    // below show through this same entry.
    if (ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry())
        registry->Insert(kStatsName, &m_aStatuses, nullptr, 0);
    OnChallengeEnded(won, time);
    // Has to follow OnChallengeEnded, which may have just changed this challenge's state; read
    // earlier, the published array would still show the old one.
    ReadChallengeStatuses();
    Report("END_CHALLENGE");
}

void AcademyConfig::OnChallengeEnded(bool won, float time)
{
    if (won) {
        const ZUN::CObjectId challenge = m_PlayerChoice.m_oChallengeKey;
        // A mastered challenge is left alone, so that winning it again does not set it back to
        // merely completed.
        if (!IsChallengeMastered(challenge)) SetChallengeCompleted(challenge);
        // Only a strictly better time counts. Against a record of 95.0, a win in 93.5 becomes the
        // record and masters the challenge, while 95.0 only completes it. The second test keeps
        // out a zero or negative time, which would otherwise beat any positive record.
        if (GetChallengeRecord(challenge) > time && time > 0.0f) {
            SetChallengeRecord(challenge, time);
            SetChallengeMastered(challenge);
        }
    }
    ReportChallengeTotals();
}

void AcademyConfig::RebuildChallengeStatuses()
{
    ReadChallengeStatuses();
    ReportChallengeTotals();
}

// Entry i belongs to database challenge i. A null challenge still adds an entry, looked up with an
// empty id, so the later ones keep their places.
void AcademyConfig::ReadChallengeStatuses()
{
    m_aStatuses.Clear();
    for (size_t i = 0; i < DB::GetChallengeCount(); ++i) {
        const DB::Challenge* challenge = DB::GetChallenge(i);
        const ZUN::CObjectId id = challenge ? challenge->m_oId : ZUN::CObjectId();
        int32_t status = 0;
        // The questions run from the furthest progress down and the first yes decides. Mastery is
        // asked only of a completed challenge, and a challenge that answers no to all of them
        // keeps status 0.
        if (IsChallengeCompleted(id))
            status = IsChallengeMastered(id) ? kMastered : kCompleted;
        else if (IsChallengeUnlocked(id))
            status = int32_t(UnlockStatus::Unlocked);
        else if (IsChallengeChecked(id))
            status = int32_t(UnlockStatus::UnlockedAndChecked);
        m_aStatuses.PushBack(status);
    }
}

void AcademyConfig::ReportChallengeTotals()
{
    int32_t completed = 0;
    // Both start true and one status that falls short clears them. Mastered counts as completed
    // too: one mastered and one completed challenge give a count of 2 with only allCompleted true.
    bool allCompleted = true, allMastered = true;
    for (int32_t status : m_aStatuses) {
        const bool done = status == kCompleted || status == kMastered;
        completed += done ? 1 : 0;
        allCompleted = allCompleted && done;
        allMastered = allMastered && status == kMastered;
    }
    static constexpr uint64_t kStatsContainerKey = ZUN::Hash64("StatsContainer");
    // The registry pointer is used untested and the constructor comes through here, so the
    // registry must exist before an AcademyConfig is made. A missing stats container only means
    // that the count is not stored.
    if (auto* stats = static_cast<GameStats::StatsContainer*>(dblib::GetGameStatsRegistry()->Find(kStatsContainerKey)))
        stats->m_oAchievementStats.m_uiQelAccademyCompletedChallenges = completed;
    Report("CHALLENGE");
    if (allCompleted) Report("ALL_CHALLENGES_COMPLETED");
    if (allMastered) Report("ALL_CHALLENGES_STORMED");
}

ZUN_METADATA_DEFINE(AcademyConfig, "GameData::AcademyConfig")
{
    // Reflection can reach the choices by this name, but they are kept out of saves.
    c.Member("PlayerChoice", &AcademyConfig::m_PlayerChoice).NotSaved();
}

} // namespace GameData
