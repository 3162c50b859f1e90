/*
 * Replaces the camera's points and roll with values from curves, evaluated at the context's track
 * parameter. PostInit settles the space of each point once from the record, OnActivate prepares
 * the tangents, and Apply evaluates and transforms. The position curve is the one required:
 * without it the other two aren't played either.
 */
#include "libs/cameralib/behaviours/BehavAnimPosition.h"

#include "libs/cameralib/core/CameraContext.h"
#include "libs/cameralib/core/ClassIds.h"
#include "libs/genericlib/Memory.h"

namespace cameralib {

// The argument's value is unused; its type picks the overload. The table is static, so the
// returned pointer stays valid.
const ZUN::Metadata::XmlEnum* GetXmlEnum(EAnimTargetType)
{
    static const ZUN::Metadata::XmlEnumItem kItems[] = {{"eTargetWorld", eTargetWorld},
                                                        {"eTargetVehicle", eTargetVehicle},
                                                        {"eTargetSpline", eTargetSpline},
                                                        {"eTargetRider", eTargetRider}};
    static const ZUN::Metadata::XmlEnum kTable(kItems);
    return &kTable;
}

ZUN_METADATA_DEFINE(CXR_BehavAnimPosition::SXR_Params, "AnimPosition")
{
    c.Parent<CXR_Behaviour::SXR_Params>().StructId(BehavAnimPositionClassId());
    c.Member("m_pPositionFunction", &SXR_Params::m_pPositionFunction);
    c.Member("m_pInterestFunction", &SXR_Params::m_pInterestFunction);
    c.Member("m_pRollFunction", &SXR_Params::m_pRollFunction);
    c.Member("m_bPositionLocalToTarget", &SXR_Params::m_bPositionLocalToTarget);
    c.Member("m_bInterestLocalToTarget", &SXR_Params::m_bInterestLocalToTarget);
    c.Member("m_iTargetPartIndex", &SXR_Params::m_iTargetPartIndex);
    c.Member("m_ePositionTargetType", &SXR_Params::m_ePositionTargetType, *GetXmlEnum(EAnimTargetType{}));
    c.Member("m_eInterestTargetType", &SXR_Params::m_eInterestTargetType, *GetXmlEnum(EAnimTargetType{}));
}

CXR_BehavAnimPosition::SXR_Params::~SXR_Params()
{
    // All three curves belong to the record, which is why it can't be copied.
    MemDeleteObject(m_pPositionFunction);
    MemDeleteObject(m_pInterestFunction);
    MemDeleteObject(m_pRollFunction);
    m_pPositionFunction = m_pInterestFunction = nullptr;
    m_pRollFunction = nullptr;
}

const uint64_t* CXR_BehavAnimPosition::SXR_Params::GetClassId() const { return &BehavAnimPositionClassId(); }

// The record stays as loaded; the behaviour keeps the spaces it settled on.
void CXR_BehavAnimPosition::PostInit()
{
    const auto& p = *static_cast<const SXR_Params*>(GetParams());
    m_ePositionSpace = p.m_ePositionTargetType;
    m_eInterestSpace = p.m_eInterestTargetType;
    // The flag counts only while the type is still world; any other type wins over it. As the
    // interest flag defaults to true, a record that sets neither gets a world position and an
    // interest in eTargetRider space.
    if (m_ePositionSpace == eTargetWorld && p.m_bPositionLocalToTarget) m_ePositionSpace = eTargetRider;
    if (m_eInterestSpace == eTargetWorld && p.m_bInterestLocalToTarget) m_eInterestSpace = eTargetRider;
}

void CXR_BehavAnimPosition::OnActivate(CameraContext&)
{
    const auto& p = *static_cast<const SXR_Params*>(GetParams());
    // The record is const but the curves it points to are not, so their tangents can be rebuilt
    // here.
    if (p.m_pPositionFunction) p.m_pPositionFunction->RecomputeTangents();
    if (p.m_pInterestFunction) p.m_pInterestFunction->RecomputeTangents();
    if (p.m_pRollFunction) p.m_pRollFunction->RecomputeTangents();
}

void CXR_BehavAnimPosition::Apply(CameraContext& context)
{
    const auto& p = *static_cast<const SXR_Params*>(GetParams());
    if (!p.m_pPositionFunction) return;
    const float x = context.trackParameter;
    ZUN::GVector3 out;
    // Both points use the same part index, even when their spaces differ. A missing interest or
    // roll curve leaves that value as it came in.
    context.position = context.TransformPoint(out, p.m_pPositionFunction->Evaluate(x), m_ePositionSpace, p.m_iTargetPartIndex);
    if (p.m_pInterestFunction)
        context.interest = context.TransformPoint(out, p.m_pInterestFunction->Evaluate(x), m_eInterestSpace, p.m_iTargetPartIndex);
    if (p.m_pRollFunction) context.SetRoll(p.m_pRollFunction->Evaluate(x));
    // Tests the settled spaces, not which curves exist: with the default interest flag the flag
    // here is left alone even if only a world position is played. It is only ever cleared, never
    // set.
    if (m_ePositionSpace == eTargetWorld && m_eInterestSpace == eTargetWorld)
        context.afx.m_MotionBlur.m_bTargetModeSpeed = false;
}

} // namespace cameralib
