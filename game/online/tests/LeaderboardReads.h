// The statistics reads a leaderboard page or model asks, kept and answered by its tests: each
// read gets the next request id, its query is kept, and the last one is answered with the
// rows the test builds (the `Rows` of the test's own row kind).
#pragma once
#include <cstdint>
#include <vector>

#include "game/online/models/OL_LeaderboardRows.h"
#include "libs/network/statistics/StatsResultSet.h"

template <class Listed, NET::StatsResultSet (*Rows)(const std::vector<Listed>&, int32_t)>
struct LeaderboardReads {
    OL_LeaderboardRows::Queue Queue()
    {
        return [this](SharedHandle<ONLINE::StatsReadingHelper>& reader) {
            reader->SetRequestId(++next);
            asked.push_back(reader->GetQuery());
            readers.push_back(reader);
        };
    }
    // The last read answered with these rows; true when its model took them.
    bool Answer(OL_LeaderboardRows& model, const std::vector<Listed>& rows, int32_t total)
    {
        readers.back()->ReadResult(Rows(rows, total));
        return model.OnReadEnded(readers.back()->GetRequestId());
    }
    int32_t next = 0;
    std::vector<ONLINE::StatsReadQuery> asked;
    std::vector<SharedHandle<ONLINE::StatsReadingHelper>> readers;
};
