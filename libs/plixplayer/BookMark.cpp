// Sprite timelines' positions.
#include "libs/plixplayer/BookMark.h"

#include "libs/plixplayer/PlacedObj.h"

// Init also clears the definition, name and owner; Rewind keeps them and restarts the timeline
// with no children.
void CXR_ZBookMark::Init() { *this = CXR_ZBookMark(); }

void CXR_ZBookMark::Rewind(bool stopped)
{
    if (m_pOwner) m_pOwner->RemoveChildren();
    m_uiCursor = m_pDefinition ? m_pDefinition->firstTag : 0;
    m_uiFrame = 0;
    m_fTime = kStartTime;
    m_bStopped = stopped;
}
