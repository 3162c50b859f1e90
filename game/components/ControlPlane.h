// A control plane: a box-relative position along its axis, fitted to model space. The
// planes that split the body sideways face -x; the others face +z.
#pragma once
#include "game/components/ControlZone.h"

class ControlPlane : public ControlZone {
public:
    static constexpr uint64_t kClassId = ZUN::Hash64("Plane");

    uint64_t GetClassId() const override { return kClassId; }
    // With the flag (-1, 0, 0, -(extent.x d + origin.x)); without (0, 0, 1, -(extent.z d +
    // origin.z)).
    void Update(const ZUN::GVector3& extent, const ZUN::GVector3& origin, bool flag) override;
    const ZUN::GPlane& GetVector() const override { return m_result; }
    float GetRadius() const override { return 0.0f; }

    float d = 0.0f;

    ZUN_METADATA_DECLARE(ControlPlane);

private:
    ZUN::GPlane m_result;
};
