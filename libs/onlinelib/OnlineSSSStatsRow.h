// A leaderboard row of the super special stages: the points, the stages raced and the stages
// won, in that order of the read's columns; read as any points row (m_iA, m_iB, m_iC).
#pragma once

#include "libs/onlinelib/OnlineRankStatsRow.h"

namespace ONLINE {

class OnlineSSSStatsRow : public OnlineRankStatsRow {};

} // namespace ONLINE
