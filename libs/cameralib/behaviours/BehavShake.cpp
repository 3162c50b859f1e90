/*
 * Builds a three-axis noise vector each frame, sized and paced by two dependencies, and turns it
 * from the target's axes into world axes. The result goes into the vibration offsets or directly
 * into eye and look-at point, depending on the combine operation, and optionally into the up
 * vector. Noise and spring state carry over between frames, so OnActivate has to prepare them
 * before Apply runs. The additive and multiplicative operations build on what the context already
 * holds, which makes the order of behaviours matter.
 */
#include "libs/cameralib/behaviours/BehavShake.h"

#include "libs/cameralib/core/CameraContext.h"
#include "libs/cameralib/core/ClassIds.h"
#include "libs/cameralib/core/VectorOps.h"

namespace cameralib {

const ZUN::Metadata::XmlEnum* GetXmlEnum(EXR_ComibineOperation)
{
    // Both tables are static because the caller receives a pointer that must outlive the call. The
    // unnamed parameter only selects this overload by its type.
    static const ZUN::Metadata::XmlEnumItem kItems[] = {
        {"eAdditive", eAdditive}, {"eMultiplicative", eMultiplicative}, {"eDirectEffect", eDirectEffect}};
    static const ZUN::Metadata::XmlEnum kTable(kItems);
    return &kTable;
}

ZUN_METADATA_DEFINE(CXR_BehavShake::SXR_Params, "cameralib::CXR_BehavShakeSXR_Params")
{
    c.Parent<CXR_Behaviour::SXR_Params>().StructId(BehavShakeClassId());
    c.Member("m_bTargetVibration", &SXR_Params::m_bTargetVibration);
    c.Member("m_bCameraVibration", &SXR_Params::m_bCameraVibration);
    c.Member("m_bUpVibration", &SXR_Params::m_bUpVibration);
    c.Member("m_bDisableOnLookBack", &SXR_Params::m_bDisableOnLookBack);
    c.Member("m_sNoiseConfig", &SXR_Params::m_sNoiseConfig);
    c.Member("m_vMaxShift", &SXR_Params::m_vMaxShift);
    c.Member("m_fMaxFrequency", &SXR_Params::m_fMaxFrequency);
    c.Member("m_bForceMaxVivration", &SXR_Params::m_bForceMaxVivration);
    c.Member("m_sAmplitudeDependency", &SXR_Params::m_sAmplitudeDependency);
    c.Member("m_sFrequencyDependency", &SXR_Params::m_sFrequencyDependency);
    c.Member("m_fNoiseLinearity", &SXR_Params::m_fNoiseLinearity);
    c.Member("m_bFilterNoise", &SXR_Params::m_bFilterNoise);
    c.Member("m_fFilterNaturalFrequency", &SXR_Params::m_fFilterNaturalFrequency);
    c.Member("m_fFilterCorrectionFactor", &SXR_Params::m_fFilterCorrectionFactor);
    c.Member("m_fFilterViscousFrictionFactor", &SXR_Params::m_fFilterViscousFrictionFactor);
    c.Member("m_eCombineOperation", &SXR_Params::m_eCombineOperation, *GetXmlEnum(EXR_ComibineOperation{}));
}

const uint64_t* CXR_BehavShake::SXR_Params::GetClassId() const { return &BehavShakeClassId(); }

void CXR_BehavShake::SetFilterCoefficients()
{
    const SXR_Params& p = Params();
    m_filter.SetCoefficients(p.m_fFilterNaturalFrequency, p.m_fFilterCorrectionFactor,
                             p.m_fFilterViscousFrictionFactor);
}

void CXR_BehavShake::OnActivate(CameraContext& context)
{
    const SXR_Params& p = Params();
    m_amplitude.Init(context, p.m_sAmplitudeDependency);
    m_frequency.Init(context, p.m_sFrequencyDependency);
    for (CXR_NoiseFunction& noise : m_noise) noise.Init(p.m_sNoiseConfig);
    // The spring starts at rest with no displacement, so a new activation inherits no swing from
    // the previous one.
    if (p.m_bFilterNoise) {
        SetFilterCoefficients();
        m_filter.Reset({0, 0, 0}, {0, 0, 0});
    }
}

void CXR_BehavShake::Apply(CameraContext& context)
{
    const SXR_Params& p = Params();
    // Noise and spring are not advanced during a look back; they resume from the state they had.
    if (p.m_bDisableOnLookBack && context.lookBack) return;
    float f = m_frequency.Evaluate(context);
    float a = m_amplitude.Evaluate(context);
    // Forcing replaces both factors after they were evaluated, so the dependencies still run each
    // frame while the full shift and frequency are used.
    if (p.m_bForceMaxVivration) a = f = 1.0f;
    const ZUN::GVector3 amplitude = p.m_vMaxShift * a;
    const float frequency = p.m_fMaxFrequency * f;
    // An exponent of exactly 1 changes nothing, so the shaping is skipped for it.
    auto evaluate = [&](CXR_NoiseFunction& noise, float scale, float amp) {
        return p.m_fNoiseLinearity == 1.0f ? noise.EvaluateScaled(context, frequency * scale, amp)
                                           : noise.EvaluateShaped(context, frequency * scale, amp, p.m_fNoiseLinearity);
    };
    // Slightly different rates keep the axes from moving in step: at a frequency of 40 they run at
    // 44, 40 and 36.
    ZUN::GVector3 shake{evaluate(m_noise[0], 1.1f, amplitude.x), evaluate(m_noise[1], 1.0f, amplitude.y),
                        evaluate(m_noise[2], 0.9f, amplitude.z)};
    // A filter frequency of 0 or below turns the filter off.
    if (p.m_bFilterNoise && p.m_fFilterNaturalFrequency > 0.0f) {
        // The coefficients are loaded again each frame, so changed parameters act without a new
        // activation.
        SetFilterCoefficients();
        shake = m_filter.StepEstimated(context.gameTimeStep, shake);
    }
    const ZUN::GVector3 w = WorldDirection(context.targetState.matrix, shake);
    switch (p.m_eCombineOperation) {
    // The shake scales the offset gathered so far, axis by axis: an offset of (0, 0.2, 0) with w =
    // (0.1, 0.5, 0) becomes (0, 0.1, 0). An axis that holds zero stays at zero, so something has
    // to fill the offset first.
    case eMultiplicative:
        if (p.m_bTargetVibration) {
            ZUN::GVector3& o = context.targetVibrationOffset;
            o = {o.x * w.x, o.y * w.y, o.z * w.z};
        }
        if (p.m_bCameraVibration) {
            ZUN::GVector3& o = context.cameraVibrationOffset;
            o = {o.x * w.x, o.y * w.y, o.z * w.z};
        }
        break;
    case eAdditive:
        if (p.m_bTargetVibration) context.targetVibrationOffset += w;
        if (p.m_bCameraVibration) context.cameraVibrationOffset += w;
        break;
    // eDirectEffect and any unlisted value land here. With both switches on, eye and look-at point
    // move by the same vector, so the view shifts without turning.
    default:
        if (p.m_bTargetVibration) context.interest += w;
        if (p.m_bCameraVibration) context.position += w;
        break;
    }
    // This applies under every combine operation. The up vector is left unnormalised, so its
    // length can differ from 1 afterwards.
    if (p.m_bUpVibration) context.up += w;
}

} // namespace cameralib
