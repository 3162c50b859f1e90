// A scripted camera curve of a point or an offset over a unit
// parameter, through key frames read from camera files.
#pragma once
#include "libs/cameralib/targets/KeyFramedCurve.h"
#include "platform/engine/Math.h"

namespace cameralib {

class KeyFramedFunction_GVector3 {
public:
    struct KeyFrame {
        ZUN::GVector3 m_Value{};
        float m_fUnitParameter = 0.0f;
        ZUN::GVector3 m_LeftTangent{};
        float m_LeftTangentLength = 0.0f;
        ZUN::GVector3 m_RightTangent{};
        float m_RightTangentLength = 0.0f;
        EKeyTangentKind m_TangentKind = eTangentCardinal;
        float m_fTension = 1.0f;
        ZUN_METADATA_DECLARE(KeyFrame);
    };

    // Two keys at 0 and 1, both zero: the curve is zero throughout.
    KeyFramedFunction_GVector3();

    ZUN::GVector3 Evaluate(float t) const { return KeyFramedCurve<KeyFrame, ZUN::GVector3>::Evaluate(m_KeyFrames, t, ZUN::GVector3{0, 0, 0}); }
    ZUN::GVector3 ComputeTangent(uint32_t index) const
    {
        return KeyFramedCurve<KeyFrame, ZUN::GVector3>::ComputeTangent(m_KeyFrames, index, ZUN::GVector3{0, 0, 0});
    }
    void RecomputeTangents() { KeyFramedCurve<KeyFrame, ZUN::GVector3>::RecomputeTangents(m_KeyFrames, ZUN::GVector3{0, 0, 0}); }

    ZUN::CGrowableArray<KeyFrame> m_KeyFrames;
    ZUN_METADATA_DECLARE(KeyFramedFunction_GVector3);
};

} // namespace cameralib
