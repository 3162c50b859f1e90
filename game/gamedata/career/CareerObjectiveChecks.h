// Whether the player met a career objective in the event just played, and which fixed
// objective a career event asks for. The checks read the event results they are handed;
// the career code picks the results and the seed.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/gamedata/results/ParticipantId.h"
#include "libs/genericlib/ObjectId.h"

namespace DB {
class CareerBaseObjective;
class CareerChampionshipObjective;
class CareerEvent;
class CareerHiddenObjective;
class CareerSSSObjective;
class CareerTournamentObjective;
} // namespace DB

namespace GameData {

class EventResult;

// What a hidden objective is measured with on a stage.
enum class CareerStatKind : int32_t {
    DriftTime,
    DriftLength,
    HandBrakeTime,
    HandBrakeLength,
    JumpHeight,
    JumpLength,
    MaximumSpeed,
    MinimumSpeed,
};

// The measured values of the stage being driven, by objective.
class ICareerStatLookup {
public:
    virtual ~ICareerStatLookup() = default;
    // False when no statistic of that kind was created for the objective.
    virtual bool FindStatValue(const ZUN::CObjectId& objective, CareerStatKind kind, float& value) const = 0;
};

// The event a hidden objective is tested in.
struct CareerHiddenObjectiveContext {
    ZUN::CObjectId m_oProgram;
    ZUN::CObjectId m_oCareerEvent;
    ZUN::CObjectId m_oChampionship;
    ZUN::CObjectId m_oRally;
    ZUN::CObjectId m_oStage;
    ParticipantId m_Player;
    const EventResult* m_pRallyResult = nullptr;
    const EventResult* m_pStageResult = nullptr;
    const ICareerStatLookup* m_pStats = nullptr;
};

// The ids the objective names must match; then, for "Rally", the rally's result, and for
// "Stage", the stage's result and the measured values. A player without a result item fails.
bool EvaluateHiddenObjective(const CareerHiddenObjectiveContext& context, const DB::CareerHiddenObjective& objective);

// Position, points and rallies won on the championship's result and its rallies' results.
// A player missing from the championship's result fails a position condition.
bool TestChampionshipObjective(const DB::CareerChampionshipObjective& objective, const EventResult& championship,
                               const EventResult* const* rallies, size_t rallyCount, const ParticipantId& player);
// Matches won on the tournament's result; `phaseCount` is log2 of its entrants (-1 when not
// a power of two).
bool TestTournamentObjective(const DB::CareerTournamentObjective& objective, const EventResult& tournament,
                             int32_t phaseCount, const ParticipantId& player);
// Ahead of the first participant the stage lists; a missing player is behind everyone.
bool TestSuperSpecialStageObjective(const DB::CareerSSSObjective& objective, const EventResult& stage,
                                    const ParticipantId& firstListed, const ParticipantId& player);

// The level value of a career event for a sponsor level: the last objectives entry whose
// threshold is reached, else the first; false for an event without entries.
bool GetCareerObjectiveLevelValue(const DB::CareerEvent& event, int32_t sponsorLevel, int32_t& levelValue);
// The number of rallies or stages whose objective group applies: the championship's rallies,
// or the stages of the rally at `eventPosition` (three at most outside a long rally, four
// when the last one counted is a super special stage); 0 for stage objectives.
int32_t GetCareerObjectiveGroupCount(const ZUN::CObjectId& kind, const DB::CareerEvent& event, size_t eventPosition,
                                     bool longRally);
// The fixed objective of `kind` ("Championship", "Rally", "Tournament", "Stage") for the
// event: objective `seed` modulo the level's count in the matching group and level; null
// when there is none.
const DB::CareerBaseObjective* SelectCareerObjective(const ZUN::CObjectId& kind, const DB::CareerEvent& event,
                                                     size_t eventPosition, int32_t sponsorLevel, bool longRally,
                                                     uint32_t seed);

} // namespace GameData
