// Reflection of the priority records, for data files to use.
#include "game/components/PriorityMetadataParams.h"

#include "libs/genericlib/MetadataRegistration.h"

ZUN_METADATA_DEFINE(NumSlots, "NumSlots")
{
    c.Member("m_uiNumSlots", &NumSlots::m_uiNumSlots);
}

ZUN_METADATA_DEFINE(PriorityMetadataParams, "PriorityMetadataParams")
{
    c.Member("m_fLockTime", &PriorityMetadataParams::m_fLockTime);
    // The array is registered together with its count member, so m_uiNumSlotsCount holds its
    // length; m_uiNumLevels is a plain value of its own.
    c.DynArray("m_pNumSlots", &PriorityMetadataParams::m_pNumSlots, &PriorityMetadataParams::m_uiNumSlotsCount);
    c.Member("m_uiNumLevels", &PriorityMetadataParams::m_uiNumLevels);
}

PriorityMetadataParams::~PriorityMetadataParams()
{
    // A null array is passed with count 0, whatever m_uiNumSlotsCount says.
    ZUN::Metadata::FreeDynArray(m_pNumSlots, m_pNumSlots ? m_uiNumSlotsCount : 0);
}
