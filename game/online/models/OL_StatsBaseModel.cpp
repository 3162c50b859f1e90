/*
 * Serves leaderboard cells from a window of loaded rows and fetches another window when a cell
 * falls outside it. GetTextAt calls RequestRowsAround, which works out a start row for FetchFrom;
 * that moves the window, notifies observers and lets the derived class start the query. When the
 * statistics helper reports the pending request id, OnNotify refreshes the tables.
 */
#include "game/online/models/OL_StatsBaseModel.h"

#include <algorithm>

#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/OnlineStatsHelper.h"
#include "libs/text/TextEntry.h"

OL_StatsBaseModel::OL_StatsBaseModel(ONLINE::OnlineManagerBase* manager) : m_pResult(std::make_shared<ResultSet>())
{
    if (!manager) manager = ONLINE::CXR_OnlineManager::GetInstance();
    if (manager) {
        m_pStats = &manager->GetStatsHelper();
        m_pStats->AddObserver(this);
        m_uiLocalProfileId = manager->GetProfileId();
    }
}

OL_StatsBaseModel::~OL_StatsBaseModel()
{
    // The helper belongs to the manager, so a manager found at construction must still exist here.
    if (m_pStats) m_pStats->RemoveObserver(this);
}

int32_t OL_StatsBaseModel::GetLast() const
{
    return std::min(m_pResult->rowCount, kMaxShownRowCount) - 1;
}

void OL_StatsBaseModel::SetWindowOffsetIndex(int32_t index)
{
    if (index >= 0 && index < int32_t(std::size(kWindowOffsets))) m_iOffsetIndex = index;
}

bool OL_StatsBaseModel::IsRowRead(int32_t row) const
{
    const ResultSet& result = *m_pResult;
    return row >= result.firstRow && row - result.firstRow < int32_t(result.rows.size());
}

bool OL_StatsBaseModel::GetTextAt(int32_t row, uint32_t column, TextLib::TextEntry* out)
{
    if (column >= 2 || !out || !m_bEnabled || row < 0 || row >= m_pResult->rowCount) return false;
    // While a read is queued, cells get no text and ask for nothing, which keeps the other cells
    // of a missing page from requesting their windows too.
    if (m_pStats && m_pStats->GetQueueLength() > 0) return false;
    if (!IsRowRead(row)) {
        RequestRowsAround(row);
        return false;
    }
    const Row& read = m_pResult->rows[size_t(row - m_pResult->firstRow)];
    if (column == 0) {
        // The rank written in place: a table asks for every visible cell every frame.
        char16_t digits[12];
        size_t at = std::size(digits);
        // Negating in 64 bits keeps the lowest int32_t value from overflowing. Digits are written
        // from the end backwards, and the loop leaves the first slot free for a minus sign.
        uint32_t value = read.rank < 0 ? uint32_t(-int64_t(read.rank)) : uint32_t(read.rank);
        do {
            digits[--at] = char16_t(u'0' + value % 10);
            value /= 10;
        } while (value != 0 && at > 1);
        if (read.rank < 0) digits[--at] = u'-';
        out->SetText(std::u16string_view(digits + at, std::size(digits) - at));
        return true;
    }
    if (read.name.empty()) *out = TextLib::TextEntry("OL_MATCH_LINES", 0);
    else out->SetText(read.name);
    return true;
}

int32_t OL_StatsBaseModel::GetRowState(int32_t row)
{
    if (!IsRowRead(row)) return kRowNormal;
    const Row& read = m_pResult->rows[size_t(row - m_pResult->firstRow)];
    return read.playerId != 0 && read.playerId == m_uiLocalProfileId ? kOwnRowLayout : kRowNormal;
}

void OL_StatsBaseModel::OnNotify(IObject* source, int32_t event, uintptr_t argument)
{
    if (!source || source != static_cast<IObject*>(m_pStats)) return;
    if (event != ONLINE::OnlineStatsHelper::kEventRead) return;
    // An older read (a window the table has paged away from) refreshes nothing.
    if (int32_t(argument) != m_pResult->pendingRequest) return;
    NotifyListChanged();
}

void OL_StatsBaseModel::RequestRowsAround(int32_t row)
{
    const int32_t page = std::max(m_iPageSize, 1);
    // Integer division finds the page's first row: row 100 with page size 6 gives 96, and offset
    // 40 makes the start 56. The floor of 0 also keeps the result from equalling kFetchFromTop.
    const int32_t start = std::max(0, (row / page) * page - kWindowOffsets[m_iOffsetIndex]);
    FetchFrom(start);
}

void OL_StatsBaseModel::FetchFrom(int32_t start)
{
    // This must be tested before the row count, because an empty result set has count 0 and
    // refuses any other start from 0 up.
    if (start == kFetchFromTop) {
        m_iOffsetIndex = 0;
        start = 0;
    } else if (start >= m_pResult->rowCount) {
        return;
    } else if (start < 0) {
        start = 0;
    }
    m_pResult->firstRow = start;
    Notify(0, 0);
    StartQuery();
}
