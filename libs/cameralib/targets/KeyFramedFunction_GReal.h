// A scripted camera curve of one number (a roll, a field of view) over a unit
// parameter, through key frames read from camera files.
#pragma once
#include "libs/cameralib/targets/KeyFramedCurve.h"


namespace cameralib {

class KeyFramedFunction_GReal {
public:
    struct KeyFrame {
        float m_Value{};
        float m_fUnitParameter = 0.0f;
        float m_LeftTangent{};
        float m_LeftTangentLength = 0.0f;
        float m_RightTangent{};
        float m_RightTangentLength = 0.0f;
        EKeyTangentKind m_TangentKind = eTangentCardinal;
        float m_fTension = 1.0f;
        ZUN_METADATA_DECLARE(KeyFrame);
    };

    // Two keys at 0 and 1, both zero: the curve is zero throughout.
    KeyFramedFunction_GReal();

    float Evaluate(float t) const { return KeyFramedCurve<KeyFrame, float>::Evaluate(m_KeyFrames, t, 0.0f); }
    float ComputeTangent(uint32_t index) const
    {
        return KeyFramedCurve<KeyFrame, float>::ComputeTangent(m_KeyFrames, index, 0.0f);
    }
    void RecomputeTangents() { KeyFramedCurve<KeyFrame, float>::RecomputeTangents(m_KeyFrames, 0.0f); }

    ZUN::CGrowableArray<KeyFrame> m_KeyFrames;
    ZUN_METADATA_DECLARE(KeyFramedFunction_GReal);
};

} // namespace cameralib
