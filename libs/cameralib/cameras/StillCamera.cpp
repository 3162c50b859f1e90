/*
 * Stores a complete view on activation and writes it back to the context on update. Activate fills
 * the members from the context or from the record and binds the two buttons. Update polls those
 * buttons first: a press changes the context's view and restarts the camera through Deactivate and
 * Activate, otherwise the stored view is applied. m_bApplyPending links the two methods,
 * guaranteeing one full write after each activation.
 */
#include "libs/cameralib/cameras/StillCamera.h"

#include "libs/cameralib/core/ClassIds.h"
#include "libs/cameralib/core/VectorOps.h"
#include "libs/cameralib/targets/BaseTarget.h"

namespace cameralib {

ZUN_METADATA_DEFINE(CXR_StillCamera::SXR_Params, "cameralib::CXR_StillCameraSXR_Params")
{
    c.Parent<CXR_Camera::SXR_Params>().StructId(StillCameraClassId());
    c.Member("m_vPosition", &SXR_Params::m_vPosition);
    c.Member("m_vAt", &SXR_Params::m_vAt);
    c.Member("m_vUp", &SXR_Params::m_vUp);
    c.Member("m_fRadFocal", &SXR_Params::m_fRadFocal).Kind(ZUN::Metadata::kTypeAngle);
    c.Member("m_bPreserveState", &SXR_Params::m_bPreserveState);
    c.Member("m_bLocalToVehicle", &SXR_Params::m_bLocalToVehicle);
    c.Member("m_bIncrementalMode", &SXR_Params::m_bIncrementalMode);
    c.Member("m_sResetPosConfig", &SXR_Params::m_sResetPosConfig);
    c.Member("m_sResetInterestConfig", &SXR_Params::m_sResetInterestConfig);
    c.Member("m_bForceInterestDistance", &SXR_Params::m_bForceInterestDistance);
}

const uint64_t* CXR_StillCamera::SXR_Params::GetClassId() const { return &StillCameraClassId(); }

void CXR_StillCamera::Activate(CameraContext& context)
{
    const SXR_Params& p = Params();
    m_bApplyPending = true;
    if (p.m_bPreserveState) {
        m_vPosition = context.position;
        m_vInterest = context.interest;
        // The captured points go into vehicle space because Update brings them back with
        // WorldPoint; without this the vehicle's transform would be applied to world coordinates.
        // The up vector stays in world axes in both cases.
        if (p.m_bLocalToVehicle) {
            const ZUN::GMatrix& m = context.targetState.matrix;
            m_vPosition = LocalPoint(m, m_vPosition);
            m_vInterest = LocalPoint(m, m_vInterest);
        }
        m_vUp = context.up;
        m_fVerticalFov = context.verticalFov;
        m_bInteriorVisible = context.previousInteriorVisible;
        m_bVehicleVisible = context.targetState.vehicleVisible != 0;
        m_fNearPlane = context.previousNearPlane;
        m_fFarPlane = context.previousFarPlane;
        m_fLodFovDeg = context.previousLodFovDeg;
    } else {
        m_vPosition = p.m_vPosition;
        m_vInterest = p.m_vAt;
        m_vUp = p.m_vUp;
        m_fVerticalFov = p.m_fRadFocal;
        m_bVehicleVisible = p.m_bVehicleVisible;
        m_bInteriorVisible = p.m_bInteriorVisible;
        m_fNearPlane = p.m_fNearPlane;
        m_fFarPlane = p.m_fFarPlane;
        m_fLodFovDeg = -1.0f;
    }
    m_resetPosition.Init(context, p.m_sResetPosConfig);
    m_resetInterest.Init(context, p.m_sResetInterestConfig);
    CXR_Camera::Activate(context);
}

void CXR_StillCamera::Update(CameraContext& context)
{
    CXR_Camera::Update(context);
    // The buttons need a vehicle to place the camera by; without a target they do nothing.
    const ZUN::GMatrix* vehicle = context.target ? context.target->GetMatrix(0) : nullptr;
    bool pressed = false;
    // The position button wins when both are pressed, since the second is then not polled here.
    // The offset is along world axes: a vehicle at (10, 0, 20) puts the eye at (14, 4, 24).
    if (vehicle && m_resetPosition.IsTriggered(context)) {
        context.position = RowOf(*vehicle, 3) + ZUN::GVector3{4, 4, 4};
        pressed = true;
    } else if (vehicle && m_resetInterest.IsTriggered(context)) {
        pressed = true;
    }
    // The new view must be in the context before Activate runs, because a capturing camera reads
    // its position and interest from there.
    if (pressed) {
        context.interest = RowOf(*vehicle, 3);
        // The behaviours restart; a camera that preserves its state captures this view.
        Deactivate(context);
        Activate(context);
        // Activation rebinds the buttons as released; the press that got us here is still
        // down and must not count again in the next frames.
        m_resetPosition.IsTriggered(context);
        m_resetInterest.IsTriggered(context);
        // Leaving here keeps m_bApplyPending set, so the next update without a press writes the
        // stored view.
        return;
    }
    // In incremental mode the view is written only once after activation; later frames leave the
    // context's position, interest and lens values as they find them.
    if (!Params().m_bIncrementalMode || m_bApplyPending) {
        if (Params().m_bLocalToVehicle) {
            context.position = WorldPoint(context.targetState.matrix, m_vPosition);
            context.interest = WorldPoint(context.targetState.matrix, m_vInterest);
        } else {
            context.position = m_vPosition;
            context.interest = m_vInterest;
        }
        context.up = m_vUp;
        // Zero or negative values mean the context keeps its own field of view or plane. The LOD
        // field is different: it is written as it is, including -1.
        if (m_fVerticalFov > 0.0f) context.verticalFov = m_fVerticalFov;
        if (m_fNearPlane > 0.0f) context.nearPlane = m_fNearPlane;
        if (m_fFarPlane > 0.0f) context.farPlane = m_fFarPlane;
        context.lodFovDeg = m_fLodFovDeg;
    }
    m_bApplyPending = false;
    // Visibility is written in incremental mode too, on each update that gets past the buttons.
    context.targetState.vehicleVisible = m_bVehicleVisible ? 1 : 0;
    context.targetState.interiorVisible = m_bInteriorVisible;
}

} // namespace cameralib
