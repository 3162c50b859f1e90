// The leaderboard positions the online statistics pages offer. Built empty; the online
// pages fill it.
#pragma once

#include "game/dataviews/PTK_TextfieldHashListModel.h"

class OLLeaderboardPositionsModel : public PTK_TextfieldHashListModel {};
