/*
 * Registers the base of the world settings; its "ClassID" getter is virtual, so a derived setting
 * reports its own id.
 */
#include "libs/renderlib/settings/WorldSetting.h"

namespace RenderLib {

ZUN_METADATA_DEFINE(WorldSetting, "WorldSetting")
{
    c.NoInstancer();
    c.StructIdProperty("ClassID").StructId(WorldSetting::kClassId);
    c.Getter("ClassID", &WorldSetting::GetClassId);
}

} // namespace RenderLib
