/*
 * Turns the bound map's action values into a raw driver record at each Read and derives the
 * filtered record from it, keeping both. The filter is owned and holds the steering spring, which
 * WriteState and ReadState carry through a stream.
 */
#include "game/input/InputPeripheral.h"

#include <cmath>

#include "game/input/InputActionTable.h"
#include "libs/genericlib/Memory.h"
#include "libs/network/base/BitStream.h"

InputPeripheral::InputPeripheral() : m_pFilter(MemNew<InputPeripheralFilter>()) {}

InputPeripheral::~InputPeripheral() { DestroyFilter(); }

void InputPeripheral::DestroyFilter()
{
    MemDeleteObject(m_pFilter);
    m_pFilter = nullptr;
}

int InputPeripheral::ReadAction(int inputId) const
{
    // The control mode selects the hash for an input; an input without one reads as 0, the same as
    // not pressed.
    const uint64_t* hash = GetInputActionHash(inputId, m_iControlMode);
    return hash ? GetInputActionValue(m_iActionMapIndex, *hash) : 0;
}

void InputPeripheral::Read(float stepTime)
{
    using namespace Input;
    // Bytes are the low byte of the action value (or of the difference); flags test it.
    auto flag = [](int value) { return uint8_t((value & 0xFF) != 0 ? 1 : 0); };
    m_sRaw.cThrottle = uint8_t(ReadAction(kInputAccelerate));
    m_sRaw.bShiftUp = flag(ReadAction(kInputShiftUp));
    m_sRaw.cFrontBrake = uint8_t(ReadAction(kInputFrontBrake));
    m_sRaw.bShiftDown = flag(ReadAction(kInputShiftDown));
    m_sRaw.cRearBrake = uint8_t(ReadAction(kInputRearBrake));
    m_sRaw.bReverse = flag(ReadAction(kInputReverse));
    // Opposite directions cancel out. With right at 0 and left at 127 the difference is -127,
    // stored as the byte 129, which the filter reads back as a signed value.
    m_sRaw.cSteer = uint8_t(ReadAction(kInputRight) - ReadAction(kInputLeft));
    m_sRaw.cDriver = uint8_t(ReadAction(kInputDriverUp) - ReadAction(kInputDriverDown));
    m_sRaw.bRespawn = flag(ReadAction(kInputRespawn));
    m_sRaw.cClutch = 0;
    if (m_pFilter) m_pFilter->Filter(m_sFiltered, m_sRaw, stepTime);
    else m_sFiltered = m_sRaw;
}

void InputPeripheral::SetProfile(int profile)
{
    if (profile == m_iProfile) return;
    if (m_pFilter) m_pFilter->SetProfile(profile);
    m_iProfile = profile;
}

void InputPeripheral::WriteState(NET::BitStream& stream) const
{
    // Nothing is written without a filter and ReadState then takes nothing, so both ends of a
    // stream must agree on having one.
    if (!m_pFilter) return;
    float position = 0.0f, velocity = 0.0f;
    m_pFilter->GetSpringState(position, velocity);
    stream.WriteFloat(velocity);
    stream.WriteFloat(position);
}

bool InputPeripheral::ReadState(NET::BitStream& stream)
{
    if (!m_pFilter) return true;
    const float velocity = stream.ReadFloat();
    const float position = stream.ReadFloat();
    // Both values are checked before either is applied, so the spring never takes half a state.
    if (stream.ReadFailed() || !std::isfinite(velocity) || !std::isfinite(position)) return false;
    m_pFilter->SetSpringState(position, velocity);
    return true;
}
