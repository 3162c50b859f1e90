/*
 * Samples a shake signal from time that it accumulates itself. Init copies the kind and the clock
 * choice from the record and rewinds the state; Evaluate then adds one frame's step and reads the
 * chosen kind at time times frequency. The scaled and shaped forms go through Evaluate too, so a
 * second call to any of the three in a frame advances the signal twice.
 */
#include "libs/cameralib/targets/NoiseFunction.h"

#include <cmath>

#include "libs/cameralib/core/CameraContext.h"
#include "libs/cameralib/targets/Input.h"
#include "libs/genericlib/Random.h"

namespace cameralib {

const ZUN::Metadata::XmlEnum* GetXmlEnum(EXR_VibrationType)
{
    static const ZUN::Metadata::XmlEnumItem kItems[] = {
        {"eSawTooth", eSawTooth}, {"eTriangular", eTriangular}, {"eWave", eWave},
        {"ePerlinNoise", ePerlinNoise}, {"eWhiteNoise", eWhiteNoise}};
    static const ZUN::Metadata::XmlEnum kTable(kItems);
    // The table is a function-local static, so the pointer stays valid after the return.
    return &kTable;
}

ZUN_METADATA_DEFINE(CXR_NoiseFunction::SXR_Params, "CXR_NoiseFunction::SXR_Params")
{
    c.Member("m_eVibrationType", &SXR_Params::m_eVibrationType);
    c.Member("m_bUseGameTime", &SXR_Params::m_bUseGameTime);
}

void CXR_NoiseFunction::Init(const SXR_Params& params)
{
    m_eKind = params.m_eVibrationType;
    m_bUseGameTime = params.m_bUseGameTime;
    m_fTime = 0.0f;
    m_iStepIndex = 0;
    m_uiSeed = 0;
    m_fHeldValue = 0.0f;
}

float CXR_NoiseFunction::Evaluate(CameraContext& context, float frequency)
{
    m_fTime += m_bUseGameTime ? context.gameTimeStep : context.realTimeStep;
    const float x = m_fTime * frequency;
    switch (m_eKind) {
    case eSawTooth:
    case eTriangular:
        // Both kinds are the same rising ramp; camera data rely on that.
        return x - std::floor(x);
    case eWave:
        return std::cos(x);
    case eWhiteNoise: {
        const int k = int(x);
        // A new value is drawn only when the whole part of x changes: at frequency 10, times 0.21
        // and 0.29 both give step 2 and share one value. Until x first reaches 1 the result is the
        // 0 set by Init.
        if (k != m_iStepIndex) {
            m_iStepIndex = k;
            m_fHeldValue = RandomUnitFloat(&m_uiSeed) * 2.0f - 1.0f;
        }
        return m_fHeldValue;
    }
    default:
        return 0.0f;
    }
}

float CXR_NoiseFunction::EvaluateScaled(CameraContext& context, float frequency, float amplitude)
{
    return Evaluate(context, frequency) * amplitude;
}

float CXR_NoiseFunction::EvaluateShaped(CameraContext& context, float frequency, float amplitude, float exponent)
{
    return SignedPow(Evaluate(context, frequency), exponent) * amplitude;
}

} // namespace cameralib
