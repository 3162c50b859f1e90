#include "libs/renderlib/sections/WorldRenderSection.h"

#include "libs/genericlib/CountedRef.h"
#include "platform/render/RenderObject.h"

namespace RenderLib {

CWorldRenderSection::~CWorldRenderSection()
{
    if (m_pPlugIn) m_pPlugIn->SetSection(nullptr);
    ReleaseCountedRef(m_pPlugIn);
}

void CWorldRenderSection::SetPlugIn(CWRSPlugInInterface* plugIn)
{
    if (plugIn == m_pPlugIn) return;
    if (m_pPlugIn) m_pPlugIn->SetSection(nullptr);
    ZUN::AssignRef(m_pPlugIn, plugIn);
    if (m_pPlugIn) m_pPlugIn->SetSection(this);
}

} // namespace RenderLib
