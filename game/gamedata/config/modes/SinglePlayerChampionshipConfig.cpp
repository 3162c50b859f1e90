// The single-player championship mode's configuration.
#include "game/gamedata/config/modes/SinglePlayerChampionshipConfig.h"

#include "libs/genericlib/MetadataRegistryContext.h"

namespace GameData {

// Extends the championship configuration for one player, publishing it under its save name while
// it lives and registering its reserved buffer for saving.
SinglePlayerChampionshipConfig::SinglePlayerChampionshipConfig()
{
    // GetCurrentVehicleDamages returns element 0 without a check, so the array must never be left
    // empty.
    m_aVehicleDamages.Resize(1);
    if (ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry()) registry->InsertObject(kSaveName, this);
}

SinglePlayerChampionshipConfig::~SinglePlayerChampionshipConfig()
{
    if (ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry()) registry->Unregister(kSaveName);
}

ZUN_METADATA_DEFINE(SinglePlayerChampionshipConfig, "GameData::SinglePlayerChampionshipConfig")
{
    c.Parent<BaseChampionshipConfig>().StructId(SinglePlayerChampionshipConfig::kStructId);
    c.Member("SafeBuffer", &SinglePlayerChampionshipConfig::m_SafeBuffer);
    // Registered as a member but kept out of saves.
    c.Member("FakeBoolForMetadata", &SinglePlayerChampionshipConfig::m_bFakeBoolForMetadata).NotSaved();
}

} // namespace GameData
