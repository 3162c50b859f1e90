// Where the race puts its vehicles before a start: on the track's starting-grid markers
// (moved back by three metres along their direction when the game configuration asks for
// it), or spread along the racing line from a start sample, or all at one position; and a
// single vehicle put back along the line for a time-attack or qualification restart.
#pragma once
#include <string>

#include "platform/engine/Math.h"

class CXR_BaseVehicle;
class CXR_BaseVehicleManager;
class CXR_SampledSpline;
class CXR_SplineInfo;
struct Marker;
struct MarkerSection;

class GridPlacer {
public:
    // The pose of a grid entry: its unit direction (+z when it has none) and its position,
    // moved back by three times that direction when `offsetBack` is set.
    static void GridPose(const Marker& entry, bool offsetBack, ZUN::GVector3& position, ZUN::GVector3& direction);
    // The game configuration's choice ("Data\GameConfig.xml") for GridPose.
    static bool OffsetStartingGrid();

    // Every vehicle on the grid entry of its own index, facing its direction, the play
    // component told the grid's first point. The vehicles beyond the entries stand in single
    // file behind the last entry, GridSpacing apart along the stage's line, in the last
    // entry's lane and facing along the line (straight behind it along its direction where
    // there is no line to follow), each on the ground.
    // False, with nothing placed and why in `why` (naming "StartingGrid"), when the grid has
    // no entry or a spot behind it has no ground under it.
    static bool PlaceOnGrid(CXR_BaseVehicleManager& manager, const MarkerSection& grid, std::string* why = nullptr);
    // How far apart the grid's rows stand, along its last entry's direction: from the last
    // entry to the nearest entry ahead of it in the same lane (within 1 m across), else the
    // largest gap between consecutive entries; never under kMinimumSpacing, which a car and
    // the room around it take.
    static float GridSpacing(const MarkerSection& grid);
    static constexpr float kMinimumSpacing = 6.0f;
    // The human vehicles at `startDistance` along the line from the start sample (wrapped by
    // the line's length past three quarters of it); unless `timeAttack`, every other vehicle
    // behind them: the first at `spacing` further back, the next ones twice the spacing
    // apart, the spacing half the line's length shared among them when not positive.
    static void PlaceAlongSpline(CXR_BaseVehicleManager& manager, const CXR_SampledSpline& line,
                                 const CXR_SplineInfo& start, bool timeAttack, float startDistance, float spacing);
    // Every vehicle at the position, facing +z.
    static void PlaceAtPosition(CXR_BaseVehicleManager& manager, const ZUN::GVector3& position);
    // The vehicle at the sample lying `distance` along the line from `start` (negative:
    // back), facing along the line there; that sample, or null (nothing placed) when the
    // line has no such sample.
    static const CXR_SplineInfo* PlaceOneAlongSpline(const CXR_SampledSpline& line, const CXR_SplineInfo& start,
                                                    float distance, CXR_BaseVehicle& vehicle);
    // The sample lying `distance` along the line from `start`, stepping sample by sample;
    // null past an open line's ends.
    static const CXR_SplineInfo* SampleAlong(const CXR_SampledSpline& line, const CXR_SplineInfo& start, float distance);
};
