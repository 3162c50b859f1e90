// One lamp of a car as the light behaviour switches it: on or off, whole or broken, and
// whether it can still shine (a lamp hanging loose or torn off cannot). The game's light
// item (QEL_VehicleLightItem) adds the lamp's material and its whole and broken parts.
#pragma once
#include <cstdint>

#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "platform/engine/Hash.h"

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

// The game's lamp: a broken lamp stays dark whatever light state it is given. Registered in
// the graphic-item registry under the hash of its name.
class QEL_VehicleLightItem : public VehicleLightItem {
public:
    static constexpr uint32_t kClassId = ZUN::Hash32("QEL_VehicleLightItem");

    uint32_t GetClassId() const override { return kClassId; }
    bool Build() override { return true; }
    // A lamp that breaks goes off.
    void SetDamageState(int32_t state) override;
    // Whether the lamp is lit now: on and not broken.
    bool IsLit() const { return GetLightState() == 1 && GetDamageState() != 1; }
};
