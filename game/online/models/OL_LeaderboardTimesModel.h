// The time records of one stage as the leaderboard table shows them: the rows of the stage's
// time leaderboard read page by page through the online statistics reads, each row its rank,
// its player's name and its time, with the car's maker and, on the ranks that keep their
// ghost, the ghost icon. The reads are queued through a hook (the online manager's statistics
// queue in the game); the model tells its observers when a read starts (event 0) and when its
// rows arrived (event 1).
#pragma once
#include <cstdint>
#include <functional>

#include "game/online/models/OL_LeaderboardRows.h"
#include "libs/network/base/SharedHandle.h"
#include "libs/onlinelib/TimeAttackReadStatsHelper.h"
#include "libs/widget/PTK_ListModel.h"

class OL_LeaderboardTimesModel : public PTK_ListModel, public OL_LeaderboardRows {
public:
    enum TextColumn : uint32_t { kColumnRank = 0, kColumnName = 1, kColumnTime = 2 };
    enum ImageColumn : uint32_t { kColumnCarBrand = 0, kColumnGhost = 1 };
    // Rows asked in one read, and the rows of a page.
    static constexpr int32_t kQuerySize = 80;
    static constexpr int32_t kPageSize = 10;
    // The ranks (from 1) whose ghost the service keeps.
    static constexpr int32_t kGhostRanks = 100;
    static constexpr const char* kGhostImage = "leaderb_ghost";
    // Rows a read starts before the page asked, by the window offset index (0 none, 1 paging
    // back, 2 paging forward).
    static constexpr int32_t kWindowOffsets[3] = {0, 60, 20};

    // `ghosts`: the ghost icon is offered on the ranks that keep their ghost.
    explicit OL_LeaderboardTimesModel(bool ghosts);
    ~OL_LeaderboardTimesModel() override;
    OL_LeaderboardTimesModel(const OL_LeaderboardTimesModel&) = delete;
    OL_LeaderboardTimesModel& operator=(const OL_LeaderboardTimesModel&) = delete;

    // Where the reads go (none: a fetch asks nothing).
    void SetQueue(Queue queue) override { m_queue = std::move(queue); }
    // Null only when the online memory pool had no room for the reader.
    ONLINE::TimeAttackReadStatsHelper* GetReader() const { return m_reader.Get(); }
    // The query's kind (page, friends, around the local player) for the next fetch.
    void SetQueryKind(int32_t kind) override;
    int32_t GetQueryKind() const override;
    void SetWindowOffsetIndex(int32_t index) override { m_iWindowOffset = index < 0 || index > 2 ? 0 : index; }
    // Reads the rows from `row` (-1: from the top) less the window offset; observers hear
    // event 0. False when nothing could be asked.
    bool FetchFrom(int32_t row) override;
    // A statistics read ended (its request id): when it is this model's, the rows changed and
    // observers hear event 1. True when it was.
    bool OnReadEnded(int32_t requestId) override;
    // The rows go (observers are told the list changed).
    void Clear() override;
    bool IsFetching() const { return m_bFetching; }
    // Whether the stage read is a super special stage (kept by the page).
    void SetSuperSpecial(bool on) { m_bSuperSpecial = on; }
    bool IsSuperSpecial() const { return m_bSuperSpecial; }
    // The local player's id: his row takes the alternative look.
    void SetLocalPlayer(uint64_t id) override { m_uiLocalPlayer = id; }

    // The row at an absolute rank index (from 0); null when it is not loaded.
    const ONLINE::OnlineTimeStatsRow* GetRow(int32_t index) const;
    // Rows of the whole query (the service's count).
    int32_t GetRowCount() const override;
    // Where the row of that player lies among the loaded rows (-1: not loaded).
    int32_t FindPlayer(uint64_t id) const override;
    int32_t GetRankAt(int32_t index) const override;
    uint64_t GetPlayerAt(int32_t index) const override;
    std::u16string GetNameAt(int32_t index) const override;
    PTK_ListModel& GetList() override { return *this; }
    // Writes a name into the loaded rows of that player; true when one took it.
    bool SetPlayerName(uint64_t id, std::u16string_view name);

    int32_t GetFirst() const override { return 0; }
    int32_t GetLast() const override { return GetRowCount() - 1; }
    int32_t GetRowState(int32_t row) override;
    int32_t HasTextColumns() const override { return 3; }
    int32_t HasImageColumns() const override { return 2; }
    bool GetTextAt(int32_t item, uint32_t column, TextLib::TextEntry* out) override;
    bool GetImage(int32_t row, uint32_t column, ZUN::CObjectId* out) override;

private:
    SharedHandle<ONLINE::TimeAttackReadStatsHelper> m_reader;
    Queue m_queue;
    bool m_bGhosts;
    bool m_bFetching = false;
    bool m_bSuperSpecial = false;
    int32_t m_iWindowOffset = 0;
    uint64_t m_uiLocalPlayer = 0;
};
