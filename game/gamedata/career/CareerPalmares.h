// The career's palmares: the best position reached in each career event, -1 while the event
// was never finished.
#pragma once
#include <cstdint>

#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/genericlib/SortedIdMap.h"

namespace GameData {

class CareerPalmares {
public:
    CareerPalmares() { ResetPalmares(); }
    // One entry at -1 per career event of the database.
    void ResetPalmares();
    // Keeps the better position: true when the position replaced the entry. False for an
    // event without entry.
    bool RecordPalmaresResult(const ZUN::CObjectId& event, uint32_t position);
    // False for an event never finished or without entry.
    bool GetPalmaresResult(const ZUN::CObjectId& event, int32_t& position) const;

    static constexpr int32_t kNotPlayed = -1;
    ::SortedIdMap<int32_t> ResultsTable;
    ZUN_METADATA_DECLARE(CareerPalmares);
};

} // namespace GameData
