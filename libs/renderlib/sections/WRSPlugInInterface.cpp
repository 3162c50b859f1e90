#include "libs/renderlib/sections/WRSPlugInInterface.h"

#include "libs/genericlib/CountedRef.h"
#include "platform/render/RenderObject.h"

namespace RenderLib {

CWRSPlugInInterface::~CWRSPlugInInterface() { ReleaseCountedRef(m_pSorter); }

void CWRSPlugInInterface::SetSorter(CSorter* sorter)
{
    ZUN::AssignRef(m_pSorter, sorter);
}

} // namespace RenderLib
