/*
 * Turns a pair of opposing actions into one running value, once per processed frame. Process
 * remembers the starting value, adds the scaled difference of the two actions, limits the sum and
 * hands the result, smoothed if wanted, to OnValue. The value persists between frames, so it stays
 * where it is when neither action is active, and Reset relies on the start Process stored.
 */
#include "game/input/AnalogicInputItem.h"

#include "libs/genericlib/MetadataRegistration.h"
#include "platform/engine/Hash.h"

namespace Input {

namespace {
// Action values are integers with 128 as one whole unit.
constexpr float kActionScale = 0.0078125f;
} // namespace

QEL_INPUT_ITEM_CLASS_ID(AnalogicInputItem, "AnalogicInputItem")

ZUN_METADATA_DEFINE(AnalogicInputItem, "AnalogicInputItem")
{
    c.Parent<InputItem>().StructId(ZUN::Hash64("AnalogicInputItem"));
    c.Member("CommandName", &AnalogicInputItem::CommandName);
    c.Member("PositiveCmd", &AnalogicInputItem::PositiveCmd);
    c.Member("NegativeCmd", &AnalogicInputItem::NegativeCmd);
    // Registered twice: data written by either of the two names' users reads the same.
    c.Member("Value", &AnalogicInputItem::Value);
    c.Member("Value", &AnalogicInputItem::Value);
    c.Member("Speed", &AnalogicInputItem::Speed);
    c.Member("FilterHalvingTime", &AnalogicInputItem::FilterHalvingTime);
    c.Member("Max", &AnalogicInputItem::Max);
    c.Member("Min", &AnalogicInputItem::Min);
}

void AnalogicInputItem::Process(InputProcessContext* context)
{
    if (!PrepareFrame(context)) return;
    // Done before the command is looked up, so the start is stored even when the item is off.
    if (!m_bInitialised) {
        m_fInitialValue = Value;
        m_bInitialised = true;
        m_oFilter.Init(context->m_fFrameTime, FilterHalvingTime, Value);
    }
    // The command action only switches the item on; its value is not used.
    if (!FindActionValue(CommandName.Get64())) return;
    const int32_t* positive = FindActionValue(PositiveCmd.Get64());
    const int32_t* negative = FindActionValue(NegativeCmd.Get64());
    // A missing action counts as 0. Positive 128 and negative 64 give 1 - 0.5 = 0.5, and a Speed
    // of 2 adds 1 to Value.
    const float delta = (positive ? float(*positive) * kActionScale : 0.0f) - (negative ? float(*negative) * kActionScale : 0.0f);
    Value = Value + delta * Speed;
    if (Max >= Min) {
        if (Value < Min) Value = Min;
        else if (Value > Max) Value = Max;
    }
    // Smoothing affects only the value passed on; Value itself stays unfiltered, so the next frame
    // adds to the exact sum.
    float output = Value;
    if (FilterHalvingTime >= 0.0f) output = m_oFilter.Update(Value, context->m_fFrameTime).m_fValue;
    InputItemEvent event;
    event.m_context = *context;
    event.m_fValue = output;
    OnValue(&event);
}

void AnalogicInputItem::Reset()
{
    // Before the first processed frame no start is stored, so Value keeps what it was given.
    if (m_bInitialised) Value = m_fInitialValue;
    m_oFilter.SetValue(Value);
}

} // namespace Input
