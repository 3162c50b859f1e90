// The audio page's sound choices in "Config.ini".
#include "startdeck/core/AudioSettingsDlg.h"

#include "startdeck/core/LauncherDialog.h"

#include "platform/engine/DevicesInfo.h"
#include "platform/engine/String.h"

#include <cstring>
#include <iterator>

namespace Startdeck {

namespace {

// The first entry that begins with `text`, ignoring case, as the page's list box finds it.
template <size_t N>
const char* FindListEntry(const char* const (&entries)[N], const std::string& text)
{
    for (const char* entry : entries)
        if (ZUN::EqualsNoCaseAscii(std::string_view(entry).substr(0, text.size()), text)) return entry;
    return nullptr;
}

} // namespace

bool CAudioSettingsDlg::HasAudioDevice() const
{
    return m_pDevices && !m_pDevices->m_vAudioDevices.empty();
}

bool CAudioSettingsDlg::InitPage()
{
    if (!AttachToLauncher()) return false;
    LoadFromIni();
    Localize();
    return true;
}

bool CAudioSettingsDlg::LoadFromIni()
{
    if (!m_pDevices) return true;
    const char* section = "Audio Configuration";
    const IniFile ini = ReadProfileFile(m_iniPath);

    const int count = int(m_pDevices->m_vAudioDevices.size());
    int stored = ini.GetInt(section, "DeviceID", 0);
    int device = stored % 256;
    if (device > count - 1) device = count > 0 ? count - 1 : 0;
    if (device != stored && count > 0)
        WarnIniValue("audio DeviceID " + std::to_string(stored) + " names no sound device; device " +
                     std::to_string(device) + " is used");
    m_iDevice = device;

    std::string voices = std::to_string(ini.GetInt(section, "Voices", 64));
    const char* entry = FindListEntry(kVoices, voices);
    if (!entry) entry = kVoices[0];
    if (voices != entry) WarnIniValue("Voices " + voices + " is not offered; " + entry + " is used");
    m_szVoices = entry;

    int mute = ini.GetInt(section, "Mute", 0);
    if (mute != 0 && mute != 1) WarnIniValue("Mute " + std::to_string(mute) + " taken as 1 (sound off)");
    m_bMute = mute != 0;

    std::string speakers = ini.GetString(section, "Speakers", "Stereo");
    if (speakers.size() > 31) speakers.resize(31);
    entry = FindListEntry(kSpeakers, speakers);
    if (!entry) entry = kSpeakers[0];
    if (speakers != entry) WarnIniValue("Speakers \"" + speakers + "\" taken as \"" + entry + "\"");
    m_szSpeakers = entry;

    if (!HasAudioDevice()) m_bMute = true;
    return true;
}

bool CAudioSettingsDlg::SaveToIni()
{
    if (!m_pDevices) return true;
    return WriteIni("Audio Configuration", {{"DeviceID", HasAudioDevice() ? m_iDevice : 0},
                                            {"Voices", m_szVoices},
                                            {"Mute", IsMuted() ? 1 : 0},
                                            {"Speakers", m_szSpeakers}});
}

bool CAudioSettingsDlg::Localize()
{
    LocalizeCaption("AUDIOSETTINGSDLG_CAPTION");
    return true;
}

void CAudioSettingsDlg::ResetDefaults()
{
    if (!m_pDevices) return;
    m_iDevice = 0;
    m_szVoices = "64";
    m_bMute = !HasAudioDevice();
    m_szSpeakers = "Stereo";
    if (m_pLauncher) {
        LauncherSettings fresh;
        MakeFreshSettings(fresh);
        m_pLauncher->Settings().voice = fresh.voice;
    }
}

void CAudioSettingsDlg::SetMuted(bool mute)
{
    // Without a sound device the switch cannot be cleared.
    m_bMute = mute || !HasAudioDevice();
}

} // namespace Startdeck
