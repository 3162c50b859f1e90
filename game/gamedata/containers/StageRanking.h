// How a stage's (and a challenge's) results are ranked: finishers by time, then wrecks, then retirements; a
// super special stage puts retired computer drivers before retired human players.
// Equal places go to human players before computer drivers, the lower player number
// first, then by participant order.
#pragma once
#include <cstdint>

#include "game/gamedata/results/Standings.h"

namespace GameData {

class EventResult;
class ItemResults;

// Whether `a` takes a place before `b` on equal terms.
bool StageTieBreakFirst(const ItemResults& a, const ItemResults& b);
void RankStageResults(EventResult& results);
// Challenge runs by race time, then the tie-break.
void RankChallengeResults(EventResult& results);
bool ChallengeStandings(const HistoryItems& history, int32_t last, EventResult& standings);
void RankSuperSpecialStageResults(EventResult& results);
// The same as standings functions of the history (the history is not read).
bool StageStandings(const HistoryItems& history, int32_t last, EventResult& standings);
bool SuperSpecialStageStandings(const HistoryItems& history, int32_t last, EventResult& standings);

} // namespace GameData
