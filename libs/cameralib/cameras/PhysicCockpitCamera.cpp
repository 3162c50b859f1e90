/*
 * Computes the cockpit view twice, once fixed to the followed part and once carried by the
 * secondary target's matrix, and mixes the two by m_fMovementPercentage. Update writes the mixed
 * pose, field of view, visibility flags and after effects into the context. The effect blocks it
 * uses are resolved earlier by BindVirtualCameras, from the parameters of the model followed at
 * that moment. Looking back swaps the eye point, mirrors the look-at point and chooses other flags
 * and effects.
 */
#include "libs/cameralib/cameras/PhysicCockpitCamera.h"

#include <cmath>
#include <cstdio>

#include "libs/cameralib/core/CameraMng.h"
#include "libs/cameralib/core/CameraSet.h"
#include "libs/cameralib/core/ClassIds.h"
#include "libs/cameralib/core/VectorOps.h"
#include "libs/cameralib/core/VirtualCameraLibrary.h"
#include "libs/cameralib/targets/BaseTarget.h"
#include "libs/genericlib/Memory.h"

namespace cameralib {

ZUN_METADATA_DEFINE(CXR_PhysicCockpitCamera::SXR_Params, "cameralib::CXR_PhysicCockpitCameraSXR_Params")
{
    c.Parent<CXR_GameCamera::SXR_Params>().StructId(PhysicCockpitCameraClassId());
    c.Member("m_vLocalPos", &SXR_Params::m_vLocalPos);
    c.Member("m_vDriverLocalPos", &SXR_Params::m_vDriverLocalPos);
    c.Member("m_vLocalPosBack", &SXR_Params::m_vLocalPosBack);
    c.Member("m_vLocalInterest", &SXR_Params::m_vLocalInterest);
    c.Member("m_bShowCockpit", &SXR_Params::m_bShowCockpit);
    c.Member("m_bShowTarget", &SXR_Params::m_bShowTarget);
    c.Member("m_bShowTargetBack", &SXR_Params::m_bShowTargetBack);
    c.Member("m_bEnvPlanarEnable", &SXR_Params::m_bEnvPlanarEnable);
    c.Member("m_fUpErrorHalvingTime", &SXR_Params::m_fUpErrorHalvingTime);
    c.Member("m_fRiderErrorHalvingTime", &SXR_Params::m_fRiderErrorHalvingTime);
    c.Member("m_fStillRadFocal", &SXR_Params::m_fStillRadFocal).Kind(ZUN::Metadata::kTypeAngle);
    c.Member("m_fMaxRadFocal", &SXR_Params::m_fMaxRadFocal).Kind(ZUN::Metadata::kTypeAngle);
    c.Member("m_fMinFocalMsSpeed", &SXR_Params::m_fMinFocalMsSpeed);
    c.Member("m_fMaxFocalMsSpeed", &SXR_Params::m_fMaxFocalMsSpeed);
    c.Member("m_fMovementPercentage", &SXR_Params::m_fMovementPercentage);
    c.Member("m_sDamageAfxCategory", &SXR_Params::m_sDamageAfxCategory);
    c.Member("m_sLookBackAfxCategory", &SXR_Params::m_sLookBackAfxCategory);
    c.Member("m_fSpeedTargetFactor", &SXR_Params::m_fSpeedTargetFactor);
    c.Member("m_fSpeedTargetLinearity", &SXR_Params::m_fSpeedTargetLinearity);
    c.Member("m_bLookToApex", &SXR_Params::m_bLookToApex);
}

CXR_PhysicCockpitCamera::SXR_Params::~SXR_Params()
{
    // The record owns both strings, so whatever is assigned to them must be null or come from the
    // allocator that MemFree serves.
    MemFree(m_sDamageAfxCategory);
    MemFree(m_sLookBackAfxCategory);
}

const uint64_t* CXR_PhysicCockpitCamera::SXR_Params::GetClassId() const { return &PhysicCockpitCameraClassId(); }

namespace {

ZUN::GMatrix Multiply(const ZUN::GMatrix& a, const ZUN::GMatrix& b)
{
    ZUN::GMatrix out;
    return ZUN::GMatrix::Multiply(out, a, b);
}

bool HasText(const char* text) { return text && text[0]; }

// The block of the named virtual camera, else of the name with the library's suffix.
void ResolveCockpitEffects(const VirtualCameraLibrary& library, const char* category, RenderLib::CXR_AfterEffectsConfig& block)
{
    // The plain name has priority over the suffixed one: category "Hit" with suffix "_A" is looked
    // up as "Hit" and, only if that fails, as "Hit_A". A null category leaves the block alone.
    if (!category || library.ResolveAfx(category, block)) return;
    char composed[256];
    std::snprintf(composed, sizeof composed, "%s%s", category, library.GetNameSuffix());
    library.ResolveAfx(composed, block);
}

} // namespace

void CXR_PhysicCockpitCamera::BindVirtualCameras(VirtualCameraLibrary& library)
{
    CXR_Camera::BindVirtualCameras(library);
    // The blocks are those of the model followed when the tree is bound; outside a
    // manager's tree nothing is bound.
    CXR_CameraMng* manager = GetParent() ? GetParent()->FindManager() : nullptr;
    if (!manager) return;
    const auto& p = *static_cast<const SXR_Params*>(FindParams(manager->GetContext().targetState.id));
    ResolveCockpitEffects(library, p.m_sDamageAfxCategory, m_damageAfx);
    ResolveCockpitEffects(library, p.m_sLookBackAfxCategory, m_lookBackAfx);
}

void CXR_PhysicCockpitCamera::Update(CameraContext& context)
{
    CXR_Camera::Update(context);
    const SXR_Params& p = ParamsFor<SXR_Params>(context);
    const bool back = context.lookBack;
    // Without a target, or when the part has no matrix, the whole vehicle's matrix takes its
    // place.
    const ZUN::GMatrix* part = context.target ? context.target->GetMatrix(uint32_t(p.m_iTargetPartIndex)) : nullptr;
    const ZUN::GMatrix& P = part ? *part : context.targetState.matrix;
    ZUN::GMatrix T = ZUN::GMatrix::IDENTITY;
    T.m[3][0] = p.m_vLocalPos.x;
    T.m[3][1] = p.m_vLocalPos.y;
    T.m[3][2] = p.m_vLocalPos.z;
    // Vectors are rows here, with the translation in row 3, so the left factor applies first. A
    // moves a point by m_vLocalPos and then by the part; B applies the head's matrix before that,
    // which makes the head turn about the pivot. Swapping the factors would turn it about another
    // point.
    const ZUN::GMatrix A = Multiply(T, P);
    const ZUN::GMatrix B = Multiply(context.secondaryTargetState.matrix, A);

    const ZUN::GVector3 e = back ? p.m_vLocalPosBack : p.m_vDriverLocalPos;
    ZUN::GVector3 i = p.m_vLocalInterest;
    if (back) i.z = -i.z;
    const ZUN::GVector3 eyeA = WorldPoint(A, e), eyeB = WorldPoint(B, e);
    ZUN::GVector3 lookA = WorldPoint(A, i), lookB = WorldPoint(B, i);

    // The look-at point leans towards where the car is going.
    const ZUN::GVector3& v = context.targetState.velocity;
    const float speed = v.Length();
    const bool lookToApex =
        context.manager ? context.manager->GetGlobalSettings().ResolveLookToApex(p.m_bLookToApex) : p.m_bLookToApex;
    // The speed limit also keeps the division below away from zero. The goal lies in the direction
    // of travel, as far from the pivot as the look-at point. With linearity 0.5 and factor 0.4 the
    // weight is 0.2 when travelling straight ahead and 0.4 when sliding sideways. Between speeds 1
    // and 10 it fades in, so 5.5 halves it and the view does not jump at the threshold.
    if (lookToApex && speed > 1.0f) {
        const ZUN::GVector3 d = v * (1.0f / speed);
        const float reach = i.Length();
        float w = (1.0f - RowOf(P, 2).Dot(d) * p.m_fSpeedTargetLinearity) * p.m_fSpeedTargetFactor;
        if (speed < 10.0f) w *= (speed - 1.0f) / 9.0f;
        lookA += (RowOf(A, 3) + d * reach - lookA) * w;
        lookB += (RowOf(B, 3) + d * reach - lookB) * w;
    }

    float t = context.targetState.speed / (p.m_fMaxFocalMsSpeed - p.m_fMinFocalMsSpeed);
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    const float fov = p.m_fStillRadFocal + (p.m_fMaxRadFocal - p.m_fStillRadFocal) * t;
    // An angle of zero or less leaves the field of view already in the context.
    if (fov > 0.0f) context.verticalFov = fov;

    const float m = p.m_fMovementPercentage;
    // Eye, look-at point and up axis use the same weight so that they stay consistent: eyes at x =
    // 0 and x = 0.08 with m = 0.25 give x = 0.02.
    context.position = eyeA + (eyeB - eyeA) * m;
    context.interest = lookA + (lookB - lookA) * m;
    context.up = RowOf(A, 1) + (RowOf(B, 1) - RowOf(A, 1)) * m;
    context.targetState.interiorVisible = p.m_bShowCockpit && !back;
    context.targetState.vehicleVisible = (back ? p.m_bShowTargetBack : p.m_bShowTarget) ? 1 : 0;

    // The look-back block replaces the context's effects and clears the camera's own list. The
    // early return keeps the dazement from being blended over it.
    if (back && HasText(p.m_sLookBackAfxCategory)) {
        context.afx = m_lookBackAfx;
        context.cameraAfxList = nullptr;
        return;
    }
    if (HasText(p.m_sDamageAfxCategory)) context.BlendAfx(m_damageAfx, context.secondaryTargetState.driverDazement);
}

} // namespace cameralib
