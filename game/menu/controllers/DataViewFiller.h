// Copies database records into the data-view records the pages bind by member name. It
// holds nothing: a controller that needs it keeps one by value. Only the stage's part is
// here so far (the race menu's stage panel).
#pragma once
#include "game/dataviews/RallyRecords.h"

namespace DB {
class Track;
struct Terrain;
struct TrackTerrain;
} // namespace DB

class DataViewFiller {
public:
    // The stage from its track record: key, the rally that runs it (kept when none does),
    // name, description, difficulty, length, picture, no icon, number 0, enabled, and its
    // surfaces with their shares in the track's order.
    void FillStage(DataView::Stage& stage, const DB::Track& track) const;
    // The same from the track's id; false, and nothing written, for a track the database
    // does not hold.
    bool FillStageById(DataView::Stage& stage, const ZUN::CObjectId& track) const;
    // One surface from its record (nothing without one).
    void FillStageTerrain(DataView::Terrain& entry, const DB::Terrain* terrain) const;
};
