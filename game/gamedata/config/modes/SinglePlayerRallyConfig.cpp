// The single-player rally mode's configuration.
#include "game/gamedata/config/modes/SinglePlayerRallyConfig.h"

#include "libs/genericlib/MetadataRegistryContext.h"

namespace GameData {

// Extends the rally configuration for one player, adding a save name that lasts as long as the
// object and a reserved buffer that is saved.
SinglePlayerRallyConfig::SinglePlayerRallyConfig()
{
    // The base constructor leaves this array empty, so the single player's record is created here.
    m_aVehicleDamages.Resize(1);
    if (ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry()) registry->InsertObject(kSaveName, this);
}

SinglePlayerRallyConfig::~SinglePlayerRallyConfig()
{
    // This runs before the base destructor, which then removes the base's own published name.
    if (ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry()) registry->Unregister(kSaveName);
}

ZUN_METADATA_DEFINE(SinglePlayerRallyConfig, "GameData::SinglePlayerRallyConfig")
{
    c.Parent<BaseRallyConfig>().StructId(SinglePlayerRallyConfig::kStructId);
    c.Member("SafeBuffer", &SinglePlayerRallyConfig::m_SafeBuffer);
    c.Member("FakeBoolForMetadata", &SinglePlayerRallyConfig::m_bFakeBoolForMetadata).NotSaved();
}

} // namespace GameData
