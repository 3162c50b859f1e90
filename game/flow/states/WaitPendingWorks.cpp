/*
 * Counts updates down in two steps, the release first and the label after it.
 */
#include "game/flow/states/WaitPendingWorks.h"

#include "game/flow/modules/IResources3dModule.h"
#include "game/flow/modules/GameFlowAccess.h"

void WaitPendingWorks::Update()
{
    ViewState::Update();
    if (!GameFlow::FindModule<IResources3dModule>(*this)) {
        GameFlow::FireLabel(*this, "PROCEED");
        return;
    }
    // From 3 the third update reaches 0 and acts. After step 2 neither branch matches, so
    // "PROCEED" is not repeated.
    if (--m_iCountdown > 0) return;
    if (m_iStep == 0) {
        // Only the race macro controller has contexts to let go of.
        if (CMacroController* owner = GetOwner()) owner->ReleasePreloadContexts();
        m_iCountdown = kFramesPerStep;
        m_iStep = 1;
    } else if (m_iStep == 1) {
        GameFlow::FireLabel(*this, "PROCEED");
        m_iStep = 2;
    }
}
