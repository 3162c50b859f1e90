// A 3D page riding with a car: it lies flat over the car along its heading (its travel once
// moving), cycles the texts of its combo widget every 31 updates and turns its gauge needle
// with the car's engine speed.
#pragma once
#include <cstdint>

#include "ui/page/Page.h"

class CXR_BaseVehicle;
namespace UI {
class ComboWidget;
class TransformWidget;
} // namespace UI

class Vehicle3DOverprint : public UI::Page {
public:
    static uint64_t ClassId();
    uint64_t GetClassId() const override { return ClassId(); }
    void Update(float elapsed) override;

    UI::ComboWidget* m_poComboWidget = nullptr;
    UI::TransformWidget* m_poTransformWidget = nullptr;
    uint32_t m_uiTimer = 0;
    CXR_BaseVehicle* m_pTarget = nullptr;
    ZUN_METADATA_DECLARE(Vehicle3DOverprint);

private:
    // The target as last seen and the count of ended races then: a target whose race has
    // ended since is let go.
    CXR_BaseVehicle* m_pSeenTarget = nullptr;
    uint32_t m_uiRaceCount = 0;
};
