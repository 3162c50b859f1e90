/*
 * Ties the database's custom preset registration to the module's lifetime and answers index
 * queries straight from the same holder.
 */
#include "game/flow/modules/DefaultGlobalDynamicPresetModule.h"

#include "game/gamedata/playermade/DynamicPresetAddon.h"
#include "libs/db/Queries.h"

DefaultGlobalDynamicPresetModule::DefaultGlobalDynamicPresetModule(GameData::DynamicPresetAddon* presets)
    : m_presets(presets)
{
    if (m_presets) DB::SetCustomPresets(m_presets);
}

DefaultGlobalDynamicPresetModule::~DefaultGlobalDynamicPresetModule()
{
    if (m_presets) DB::ClearCustomPresets();
}

bool DefaultGlobalDynamicPresetModule::HasPreset(size_t index) const
{
    return m_presets && m_presets->GetAt(index);
}

bool DefaultGlobalDynamicPresetModule::IsPresetEmpty(size_t index) const
{
    // A missing holder or preset gives false, just as a filled preset does; HasPreset tells these
    // cases apart.
    const GameData::DynamicPreset* preset = m_presets ? m_presets->GetAt(index) : nullptr;
    return preset && preset->IsEmpty();
}

