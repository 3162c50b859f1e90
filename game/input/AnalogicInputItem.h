// An analogue command driven by two actions: the positive one raises "Value", the negative
// one lowers it, both scaled by 1/128 and "Speed" per frame; optionally clamped and smoothed.
// The show-room's camera controls derive from it and take the value in OnValue.
#pragma once
#include "game/input/InputItem.h"
#include "libs/genericlib/HalvingTimeFilter.h"
#include "libs/genericlib/ObjectId.h"

namespace Input {

class AnalogicInputItem : public AnalogicEventInputItem {
public:
    const uint64_t* GetClassId() const override;
    void Process(InputProcessContext* context) override;
    // Back to the value of the first processed frame (when there was one); the smoothing
    // restarts from "Value".
    void Reset();

    bool IsInitialised() const { return m_bInitialised; }
    // The smoothing filter's value (followed only while "FilterHalvingTime" is not negative).
    float GetFilteredValue() const { return m_oFilter.m_fValue; }

    ZUN::CObjectId CommandName; // present: the item is on
    ZUN::CObjectId PositiveCmd;
    ZUN::CObjectId NegativeCmd;
    float Value = 0.0f;
    float Speed = 1.0f;
    float FilterHalvingTime = -1.0f; // negative: no smoothing
    float Max = -1.0f;               // below "Min": no clamping
    float Min = 1.0f;

    ZUN_METADATA_DECLARE(AnalogicInputItem);

protected:
    float m_fInitialValue = 0.0f;
    bool m_bInitialised = false;
    ZUN::HalvingTimeFilter m_oFilter;
};

} // namespace Input
