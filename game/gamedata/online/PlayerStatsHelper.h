// The players' online statistics as the player information dialog and the player statistics
// module read them: the preset player table's points, stages, time, distance, sectors,
// jumps and super special stages of every category together, then the points of each
// category of the online configuration, into short statistics rows.
#pragma once

#include "game/gamedata/online/OLPlayerStats.h"
#include "libs/onlinelib/StatsReadingHelper.h"

namespace ONLINE {

class PlayerStatsHelper : public StatsReadingHelper {
public:
    // The columns of every category together, in the order the short statistics read them.
    static constexpr const char* kColumns[] = {"POINTS",       "STAGES_RACED", "STAGES_WON", "RACING_TIME",
                                               "DISTANCE",     "GREEN_SECTORS", "HIGHEST_JUMP", "LONGEST_JUMP",
                                               "SSS_POINTS",   "SSS_RACED",    "SSS_WON"};

    void BuildRequest(NET::StatsReadRequest& request) const override;
    void ReadResult(const NET::StatsResultSet& result) override;
    OnlineGameStatsContainerBase& GetContainer() override { return m_oRows; }
    const OnlineGameStatsContainer<GameData::OLPlayerShortStats>& GetRows() const { return m_oRows; }

private:
    OnlineGameStatsContainer<GameData::OLPlayerShortStats> m_oRows;
};

} // namespace ONLINE
