/*
 * Clears the manager's targets on the first SecondHook; later calls return early, and a null
 * manager still counts as done.
 */
#include "libs/renderlib/scene/ClearRenderTargetsHelper.h"

#include "libs/renderlib/scene/PrivateRenderTargetManager.h"

namespace RenderLib {

void CClearRenderTargetsHelper::CClearRenderTargetsHelperSync::SecondHook()
{
    if (m_bDone) return;
    if (m_pManager) m_pManager->ClearAllRenderTargets();
    m_bDone = true;
}

} // namespace RenderLib
