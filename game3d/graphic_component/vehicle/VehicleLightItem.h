// One lamp of a car as the light behaviour switches it: on or off, whole or broken, and
// whether it can still shine (a lamp hanging loose or torn off cannot).
#pragma once
#include <cstdint>

#include "game3d/graphic_component/gclib/GraphicItem.h"

class VehicleLightItem : public GCLib::GraphicItem {
public:
    static constexpr int32_t kStateNotSet = 2;

    // Finds what the lamp drives once its objects are added; false when nothing is found.
    virtual bool Build() { return false; }
    // Light state 2, second value 1, damage state 2.
    virtual int32_t Reset();
    // 0 off, 1 on; other values are only remembered.
    virtual void SetLightState(int32_t state) { m_iLightState = state; }
    void SetSecondState(int32_t value) { m_iSecondState = value; }
    // 0 whole, 1 broken; other values are only remembered.
    virtual void SetDamageState(int32_t state) { m_iDamageState = state; }
    virtual bool IsUsable() const { return true; }

    int32_t GetLightState() const { return m_iLightState; }
    int32_t GetSecondState() const { return m_iSecondState; }
    int32_t GetDamageState() const { return m_iDamageState; }

private:
    int32_t m_iLightState = kStateNotSet;
    int32_t m_iSecondState = 0;
    int32_t m_iDamageState = kStateNotSet;
};
