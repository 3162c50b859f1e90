// The online game mode's state.
#include "game/gamedata/containers/OnlineSingleStageConfig.h"

#include "game/gamedata/config/Options.h"
#include "libs/db/OnlineConfig.h"
#include "libs/genericlib/MetadataRegistryContext.h"

namespace GameData {

OnlineSingleStageConfig::OnlineSingleStageConfig()
{
    m_Results.CreateOLSingleStageItems(kRaceParticipants);
    m_Container.SetResults(&m_Results);
    if (ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry())
        registry->InsertObject(kPublishedName, this);
}

OnlineSingleStageConfig::~OnlineSingleStageConfig()
{
    if (ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry()) registry->Unregister(kPublishedName);
}

bool OnlineSingleStageConfig::ResetRace()
{
    m_Results.Clear(true);
    m_Results.CreateOLSingleStageItems(kRaceParticipants);
    m_Container.Reset();
    m_Container.SetResults(&m_Results);
    return true;
}

const ZUN::CObjectId* OnlineSingleStageConfig::GetTrackKey() const { return &m_PlayerChoice.m_oTrackKey; }

void OnlineSingleStageConfig::SetOptions(Options* options)
{
    m_pOptions = options;
    m_OverprintConfig.SetOptions(options, options ? &options->m_VideoOptions : nullptr);
}

void OnlineSingleStageConfig::RecordRaceResults()
{
    m_Results.SortByRank();
    if (DB::GetOnlineConfig().IsSeriesMode()) m_Championship.OnRaceFinished(m_Results);
}

ZUN_METADATA_DEFINE(OnlineSingleStageConfig, "GameData::OnlineSingleStageConfig")
{
    c.Member("PlayerChoice", &OnlineSingleStageConfig::m_PlayerChoice).NotSaved();
}

} // namespace GameData
