// The best result of each career event.
#include "game/gamedata/career/CareerPalmares.h"

#include "libs/db/CareerQueries.h"

namespace GameData {

// Keeps one position per career event, keyed by event id. ResetPalmares creates the entries from
// the database; recording and reading never add one.
ZUN_METADATA_DEFINE(CareerPalmares, "GameData::CareerPalmares")
{
    c.Member("ResultsTable", &CareerPalmares::ResultsTable);
}

void CareerPalmares::ResetPalmares()
{
    ResultsTable.Clear();
    for (size_t i = 0; i < DB::GetCareerEventCount(); ++i)
        if (const DB::CareerEvent* e = DB::GetCareerEvent(i)) ResultsTable.InsertOrAssign(e->GetId(), kNotPlayed);
}

bool CareerPalmares::RecordPalmaresResult(const ZUN::CObjectId& event, uint32_t position)
{
    int32_t* value = ResultsTable.Get(event);
    // A lower position is better: after a 5, a 3 is stored, and a later 3 or 4 is refused. The
    // first result replaces kNotPlayed.
    if (!value || (*value != kNotPlayed && uint32_t(*value) <= position)) return false;
    *value = int32_t(position);
    return true;
}

bool CareerPalmares::GetPalmaresResult(const ZUN::CObjectId& event, int32_t& position) const
{
    const int32_t* value = ResultsTable.Get(event);
    if (!value || *value == kNotPlayed) return false;
    position = *value;
    return true;
}

} // namespace GameData
