// The game settings' vibration switch of each pad, as the in-race options page turns it:
// the settings in force publish themselves while they exist, so that the pages, below the
// game flow, reach them.
#pragma once
#include <cstdint>

class IVibrationSettings {
public:
    virtual ~IVibrationSettings() = default;
    // The pad's controller configuration vibrates or not; the settings are marked changed
    // when that differs from what they held, and all of them are applied (the pads' motors
    // follow). A pad the settings do not keep changes nothing.
    virtual void SetVibration(int32_t pad, bool on) = 0;
    virtual bool IsVibrationOn(int32_t pad) const = 0;

    // The settings in force; null when none exist.
    static IVibrationSettings* GetCurrent();
    static void Publish(IVibrationSettings* settings);
    // Clears the publication when it still names these settings.
    static void Withdraw(IVibrationSettings* settings);
};
