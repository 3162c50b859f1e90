/*
 * Storing a volume applies nothing by itself, so ApplyGameSettings has to follow the last
 * SetVolume, while the gamma bypasses the settings object and needs none.
 */
#include "game/flow/director/SettingsOptionsOutput.h"

#include "game/flow/modules/DUNSettings.h"
#include "game/flow/modules/DefaultOptionsModule.h"

void SettingsOptionsOutput::SetVolume(int32_t channel, int32_t volume)
{
    if (!m_pSettings) return;
    uint8_t* const channels[kVolumeChannels] = {&m_pSettings->m_iMusicVolume, &m_pSettings->m_iSoundFXVolume,
                                                &m_pSettings->m_iMenuFXVolume, &m_pSettings->m_iVoiceVolume};
    // Checked before indexing: channel 1 reaches m_iSoundFXVolume, -1 is dropped.
    if (channel < 0 || channel >= kVolumeChannels) return;
    *channels[channel] = DefaultOptionsModule::LiveVolume(volume);
}

void SettingsOptionsOutput::ApplyGameSettings()
{
    if (m_pSettings) m_pSettings->ApplyAll();
}

void SettingsOptionsOutput::SetGammaCorrection(float gamma) { DefaultOptionsModule::SetProcessGamma(gamma); }
