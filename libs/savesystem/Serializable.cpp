// The class under which self-serializing objects are stored.
#include "libs/savesystem/Serializable.h"

ZUN_METADATA_DEFINE(SaveSystem::Serializable, "save_game_Serializable")
{
    c.Member("s_bFakeBool", &SaveSystem::Serializable::s_bFakeBool).NotSaved();
}
