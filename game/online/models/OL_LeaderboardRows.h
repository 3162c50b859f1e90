// What a leaderboard page asks of the rows under its table, whatever the leaderboard: the
// reads (where they go, their kind, from which row, how far before the page), their end,
// and the rows' count, players and ranks. Its models tell their observers when a read
// starts (event 0) and when its rows arrived (event 1).
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "libs/network/base/SharedHandle.h"
#include "libs/onlinelib/StatsReadingHelper.h"

class PTK_ListModel;

class OL_LeaderboardRows {
public:
    enum Event : int32_t { kEventRequestStarted = 0, kEventRowsArrived = 1 };
    using Queue = std::function<void(SharedHandle<ONLINE::StatsReadingHelper>& reader)>;

    virtual ~OL_LeaderboardRows() = default;

    // The list the table shows.
    virtual PTK_ListModel& GetList() = 0;
    // Where the reads go (none: a fetch asks nothing).
    virtual void SetQueue(Queue queue) = 0;
    // The local player's id: his row takes the alternative look.
    virtual void SetLocalPlayer(uint64_t id) = 0;
    // The query's kind (page, friends, around the local player) for the next fetch.
    virtual void SetQueryKind(int32_t kind) = 0;
    virtual int32_t GetQueryKind() const = 0;
    // How far before the page the next read starts (0 from the top, 1 paging back, 2 forward).
    virtual void SetWindowOffsetIndex(int32_t index) = 0;
    // Reads the rows from `row` (-1: from the top); observers hear event 0. False when
    // nothing could be asked.
    virtual bool FetchFrom(int32_t row) = 0;
    // A statistics read ended (its request id): when it is this model's, the rows changed and
    // observers hear event 1. True when it was.
    virtual bool OnReadEnded(int32_t requestId) = 0;
    // The rows go (observers are told the list changed).
    virtual void Clear() = 0;
    // Rows of the whole query (the service's count).
    virtual int32_t GetRowCount() const = 0;
    // Where the row of that player lies among the loaded rows, as an absolute index (-1:
    // not loaded).
    virtual int32_t FindPlayer(uint64_t id) const = 0;
    // The rank (from 1) of the loaded row at that absolute index; 0 when it is not loaded.
    virtual int32_t GetRankAt(int32_t index) const = 0;
    // The player of the loaded row at that absolute index; 0 when it is not loaded.
    virtual uint64_t GetPlayerAt(int32_t index) const = 0;
    // The player's name in the loaded row at that absolute index; empty when it is not
    // loaded or has none.
    virtual std::u16string GetNameAt(int32_t index) const = 0;
};
