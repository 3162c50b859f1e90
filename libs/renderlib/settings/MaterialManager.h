// The material manager's shadow side: the fade values every shadow-receiving material is
// drawn with. The headless stand-in keeps the last values it was given and how often it
// was told, for callers' checks.
#pragma once

namespace RenderLib {

class MaterialManager {
public:
    void SetShadowFade(float distance, float range);

    float GetShadowFadeDistance() const { return m_fShadowFadeDistance; }
    float GetShadowFadeRange() const { return m_fShadowFadeRange; }
    int GetShadowFadeCalls() const { return m_iShadowFadeCalls; }

private:
    float m_fShadowFadeDistance = 0.0f;
    float m_fShadowFadeRange = 0.0f;
    int m_iShadowFadeCalls = 0;
};

} // namespace RenderLib
