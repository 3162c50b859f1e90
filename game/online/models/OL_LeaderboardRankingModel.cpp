/*
 * Fills the players ranking cells from rows read by the base class, which also answers the columns
 * before the points. Category and mode are kept here and passed to the reader as well, because
 * they steer both what is read and how GetTextAt turns points into a level. TakeRows is the base's
 * way to collect the reader's rows when a read ends.
 */
#include "game/online/models/OL_LeaderboardRankingModel.h"

#include <string>

#include "libs/db/OnlineConfig.h"
#include "libs/db/OnlineRanks.h"
#include "libs/text/TextEntry.h"

namespace {

SharedHandle<ONLINE::StatsReadingHelper> MakeRankReader()
{
    return SharedHandle<ONLINE::StatsReadingHelper>(SharedHandle<ONLINE::RankReadStatsHelper>::Make());
}

} // namespace

OL_LeaderboardRankingModel::OL_LeaderboardRankingModel(ONLINE::OnlineManagerBase* manager,
                                                       const DB::OnlineRanks* ranks)
    : OL_LeaderboardPointsModel(MakeRankReader(), manager), m_pRanks(ranks)
{
    // The cast holds because MakeRankReader created the object with this type. The base's handle
    // owns it; this pointer is a plain view and is null when there is no reader.
    m_pReader = static_cast<ONLINE::RankReadStatsHelper*>(GetStatsReader());
}

const DB::OnlineRanks& OL_LeaderboardRankingModel::Ranks() const
{
    return m_pRanks ? *m_pRanks : DB::GetOnlineConfig().m_Ranks;
}

void OL_LeaderboardRankingModel::SetCategory(const char* key)
{
    // The flag tells a null key from an empty one, since both leave m_sCategory empty.
    m_bCategory = key != nullptr;
    m_sCategory = key ? key : "";
    if (m_pReader) m_pReader->SetCategory(key);
}

void OL_LeaderboardRankingModel::SetMode(int32_t mode)
{
    // Any mode but 1 counts as 0, so 2 or -1 select the first mode.
    m_iMode = mode == 1 ? 1 : 0;
    if (m_pReader) m_pReader->SetSuperSpecialStage(m_iMode == 1);
}

void OL_LeaderboardRankingModel::TakeRows(std::vector<ONLINE::OnlineRankStatsRow>& rows, int32_t& firstRankIndex,
                                          int32_t& rowCount) const
{
    if (!m_pReader) return;
    rows = m_pReader->GetRows().GetRows();
    firstRankIndex = m_pReader->GetRows().GetFirstRankOffset();
    rowCount = m_pReader->GetRows().GetRowCount();
}

bool OL_LeaderboardRankingModel::GetTextAt(int32_t row, uint32_t column, TextLib::TextEntry* out)
{
    if (column < kColumnPoints) return OL_LeaderboardPointsModel::GetTextAt(row, column, out);
    if (!out) return false;
    const ONLINE::OnlineRankStatsRow* read = GetPointsRow(row);
    const bool superSpecial = m_iMode == 1;
    // Points and level show in both modes, the rank name in mode 0, races and victories in mode 1.
    // In mode 1, column 4 is therefore empty and column 5 shows m_iB.
    const bool shown = read && (column == kColumnPoints || column == kColumnLevel ||
                                (column == kColumnRankName && !superSpecial) ||
                                ((column == kColumnRaces || column == kColumnVictories) && superSpecial));
    if (!shown) {
        out->SetFromName("EMPTY_STRING", 5);
        return false;
    }
    const ZUN::CObjectId id(m_sCategory.c_str());
    // Points into the local `id`, which must outlive the GetRank call below; null stands for no
    // category.
    const ZUN::CObjectId* category = m_bCategory ? &id : nullptr;
    const int32_t level = Ranks().GetRank(read->m_iA, category, superSpecial);
    switch (column) {
    case kColumnPoints: SetNumber(out, read->m_iA); break;
    case kColumnLevel: SetNumber(out, level); break;
    case kColumnRankName: {
        const DB::OnlineRanks::Rank* rank = Ranks().GetRankLevelEntry(level);
        // A level without a rank entry empties the cell and returns false, like a column that is
        // not shown.
        if (!rank) {
            out->SetFromName("EMPTY_STRING", 5);
            return false;
        }
        *out = rank->m_oName;
        break;
    }
    case kColumnRaces: SetNumber(out, read->m_iB); break;
    // Only the victories column gets here, as `shown` has already turned away the columns not
    // listed.
    default: SetNumber(out, read->m_iC); break;
    }
    return true;
}
