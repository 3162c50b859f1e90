// A control point: a box-relative position and radius, fitted to model space.
#pragma once
#include "game/components/ControlZone.h"

class ControlPoint : public ControlZone {
public:
    static constexpr uint64_t kClassId = ZUN::Hash64("Point");

    uint64_t GetClassId() const override { return kClassId; }
    // The point at origin + extent x position per axis; the radius scaled by the z extent
    // with the flag, by the x extent without it.
    void Update(const ZUN::GVector3& extent, const ZUN::GVector3& origin, bool flag) override;
    const ZUN::GPlane& GetVector() const override { return m_result; }
    float GetRadius() const override { return m_fModelRadius; }

    ZUN::GVector3 Position;
    float Radius = 0.0f;

    ZUN_METADATA_DECLARE(ControlPoint);

private:
    ZUN::GPlane m_result;
    float m_fModelRadius = 0.0f;
};
