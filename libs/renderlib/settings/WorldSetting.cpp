#include "libs/renderlib/settings/WorldSetting.h"

namespace RenderLib {

uint64_t WorldSetting::StaticClassId()
{
    static const uint64_t s_id = ZUN::Hash64("WorldSetting");
    return s_id;
}

ZUN_METADATA_DEFINE(WorldSetting, "WorldSetting")
{
    c.NoInstancer();
    c.StructIdProperty("ClassID").StructId(WorldSetting::StaticClassId());
    c.Getter("ClassID", &WorldSetting::GetClassId);
}

} // namespace RenderLib
