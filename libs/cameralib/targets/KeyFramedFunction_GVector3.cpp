/*
 * Gives the vector curve its metadata and its default pair of keys; the arithmetic is
 * KeyFramedCurve's, applied to GVector3 values.
 */
#include "libs/cameralib/targets/KeyFramedFunction_GVector3.h"

namespace cameralib {

ZUN_METADATA_DEFINE(KeyFramedFunction_GVector3::KeyFrame, "KeyFramedFunction_GVector3_KeyFrame")
{
    c.Member("m_fUnitParameter", &KeyFrame::m_fUnitParameter);
    c.Member("m_Value", &KeyFrame::m_Value);
    c.Member("m_TangentKind", &KeyFrame::m_TangentKind, *GetXmlEnum(EKeyTangentKind{}));
    c.Member("m_fTension", &KeyFrame::m_fTension);
    c.Member("m_LeftTangent", &KeyFrame::m_LeftTangent);
    c.Member("m_RightTangent", &KeyFrame::m_RightTangent);
    c.Member("m_LeftTangentLength", &KeyFrame::m_LeftTangentLength);
    c.Member("m_RightTangentLength", &KeyFrame::m_RightTangentLength);
}

ZUN_METADATA_DEFINE(KeyFramedFunction_GVector3, "KeyFramedFunction_GVector3")
{
    c.Member("m_KeyFrames", &KeyFramedFunction_GVector3::m_KeyFrames);
}

KeyFramedFunction_GVector3::KeyFramedFunction_GVector3()
{
    KeyFrame first, last;
    last.m_fUnitParameter = 1.0f;
    m_KeyFrames.PushBack(first);
    m_KeyFrames.PushBack(last);
    // Tangents are stored in the keys and not derived during evaluation. Code that edits
    // m_KeyFrames directly must call this again, or keys of the cardinal and smooth kinds keep
    // their old slopes.
    RecomputeTangents();
}

} // namespace cameralib
