#include "libs/renderlib/sections/WRSPlugInInterface.h"

#include "libs/genericlib/CountedRef.h"

namespace RenderLib {

CWRSPlugInInterface::~CWRSPlugInInterface() { ReleaseCountedRef(m_pSorter); }

void CWRSPlugInInterface::SetSorter(CSorter* sorter)
{
    if (sorter == m_pSorter) return;
    ZUN::ObjectRef::AddRef(sorter);
    ReleaseCountedRef(m_pSorter);
    m_pSorter = sorter;
}

} // namespace RenderLib
