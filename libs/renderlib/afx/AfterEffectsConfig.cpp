#include "libs/renderlib/afx/AfterEffectsConfig.h"

#include <cmath>

namespace RenderLib {

namespace {

// An unset value on either side is taken as it stands at the end of the blend, so an
// infinity never reaches the arithmetic.
float Mix(float a, float b, float w)
{
    if (std::isinf(a) || std::isinf(b)) return w >= 0.5f ? b : a;
    return a + (b - a) * w;
}
// Switches flip half-way through a blend.
bool Mix(bool a, bool b, float w) { return w >= 0.5f ? b : a; }
uint8_t Mix(uint8_t a, uint8_t b, float w) { return uint8_t(std::lround(Mix(float(a), float(b), w))); }
ZUN::GColor Mix(const ZUN::GColor& a, const ZUN::GColor& b, float w)
{
    return ZUN::GColor{Mix(a.b, b.b, w), Mix(a.g, b.g, w), Mix(a.r, b.r, w), Mix(a.a, b.a, w)};
}

void BlendTowards(CXR_AfterEffectsConfig::MotionBlurParams& m, const CXR_AfterEffectsConfig::MotionBlurParams& to,
                  float w)
{
    m.m_bActive = Mix(m.m_bActive, to.m_bActive, w);
    m.m_bTargetModeSpeed = Mix(m.m_bTargetModeSpeed, to.m_bTargetModeSpeed, w);
    m.m_fDesaturation = Mix(m.m_fDesaturation, to.m_fDesaturation, w);
    m.m_bSmooth = Mix(m.m_bSmooth, to.m_bSmooth, w);
    m.m_fSmoothness = Mix(m.m_fSmoothness, to.m_fSmoothness, w);
    m.m_fStrength = Mix(m.m_fStrength, to.m_fStrength, w);
    m.m_fMaxVelocity = Mix(m.m_fMaxVelocity, to.m_fMaxVelocity, w);
}

} // namespace

void CXR_AfterEffectsConfig::CLUTParams::BlendTowards(const CLUTParams& to, float w)
{
    m_bCLUTEnable = Mix(m_bCLUTEnable, to.m_bCLUTEnable, w);
    m_bLuminanceInterpolation = Mix(m_bLuminanceInterpolation, to.m_bLuminanceInterpolation, w);
    m_WhiteBalance = Mix(m_WhiteBalance, to.m_WhiteBalance, w);
    m_ParticleColourMultiplier = Mix(m_ParticleColourMultiplier, to.m_ParticleColourMultiplier, w);
    m_fFirstTextureWeight = Mix(m_fFirstTextureWeight, to.m_fFirstTextureWeight, w);
    if (w >= 0.5f) {
        m_CLUTTexture = to.m_CLUTTexture;
        m_CLUTSecondTexture = to.m_CLUTSecondTexture;
    }
    m_fGammaInputMin = Mix(m_fGammaInputMin, to.m_fGammaInputMin, w);
    m_fGammaInputMax = Mix(m_fGammaInputMax, to.m_fGammaInputMax, w);
    m_fGammaOutputMin = Mix(m_fGammaOutputMin, to.m_fGammaOutputMin, w);
    m_fGammaOutputMax = Mix(m_fGammaOutputMax, to.m_fGammaOutputMax, w);
    m_fExposure = Mix(m_fExposure, to.m_fExposure, w);
    m_fLuminosity = Mix(m_fLuminosity, to.m_fLuminosity, w);
    m_fContrast = Mix(m_fContrast, to.m_fContrast, w);
    m_fGamma = Mix(m_fGamma, to.m_fGamma, w);
    m_fDesat = Mix(m_fDesat, to.m_fDesat, w);
    m_fExposureNoLight = Mix(m_fExposureNoLight, to.m_fExposureNoLight, w);
    m_fLuminosityNoLight = Mix(m_fLuminosityNoLight, to.m_fLuminosityNoLight, w);
    m_fContrastNoLight = Mix(m_fContrastNoLight, to.m_fContrastNoLight, w);
    m_fGammaNoLight = Mix(m_fGammaNoLight, to.m_fGammaNoLight, w);
    m_fDesatNoLight = Mix(m_fDesatNoLight, to.m_fDesatNoLight, w);
}

void CXR_AfterEffectsConfig::Blend(const CXR_AfterEffectsConfig& block, float weight)
{
    if (weight > 0.999999f) {
        m_MotionBlur = block.m_MotionBlur;
        m_CLUT = block.m_CLUT;
        return;
    }
    if (weight <= 0.000001f) return;
    BlendTowards(m_MotionBlur, block.m_MotionBlur, weight);
    m_CLUT.BlendTowards(block.m_CLUT, weight);
}

} // namespace RenderLib
