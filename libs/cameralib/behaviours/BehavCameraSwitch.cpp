/*
 * Polls four inputs on each Apply and turns them into a change of target or a step within the
 * owning camera set. A target change restarts the active leaf camera around the new pending
 * target, with a context flag telling this behaviour's own activation hooks to stand aside.
 * OnActivate remembers the current target so that OnDeactivate can hand it back when the
 * parameters ask for it.
 */
#include "libs/cameralib/behaviours/BehavCameraSwitch.h"

#include "libs/cameralib/core/CameraContext.h"
#include "libs/cameralib/core/CameraMng.h"
#include "libs/cameralib/core/CameraSet.h"
#include "libs/cameralib/core/ClassIds.h"

namespace cameralib {

ZUN_METADATA_DEFINE(CXR_BehavCameraSwitch::SXR_Params, "cameralib::CXR_BehavCameraSwitchSXR_Params")
{
    c.Parent<CXR_Behaviour::SXR_Params>().StructId(BehavCameraSwitchClassId());
    c.Member("m_sNextTargetConfig", &SXR_Params::m_sNextTargetConfig);
    c.Member("m_sPrevTargetConfig", &SXR_Params::m_sPrevTargetConfig);
    c.Member("m_sNextCameraConfig", &SXR_Params::m_sNextCameraConfig);
    c.Member("m_sPrevCameraConfig", &SXR_Params::m_sPrevCameraConfig);
    c.Member("m_bNeverSmoothTrasition", &SXR_Params::m_bNeverSmoothTrasition);
    c.Member("m_bRestoreTargetOnExit", &SXR_Params::m_bRestoreTargetOnExit);
    c.Member("m_fTransitionMaxDistance", &SXR_Params::m_fTransitionMaxDistance);
    c.Member("m_fTransitionDuration", &SXR_Params::m_fTransitionDuration);
    c.Member("m_eTransitionInterpolationType", &SXR_Params::m_eTransitionInterpolationType, InterpolationTypeNames());
}

const uint64_t* CXR_BehavCameraSwitch::SXR_Params::GetClassId() const { return &BehavCameraSwitchClassId(); }

bool CXR_BehavCameraSwitch::SetPendingTarget(CameraContext& context, CXR_BaseTarget* target)
{
    context.pendingTarget = target;
    return true;
}

void CXR_BehavCameraSwitch::OnActivate(CameraContext& context)
{
    // During a target change the inputs and the saved target must survive the restart; running on
    // would replace the saved target with the manager's current one.
    if (context.switchInProgress) return;
    const auto& p = *static_cast<const SXR_Params*>(GetParams());
    m_nextTarget.Init(context, p.m_sNextTargetConfig);
    m_previousTarget.Init(context, p.m_sPrevTargetConfig);
    m_nextCamera.Init(context, p.m_sNextCameraConfig);
    m_previousCamera.Init(context, p.m_sPrevCameraConfig);
    // The pointer is only remembered, not owned, and is null when there is no manager.
    m_pSavedTarget = context.manager ? context.manager->GetCurrentTarget() : nullptr;
}

void CXR_BehavCameraSwitch::OnDeactivate(CameraContext& context)
{
    const auto& p = *static_cast<const SXR_Params*>(GetParams());
    // The restore is skipped during a target change, where it would compete with the target just
    // being chosen.
    if (!context.switchInProgress && p.m_bRestoreTargetOnExit) SetPendingTarget(context, m_pSavedTarget);
}

void CXR_BehavCameraSwitch::Apply(CameraContext& context)
{
    const bool next = m_nextTarget.IsTriggered(context);
    const bool previous = m_previousTarget.IsTriggered(context);
    // Both inputs triggered together cancel out, so exactly one must be triggered to change the
    // target.
    if (next != previous && context.manager) {
        // The camera restarts on the new car; the switch's own activation keeps the car it
        // started with.
        context.switchInProgress = true;
        // The leaf is fetched once, so the same camera is deactivated and activated again. The new
        // target is set between the two calls: the old activation ends before the change and the
        // new one begins after it. Without a leaf the target still changes.
        CXR_Camera* leaf = context.manager->GetActiveLeafCamera();
        if (leaf) leaf->Deactivate(context);
        SetPendingTarget(context, context.manager->GetTarget(next ? 1 : 0));
        if (leaf) leaf->Activate(context);
        // Cleared only after the activation, since both restart calls rely on the flag being set.
        context.switchInProgress = false;
    }
    const bool nextCamera = m_nextCamera.IsTriggered(context);
    const bool previousCamera = m_previousCamera.IsTriggered(context);
    // As with targets, opposite inputs cancel. The IsCameraSet check must come before the cast
    // below, which is valid only for a camera set.
    if (nextCamera != previousCamera && GetCamera() && GetCamera()->IsCameraSet()) {
        auto* set = static_cast<CXR_CameraSet*>(GetCamera());
        if (previousCamera)
            set->SelectPreviousCamera();
        else
            set->SelectNextCamera();
    }
}

} // namespace cameralib
