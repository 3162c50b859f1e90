// Copies database records and event results into the data-view records the set-up, result
// and standings pages bind by member name. It holds nothing: a controller that needs it
// keeps one by value, and every operation writes only the record it is given.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/dataviews/RallyRecords.h"
#include "game/dataviews/ResultRecords.h"
#include "game/dataviews/VehicleRecords.h"

namespace DB {
class Track;
class Vehicle;
struct Terrain;
struct TrackTerrain;
} // namespace DB
namespace GameData {
class EventResult;
class ItemResults;
} // namespace GameData
class IInRaceResults;
class IPlayerChoices;

class DataViewFiller {
public:
    // The icons of a rally's stages by their place: the first seven have one each; a later
    // stage shows none (the empty name).
    static constexpr const char* kStageIcons[] = {"special_01", "special_02", "special_03", "special_04",
                                                  "special_05", "special_06", "special_07"};
    static const char* StageIconAt(size_t index);
    // The kinds of content the database's lock lists name.
    static constexpr const char* kRallyContent = "Rally";
    static constexpr const char* kStageContent = "Stage";

    // How many ghosts of the rally's stage at that place are stored, online or local ones.
    using GhostCount = int32_t (*)(const ZUN::CObjectId& rally, int32_t stage, bool online);
    // The save system's count of the player's stored ghosts.
    static int32_t CountStoredGhosts(const ZUN::CObjectId& rally, int32_t stage, bool online);

    // A rally and its stages: nothing for a rally the database lacks (false). `stageCount`
    // other than 0 lists that many of its stages (never more than it has); with
    // `ghostFlags` each stage says whether a local and an online ghost of it are stored.
    bool FillRally(DataView::Rally& rally, const ZUN::CObjectId& id, bool ghostFlags, size_t stageCount,
                   GhostCount ghosts = &CountStoredGhosts) const;
    // The stage from its track record: key, the rally that runs it (kept when none does),
    // name, description, difficulty, length, picture, no icon, number 0, whether it is
    // locked away, its pictures and its surfaces with their shares in the track's order.
    void FillStage(DataView::Stage& stage, const DB::Track& track) const;
    // The same from the track's id; false, and nothing written, for a track the database
    // does not hold.
    bool FillStageById(DataView::Stage& stage, const ZUN::CObjectId& track) const;
    // One surface from its record (nothing without one).
    void FillStageTerrain(DataView::Terrain& entry, const DB::Terrain* terrain) const;
    // The nation of that id, none marked in use but `selected`; nothing for an unknown one.
    void FillNationById(DataView::Nation& nation, const ZUN::CObjectId& id, const ZUN::CObjectId& selected) const;
    // Whether the database's lock list of that kind ("Rally", "Stage") leaves the item open.
    bool IsContentEnabled(const ZUN::CObjectId& kind, const ZUN::CObjectId& item) const;
    // A car with its category card; a null car clears its five pictures only.
    void FillVehicle(DataView::Vehicle& vehicle, const DB::Vehicle* record) const;
    void FillVehicleById(DataView::Vehicle& vehicle, const ZUN::CObjectId& id) const;
    // A driver with that car.
    void FillDriver(DataView::Driver& driver, const ZUN::CObjectId& driverId, const ZUN::CObjectId& vehicleId) const;
    // A result row of a stage: its place (index + 1), the driver of the result's roster
    // entry, and for a stage result its time, penalty and retirement (other kinds keep
    // those three as they were).
    void FillStageResultRow(DataView::BaseResultRow& row, const GameData::ItemResults& item, size_t index,
                            const ZUN::CObjectId& roster) const;
    // The same with the time only: never retired.
    void FillStageTimeRow(DataView::BaseResultRow& row, const GameData::ItemResults& item, size_t index,
                          const ZUN::CObjectId& roster) const;

    // The standings of the stage container named by `container` ("SingleStageContainer",
    // "SuperSingleStageContainer", "PowerStageContainer"): the rally and stage chosen, the
    // stage's number in its rally (1 of a lone stage) and one row per result in their order,
    // drivers from the current roster. The rows are replaced; false, with the rows emptied,
    // when the results module holds no such container.
    bool FillSpecialStageStandings(DataView::SpecialStageStandings& standings, const IInRaceResults& results,
                                   const IPlayerChoices& choices, const ZUN::CObjectId& container) const;
    // The same from a lone stage's own results: its rally and stage chosen, number 1 of 1,
    // one row per result in their order.
    void FillLoneStageStandings(DataView::SpecialStageStandings& standings, const GameData::EventResult& stage,
                                const IPlayerChoices& choices) const;

private:
    void FillStandingsRows(DataView::SpecialStageStandings& standings, const GameData::EventResult& stage,
                           const IPlayerChoices& choices) const;
    void FillRowDriver(DataView::BaseResultRow& row, const GameData::ItemResults& item,
                       const ZUN::CObjectId& roster) const;
};
