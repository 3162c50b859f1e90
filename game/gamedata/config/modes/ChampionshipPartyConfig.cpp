// The party championship mode's configuration.
#include "game/gamedata/config/modes/ChampionshipPartyConfig.h"

#include "game/gamedata/config/modes/ModeChain.h"
#include "libs/genericlib/MetadataRegistryContext.h"

namespace GameData {

// Extends the championship configuration for players who take turns, with a damage record and a
// ghost buffer for each. The stage in progress tells whose turn it is, and that index selects the
// damage record. The object stays published under its save name from constructor to destructor.
ChampionshipPartyConfig::ChampionshipPartyConfig()
{
    m_aVehicleDamages.Resize(kPlayers);
    m_HotSeatPhantoms.SetMaxTime(kPhantomSeconds);
    if (ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry()) registry->InsertObject(kSaveName, this);
}

ChampionshipPartyConfig::~ChampionshipPartyConfig()
{
    if (ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry()) registry->Unregister(kSaveName);
}

VehicleDamages* ChampionshipPartyConfig::GetCurrentVehicleDamages()
{
    // Without a stage in progress nobody is driving, so there is no record to give.
    if (!FindStageInChain(m_pChampionship)) return nullptr;
    const int32_t player = GetCurrentPlayerIndex();
    return player >= 0 && player < kPlayers ? &m_aVehicleDamages[size_t(player)] : nullptr;
}

void ChampionshipPartyConfig::UpdateOverprintConfig()
{
    BaseChampionshipConfig::UpdateOverprintConfig();
    // Set after the base has filled the HUD, so that the base cannot overwrite the mode.
    m_OverprintConfig.m_eHudMode = OverprintConfig::kHotSeat;
}

void ChampionshipPartyConfig::ClearHotSeatPhantoms()
{
    m_HotSeatPhantoms = PhantomDataSlots(kPlayers);
    // The assignment replaces the whole slot object, so the time limit set in the constructor has
    // to be applied again.
    m_HotSeatPhantoms.SetMaxTime(kPhantomSeconds);
    for (uint8_t& used : m_abHotSeatPhantomsUsed) used = 0;
}

ZUN_METADATA_DEFINE(ChampionshipPartyConfig, "GameData::ChampionshipPartyConfig")
{
    c.Parent<BaseChampionshipConfig>().StructId(ChampionshipPartyConfig::kStructId);
    c.Member("SafeBuffer", &ChampionshipPartyConfig::m_SafeBuffer);
    c.Member("HotSeatPhantoms", &ChampionshipPartyConfig::m_HotSeatPhantoms);
}

} // namespace GameData
