/*
 * Passes the synchronisation point on to the owner's upload, and tells the owner when the hook is
 * destroyed.
 */
#include "libs/zunutils/WheelOcclusionUpdate.h"

#include "libs/zunutils/WheelOcclusion.h"

CWheelOcclusionUpdate::~CWheelOcclusionUpdate()
{
    if (m_pOwner) m_pOwner->ForgetUpdateHook();
}

bool CWheelOcclusionUpdate::ThirdHook()
{
    if (m_pOwner) m_pOwner->UploadVertices();
    return false;
}
