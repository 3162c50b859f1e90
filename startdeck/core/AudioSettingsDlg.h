// The audio page's sound choices, kept in the "Audio Configuration" section of "Config.ini":
// the sound device, the number of voices, the speaker set-up and the sound switch. (The
// voice-chat set-up of the same page lives in the record's voice part.)
#pragma once
#include "startdeck/core/TabDialogTemplate.h"

#include <string>

namespace Startdeck {

class CAudioSettingsDlg : public TabDialogTemplate {
public:
    static constexpr const char* kVoices[] = {"16", "32", "64"};
    static constexpr const char* kSpeakers[] = {"Mono", "Stereo", "Headphones", "Surround", "5.1", "7.1"};

    bool InitPage() override;
    bool SaveToIni() override;
    bool LoadFromIni() override;
    bool SaveToSettings() override { return true; }
    bool LoadFromSettings() override { return true; }
    bool Localize() override;
    void ResetDefaults() override;

    bool HasAudioDevice() const;
    int DeviceIndex() const { return m_iDevice; }
    const std::string& Voices() const { return m_szVoices; }
    const std::string& Speakers() const { return m_szSpeakers; }
    // Sound is off when the user disabled it or the machine has no sound device.
    bool IsMuted() const { return m_bMute || !HasAudioDevice(); }
    void SetMuted(bool mute);

private:
    int m_iDevice = 0;
    std::string m_szVoices = "64";
    std::string m_szSpeakers = "Stereo";
    bool m_bMute = false;
};

} // namespace Startdeck
