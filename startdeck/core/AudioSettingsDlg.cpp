// The audio page's sound choices in "Config.ini".
#include "startdeck/core/AudioSettingsDlg.h"

#include "startdeck/core/ComboBoxWithDescription.h"
#include "startdeck/core/LauncherDialog.h"
#include "startdeck/core/MessageBox.h"

#include "platform/engine/DevicesInfo.h"
#include "platform/engine/String.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace Startdeck {

namespace {

// The first entry that begins with `text`, ignoring case, as the page's list box finds it.
template <size_t N>
const char* FindListEntry(const char* const (&entries)[N], const std::string& text)
{
    // Compares only as many leading characters as `text` has, so a shortened value matches: "6"
    // gives "64", and "s" gives "Stereo" because it stands before "Surround". An empty text
    // matches the first entry.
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
    VoiceList(kCaptureList);
    VoiceList(kPlaybackList);
    // Having buttons marks a page that already owns its controls; a second call skips this block,
    // so no button, slider or meter is added twice.
    if (m_buttons.empty()) {
        static constexpr int kSetupSkin[6] = {205, 207, 205, 0, 208, 206};
        static constexpr int kVoiceSkin[6] = {201, 203, 201, 204, 215, 202};
        AddButton(kSetupButton, {330, 70, 555, 100}, kSetupSkin);
        AddButton(kAcceptButton, {330, 300, 440, 330}, kVoiceSkin);
        AddButton(kCancelButton, {445, 300, 555, 330}, kVoiceSkin);
        for (int id : {kMicrophoneSlider, kReceiveSlider}) {
            PageSlider& slider = AddSlider(id, id == kMicrophoneSlider ? CxSkinButton::Rect{330, 215, 530, 235}
                                                                        : CxSkinButton::Rect{330, 255, 530, 275},
                                           0, 100);
            slider.look.SetThumbBitmaps(209, 210, 217, 210, 213, 210);
            slider.channelBitmap = 212;
            slider.channelMask = 211;
        }
        AddMeter(kLevelMeter, {540, 215, 555, 275}, 0, 99).look.SetColors(Rgb(6, 140, 202), Rgb(30, 35, 90));
        // Each list, slider and the meter says what it is for, on its row's left (the
        // meter's above it).
        const struct {
            int id;
            CTransparentStatic::Rect rect;
        } labels[] = {{kCaptureLabel, {150, 118, 325, 142}},  {kPlaybackLabel, {150, 168, 325, 192}},
                      {kMicrophoneLabel, {150, 213, 325, 237}}, {kReceiveLabel, {150, 253, 325, 277}},
                      {kLevelLabel, {520, 193, 575, 213}}};
        for (const auto& l : labels)
            if (!Static(l.id)) AddStatic(l.id, l.rect, CTransparentStatic::kStyleCenterImage, true);
    }
    SetDropDownRows(kDropDownRows);
    // The timer runs whether the set-up is open or closed; OnVoiceTimer returns at once until a
    // test has started.
    StartTimer(kVoiceTimer, kVoiceTimerPeriodMs);
    m_bControls = true;
    if (!AttachToLauncher()) return false;
    LoadFromIni();
    Localize();
    FillVoiceDevicesFromSettings();
    // Comes last because it needs the lists and buttons to exist. It leaves the set-up closed with
    // only its own button usable, or nothing usable when there is no sound device.
    EnableVoiceControls(false);
    return true;
}

CComboBox& CAudioSettingsDlg::VoiceList(int id)
{
    if (CComboBox* list = List(id)) return *list;
    // Described lists: the page has no help line for their descriptions, so none shows.
    return id == kCaptureList ? AddList<CXR_ComboBoxWithDescription>(id, {330, 120, 555, 140})
                              : AddList<CXR_ComboBoxWithDescription>(id, {330, 170, 555, 190});
}

void CAudioSettingsDlg::SetDropDownRows(int rows)
{
    VoiceList(kCaptureList).SetDropDownRows(rows);
    VoiceList(kPlaybackList).SetDropDownRows(rows);
}

namespace {

// ASCII passes unchanged and any other UTF-16 unit becomes '?', so a character stored as a
// surrogate pair shows as two question marks.
std::string Narrow(const std::u16string& text)
{
    std::string out;
    for (char16_t c : text) out += c < 0x80 ? char(c) : '?';
    return out;
}

std::u16string Widen(std::string_view text)
{
    return std::u16string(text.begin(), text.end());
}

// An all-zero id is how AcceptVoiceSetup stores "None", so ListVoiceDevices must not match it
// against a device.
bool IsZeroId(const uint8_t (&id)[16])
{
    for (uint8_t b : id)
        if (b) return false;
    return true;
}

} // namespace

// Gives each list one row that only shows the stored name, since the devices themselves are listed
// only while the kit runs. The row's value is -1, which OpenCaptureDevice and OpenPlaybackDevice
// refuse to open.
void CAudioSettingsDlg::FillVoiceDevicesFromSettings()
{
    if (!m_pLauncher) return;
    const VoiceSettings& v = m_pLauncher->Settings().voice;
    const struct {
        int id;
        const char16_t* name;
        std::vector<int>* values;
    } lists[] = {{kCaptureList, v.captureDeviceName, &m_aCaptureValues},
                 {kPlaybackList, v.playbackDeviceName, &m_aPlaybackValues}};
    for (const auto& l : lists) {
        CComboBox& list = VoiceList(l.id);
        list.ResetContent();
        // The length is found by searching for the terminator, so the stored array must contain
        // one; AcceptVoiceSetup cuts names to kNameUnits - 1 to leave room for it.
        std::u16string name(l.name, std::char_traits<char16_t>::length(l.name));
        list.AddString(name.empty() ? "None" : Narrow(name));
        list.SetCurSel(0);
        *l.values = {-1};
    }
    m_iMicrophone = v.microphoneVolume;
    m_iReceive = v.receiveVolume;
}

// Switches the set-up between open and closed: open enables the lists, accept and cancel; closed
// enables only the set-up button. The sliders follow when UpdateControls copies m_bVoiceControls
// into them.
void CAudioSettingsDlg::EnableVoiceControls(bool on)
{
    if (!HasAudioDevice()) {
        // Without a sound device nothing of the set-up can be used.
        m_bVoiceControls = false;
        m_bSetupButton = false;
        VoiceList(kCaptureList).Enable(false);
        VoiceList(kPlaybackList).Enable(false);
        EnableVoiceButtons();
        return;
    }
    m_bSetupButton = !on;
    m_bVoiceControls = on;
    VoiceList(kCaptureList).Enable(on);
    VoiceList(kPlaybackList).Enable(on);
    EnableVoiceButtons();
    m_iLevel = 0;
}

void CAudioSettingsDlg::EnableVoiceButtons()
{
    if (CxSkinButton* setup = Button(kSetupButton)) setup->Enable(m_bSetupButton);
    for (int id : {kAcceptButton, kCancelButton})
        if (CxSkinButton* b = Button(id)) b->Enable(m_bVoiceControls);
}

void CAudioSettingsDlg::OnButtonClicked(int id)
{
    switch (id) {
    case kSetupButton: OpenVoiceSetup(); break;
    case kAcceptButton: AcceptVoiceSetup(); break;
    case kCancelButton: CancelVoiceSetup(); break;
    default: break;
    }
}

void CAudioSettingsDlg::OnListSelected(int id)
{
    if (id == kCaptureList) SelectCapture(VoiceList(kCaptureList).GetCurSel());
    if (id == kPlaybackList) SelectPlayback(VoiceList(kPlaybackList).GetCurSel());
}

void CAudioSettingsDlg::OnSliderMoved(int id, int position)
{
    if (id == kMicrophoneSlider) SetMicrophoneSlider(position);
    if (id == kReceiveSlider) SetReceiveSlider(position);
}

// The page's members are the real values and the controls only mirror them, so a change must go to
// m_iMicrophone, m_iReceive or m_iLevel; one made to a control is overwritten here.
void CAudioSettingsDlg::UpdateControls()
{
    for (PageSlider& s : m_sliders) {
        s.position = s.id == kMicrophoneSlider ? m_iMicrophone : m_iReceive;
        s.enabled = m_bVoiceControls;
        s.look.OnEnable(m_bVoiceControls);
    }
    if (PageMeter* meter = Meter(kLevelMeter)) meter->level = m_iLevel;
}

void CAudioSettingsDlg::OnTimer(int id)
{
    if (id == kVoiceTimer) OnVoiceTimer();
}

// Both failure paths show a message and drop the kit again, so OpenVoiceSetup stops with the
// set-up still closed and can be tried once more.
bool CAudioSettingsDlg::StartVoice()
{
    m_pKit = std::make_unique<OnlineKit::VoiceKit>();
    if (m_pKit->Startup(this) != 1) {
        ShowMessageBox("Failed on gvStartup!", MessageKind::Error);
        m_pKit.reset();
        return false;
    }
    m_pKit->SetSampleRate(16000);
    if (m_pKit->SetCodec(1) != 1) {
        ShowMessageBox("Failed on gvSetCodec!", MessageKind::Error);
        m_pKit.reset();
        return false;
    }
    return true;
}

// Clears the flag first, so the timer handler leaves the kit alone. The device pointers came from
// this kit and are not reset here; both callers follow with ForgetDevices.
void CAudioSettingsDlg::StopVoice()
{
    m_bTestRunning = false;
    if (m_pKit) m_pKit->Cleanup();
    m_pKit.reset();
}

// Meant for when the kit is gone: it only drops the pointers, whereas stopping and freeing a
// device needs a live kit.
void CAudioSettingsDlg::ForgetDevices()
{
    m_pCapture = nullptr;
    m_pPlayback = nullptr;
}

// Needs a started kit and a launcher, both checked by OpenVoiceSetup. The volumes are read back
// from the record before the devices are opened, because opening applies them.
void CAudioSettingsDlg::ListVoiceDevices()
{
    const VoiceSettings& v = m_pLauncher->Settings().voice;
    m_iMicrophone = v.microphoneVolume;
    m_iReceive = v.receiveVolume;
    // The array gets its full size first because the kit writes into it; afterwards it is resized
    // to the returned count, and a negative count becomes an empty list.
    m_aDevices.assign(kMaxVoiceDevices, OnlineKit::VoiceDeviceInfo{});
    const int count = m_pKit->ListDevices(m_aDevices.data(), kMaxVoiceDevices,
                                          OnlineKit::kVoiceCapture | OnlineKit::kVoicePlayback);
    m_aDevices.resize(size_t(std::max(count, 0)));
    CComboBox& capture = VoiceList(kCaptureList);
    CComboBox& playback = VoiceList(kPlaybackList);
    capture.ResetContent();
    playback.ResetContent();
    capture.AddString("None");
    playback.AddString("None");
    m_aCaptureValues = {kNoneValue};
    m_aPlaybackValues = {kNoneValue};
    int captureItem = 0, playbackItem = 0;
    // List rows and device indexes differ, because a device enters only the lists of its kinds. If
    // device 0 only captures and device 1 only plays, the playback list holds "None" and device 1,
    // and m_aPlaybackValues is {666, 1}. A device that does both enters both lists.
    for (size_t i = 0; i < m_aDevices.size(); ++i) {
        const OnlineKit::VoiceDeviceInfo& d = m_aDevices[i];
        const std::string name(d.name, strnlen(d.name, sizeof d.name));
        if (d.kinds & OnlineKit::kVoiceCapture) {
            const int item = capture.AddString(name);
            m_aCaptureValues.push_back(int(i));
            if (!IsZeroId(v.captureDeviceId) && std::memcmp(d.id, v.captureDeviceId, 16) == 0) captureItem = item;
        }
        if (d.kinds & OnlineKit::kVoicePlayback) {
            const int item = playback.AddString(name);
            m_aPlaybackValues.push_back(int(i));
            if (!IsZeroId(v.playbackDeviceId) && std::memcmp(d.id, v.playbackDeviceId, 16) == 0) playbackItem = item;
        }
    }
    // Without a match for the stored id the item is still 0, so a stored device that is no longer
    // listed shows as "None".
    capture.SetCurSel(captureItem);
    playback.SetCurSel(playbackItem);
    OpenCaptureDevice();
    OpenPlaybackDevice();
}

// Reopens the capture device for the list's current row, so the selection must be set before the
// call. The old device is stopped and freed first; choosing "None" therefore leaves m_pCapture
// null, and the loop-back test passes no sound until a device is chosen.
void CAudioSettingsDlg::OpenCaptureDevice()
{
    m_iLevel = 0;
    if (!m_pKit) return;
    if (m_pCapture) {
        m_pKit->StopDevice(m_pCapture, OnlineKit::kVoiceCapture);
        m_pKit->FreeDevice(m_pCapture);
        m_pCapture = nullptr;
    }
    const int item = VoiceList(kCaptureList).GetCurSel();
    if (item < 0 || size_t(item) >= m_aCaptureValues.size()) return;
    const int value = m_aCaptureValues[size_t(item)];
    // Turns away "None" and the -1 of a closed set-up, and keeps a value from reaching past the
    // end of m_aDevices.
    if (value == kNoneValue || value < 0 || size_t(value) >= m_aDevices.size()) return;
    m_pCapture = m_pKit->NewDevice(m_aDevices[size_t(value)].id, OnlineKit::kVoiceCapture);
    if (!m_pCapture) return;
    m_pKit->StartDevice(m_pCapture, OnlineKit::kVoiceCapture);
    m_pKit->SetCaptureThreshold(m_pCapture, kCaptureThreshold);
    // The kit takes a fraction: a slider at 75 becomes 0.75.
    m_pKit->SetDeviceVolume(m_pCapture, OnlineKit::kVoiceCapture, float(m_iMicrophone) / 100.0f);
}

void CAudioSettingsDlg::OpenPlaybackDevice()
{
    if (!m_pKit) return;
    if (m_pPlayback) {
        m_pKit->StopDevice(m_pPlayback, OnlineKit::kVoicePlayback);
        m_pKit->FreeDevice(m_pPlayback);
        m_pPlayback = nullptr;
    }
    const int item = VoiceList(kPlaybackList).GetCurSel();
    if (item < 0 || size_t(item) >= m_aPlaybackValues.size()) return;
    const int value = m_aPlaybackValues[size_t(item)];
    if (value == kNoneValue || value < 0 || size_t(value) >= m_aDevices.size()) return;
    m_pPlayback = m_pKit->NewDevice(m_aDevices[size_t(value)].id, OnlineKit::kVoicePlayback);
    if (!m_pPlayback) return;
    m_pKit->StartDevice(m_pPlayback, OnlineKit::kVoicePlayback);
    m_pKit->SetDeviceVolume(m_pPlayback, OnlineKit::kVoicePlayback, float(m_iReceive) / 100.0f);
}

void CAudioSettingsDlg::OpenVoiceSetup()
{
    // Ignores the request while a test runs, so a second kit never replaces the running one.
    if (m_bTestRunning || !m_pLauncher || !m_bSetupButton) return;
    if (!StartVoice()) return;
    ListVoiceDevices();
    m_bTestRunning = true;
    EnableVoiceControls(true);
}

void CAudioSettingsDlg::SelectCapture(int item)
{
    VoiceList(kCaptureList).SetCurSel(item);
    OpenCaptureDevice();
}

void CAudioSettingsDlg::SelectPlayback(int item)
{
    VoiceList(kPlaybackList).SetCurSel(item);
    OpenPlaybackDevice();
}

// The value is kept even with no device open, and OpenCaptureDevice applies it to the next one. It
// reaches the record only through AcceptVoiceSetup.
void CAudioSettingsDlg::SetMicrophoneSlider(int position)
{
    m_iMicrophone = std::clamp(position, 0, 100);
    if (m_pKit && m_pCapture) m_pKit->SetDeviceVolume(m_pCapture, OnlineKit::kVoiceCapture, float(m_iMicrophone) / 100.0f);
}

void CAudioSettingsDlg::SetReceiveSlider(int position)
{
    m_iReceive = std::clamp(position, 0, 100);
    if (m_pKit && m_pPlayback) m_pKit->SetDeviceVolume(m_pPlayback, OnlineKit::kVoicePlayback, float(m_iReceive) / 100.0f);
}

// One tick of the loop-back test: lets the kit work, then passes at most one captured packet
// straight to the playback device. Both devices must be open. A tick without a packet sets the
// level to 0; a packet with volume 0.42 sets it to 42.
void CAudioSettingsDlg::OnVoiceTimer()
{
    if (!m_bTestRunning || !m_pKit) return;
    m_pKit->Think();
    float volume = 0.0f;
    if (m_pCapture && m_pPlayback && m_pKit->AvailableCaptureBytes(m_pCapture) > 0) {
        uint8_t packet[OnlineKit::kVoicePacketBytes];
        int length = 0;
        uint16_t frame = 0;
        if (m_pKit->CapturePacket(m_pCapture, packet, &length, &frame, &volume) == 1)
            m_pKit->PlayPacket(m_pPlayback, packet, length, 0, frame, false);
        else
            volume = 0.0f;
    }
    m_iLevel = int(volume * 100.0f);
}

// Changes the record in memory only. Unlike CancelVoiceSetup it does not refill the lists, so they
// keep the device rows, now disabled.
void CAudioSettingsDlg::AcceptVoiceSetup()
{
    if (!m_pLauncher) return;
    VoiceSettings& v = m_pLauncher->Settings().voice;
    const struct {
        int listId;
        const std::vector<int>* values;
        uint8_t* id;
        char16_t (*name)[VoiceSettings::kNameUnits];
    } lists[] = {{kCaptureList, &m_aCaptureValues, v.captureDeviceId, &v.captureDeviceName},
                 {kPlaybackList, &m_aPlaybackValues, v.playbackDeviceId, &v.playbackDeviceName}};
    for (const auto& l : lists) {
        CComboBox& list = VoiceList(l.listId);
        const int item = list.GetCurSel();
        const int value = item >= 0 && size_t(item) < l.values->size() ? (*l.values)[size_t(item)] : kNoneValue;
        if (value >= 0 && value != kNoneValue && size_t(value) < m_aDevices.size()) {
            std::memcpy(l.id, m_aDevices[size_t(value)].id, 16);
            std::u16string name = Widen(list.GetLBText(item));
            if (name.size() > VoiceSettings::kNameUnits - 1) name.resize(VoiceSettings::kNameUnits - 1);
            SetVoiceName(*l.name, name);
        } else {
            std::memset(l.id, 0, 16);
            SetVoiceName(*l.name, u"None");
        }
    }
    v.receiveVolume = m_iReceive;
    v.microphoneVolume = m_iMicrophone;
    EnableVoiceControls(false);
    if (m_bTestRunning) StopVoice();
    ForgetDevices();
}

// Also works while the set-up is closed, as ResetDefaults calls it in either state. The refill
// replaces the device rows with the stored names and puts the sliders back to the stored volumes.
void CAudioSettingsDlg::CancelVoiceSetup()
{
    if (m_bTestRunning) StopVoice();
    EnableVoiceControls(false);
    ForgetDevices();
    FillVoiceDevicesFromSettings();
}

bool CAudioSettingsDlg::LoadFromIni()
{
    // Without a device list the values in memory stay as they are, and SaveToIni likewise writes
    // nothing.
    if (!m_pDevices) return true;
    const char* section = "Audio Configuration";
    const IniFile ini = ReadProfileFile(m_iniPath);

    const int count = int(m_pDevices->m_vAudioDevices.size());
    int stored = ini.GetInt(section, "DeviceID", 0);
    // With two devices, a stored 259 leaves the remainder 3, which lies past the last index 1, so
    // device 1 is used and the warning names 259 and 1. With no devices, a stored 3 becomes 0
    // without a warning.
    int device = stored % 256;
    if (device > count - 1) device = count > 0 ? count - 1 : 0;
    if (device != stored && count > 0)
        WarnIniValue("audio DeviceID " + std::to_string(stored) + " names no sound device; device " +
                     std::to_string(device) + " is used");
    m_iDevice = device;

    // A missing key gives 64, but a number that begins no entry, such as 20, falls back to the
    // first one, "16".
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
    // This comparison is exact, unlike the search, so "stereo" is accepted as "Stereo" but still
    // warned about.
    if (speakers != entry) WarnIniValue("Speakers \"" + speakers + "\" taken as \"" + entry + "\"");
    m_szSpeakers = entry;

    // Overrides what the file said, so a later save on a machine without sound writes Mute as 1.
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
    const struct {
        int id;
        const char* text;
    } captions[] = {{kSetupButton, "VOICESETUP_SETUP_VOICE"}, {kAcceptButton, "VOICESETUP_OK"},
                    {kCancelButton, "VOICESETUP_CANCEL"}};
    for (const auto& c : captions)
        if (CxSkinButton* b = Button(c.id)) b->SetCaption(Text(c.text));
    const std::pair<int, const char*> labels[] = {{kPlaybackLabel, "VOICESETUP_PLAYBACK_DEVICE"},
                                                  {kCaptureLabel, "VOICESETUP_CAPTURE_DEVICE"},
                                                  {kMicrophoneLabel, "VOICESETUP_MICROPHONE_VOLUME"},
                                                  {kReceiveLabel, "VOICESETUP_RECEIVE_VOLUME"},
                                                  {kLevelLabel, "VOICESETUP_VOL"}};
    for (const auto& [id, textId] : labels)
        if (CTransparentStatic* label = Static(id)) label->SetWindowText(Text(textId));
    return true;
}

void CAudioSettingsDlg::ResetDefaults()
{
    if (!m_pDevices) return;
    m_iDevice = 0;
    m_szVoices = "64";
    m_bMute = !HasAudioDevice();
    m_szSpeakers = "Stereo";
    // Ends a running test before the record changes. Its refill still shows the old choices, which
    // is why the lists are filled once more at the end.
    CancelVoiceSetup();
    if (m_pLauncher) {
        LauncherSettings fresh;
        MakeFreshSettings(fresh);
        m_pLauncher->Settings().voice = fresh.voice;
    }
    FillVoiceDevicesFromSettings();
}

void CAudioSettingsDlg::SetMuted(bool mute)
{
    // Without a sound device the switch cannot be cleared.
    m_bMute = mute || !HasAudioDevice();
}

} // namespace Startdeck
