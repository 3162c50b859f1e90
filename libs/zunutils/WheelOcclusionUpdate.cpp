#include "libs/zunutils/WheelOcclusionUpdate.h"

#include "libs/zunutils/WheelOcclusion.h"

bool CWheelOcclusionUpdate::ThirdHook()
{
    if (m_pOwner) m_pOwner->UploadVertices();
    return false;
}
