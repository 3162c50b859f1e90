// The leaderboards of points (the players ranking, the super special stages) as their tables
// show them: the rows of a points leaderboard read in windows of 80 rows around the page the
// table asks for, each row its rank and player's name (the statistics list's own columns)
// and the row's three counters. Their reads go through a hook (the online manager's
// statistics queue in the game); a window the last read should have held but did not is
// not asked again, so a short answer never starts a read every frame.
#pragma once
#include <cstdint>
#include <vector>

#include "game/online/models/OL_LeaderboardRows.h"
#include "game/online/models/OL_StatsBaseModel.h"
#include "libs/onlinelib/OnlineRankStatsRow.h"

class OL_LeaderboardPointsModel : public OL_StatsBaseModel, public OL_LeaderboardRows {
public:
    static constexpr int32_t kQuerySize = 80;
    static constexpr int32_t kPageSize = 10;

    ~OL_LeaderboardPointsModel() override;

    PTK_ListModel& GetList() override { return *this; }
    void SetQueue(Queue queue) override { m_queue = std::move(queue); }
    void SetLocalPlayer(uint64_t id) override { SetLocalProfileId(id); }
    void SetQueryKind(int32_t kind) override;
    int32_t GetQueryKind() const override;
    void SetWindowOffsetIndex(int32_t index) override { OL_StatsBaseModel::SetWindowOffsetIndex(index); }
    // -1 reads from the top; the window before a row otherwise.
    bool FetchFrom(int32_t row) override;
    bool OnReadEnded(int32_t requestId) override;
    void Clear() override;
    int32_t GetRowCount() const override { return GetResultSet()->rowCount; }
    int32_t FindPlayer(uint64_t id) const override;
    int32_t GetRankAt(int32_t index) const override;
    uint64_t GetPlayerAt(int32_t index) const override;
    std::u16string GetNameAt(int32_t index) const override;

    void StartQuery() override;
    bool IsTimeQuery() const override { return false; }
    void RequestRowsAround(int32_t row) override;

    // The counters of the loaded row at that absolute index; null when it is not loaded.
    const ONLINE::OnlineRankStatsRow* GetPointsRow(int32_t index) const;
    bool IsFetching() const { return m_bFetching; }
    int32_t GetReadCount() const { return m_iReads; }
    // The reader of the leaderboard (null only when the online memory pool had no room).
    ONLINE::StatsReadingHelper* GetStatsReader() const { return m_reader.Get(); }

protected:
    // `reader`: how this leaderboard reads its rows.
    OL_LeaderboardPointsModel(SharedHandle<ONLINE::StatsReadingHelper> reader, ONLINE::OnlineManagerBase* manager);
    // The rows of the last read, in rank order, with the rank index of the first and the
    // leaderboard's row count.
    virtual void TakeRows(std::vector<ONLINE::OnlineRankStatsRow>& rows, int32_t& firstRankIndex,
                          int32_t& rowCount) const = 0;
    // A number shown in a text cell.
    static void SetNumber(TextLib::TextEntry* out, int32_t value);

private:
    SharedHandle<ONLINE::StatsReadingHelper> m_reader;
    Queue m_queue;
    std::vector<ONLINE::OnlineRankStatsRow> m_aCounters;
    bool m_bFetching = false;
    int32_t m_iReads = 0;
    // The rows the last answered read was asked for: [first, first + kQuerySize).
    int32_t m_iAnsweredFirst = -1;
};
