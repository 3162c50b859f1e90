// The party rally mode's configuration.
#include "game/gamedata/config/modes/RallyPartyConfig.h"

#include "game/gamedata/config/modes/ModeChain.h"
#include "libs/genericlib/MetadataRegistryContext.h"

namespace GameData {

// Extends the rally configuration for four players who take turns, each with a damage record and a
// ghost buffer. The base runs the rally; this class picks the current player's record and switches
// the HUD to hot-seat mode.
RallyPartyConfig::RallyPartyConfig()
{
    // One record per player, matching the range check in GetCurrentVehicleDamages.
    m_aVehicleDamages.Resize(kPlayers);
    m_HotSeatPhantoms.SetMaxTime(kPhantomSeconds);
    if (ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry()) registry->InsertObject(kSaveName, this);
}

RallyPartyConfig::~RallyPartyConfig()
{
    if (ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry()) registry->Unregister(kSaveName);
}

VehicleDamages* RallyPartyConfig::GetCurrentVehicleDamages()
{
    // GetCurrentPlayerIndex answers 0 without a stage, so lacking this test the first player's
    // record would be returned.
    if (!FindStageInChain(m_pRally)) return nullptr;
    const int32_t player = GetCurrentPlayerIndex();
    return player >= 0 && player < kPlayers ? &m_aVehicleDamages[size_t(player)] : nullptr;
}

void RallyPartyConfig::UpdateOverprintConfig()
{
    BaseRallyConfig::UpdateOverprintConfig();
    // Written last, so the base's filling of the HUD cannot undo it.
    m_OverprintConfig.m_eHudMode = OverprintConfig::kHotSeat;
}

void RallyPartyConfig::ClearHotSeatPhantoms()
{
    m_HotSeatPhantoms = PhantomDataSlots(kPlayers);
    // The new slot object replaces the old one along with its limit, so the limit is set again.
    m_HotSeatPhantoms.SetMaxTime(kPhantomSeconds);
    for (uint8_t& used : m_abHotSeatPhantomsUsed) used = 0;
}

ZUN_METADATA_DEFINE(RallyPartyConfig, "GameData::RallyPartyConfig")
{
    c.Parent<BaseRallyConfig>().StructId(RallyPartyConfig::kStructId);
    c.Member("SafeBuffer", &RallyPartyConfig::m_SafeBuffer);
    c.Member("HotSeatPhantoms", &RallyPartyConfig::m_HotSeatPhantoms);
}

} // namespace GameData
