// The model under the leaderboard tables: a leaderboard can hold millions of rows, so only
// a window around the rows a table asks for is read from the service, one page of rows at a
// time placed before the asked page; a row not read yet shows empty and asks for its window.
// The rows read live in a result set shared with the read under way, which keeps it alive
// after the model is gone. The tables refresh when the read they asked for arrives (an older
// read's arrival refreshes nothing). The leaderboards (ranking, times, super special stage)
// build on it and say how their rows are read.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "libs/widget/PTK_ListModel.h"

namespace ONLINE {
class OnlineManagerBase;
class OnlineStatsHelper;
}

class OL_StatsBaseModel : public PTK_ListModel {
public:
    // Rows placed before the asked page, by the leaderboard's paging: from the top, paging
    // back, paging forward (the last two are chosen by no page).
    static constexpr int32_t kWindowOffsets[5] = {40, 60, 20, 0, 10};
    static constexpr int32_t kDefaultPageSize = 6;
    // The last row shown of a leaderboard at most (row 999998 of more than 999999 rows).
    static constexpr int32_t kMaxShownRowCount = 999999;
    // The local player's own row is drawn in this layout.
    static constexpr int32_t kOwnRowLayout = 5;
    // A first fetch: from the top whatever was read before.
    static constexpr int32_t kFetchFromTop = -1;

    struct Row {
        int32_t rank = 0;
        std::u16string name;
        uint64_t playerId = 0;
    };
    // The rows read, from `firstRow` on; how many rows the leaderboard holds; the request id
    // of the read under way.
    struct ResultSet {
        int32_t firstRow = 0;
        int32_t rowCount = 0;
        int32_t pendingRequest = -1;
        std::vector<Row> rows;
    };

    // `manager`: whose statistics reads are followed (none: the process's online manager).
    explicit OL_StatsBaseModel(ONLINE::OnlineManagerBase* manager = nullptr);
    ~OL_StatsBaseModel() override;
    OL_StatsBaseModel(const OL_StatsBaseModel&) = delete;
    OL_StatsBaseModel& operator=(const OL_StatsBaseModel&) = delete;

    int32_t GetFirst() const override { return 0; }
    // The row count less one, held to 999998; -1 when empty.
    int32_t GetLast() const override;
    int32_t HasTextColumns() const override { return 2; }
    // Column 0 the rank, column 1 the player's name ("OL_MATCH_LINES" for a row without
    // one). Nothing while a read runs, for a row past the count, or for a row not read yet,
    // which asks for its window.
    bool GetTextAt(int32_t row, uint32_t column, TextLib::TextEntry* out) override;
    // The local player's own row: kOwnRowLayout.
    int32_t GetRowState(int32_t row) override;
    // Event 1 of the statistics reads with the id of the read asked for: the tables refresh.
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;

    // The window around the page of that row: (row / page size) x page size less the
    // window offset, from row 0 at least.
    virtual void RequestRowsAround(int32_t row);
    // Reads from that row: kFetchFromTop reads from row 0 and resets the paging; a row at
    // or past the count reads nothing. The observers hear (0, 0) before the read starts.
    void FetchFrom(int32_t start);
    // How the leaderboard reads its rows: it takes a share of the result set
    // (GetResultSet), reads from its first row and sets its pending request id.
    virtual void StartQuery() = 0;
    virtual bool IsTimeQuery() const = 0;

    void SetPageSize(int32_t rows) { m_iPageSize = rows > 0 ? rows : 1; }
    int32_t GetPageSize() const { return m_iPageSize; }
    // 0 to 4 (kWindowOffsets); others are not taken.
    void SetWindowOffsetIndex(int32_t index);
    int32_t GetWindowOffsetIndex() const { return m_iOffsetIndex; }
    // Off: no row gives a text.
    void SetEnabled(bool on) { m_bEnabled = on; }
    const std::shared_ptr<ResultSet>& GetResultSet() const { return m_pResult; }
    // The local player's profile id (his row's layout).
    void SetLocalProfileId(uint64_t id) { m_uiLocalProfileId = id; }
    bool IsRowRead(int32_t row) const;

private:
    ONLINE::OnlineStatsHelper* m_pStats = nullptr;
    int32_t m_iPageSize = kDefaultPageSize;
    std::shared_ptr<ResultSet> m_pResult;
    int32_t m_iOffsetIndex = 0;
    bool m_bEnabled = true;
    uint64_t m_uiLocalProfileId = 0;
};
