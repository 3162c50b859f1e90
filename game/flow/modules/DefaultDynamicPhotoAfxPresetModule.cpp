/*
 * Registers the preset records with the database on construction and clears that registration on
 * destruction.
 */
#include "game/flow/modules/DefaultDynamicPhotoAfxPresetModule.h"

#include "game/gamedata/playermade/DynamicPhotoAfxPresetAddon.h"
#include "libs/db/Queries.h"

DefaultDynamicPhotoAfxPresetModule::DefaultDynamicPhotoAfxPresetModule(GameData::DynamicPhotoAfxPresetAddon* records) : m_records(records)
{
    if (m_records) DB::SetCustomPhotoAfxPresets(m_records);
}

DefaultDynamicPhotoAfxPresetModule::~DefaultDynamicPhotoAfxPresetModule()
{
    // Same test as in the constructor, so set and clear calls stay paired.
    if (m_records) DB::ClearCustomPhotoAfxPresets();
}
