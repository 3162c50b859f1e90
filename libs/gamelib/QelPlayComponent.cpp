/*
 * Registers the class with the metadata system as a child of CXR_PlayComponent and reflects one
 * member, m_fPowerSlideTime.
 */
#include "libs/gamelib/QelPlayComponent.h"

#include "libs/genericlib/MetadataRegistration.h"

QEL_COMPONENT_CLASS_ID(CXR_QelPlayComponent, "QelPlayComponent")

ZUN_METADATA_DEFINE(CXR_QelPlayComponent, "QelPlayComponent")
{
    c.Parent<CXR_PlayComponent>().StructId(ZUN::Hash64("QelPlayComponent"));
    c.Member("m_fPowerSlideTime", &CXR_QelPlayComponent::m_fPowerSlideTime);
}
