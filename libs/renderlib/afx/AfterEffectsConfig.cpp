#include "libs/renderlib/afx/AfterEffectsConfig.h"

namespace RenderLib {

namespace {

float Mix(float a, float b, float w) { return a + (b - a) * w; }
// Switches flip half-way through a blend.
bool Mix(bool a, bool b, float w) { return w >= 0.5f ? b : a; }

} // namespace

void CXR_AfterEffectsConfig::Blend(const CXR_AfterEffectsConfig& block, float weight)
{
    if (weight > 0.999999f) {
        m_MotionBlur = block.m_MotionBlur;
        m_CLUT = block.m_CLUT;
        return;
    }
    if (weight <= 0.000001f) return;
    m_MotionBlur.m_bEnable = Mix(m_MotionBlur.m_bEnable, block.m_MotionBlur.m_bEnable, weight);
    m_MotionBlur.m_bVehicleAttached =
        Mix(m_MotionBlur.m_bVehicleAttached, block.m_MotionBlur.m_bVehicleAttached, weight);
    m_MotionBlur.m_fStrength = Mix(m_MotionBlur.m_fStrength, block.m_MotionBlur.m_fStrength, weight);
    m_CLUT.m_bEnable = Mix(m_CLUT.m_bEnable, block.m_CLUT.m_bEnable, weight);
    m_CLUT.m_fBlend = Mix(m_CLUT.m_fBlend, block.m_CLUT.m_fBlend, weight);
}

} // namespace RenderLib
