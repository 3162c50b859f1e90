// What one race's experience sum can give a player for each result the machines report:
// the service's bounds on a report's points, made from the same ranks table the game adds
// its gains from. Each bound holds every gain that result may earn at once, so that an
// honest sum always lies within it and a forged one of a thousand races never does.
#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "platform/onlineservice/StatisticsTables.h"

namespace OnlineService {

class ResultPoints {
public:
    // The ranks table's numbers the gains come from.
    struct RankTables {
        std::vector<int32_t> stagePoints;        // the position table, entry 0 last place
        std::vector<int32_t> rallyPoints;        // beside it, per position
        std::vector<int32_t> championshipPoints;
        std::vector<int32_t> superSpecialPoints; // the super special stages' position table
        std::vector<int32_t> gapPoints;
        std::vector<int32_t> greenSectorPoints;
        std::vector<float> stagesMultipliers;
        std::vector<float> ralliesMultipliers;
        std::vector<uint32_t> levelThresholds;   // every category's and mode's, in order each
        int32_t disconnectionPoints = 0;         // "DisconnectionNegativePoints"
        int32_t disconnectionMinPoints = 0;      // "DisconnectionNegativeMinPoints"
        // The named bonuses a race may give ("SpecialOpponentBonus", "RallyParticipation",
        // "ChampionshipParticipation", "ParticipationBonus").
        int32_t specialOpponentBonus = 0;
        int32_t rallyParticipation = 0;
        int32_t championshipParticipation = 0;
        int32_t participationBonus = 0;
    };

    // The bounds of the first place, another place and a disconnected player.
    static std::map<int32_t, StatisticsTables::Range> Of(const RankTables& tables);
};

} // namespace OnlineService
