/*
 * Describes the scalar curve and its keys to the metadata system, and builds the default curve.
 * Evaluation and tangents come from KeyFramedCurve.
 */
#include "libs/cameralib/targets/KeyFramedFunction_GReal.h"

namespace cameralib {

ZUN_METADATA_DEFINE(KeyFramedFunction_GReal::KeyFrame, "KeyFramedFunction_GReal_KeyFrame")
{
    c.Member("m_fUnitParameter", &KeyFrame::m_fUnitParameter);
    c.Member("m_Value", &KeyFrame::m_Value);
    // The kind goes through the shared name table, so it is described by name and not as a bare
    // number.
    c.Member("m_TangentKind", &KeyFrame::m_TangentKind, *GetXmlEnum(EKeyTangentKind{}));
    c.Member("m_fTension", &KeyFrame::m_fTension);
    c.Member("m_LeftTangent", &KeyFrame::m_LeftTangent);
    c.Member("m_RightTangent", &KeyFrame::m_RightTangent);
    c.Member("m_LeftTangentLength", &KeyFrame::m_LeftTangentLength);
    c.Member("m_RightTangentLength", &KeyFrame::m_RightTangentLength);
}

ZUN_METADATA_DEFINE(KeyFramedFunction_GReal, "KeyFramedFunction_GReal")
{
    c.Member("m_KeyFrames", &KeyFramedFunction_GReal::m_KeyFrames);
}

KeyFramedFunction_GReal::KeyFramedFunction_GReal()
{
    // Both keys are cardinal with tension 1, which scales their slopes by 1 - 1 = 0.
    KeyFrame first, last;
    last.m_fUnitParameter = 1.0f;
    m_KeyFrames.PushBack(first);
    m_KeyFrames.PushBack(last);
    RecomputeTangents();
}

} // namespace cameralib
