#include "libs/renderlib/sections/WorldRenderSection.h"

#include "libs/genericlib/CountedRef.h"

namespace RenderLib {

CWorldRenderSection::~CWorldRenderSection()
{
    if (m_pPlugIn) m_pPlugIn->SetSection(nullptr);
    ReleaseCountedRef(m_pPlugIn);
}

void CWorldRenderSection::SetPlugIn(CWRSPlugInInterface* plugIn)
{
    if (plugIn == m_pPlugIn) return;
    ZUN::ObjectRef::AddRef(plugIn);
    if (m_pPlugIn) m_pPlugIn->SetSection(nullptr);
    ReleaseCountedRef(m_pPlugIn);
    m_pPlugIn = plugIn;
    if (m_pPlugIn) m_pPlugIn->SetSection(this);
}

} // namespace RenderLib
