// The academy's configuration: one status per academy challenge of the database, the
// bookkeeping when a challenge ends (best time, completed, mastered) and the progression
// events of the academy's totals. So far it holds what the challenge statuses need; the
// academy game mode's events come with the game-mode configurations.
#pragma once
#include <cstdint>

#include "libs/genericlib/GrowableArray.h"

namespace GameData {

class PlayerChoice;

class AcademyConfig {
public:
    // The choice that names the challenge being raced (not owned; may be null).
    explicit AcademyConfig(PlayerChoice* choice = nullptr) : m_pPlayerChoice(choice) {}

    // The current challenge won in `time` seconds is completed; a better positive time
    // becomes its record and masters it. Then the totals are reported.
    void OnChallengeEnded(bool won, float time);
    // One status per database challenge from the current challenge table, then the totals.
    void RebuildChallengeStatuses();
    // Stores the count of completed challenges and reports "CHALLENGE", then
    // "ALL_CHALLENGES_COMPLETED" and "ALL_CHALLENGES_STORMED" when they hold.
    void ReportChallengeTotals();

    ZUN::CGrowableArray<int32_t>& GetStatuses() { return m_aStatuses; }

private:
    PlayerChoice* m_pPlayerChoice = nullptr;
    ZUN::CGrowableArray<int32_t> m_aStatuses;
};

} // namespace GameData
