/*
 * Turns the stored free-look switch into the cameras' global look-to-apex setting.
 */
#include "game/flow/modules/CamSettingsModule.h"

#include "libs/cameralib/core/CameraMng.h"

void CamSettingsModule::ApplyTo(cameralib::CXR_CameraMng& cameras) const
{
    // Starts from the current settings so the others are kept.
    cameralib::CXR_GlobalSettings settings = cameras.GetGlobalSettings();
    settings.m_LookToApex = m_settings.freeLook ? cameralib::CXR_GlobalSettings::False : cameralib::CXR_GlobalSettings::True;
    cameras.SetGlobalSettings(settings);
}
