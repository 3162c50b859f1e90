#include "game/components/ControlZone.h"

#include "libs/genericlib/MetadataRegistration.h"

// The family's root: "ZoneType" picks the kind an element makes.
ZUN_METADATA_DEFINE(ControlZone, "ControlZone")
{
    c.NoInstancer();
    c.StructIdProperty("ZoneType");
    c.Getter("ZoneType", &ControlZone::GetClassId);
    c.Member("ID", &ControlZone::ID);
    c.Member("DrawDebugInfo", &ControlZone::DrawDebugInfo);
}
