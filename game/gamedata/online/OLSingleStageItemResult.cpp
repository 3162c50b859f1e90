// An online race's participant record.
#include "game/gamedata/online/OLSingleStageItemResult.h"

namespace GameData {

ItemResults* OLSingleStageItemResult::Clone() const { return MemNew<OLSingleStageItemResult>(*this); }

bool OLSingleStageItemResult::CopyFrom(const ItemResults& other)
{
    if (!CanCopyFrom(other)) return false;
    const auto& o = static_cast<const OLSingleStageItemResult&>(other);
    m_LapResults = o.m_LapResults;
    m_Player = o.m_Player;
    m_bFinished = o.m_bFinished;
    m_fDistanceRun = o.m_fDistanceRun;
    return CopyBaseFrom(other);
}

bool OLSingleStageItemResult::HasFinished() const
{
    return m_LapResults.HasTotal() && !(m_LapResults.GetDistanceToEnd() > 0.0f);
}

} // namespace GameData
