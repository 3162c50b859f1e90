// The audio page's voice set-up: the devices the voice kit lists, the loop-back test with
// its level meter, accepting, cancelling and the defaults, and a kit that fails to start.
#include "startdeck/core/LauncherDialog.h"

#include "StartdeckTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/onlinekit/VoiceKit.h"

using namespace Startdeck;
using StartdeckTest::OpenDialog;
using AudioPage = CAudioSettingsDlg;
using OnlineKit::ScriptedVoiceDevices;
using OnlineKit::VoiceDeviceInfo;

namespace {

VoiceDeviceInfo ScriptedDevice(uint8_t id, const char* name, int kinds)
{
    VoiceDeviceInfo d;
    d.id[0] = id;
    d.id[15] = 0xEE;
    std::strncpy(d.name, name, sizeof d.name - 1);
    d.kinds = kinds;
    return d;
}

// A machine with a headset (microphone and earphones) and a loudspeaker.
struct VoiceDialog : OpenDialog {
    VoiceDialog()
    {
        script->devices = {ScriptedDevice(1, "Headset mic", OnlineKit::kVoiceCapture),
                           ScriptedDevice(2, "Headset phones", OnlineKit::kVoicePlayback),
                           ScriptedDevice(3, "Speaker", OnlineKit::kVoicePlayback)};
        script->toCapture.resize(3);
        OnlineKit::VoiceKit::SetScriptedDevices(script);
    }
    ~VoiceDialog() { OnlineKit::VoiceKit::SetScriptedDevices(nullptr); }
    AudioPage& page() { return dialog.AudioPage(); }
    VoiceSettings& voice() { return dialog.Settings().voice; }
    const CComboBox& list(int id) { return *page().List(id); }

    std::shared_ptr<ScriptedVoiceDevices> script = std::make_shared<ScriptedVoiceDevices>();
};

} // namespace

TEST(VoiceSetup, AnAllZeroStoredCaptureSelectsNoneAndOpensNoDevice)
{
    VoiceDialog d;
    ASSERT_TRUE(d.Open());
    EXPECT_FALSE(d.page().AreVoiceControlsEnabled());
    EXPECT_TRUE(d.page().IsSetupButtonEnabled());
    d.page().OpenVoiceSetup();
    ASSERT_TRUE(d.page().IsVoiceTestRunning());
    EXPECT_TRUE(d.page().AreVoiceControlsEnabled());
    EXPECT_FALSE(d.page().IsSetupButtonEnabled());
    ASSERT_EQ(d.list(AudioPage::kCaptureList).GetCount(), 2);
    ASSERT_EQ(d.list(AudioPage::kPlaybackList).GetCount(), 3);
    EXPECT_EQ(d.list(AudioPage::kCaptureList).GetLBText(0), "None");
    EXPECT_EQ(d.list(AudioPage::kCaptureList).GetCurSel(), 0);
    EXPECT_EQ(d.page().CaptureDevice(), nullptr);
    d.script->toCapture[0].push_back({{1, 2, 3}, 7, 0.5f});
    d.page().OnVoiceTimer();
    EXPECT_EQ(d.page().LevelMeter(), 0);
}

TEST(VoiceSetup, TheLoopBackPlaysWhatTheMicrophoneCapturesAndShowsItsLevel)
{
    VoiceDialog d;
    ASSERT_TRUE(d.Open());
    d.voice().captureDeviceId[0] = 1;
    d.voice().captureDeviceId[15] = 0xEE;
    d.voice().playbackDeviceId[0] = 3;
    d.voice().playbackDeviceId[15] = 0xEE;
    d.voice().microphoneVolume = 40;
    d.page().OpenVoiceSetup();
    EXPECT_EQ(d.list(AudioPage::kCaptureList).GetLBText(d.list(AudioPage::kCaptureList).GetCurSel()), "Headset mic");
    EXPECT_EQ(d.list(AudioPage::kPlaybackList).GetLBText(d.list(AudioPage::kPlaybackList).GetCurSel()), "Speaker");
    ASSERT_NE(d.page().CaptureDevice(), nullptr);
    EXPECT_FLOAT_EQ(d.page().Kit()->GetCaptureThreshold(d.page().CaptureDevice()), 0.3f);
    EXPECT_FLOAT_EQ(d.page().Kit()->GetDeviceVolume(d.page().CaptureDevice(), OnlineKit::kVoiceCapture), 0.4f);

    d.script->toCapture[0].push_back({{9, 8, 7, 6}, 42, 0.427f});
    d.page().OnVoiceTimer();
    EXPECT_EQ(d.page().LevelMeter(), 42);
    ASSERT_EQ(d.script->played.size(), 3u);
    ASSERT_EQ(d.script->played[2].size(), 1u);
    EXPECT_EQ(d.script->played[2][0].bytes, (std::vector<uint8_t>{9, 8, 7, 6}));
    EXPECT_EQ(d.script->played[2][0].frameStamp, 42);
    d.page().OnVoiceTimer();
    EXPECT_EQ(d.page().LevelMeter(), 0) << "nothing captured";

    d.page().SetReceiveSlider(150);
    EXPECT_EQ(d.page().ReceiveSlider(), 100);
    EXPECT_FLOAT_EQ(d.page().Kit()->GetDeviceVolume(d.page().PlaybackDevice(), OnlineKit::kVoicePlayback), 1.0f);
}

TEST(VoiceSetup, AcceptStoresTheChoiceCancelRestoresAndDefaultGivesNoneAndNinety)
{
    VoiceDialog d;
    ASSERT_TRUE(d.Open());
    d.page().OpenVoiceSetup();
    d.page().SelectCapture(1);
    d.page().SelectPlayback(1);
    d.page().SetMicrophoneSlider(55);
    d.page().SetReceiveSlider(65);
    d.page().AcceptVoiceSetup();
    EXPECT_FALSE(d.page().IsVoiceTestRunning());
    EXPECT_EQ(d.page().Kit(), nullptr) << "the kit is cleaned up";
    EXPECT_EQ(VoiceName(d.voice().captureDeviceName), u"Headset mic");
    EXPECT_EQ(VoiceName(d.voice().playbackDeviceName), u"Headset phones");
    EXPECT_EQ(d.voice().captureDeviceId[0], 1);
    EXPECT_EQ(d.voice().playbackDeviceId[0], 2);
    EXPECT_EQ(d.voice().microphoneVolume, 55);
    EXPECT_EQ(d.voice().receiveVolume, 65);

    // Other choices, then cancel: the stored ones show again.
    d.page().OpenVoiceSetup();
    d.page().SelectCapture(0);
    d.page().SelectPlayback(2);
    d.page().SetMicrophoneSlider(5);
    d.page().CancelVoiceSetup();
    EXPECT_EQ(d.list(AudioPage::kCaptureList).GetLBText(0), "Headset mic");
    EXPECT_EQ(d.list(AudioPage::kPlaybackList).GetLBText(0), "Headset phones");
    EXPECT_EQ(d.page().MicrophoneSlider(), 55);
    EXPECT_EQ(d.voice().captureDeviceId[0], 1) << "the record is unchanged";
    EXPECT_TRUE(d.page().IsSetupButtonEnabled());

    d.page().ResetDefaults();
    EXPECT_EQ(VoiceName(d.voice().captureDeviceName), u"None");
    EXPECT_EQ(VoiceName(d.voice().playbackDeviceName), u"None");
    EXPECT_EQ(d.voice().captureDeviceId[0], 0);
    EXPECT_EQ(d.voice().microphoneVolume, 90);
    EXPECT_EQ(d.voice().receiveVolume, 90);
    EXPECT_EQ(d.list(AudioPage::kCaptureList).GetLBText(0), "None");
    EXPECT_EQ(d.page().ReceiveSlider(), 90);
}

TEST(VoiceSetup, AKitThatFailsToStartClosesOnlyTheSetUp)
{
    for (bool codec : {false, true}) {
        VoiceDialog d;
        ASSERT_TRUE(d.Open());
        (codec ? d.script->codecFails : d.script->startupFails) = true;
        d.page().OpenVoiceSetup();
        EXPECT_FALSE(d.page().IsVoiceTestRunning());
        EXPECT_TRUE(d.messages.Contains(codec ? "Failed on gvSetCodec!" : "Failed on gvStartup!"));
        EXPECT_EQ(d.dialog.EndResult(), 0) << "the dialog goes on";
        EXPECT_TRUE(d.page().IsSetupButtonEnabled());
    }
}

TEST(VoiceSetup, WithoutASoundDeviceTheSetUpCannotOpen)
{
    VoiceDialog d;
    d.devices = StartdeckTest::MakeDevices(0);
    ASSERT_TRUE(d.Open());
    EXPECT_FALSE(d.page().IsSetupButtonEnabled());
    d.page().OpenVoiceSetup();
    EXPECT_FALSE(d.page().IsVoiceTestRunning());
}
