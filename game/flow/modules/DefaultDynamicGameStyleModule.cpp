/*
 * Pairs one set call in the constructor with one clear call in the destructor.
 */
#include "game/flow/modules/DefaultDynamicGameStyleModule.h"

#include "game/gamedata/playermade/DynamicGameStyleAddon.h"
#include "libs/db/Queries.h"

DefaultDynamicGameStyleModule::DefaultDynamicGameStyleModule(GameData::DynamicGameStyleAddon* records) : m_records(records)
{
    if (m_records) DB::SetCustomGameStyles(m_records);
}

DefaultDynamicGameStyleModule::~DefaultDynamicGameStyleModule()
{
    // The clear call names no holder, so a module that published nothing must skip it.
    if (m_records) DB::ClearCustomGameStyles();
}
