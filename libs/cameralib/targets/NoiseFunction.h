// Periodic or random signals that give shakes their motion: ramps, a cosine wave and held
// white noise, advancing with the game's or the real time.
#pragma once
#include <cstdint>

#include "libs/genericlib/Metadata.h"

namespace cameralib {

struct CameraContext;

enum EXR_VibrationType : int32_t {
    eSawTooth = 1,
    eTriangular = 2,
    eWave = 3,
    ePerlinNoise = 4,
    eWhiteNoise = 5,
};

const ZUN::Metadata::XmlEnum* GetXmlEnum(EXR_VibrationType);

class CXR_NoiseFunction {
public:
    struct SXR_Params {
        EXR_VibrationType m_eVibrationType = eWave;
        bool m_bUseGameTime = true;
        ZUN_METADATA_DECLARE(SXR_Params);
    };

    // Restarts the signal (white noise from its first value again).
    void Init(const SXR_Params& params);
    // Advances by the frame's step and returns the signal at time x frequency.
    float Evaluate(CameraContext& context, float frequency);
    float EvaluateScaled(CameraContext& context, float frequency, float amplitude);
    float EvaluateShaped(CameraContext& context, float frequency, float amplitude, float exponent);

    EXR_VibrationType GetKind() const { return m_eKind; }
    float GetTime() const { return m_fTime; }

private:
    EXR_VibrationType m_eKind = eWave;
    bool m_bUseGameTime = true;
    float m_fTime = 0.0f;
    int m_iStepIndex = 0;
    uint32_t m_uiSeed = 0;
    float m_fHeldValue = 0.0f;
};

} // namespace cameralib
