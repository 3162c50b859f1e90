#include "game/menu/controllers/DataViewFiller.h"

#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"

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
    // No content is locked away from the player yet: every stage the database holds is
    // offered.
    stage.Enabled = true;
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
