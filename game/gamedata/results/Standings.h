// Standings of an event made of several events (a championship of rallies, a tournament of
// heats): rebuilt from the start over the results of the finished child events each time,
// then ranked with the event's tie-breaks. Nothing is allocated once the pools are made.
#pragma once
#include <cstdint>

#include "libs/genericlib/GrowableArray.h"

namespace GameData {

class EventHistoryItem;
class EventResult;

using HistoryItems = ZUN::CGrowableArray<EventHistoryItem*>;

// How a container fills its standings from its history's items, up to the slot `last`
// (-1: seed and reset only).
using StandingsCalculator = bool (*)(const HistoryItems& history, int32_t last, EventResult& standings);

// By points; equal points by more wins, then more second places and so on; then by who
// first reached the place that decided.
bool ChampionshipStandings(const HistoryItems& history, int32_t last, EventResult& standings);
// By races won; the local player wins ties. Standings of other records keep their order.
bool TournamentStandings(const HistoryItems& history, int32_t last, EventResult& standings);

} // namespace GameData
