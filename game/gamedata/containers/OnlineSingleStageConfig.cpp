// The online game mode's state.
#include "game/gamedata/containers/OnlineSingleStageConfig.h"

#include "game/gamedata/config/ModeOverprint.h"

#include "game/gamedata/config/Options.h"
#include "libs/db/OnlineConfig.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/db/VehicleRecords.h"
#include "libs/genericlib/MetadataRegistryContext.h"

namespace GameData {

// Ties the player's choices, the results and the stage container together for one online race
// after another. The container writes into this object's results through a pointer, so both the
// constructor and ResetRace create the records and then hand them over. StartNextRace checks the
// choices against the database, passes them to the container and then fills the overprint from the
// track, rally and car. After the race RecordRaceResults sorts the results and passes them to the
// championship in a series mode.
OnlineSingleStageConfig::OnlineSingleStageConfig()
{
    m_Results.CreateOLSingleStageItems(kRaceParticipants);
    m_Container.SetResults(&m_Results);
    if (ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry())
        registry->InsertObject(kPublishedName, this);
}

OnlineSingleStageConfig::~OnlineSingleStageConfig()
{
    // Unregistered in the destructor body, while the members still exist, so the registry never
    // names a half-destroyed object.
    if (ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry()) registry->Unregister(kPublishedName);
}

bool OnlineSingleStageConfig::ResetRace()
{
    m_Results.Clear(true);
    m_Results.CreateOLSingleStageItems(kRaceParticipants);
    m_Container.Reset();
    // Handed over after the reset, so the container ends up on these results whatever the reset
    // did to its pointer.
    m_Container.SetResults(&m_Results);
    return true;
}

const ZUN::CObjectId* OnlineSingleStageConfig::GetTrackKey() const { return &m_PlayerChoice.m_oTrackKey; }

void OnlineSingleStageConfig::SetOptions(Options* options)
{
    m_pOptions = options;
    // The overprint gets the video options as well; without options both pointers are null.
    m_OverprintConfig.SetOptions(options, options ? &options->m_VideoOptions : nullptr);
}

bool OnlineSingleStageConfig::StartNextRace(ZUN::TString* error)
{
    const int32_t mode = DB::GetOnlineConfig().m_iOnlineMode;
    const DB::Track* track = DB::FindTrack(m_PlayerChoice.m_oTrackKey);
    const DB::Rally* rally = DB::FindRally(m_PlayerChoice.m_oRallyKey);
    // Checked before anything is written, so a failed call leaves the overprint, the container and
    // the last race event as they were. When both records are missing the message names the track.
    if (!track || !rally) {
        if (error)
            *error = std::string("online race: the chosen ") + (track ? "rally" : "track") + " is not in the database";
        return false;
    }
    OverprintConfig& o = m_OverprintConfig;
    o.m_bOfflineFlag = false;
    // Only the series by time counts its stages; the other modes show stage 0.
    o.m_uiCurrentStage = mode == DB::OnlineConfig::kModeSeriesByTime ? m_Championship.GetCurrentRaceIndex() : 0;

    // The track and the pointers go in before the container starts the race, which is prepared
    // from them.
    m_Container.GetRaceSettings().Track = m_PlayerChoice.m_oTrackKey;
    m_Container.SetPlayerChoice(&m_PlayerChoice);
    m_Container.SetOptions(m_pOptions);
    m_Container.SetRaceOptions(m_pRaceOptions);
    // The container's own answer is not needed: the descriptor slot holds the race to run.
    m_pRaceEvent = nullptr;
    m_Container.StartNextRace(&m_pRaceEvent);

    const DB::Nation* nation = DB::FindNation(rally->m_oNation);
    o.m_szFlagTexture = nation ? nation->m_szFlagTexture.c_str() : "";
    o.m_szMapTextureLib = track->m_szMapTextureLib.c_str();
    o.m_szMapFile = track->m_szMapFile.c_str();
    o.m_fMapScaleX = track->m_fMapScaleX;
    o.m_fMapScaleY = track->m_fMapScaleY;
    FillStandInMap(o, track->GetId());
    o.m_eHudMode = OverprintConfig::kOnline;
    // The gauge of the car the local player races: the one his record names, which a join
    // straight from the search leaves outside the menus' roster; that roster's car otherwise.
    const DB::Vehicle* car = m_Container.GetLocalCar();
    if (!car) car = DB::GetRosterEntryVehicle(m_PlayerChoice.m_oCurrentRosterKey, m_PlayerChoice.m_aoPilotKey[0]);
    if (car) o.m_szGaugeName = car->m_szGaugeName.c_str();
    o.m_bSuperSpecial = DB::IsTrackSuperSpecialStage(track->GetId());
    // A super special stage shows the track's own lap count; any other stage gets the fixed 5.
    o.m_iLapCount = o.m_bSuperSpecial ? track->m_iLapCount : 5;
    // The ghost switch's notice shows in every online mode but the series by super special
    // stage points.
    o.m_bGhostDisplay = mode != DB::OnlineConfig::kModeSeriesBySuperSpecialPoints;
    return true;
}

void OnlineSingleStageConfig::RecordRaceResults()
{
    // Sorted first, because the championship is handed this same list and should see it in
    // finishing order.
    m_Results.SortByRank();
    if (DB::GetOnlineConfig().IsSeriesMode()) m_Championship.OnRaceFinished(m_Results);
}

ZUN_METADATA_DEFINE(OnlineSingleStageConfig, "GameData::OnlineSingleStageConfig")
{
    c.Member("PlayerChoice", &OnlineSingleStageConfig::m_PlayerChoice).NotSaved();
}

} // namespace GameData
