/*
 * Shows the super special stage counters, with reading and paging left to the base class. The
 * reader made at construction is shared with the base, gets its category here, and gives up its
 * rows in TakeRows when a read ends.
 */
#include "game/online/models/OL_LeaderboardSSSModel.h"

#include "libs/text/TextEntry.h"

namespace {

SharedHandle<ONLINE::StatsReadingHelper> MakeSSSReader()
{
    return SharedHandle<ONLINE::StatsReadingHelper>(SharedHandle<ONLINE::SSSReadStatsHelper>::Make());
}

} // namespace

OL_LeaderboardSSSModel::OL_LeaderboardSSSModel(ONLINE::OnlineManagerBase* manager)
    : OL_LeaderboardPointsModel(MakeSSSReader(), manager)
{
    // A view of the reader the base owns; null when none could be made, which the methods below
    // check.
    m_pReader = static_cast<ONLINE::SSSReadStatsHelper*>(GetStatsReader());
}

void OL_LeaderboardSSSModel::SetCategory(const char* key)
{
    m_bCategory = key != nullptr;
    m_sCategory = key ? key : "";
    if (m_pReader) m_pReader->SetCategory(key);
}

void OL_LeaderboardSSSModel::TakeRows(std::vector<ONLINE::OnlineRankStatsRow>& rows, int32_t& firstRankIndex,
                                      int32_t& rowCount) const
{
    if (!m_pReader) return;
    // Copied, so the base's rows stay as they are when the reader is used for its next read.
    rows.assign(m_pReader->GetRows().GetRows().begin(), m_pReader->GetRows().GetRows().end());
    firstRankIndex = m_pReader->GetRows().GetFirstRankOffset();
    rowCount = m_pReader->GetRows().GetRowCount();
}

bool OL_LeaderboardSSSModel::GetTextAt(int32_t row, uint32_t column, TextLib::TextEntry* out)
{
    if (column < kColumnPoints) return OL_LeaderboardPointsModel::GetTextAt(row, column, out);
    if (!out) return false;
    const ONLINE::OnlineRankStatsRow* read = GetPointsRow(row);
    // Rows outside the loaded window and columns past the last counter give an empty text and
    // false.
    if (!read || column > kColumnWon) {
        out->SetFromName("EMPTY_STRING", 5);
        return false;
    }
    // The checks above leave three columns, so the last branch stands for kColumnWon.
    SetNumber(out, column == kColumnPoints ? read->m_iA : column == kColumnRaced ? read->m_iB : read->m_iC);
    return true;
}
