// The audio page's sound choices, kept in the "Audio Configuration" section of "Config.ini":
// the sound device, the number of voices, the speaker set-up and the sound switch. (The
// voice-chat set-up of the same page lives in the record's voice part.)
#pragma once
#include "startdeck/core/TabDialogTemplate.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/onlinekit/VoiceKit.h"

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

    // The voice-chat set-up of the page's right half.
    enum VoiceControl {
        kPlaybackList = 1040,
        kCaptureList = 1069,
        kMicrophoneSlider = 1070,
        kLevelMeter = 1072,
        kSetupButton = 1077,
        kAcceptButton = 1079,
        kCancelButton = 1080,
        kReceiveSlider = 1083,
        // The labels beside the two lists and the two sliders, and over the level meter.
        kPlaybackLabel = 1090,
        kCaptureLabel = 1091,
        kMicrophoneLabel = 1092,
        kReceiveLabel = 1093,
        kLevelLabel = 1094,
    };
    // The rows the voice device lists show open; more devices scroll.
    static constexpr int kDropDownRows = 7;
    // The voice device lists open at most `rows` rows.
    void SetDropDownRows(int rows);
    // The value of the lists' "None" item.
    static constexpr int kNoneValue = 666;
    static constexpr int kMaxVoiceDevices = 10;
    static constexpr float kCaptureThreshold = 0.3f;

    // The set-up button: starts the voice kit, lists its devices, opens the chosen ones and
    // runs the loop-back test. A kit that fails to start shows its message and closes only
    // the set-up.
    void OpenVoiceSetup();
    // Stores the chosen devices and volumes in the record and closes the set-up.
    void AcceptVoiceSetup();
    // Closes the set-up; the lists and sliders show the record again.
    void CancelVoiceSetup();
    // A list's new selection opens its device.
    void SelectCapture(int item);
    void SelectPlayback(int item);
    void SetMicrophoneSlider(int position);
    void SetReceiveSlider(int position);
    // The page's 10 ms timer: the loop-back test while it runs.
    void OnVoiceTimer();
    static constexpr int kVoiceTimer = 101;
    static constexpr int kVoiceTimerPeriodMs = 10;
    // The set-up, accept and cancel buttons; the capture and playback lists' choices; the
    // loop-back timer.
    void OnButtonClicked(int id) override;
    void OnListSelected(int id) override;
    void OnTimer(int id) override;
    void OnSliderMoved(int id, int position) override;
    // The sliders and the level meter show the page's values.
    void UpdateControls() override;
    // The lists and sliders show the record's voice choices.
    void FillVoiceDevicesFromSettings();

    bool IsVoiceTestRunning() const { return m_bTestRunning; }
    bool AreVoiceControlsEnabled() const { return m_bVoiceControls; }
    bool IsSetupButtonEnabled() const { return m_bSetupButton; }
    int LevelMeter() const { return m_iLevel; }
    int MicrophoneSlider() const { return m_iMicrophone; }
    int ReceiveSlider() const { return m_iReceive; }
    const OnlineKit::VoiceKit* Kit() const { return m_pKit.get(); }
    const OnlineKit::VoiceDevice* CaptureDevice() const { return m_pCapture; }
    const OnlineKit::VoiceDevice* PlaybackDevice() const { return m_pPlayback; }

private:
    void EnableVoiceControls(bool on);
    // The buttons follow the set-up's state: set-up while closed, accept and cancel while open.
    void EnableVoiceButtons();
    bool StartVoice();
    void StopVoice();
    void ListVoiceDevices();
    void OpenCaptureDevice();
    void OpenPlaybackDevice();
    void ForgetDevices();
    CComboBox& VoiceList(int id);

    std::unique_ptr<OnlineKit::VoiceKit> m_pKit;
    std::vector<OnlineKit::VoiceDeviceInfo> m_aDevices;
    // The device index of each item of the capture and playback lists; kNoneValue for
    // "None", -1 for a stored name shown while the set-up is closed.
    std::vector<int> m_aCaptureValues;
    std::vector<int> m_aPlaybackValues;
    OnlineKit::VoiceDevice* m_pCapture = nullptr;
    OnlineKit::VoiceDevice* m_pPlayback = nullptr;
    bool m_bTestRunning = false;
    bool m_bVoiceControls = false;
    bool m_bSetupButton = true;
    int m_iLevel = 0;
    int m_iMicrophone = 0;
    int m_iReceive = 0;

private:
    int m_iDevice = 0;
    std::string m_szVoices = "64";
    std::string m_szSpeakers = "Stereo";
    bool m_bMute = false;
};

} // namespace Startdeck
