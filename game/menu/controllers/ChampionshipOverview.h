// The championship overview's table: one row per driver, one column per rally of the
// championship (up to thirteen) with the driver's points there, whether the rally has been
// run and counts, his power-stage place in it and the rally's flag, and his total; the rows
// in the order of the overall standings.
#pragma once
#include <cstddef>

#include "game/dataviews/ResultRecords.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/ObjectId.h"

class IInRaceResults;
class IPlayerChoices;
namespace DB {
class Vehicle;
}

class ChampionshipOverview {
public:
    static constexpr size_t kColumns = 13;

    // Appends the rows (the caller starts from an empty list). With `rallies` (the saved
    // championship's, in the main menu) the rally just completed counts too, and no column
    // past the calendar counts (an ended championship's results count all); without, the
    // player choices' calendar gives the flags. `vehicle` stands in for a driver whose roster
    // entry has no car.
    static void BuildRows(ZUN::CGrowableArray<DataView::ChampionshipOverviewRow>& rows, const IInRaceResults& results,
                          const ZUN::CObjectId& roster, const IPlayerChoices& choices,
                          const ZUN::CGrowableArray<ZUN::CObjectId>* rallies, const DB::Vehicle* vehicle);
};
