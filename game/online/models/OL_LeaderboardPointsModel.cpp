/*
 * Reads a points leaderboard in windows and keeps the rows of the last answer. A request passes
 * through RequestRowsAround, which holds back needless reads, and StartQuery puts the reader in
 * the queue. OnReadEnded matches the answer by request id, lets the derived class deliver its rows
 * through TakeRows, and notifies observers. m_bFetching allows one read at a time, and the lookups
 * by index answer from the loaded window alone. The queue must be set before the first fetch.
 */
#include "game/online/models/OL_LeaderboardPointsModel.h"

#include <algorithm>
#include <string>

#include "libs/text/TextEntry.h"

OL_LeaderboardPointsModel::OL_LeaderboardPointsModel(SharedHandle<ONLINE::StatsReadingHelper> reader,
                                                     ONLINE::OnlineManagerBase* manager)
    : OL_StatsBaseModel(manager), m_reader(std::move(reader))
{
    SetPageSize(kPageSize);
}

OL_LeaderboardPointsModel::~OL_LeaderboardPointsModel() = default;

void OL_LeaderboardPointsModel::SetQueryKind(int32_t kind)
{
    if (m_reader.Get()) m_reader->GetQuery().SetKind(kind);
}

int32_t OL_LeaderboardPointsModel::GetQueryKind() const
{
    return m_reader.Get() ? m_reader->GetQuery().m_iKind : ONLINE::StatsReadQuery::kPage;
}

bool OL_LeaderboardPointsModel::FetchFrom(int32_t row)
{
    if (!m_reader.Get() || !m_queue) return false;
    // Forgets the last answered window, so an explicit fetch can ask for the same rows again.
    m_iAnsweredFirst = -1;
    if (row < 0) OL_StatsBaseModel::FetchFrom(kFetchFromTop);
    else RequestRowsAround(row);
    // Also true when an earlier read is still under way and no new one was started.
    return m_bFetching;
}

void OL_LeaderboardPointsModel::RequestRowsAround(int32_t row)
{
    if (m_bFetching || !m_reader.Get() || !m_queue) return;
    // After a read asked from row 40, rows 40 to 119 are not requested again, even if the answer
    // was shorter; row 120 is.
    if (m_iAnsweredFirst >= 0 && row >= m_iAnsweredFirst && row < m_iAnsweredFirst + kQuerySize) return;
    OL_StatsBaseModel::RequestRowsAround(row);
}

void OL_LeaderboardPointsModel::StartQuery()
{
    if (!m_reader.Get() || !m_queue) return;
    ONLINE::StatsReadQuery& query = m_reader->GetQuery();
    // The result set's firstRow must already hold the start of the wanted window when this runs.
    query.SetFirstRow(GetResultSet()->firstRow);
    query.SetRowCount(kQuerySize);
    m_bFetching = true;
    ++m_iReads;
    // The queue takes the handle by non-const reference; a copy keeps m_reader out of its reach.
    SharedHandle<ONLINE::StatsReadingHelper> queued(m_reader);
    m_queue(queued);
    // Taken after the queue call, so that an id assigned there is the one recorded.
    GetResultSet()->pendingRequest = m_reader->GetRequestId();
}

bool OL_LeaderboardPointsModel::OnReadEnded(int32_t requestId)
{
    // Ends of other reads carry another id and change nothing here.
    if (!m_reader.Get() || !m_bFetching || requestId != m_reader->GetRequestId()) return false;
    m_bFetching = false;
    ResultSet& result = *GetResultSet();
    // Must be saved before firstRow is overwritten below: it records the row asked for, which can
    // differ from the first row that came back.
    m_iAnsweredFirst = result.firstRow;
    int32_t first = 0;
    int32_t count = 0;
    m_aCounters.clear();
    TakeRows(m_aCounters, first, count);
    result.firstRow = std::max(0, first);
    result.rowCount = std::max(0, count);
    result.rows.clear();
    // Rows are added in the order of m_aCounters, so both share one index; GetPointsRow depends on
    // this.
    for (const ONLINE::OnlineRankStatsRow& read : m_aCounters) {
        Row row;
        row.rank = read.m_iPosition;
        row.name = std::u16string(read.GetName());
        row.playerId = read.m_uiProfileId;
        result.rows.push_back(std::move(row));
    }
    SetWindowOffsetIndex(0);
    NotifyListChanged();
    Notify(kEventRowsArrived, 0);
    return true;
}

void OL_LeaderboardPointsModel::Clear()
{
    if (m_reader.Get()) m_reader->GetContainer().Clear();
    ResultSet& result = *GetResultSet();
    result.rows.clear();
    result.rowCount = 0;
    result.firstRow = 0;
    m_aCounters.clear();
    // Without this reset, the guard in RequestRowsAround would refuse to read the emptied window
    // again.
    m_iAnsweredFirst = -1;
    NotifyListChanged();
}

const ONLINE::OnlineRankStatsRow* OL_LeaderboardPointsModel::GetPointsRow(int32_t index) const
{
    if (!IsRowRead(index)) return nullptr;
    // Absolute index to place in the window: with firstRow 40, index 43 is entry 3.
    const size_t at = size_t(index - GetResultSet()->firstRow);
    return at < m_aCounters.size() ? &m_aCounters[at] : nullptr;
}

int32_t OL_LeaderboardPointsModel::FindPlayer(uint64_t id) const
{
    const ResultSet& result = *GetResultSet();
    for (size_t i = 0; i < result.rows.size(); ++i)
        if (result.rows[i].playerId == id) return result.firstRow + int32_t(i);
    return -1;
}

int32_t OL_LeaderboardPointsModel::GetRankAt(int32_t index) const
{
    if (!IsRowRead(index)) return 0;
    const int32_t rank = GetResultSet()->rows[size_t(index - GetResultSet()->firstRow)].rank;
    // A rank of 0 or below is reported as 0, the same as a row that is not loaded.
    return rank > 0 ? rank : 0;
}

uint64_t OL_LeaderboardPointsModel::GetPlayerAt(int32_t index) const
{
    return IsRowRead(index) ? GetResultSet()->rows[size_t(index - GetResultSet()->firstRow)].playerId : 0;
}

std::u16string OL_LeaderboardPointsModel::GetNameAt(int32_t index) const
{
    return IsRowRead(index) ? GetResultSet()->rows[size_t(index - GetResultSet()->firstRow)].name : std::u16string();
}

void OL_LeaderboardPointsModel::SetNumber(TextLib::TextEntry* out, int32_t value)
{
    const std::string text = std::to_string(value);
    // Digits and the minus sign are ASCII, so widening them one by one gives valid UTF-16.
    out->SetText(std::u16string_view(std::u16string(text.begin(), text.end())));
}
