/*
 * Unhooks a dying listener from its subscription, which must still exist.
 */
#include "libs/genericlib/MetadataRegistryListener.h"

namespace ZUN {

CXR_MetadataRegistryListener::~CXR_MetadataRegistryListener()
{
    if (m_pSubscription) m_pSubscription->Detach(this);
}

} // namespace ZUN
