#include "libs/gamelib/PlayComponent.h"

#include "libs/genericlib/MetadataRegistration.h"

QEL_COMPONENT_CLASS_ID(CXR_PlayComponent, "PlayComponent")

// The base is never made from a data file; the car and bike kinds are.
ZUN_METADATA_DEFINE(CXR_PlayComponent, "PlayComponent")
{
    c.NoInstancer();
    c.Parent<GameObjectComponent>().StructId(ZUN::Hash64("PlayComponent"));
    c.Member("m_iVehicleIndex", &CXR_PlayComponent::m_iVehicleIndex);
}
