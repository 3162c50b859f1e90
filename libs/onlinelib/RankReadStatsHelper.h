// The leaderboard of points of one category (or of all), or of its super special stages.
#pragma once
#include <string>

#include "libs/onlinelib/OnlineRankStatsRow.h"
#include "libs/onlinelib/StatsReadingHelper.h"

namespace ONLINE {

class RankReadStatsHelper : public StatsReadingHelper {
public:
    void BuildRequest(NET::StatsReadRequest& request) const override;
    void ReadResult(const NET::StatsResultSet& result) override;
    OnlineGameStatsContainerBase& GetContainer() override { return m_oRows; }
    const OnlineGameStatsContainer<OnlineRankStatsRow>& GetRows() const { return m_oRows; }

    // The database category's name; null for all categories.
    void SetCategory(const char* category) { m_sCategory = category ? category : ""; m_bHasCategory = category; }
    void SetSuperSpecialStage(bool superSpecialStage) { m_bSuperSpecialStage = superSpecialStage; }

private:
    OnlineGameStatsContainer<OnlineRankStatsRow> m_oRows;
    std::string m_sCategory;
    bool m_bHasCategory = false;
    bool m_bSuperSpecialStage = false;
};

} // namespace ONLINE
