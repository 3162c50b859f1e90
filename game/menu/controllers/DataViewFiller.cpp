#include "game/menu/controllers/DataViewFiller.h"

#include <algorithm>

#include "game/dataviews/RecordFillers.h"
#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/flow/modules/InRaceResultsModule.h"
#include "game/gamedata/results/EventResult.h"
#include "game/gamedata/results/ItemResults.h"
#include "game/gamedata/results/SingleStageItemResults.h"
#include "game/menu/controllers/CategoryList.h"
#include "game/savegame/CountPhantomSaves.h"
#include "libs/db/Pilot.h"
#include "libs/db/Queries.h"
#include "libs/db/Roster.h"
#include "libs/db/StageRecords.h"
#include "libs/db/VehicleRecords.h"

namespace {

// The names of a list of strings, as pointers into the record that keeps them.
void FillNames(ZUN::CGrowableArray<const char*>& out, const ZUN::CGrowableArray<ZUN::TString>& names)
{
    out.Clear();
    for (const ZUN::TString& name : names)
        if (!out.PushBack(name.c_str())) return;
}

} // namespace

const char* DataViewFiller::StageIconAt(size_t index)
{
    return index < std::size(kStageIcons) ? kStageIcons[index] : "";
}

int32_t DataViewFiller::CountStoredGhosts(const ZUN::CObjectId& rally, int32_t stage, bool online)
{
    return SaveGame::CountPhantomSaves(rally, stage, online);
}

bool DataViewFiller::FillRally(DataView::Rally& rally, const ZUN::CObjectId& id, bool ghostFlags, size_t stageCount,
                               GhostCount ghosts) const
{
    const DB::Rally* record = DB::FindRally(id);
    if (!record) return false;
    rally.Key = id;
    rally.Name = record->m_Name;
    rally.ShortName = record->m_ShortName;
    rally.Description = record->m_Description;
    rally.Difficulty = record->m_iDifficulty;
    rally.Surface = record->m_szSurface.c_str();
    rally.Preview = record->m_szPreview.c_str();
    rally.Icon = record->m_szIcon.c_str();
    rally.Logo = record->m_szLogo.c_str();
    rally.LogoBig = record->m_szLogoBig.c_str();
    FillNames(rally.Backgrounds, record->m_aBackground);
    FillNames(rally.Maps, record->m_aMap);
    rally.Enabled = IsContentEnabled(ZUN::CObjectId(kRallyContent), id);
    FillNationById(rally.Nation, record->m_oNation, ZUN::CObjectId());
    rally.Groups.Clear();
    for (const ZUN::CObjectId& group : record->m_aGroup)
        if (!rally.Groups.PushBack(group)) break;

    // A count beyond the rally's stages lists those it has: there is no stage to read past them.
    const size_t stages = stageCount != 0 ? std::min(stageCount, record->m_aStage.Count()) : record->m_aStage.Count();
    ZUN::CGrowableArray<DataView::Stage>& list = rally.Stages.Stage;
    list.Clear();
    for (size_t j = 0; j < stages; ++j) {
        DataView::Stage* stage = list.EmplaceBack();
        if (!stage) break;
        FillStageById(*stage, record->m_aStage[j]);
        stage->Icon = StageIconAt(j);
        stage->HasOnlinePhantom = ghostFlags && ghosts && ghosts(id, int32_t(j), true) != 0;
        stage->HasLocalPhantom = ghostFlags && ghosts && ghosts(id, int32_t(j), false) != 0;
    }
    return true;
}

void DataViewFiller::FillStage(DataView::Stage& stage, const DB::Track& track) const
{
    stage.Key = track.GetId();
    if (const DB::Rally* rally = DB::FindRallyOfStage(track.GetId())) stage.OfficialRally = rally->GetId();
    stage.Name = track.m_Texts;
    stage.Description = track.m_Description;
    stage.Difficulty = track.m_iDifficulty;
    stage.Length = track.m_iLength;
    stage.Preview = track.m_szPicture.c_str();
    stage.Icon = "";
    stage.Number = 0;
    stage.Enabled = IsContentEnabled(ZUN::CObjectId(kStageContent), track.GetId());
    FillNames(stage.Images, track.m_aBackground);
    stage.Terrains.Clear();
    for (size_t i = 0; const DB::TrackTerrain* share = track.GetTerrainShareAt(i); ++i) {
        DataView::Terrain* entry = stage.Terrains.PushBack(DataView::Terrain{});
        if (!entry) break;
        FillStageTerrain(*entry, DB::FindTerrain(share->m_oId));
        entry->Percentage = share->m_iPercentage;
    }
}

bool DataViewFiller::FillStageById(DataView::Stage& stage, const ZUN::CObjectId& id) const
{
    const DB::Track* track = DB::FindTrack(id);
    if (!track) return false;
    FillStage(stage, *track);
    return true;
}

void DataViewFiller::FillStageTerrain(DataView::Terrain& entry, const DB::Terrain* terrain) const
{
    if (!terrain) return;
    entry.Key = terrain->GetId();
    entry.Name = terrain->m_Name;
    entry.Picture = terrain->m_szPicture.c_str();
}

void DataViewFiller::FillNationById(DataView::Nation& nation, const ZUN::CObjectId& id,
                                    const ZUN::CObjectId& selected) const
{
    DataView::FillNationRecordById(nation, id, selected);
}

bool DataViewFiller::IsContentEnabled(const ZUN::CObjectId& kind, const ZUN::CObjectId& item) const
{
    return !DB::IsContentLocked(kind, item);
}

void DataViewFiller::FillVehicle(DataView::Vehicle& vehicle, const DB::Vehicle* record) const
{
    DataView::FillVehicleRecord(vehicle, record);
    if (record) CategoryList::FillCategoryById(vehicle.Category, record->m_oCategory, CategoryList::kSinglePlayerGroup);
}

void DataViewFiller::FillVehicleById(DataView::Vehicle& vehicle, const ZUN::CObjectId& id) const
{
    FillVehicle(vehicle, DB::FindVehicle(id));
}

void DataViewFiller::FillDriver(DataView::Driver& driver, const ZUN::CObjectId& driverId,
                                const ZUN::CObjectId& vehicleId) const
{
    DataView::FillDriverRecord(driver, DB::FindPilot(driverId), DB::FindVehicle(vehicleId));
}

void DataViewFiller::FillRowDriver(DataView::BaseResultRow& row, const GameData::ItemResults& item,
                                   const ZUN::CObjectId& roster) const
{
    const DB::RosterEntry& entry = DB::FindRosterEntry(roster, item.GetGameObjHash());
    DataView::FillDriverRecord(row.Pilot, DB::FindPilot(entry.m_oDriver), DB::FindVehicle(entry.m_oVehicle));
}

void DataViewFiller::FillStageResultRow(DataView::BaseResultRow& row, const GameData::ItemResults& item, size_t index,
                                        const ZUN::CObjectId& roster) const
{
    row.Position = int32_t(index + 1);
    if (item.GetTypeDescriptor()->IsA(GameData::kSingleStageItemResultsType)) {
        const auto& stage = static_cast<const GameData::SingleStageItemResults&>(item);
        row.RaceTime = stage.GetLapResults().GetTotalLapTime();
        row.Retired = stage.IsRetired();
        row.PenaltyTime = stage.GetPenaltyTime();
    }
    FillRowDriver(row, item, roster);
}

void DataViewFiller::FillStageTimeRow(DataView::BaseResultRow& row, const GameData::ItemResults& item, size_t index,
                                      const ZUN::CObjectId& roster) const
{
    row.Position = int32_t(index + 1);
    if (item.GetTypeDescriptor()->IsA(GameData::kSingleStageItemResultsType))
        row.RaceTime = static_cast<const GameData::SingleStageItemResults&>(item).GetLapResults().GetTotalLapTime();
    row.Retired = false;
    FillRowDriver(row, item, roster);
}

bool DataViewFiller::FillSpecialStageStandings(DataView::SpecialStageStandings& standings, const IInRaceResults& results,
                                               const IPlayerChoices& choices, const ZUN::CObjectId& container) const
{
    standings.Results.Result = ZUN::CGrowableArray<DataView::BaseResultRow>();
    // The standings are copied into a result of the container's own record class, as large
    // as a stage's field can be.
    constexpr uint32_t kFieldSize = 21;
    GameData::EventResult stage;
    if (container.IsEqual(ZUN::CObjectId("SuperSingleStageContainer"))) stage.CreateSuperSingleStageItems(kFieldSize);
    else if (container.IsEqual(ZUN::CObjectId("PowerStageContainer"))) stage.CreatePowerStageItems(kFieldSize);
    else stage.CreateSingleStageItems(kFieldSize);
    if (!results.GetStandings(container, stage)) return false;
    FillRally(standings.CurrentRally, choices.GetRallyKey(), false, 0);
    FillStageById(standings.CurrentStage, choices.GetTrackKey());
    // A stage outside a rally is the first and only one; inside one, the stages behind it.
    static const ZUN::CObjectId s_rally("RallyContainer");
    if (results.HasContainer(s_rally)) {
        standings.CurrentStage.Number = results.GetCompletedRaceCount(s_rally);
        standings.StageNumber = standings.CurrentStage.Number + 1;
    } else {
        standings.CurrentStage.Number = 0;
        standings.StageNumber = 1;
    }
    FillStandingsRows(standings, stage, choices);
    return true;
}

void DataViewFiller::FillLoneStageStandings(DataView::SpecialStageStandings& standings, const GameData::EventResult& stage,
                                            const IPlayerChoices& choices) const
{
    FillRally(standings.CurrentRally, choices.GetRallyKey(), false, 0);
    FillStageById(standings.CurrentStage, choices.GetTrackKey());
    standings.CurrentStage.Number = 0;
    standings.StageNumber = 1;
    FillStandingsRows(standings, stage, choices);
}

void DataViewFiller::FillStandingsRows(DataView::SpecialStageStandings& standings, const GameData::EventResult& stage,
                                       const IPlayerChoices& choices) const
{
    standings.Results.Result = ZUN::CGrowableArray<DataView::BaseResultRow>();
    const ZUN::CObjectId roster = choices.GetCurrentRosterKey();
    for (uint32_t i = 0; i < stage.GetCount(); ++i) {
        const GameData::ItemResults* item = stage.GetResult(i);
        if (!item) continue;
        DataView::BaseResultRow row;
        FillStageResultRow(row, *item, i, roster);
        standings.Results.Result.PushBack(row);
    }
}
