// The HUD of an offline mode's next race.
#include "game/gamedata/config/ModeOverprint.h"

#include "game/gamedata/config/OverprintConfig.h"
#include "game/gamedata/config/PlayerChoice.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/db/VehicleRecords.h"

namespace GameData {

void FillStageOverprint(OverprintConfig& o, const PlayerChoice& choice)
{
    if (const DB::Rally* rally = DB::FindRally(choice.m_oRallyKey))
        if (const DB::Nation* nation = DB::FindNation(rally->m_oNation)) o.m_szFlagTexture = nation->m_szFlagTexture.c_str();
    const DB::Track* track = DB::FindTrack(choice.m_oTrackKey);
    if (track) {
        o.m_szMapTextureLib = track->m_szMapTextureLib.c_str();
        o.m_szMapFile = track->m_szMapFile.c_str();
        o.m_fMapScaleX = track->m_fMapScaleX;
        o.m_fMapScaleY = track->m_fMapScaleY;
        FillStandInMap(o, track->GetId());
    }
    // False without a track, which is what makes reading track->m_iLapCount on the next line
    // valid. A super special stage with 3 laps gives 3; an ordinary stage or an unknown track
    // gives 5.
    o.m_bSuperSpecial = track && DB::IsTrackSuperSpecialStage(track->GetId());
    o.m_iLapCount = o.m_bSuperSpecial ? track->m_iLapCount : 5;
}

void FillStandInMap(OverprintConfig& o, const ZUN::CObjectId& track)
{
    // File and texture library are replaced together, so they keep belonging to the same map.
    if (const DB::StageStandIn* standIn = DB::FindStageStandIn(track)) {
        o.m_szMapFile = standIn->mapFile.c_str();
        o.m_szMapTextureLib = standIn->mapTextureLib.c_str();
    }
}

void FillGaugeOverprint(OverprintConfig& o, const PlayerChoice& choice, int32_t player)
{
    // The player number indexes the pilot keys, so it is checked before that read; outside the
    // slots the gauge stays as it was.
    if (player < 0 || player >= PlayerChoice::kPlayerSlots) return;
    if (const DB::Vehicle* car = DB::GetRosterEntryVehicle(choice.m_oCurrentRosterKey, choice.m_aoPilotKey[player]))
        o.m_szGaugeName = car->m_szGaugeName.c_str();
}

} // namespace GameData
