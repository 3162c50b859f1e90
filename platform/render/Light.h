// Lights of a world: directional, ambient and the two local kinds, each with its colour
// and intensity; the direction is the world matrix's z axis.
#pragma once
#include "platform/render/Object3d.h"

namespace ZUN {

constexpr uint32_t kClassDirectionalLight = 0xD15EC710u;
constexpr uint32_t kClassAmbientLight = 0x49096B62u;
constexpr uint32_t kClassPointLight = 0x401F7116u;
constexpr uint32_t kClassSpotLight = 0x52071167u;

class CLight : public CObject3d {
public:
    explicit CLight(uint32_t classId) : m_classId(classId) {}
    uint32_t GetClassId() const override { return m_classId; }

    void SetColor(GColor colour) { m_colour = colour; }
    GColor GetColor() const { return m_colour; }
    void SetIntensity(float intensity) { m_intensity = intensity; }
    float GetIntensity() const { return m_intensity; }
    GVector3 GetDirection() const;

private:
    uint32_t m_classId;
    GColor m_colour = GColor::FromARGB(0xFFFFFFFFu);
    float m_intensity = 1.0f;
};

} // namespace ZUN
