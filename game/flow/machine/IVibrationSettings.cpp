/*
 * Holds one unowned pointer to the settings last published; whoever publishes must withdraw before
 * being destroyed, or GetCurrent would hand out a dangling pointer.
 */
#include "game/flow/machine/IVibrationSettings.h"

namespace {
IVibrationSettings* s_pCurrentSettings = nullptr;
}

IVibrationSettings* IVibrationSettings::GetCurrent() { return s_pCurrentSettings; }

void IVibrationSettings::Publish(IVibrationSettings* settings) { s_pCurrentSettings = settings; }

void IVibrationSettings::Withdraw(IVibrationSettings* settings)
{
    // If B was published after A, withdrawing A leaves B in force.
    if (s_pCurrentSettings == settings) s_pCurrentSettings = nullptr;
}
