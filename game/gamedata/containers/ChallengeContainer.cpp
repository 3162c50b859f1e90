// The challenge's race and rules.
#include "game/gamedata/containers/ChallengeContainer.h"

#include <cstdio>

#include "game/gamedata/config/Options.h"
#include "game/gamedata/config/PlayerChoice.h"
#include "game/gamedata/config/RaceOptions.h"
#include "game/gamedata/containers/StageRanking.h"
#include "game/gamedata/results/AbsVehicleResults.h"
#include "game/gamedata/results/EventResult.h"
#include "libs/db/ChallengeRecords.h"
#include "libs/db/Queries.h"
#include "libs/db/Roster.h"

namespace GameData {

namespace {

// Copies the three values of a database point and marks the point as set.
void SetPoint(ChallengeRules::RoutePoint& to, const DB::RoutePoint& from)
{
    to.m_fPosition = from.m_fPosition;
    to.m_fLeftObjOffset = from.m_fLeftObjOffset;
    to.m_fRightObjOffset = from.m_fRightObjOffset;
    to.m_bSet = true;
}

} // namespace

ChallengeContainer::ChallengeContainer()
{
    ApplyDefaults();
}

// Shared by the constructor and Reset, so it has to work on a fresh container as well as on a used
// one.
void ChallengeContainer::ApplyDefaults()
{
    ApplyRaceDefaults("Challenge", EChallenge);
    // OnBegin replaces these neutral factors through ApplyDamageSetting once it has found a
    // challenge.
    m_RaceSettings.DamageMultiplier = m_RaceSettings.GraphicalDamageMultiplier =
        m_RaceSettings.DamageImpulseMultiplier = 1.0f;
    // Reserves only when there is no capacity yet, because Reset comes through here again. One
    // vehicle is the player's; the two drivers are the player and the ghost.
    if (m_RaceEvent.vehicles.Capacity() == 0) m_RaceEvent.vehicles.Reserve(1);
    m_RaceEvent.ReserveDrivers(2);
}

StandingsCalculator ChallengeContainer::GetStandingsFunctor() const { return &ChallengeStandings; }

bool ChallengeContainer::Reset()
{
    ApplyDefaults();
    m_oRoster = ZUN::CObjectId();
    return ResetRaceEvent();
}

// Turns the chosen challenge into a race: track, route points, ghost, damage, rewinds and drivers.
// When there is no player choice or its challenge key is unknown, only the roster and the
// difficulty level are handled.
void ChallengeContainer::OnBegin()
{
    RaceEventContainer::OnBegin();
    if (m_pPlayerChoice) m_oRoster = m_pPlayerChoice->m_oCurrentRosterKey;
    const DB::Challenge* challenge = m_pPlayerChoice ? DB::FindChallenge(m_pPlayerChoice->m_oChallengeKey) : nullptr;
    if (challenge) {
        const ParticipantId player(DB::GetPlayerConfigByNumber(0));
        m_RaceSettings.Track = challenge->m_oTrack;
        m_RaceEvent.AddVehicle(player, challenge->m_oDriver, RaceEvent::kFlagDriving, nullptr);
        SetPoint(m_Rules.m_StartPoint, challenge->m_StartPoint);
        SetPoint(m_Rules.m_EndPoint, challenge->m_EndPoint);
        m_Rules.m_bFlag1 = false;
        m_Rules.m_bFlag2 = true;
        // A name longer than the buffer is cut to fit and still ends in a null. The "%s" keeps a
        // percent sign in the name from being read as a format.
        std::snprintf(m_Rules.m_szGhostFile, sizeof(m_Rules.m_szGhostFile), "%s", challenge->m_szGhostFile.c_str());
        if (const DB::Roster* roster = DB::FindRoster(m_oRoster)) {
            // The challenge names its ghost by a roster entry; the actual driver and vehicle come
            // from that entry, so the same challenge can show another pair under another roster.
            const DB::RosterEntry& entry = roster->FindEntry(challenge->m_oGhostDriver);
            m_Rules.m_oGhostDriver = entry.m_oDriver;
            m_Rules.m_oGhostVehicle = entry.m_oVehicle;
            // Only the database's own drivers: a player-made driver never stands for a ghost.
            const DB::IPilot* ghost = DB::g_database ? DB::g_database->m_PilotList.FindItem(entry.m_oDriver) : nullptr;
            if (const DB::ITeam* team = DB::FindTeamOfPilot(ghost)) m_Rules.m_oGhostTeam = team->GetId();
        }
        // The race settings point at this container's own rules, so the container must stay alive
        // as long as they are used.
        m_RaceSettings.m_pChallengeConfig = &m_Rules;
        // Missing options count as English units: with m_pOptions null the bracket is false and
        // the result true. Kilometres need options in which they are active.
        m_RaceSettings.EnglishUnits = !(m_pOptions && m_pOptions->GetKMSpeedUnitActive());
        // The challenge's own damage setting wins over the player's. The race options are asked
        // only when the challenge leaves its id empty.
        ZUN::CObjectId damage = challenge->m_oDamageMultiplier;
        if (damage.IsEmpty() && m_pRaceOptions) damage = m_pRaceOptions->m_oDamageMultiplier;
        ApplyDamageSetting(m_RaceSettings, damage);
        m_RaceSettings.NumRewind = challenge->m_iAvailableRewindEffects;
        m_RaceEvent.AddDriver(player, challenge->m_oDriver);
        const ParticipantId ghostParticipant{ZUN::CObjectId(kChallengeGhost)};
        m_RaceEvent.AddDriver(ghostParticipant, challenge->m_oGhostDriver);
        const CAbsVehicleResults zeroed;
        m_RaceEvent.AddGhost(ghostParticipant, m_Rules.m_oGhostDriver, m_Rules.m_oGhostVehicle, &zeroed, 0, nullptr);
    }
    // Stands outside the challenge block, so the level is taken from the race options even when no
    // challenge was found.
    if (m_pRaceOptions) m_RaceSettings.DifficultyLevel = m_pRaceOptions->m_iOpponentsLevel;
}

// Ranks the result in place; no history items are gathered as they are for a championship.
void ChallengeContainer::OnEnd()
{
    if (m_pResults) RankChallengeResults(*m_pResults);
}

} // namespace GameData
