#include "libs/gamelib/MotoXPlayComponent.h"

#include "libs/genericlib/MetadataRegistration.h"

QEL_COMPONENT_CLASS_ID(CXR_MotoXPlayComponent, "MotoXPlayComponent")

// No member of its own: a bike keeps no power-slide statistic.
ZUN_METADATA_DEFINE(CXR_MotoXPlayComponent, "MotoXPlayComponent")
{
    c.Parent<CXR_PlayComponent>().StructId(ZUN::Hash64("MotoXPlayComponent"));
}
