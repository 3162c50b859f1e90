// A locally controlled vehicle's input: each step it reads the player's actions through the
// input action table into a driver record and hands the record through its filter.
#pragma once
#include <cstdint>

#include "game/input/InputPeripheralFilter.h"

namespace NET {
class BitStream;
}

class InputPeripheral {
public:
    using Record = Physics::Vehicle::Input;

    InputPeripheral();
    ~InputPeripheral();
    InputPeripheral(const InputPeripheral&) = delete;
    InputPeripheral& operator=(const InputPeripheral&) = delete;

    // Reads the raw record from the actions of the bound map, then the filtered record.
    void Read(float stepTime);
    // Nothing when the profile is the one already set (the spring keeps its state).
    void SetProfile(int profile);
    int GetProfile() const { return m_iProfile; }

    // The filter's spring, velocity first and position second; nothing without a filter.
    void WriteState(NET::BitStream& stream) const;
    // Reads what WriteState wrote. A short stream or a value that is not a finite number is
    // refused (false) and the spring keeps its state.
    bool ReadState(NET::BitStream& stream);

    void SetControlMode(int mode) { m_iControlMode = mode; }
    int GetControlMode() const { return m_iControlMode; }
    // The index of the player's "GameActionMap" (-1 until the race binds a device).
    void SetActionMapIndex(int index) { m_iActionMapIndex = index; }
    int GetActionMapIndex() const { return m_iActionMapIndex; }
    InputPeripheralFilter* GetFilter() const { return m_pFilter; }
    // Destroys the filter: the records then pass through unchanged.
    void DestroyFilter();
    const Record& GetRawInput() const { return m_sRaw; }
    // The value the bound map's action for that input has now (the next Read takes it);
    // the records above change only when the race reads them at its step.
    int ReadAction(int inputId) const;
    const Record& GetFilteredInput() const { return m_sFiltered; }

private:
    int m_iControlMode = 0;
    InputPeripheralFilter* m_pFilter = nullptr; // owned
    Record m_sRaw;
    Record m_sFiltered;
    int m_iActionMapIndex = -1;
    int m_iProfile = -1;
};
