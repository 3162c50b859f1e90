// The academy's configuration: the player's choices, the academy's own challenge container
// and its result of two items, one damage record, and one status per academy challenge of
// the database. It starts the chosen challenge, records its end (best time, completed,
// mastered) and reports the academy's totals. Published as "GameData.AcademyConfig".
#pragma once
#include <cstdint>

#include "game/gamedata/config/OverprintConfig.h"
#include "game/gamedata/config/PlayerChoice.h"
#include "game/gamedata/containers/ChallengeContainer.h"
#include "game/gamedata/damage/VehicleDamages.h"
#include "game/gamedata/results/RaceResult.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"

namespace DB {
class ChallengeTest;
}

namespace GameData {

class Options;
class RaceEvent;
class RaceOptions;

class AcademyConfig {
public:
    static constexpr uint32_t kResultItems = 2;
    // What the HUD shows in a challenge, and its laps.
    static constexpr int32_t kHudMode = OverprintConfig::kChallenge;
    static constexpr int32_t kLaps = 1;
    static constexpr const char* kPublishedName = "GameData.AcademyConfig";
    // Where the challenge states are published once a challenge has ended.
    static constexpr const char* kStatsName = "Challenges.Stats";

    // One status per database challenge from the current challenge table, then the totals.
    AcademyConfig();
    ~AcademyConfig();
    AcademyConfig(const AcademyConfig&) = delete;
    AcademyConfig& operator=(const AcademyConfig&) = delete;

    // The container given the result, the choices and the options, the HUD filled from the
    // chosen challenge, its track and the track's rally, then the challenge's race started:
    // the container's answer (`EventContainer::kNoRace` when nothing starts).
    int32_t StartChallenge();
    // After a race: the container's end of it.
    int32_t AdvanceEvent() { return m_Container.EndRace(); }
    // The result emptied down to two new items, the container reset.
    void ResetChallenge();
    // The challenge given up: the container aborted and reset, the result cleared.
    void AbortChallenge();
    StandingsCalculator GetStandingsFunctor() const { return m_Container.GetStandingsFunctor(); }

    // A challenge left: the challenge states published under "Challenges.Stats", the end
    // recorded (`OnChallengeEnded`), the states read again, and "END_CHALLENGE" reported.
    void EndChallenge(bool won, float time);
    // The current challenge won in `time` seconds is completed; a better positive time
    // becomes its record and masters it. Then the totals are reported.
    void OnChallengeEnded(bool won, float time);
    // One status per database challenge from the current challenge table, then the totals.
    void RebuildChallengeStatuses();
    // Stores the count of completed challenges and reports "CHALLENGE", then
    // "ALL_CHALLENGES_COMPLETED" and "ALL_CHALLENGES_STORMED" when they hold.
    void ReportChallengeTotals();

    void SetOptions(Options* options);
    void SetRaceOptions(RaceOptions* raceOptions) { m_pRaceOptions = raceOptions; }
    PlayerChoice& GetPlayerChoice() { return m_PlayerChoice; }
    OverprintConfig& GetOverprintConfig() { return m_OverprintConfig; }
    ChallengeContainer& GetContainer() { return m_Container; }
    RaceResult& GetResults() { return m_Results; }
    VehicleDamages& GetVehicleDamages() { return m_VehicleDamages; }
    RaceEvent* GetRaceEvent() const { return m_pRaceEvent; }
    // The objective test of the academy that lists the challenge; null while none is known.
    const DB::ChallengeTest* GetChallengeTest() const { return m_pChallengeTest; }
    ZUN::CGrowableArray<int32_t>& GetStatuses() { return m_aStatuses; }

    ZUN_METADATA_DECLARE(AcademyConfig);

private:
    // One status per database challenge from the current challenge table.
    void ReadChallengeStatuses();

    OverprintConfig m_OverprintConfig;
    PlayerChoice m_PlayerChoice;
    ChallengeContainer m_Container;
    RaceResult m_Results;
    VehicleDamages m_VehicleDamages;
    const DB::ChallengeTest* m_pChallengeTest = nullptr;
    ZUN::CGrowableArray<int32_t> m_aStatuses;
    Options* m_pOptions = nullptr;
    RaceOptions* m_pRaceOptions = nullptr;
    RaceEvent* m_pRaceEvent = nullptr;
};

} // namespace GameData
