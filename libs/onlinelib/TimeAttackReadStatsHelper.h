// The time leaderboard of one stage: its rally's ghost table, sorted by the stage's time
// field (the fastest first), entries without a time left out; with the clip flag each row
// also names the clip of its run.
#pragma once
#include <string>

#include "libs/onlinelib/OnlineTimeStatsRow.h"
#include "libs/onlinelib/StatsReadingHelper.h"

namespace DB {
class Track;
}

namespace ONLINE {

class TimeAttackReadStatsHelper : public StatsReadingHelper {
public:
    void BuildRequest(NET::StatsReadRequest& request) const override;
    void ReadResult(const NET::StatsResultSet& result) override;
    OnlineGameStatsContainerBase& GetContainer() override { return m_oRows; }
    const OnlineGameStatsContainer<OnlineTimeStatsRow>& GetRows() const { return m_oRows; }
    // The rows read, for a page that writes the players' names into them.
    std::vector<OnlineTimeStatsRow>& GetRowsForUpdate() { return m_oRows.GetRowsForUpdate(); }

    // The stage (not owned; null: none) and its rally as the database knows it.
    void SetTrack(const DB::Track* track);
    // The stage and its rally by their names on the online service, for a stage the
    // database does not list.
    void SetStage(const char* rally, const char* track);
    const DB::Track* GetTrack() const { return m_pTrack; }
    void SetClip(bool clip) { m_bClip = clip; }

private:
    OnlineGameStatsContainer<OnlineTimeStatsRow> m_oRows;
    const DB::Track* m_pTrack = nullptr;
    std::string m_sRally;
    std::string m_sTrack;
    bool m_bHasStage = false;
    bool m_bClip = false;
};

} // namespace ONLINE
