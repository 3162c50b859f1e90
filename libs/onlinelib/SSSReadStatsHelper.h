// The leaderboard of the super special stages of one category (or of all): points, stages
// raced and won, players without points listed too.
#pragma once
#include <string>

#include "libs/onlinelib/OnlineSSSStatsRow.h"
#include "libs/onlinelib/StatsReadingHelper.h"

namespace ONLINE {

class SSSReadStatsHelper : public StatsReadingHelper {
public:
    void BuildRequest(NET::StatsReadRequest& request) const override;
    void ReadResult(const NET::StatsResultSet& result) override;
    OnlineGameStatsContainerBase& GetContainer() override { return m_oRows; }
    const OnlineGameStatsContainer<OnlineSSSStatsRow>& GetRows() const { return m_oRows; }

    // The database category's name; null for all categories.
    void SetCategory(const char* category)
    {
        m_sCategory = category ? category : "";
        m_bHasCategory = category;
    }

private:
    OnlineGameStatsContainer<OnlineSSSStatsRow> m_oRows;
    std::string m_sCategory;
    bool m_bHasCategory = false;
};

} // namespace ONLINE
