// The audio page's voice set-up: the devices the voice kit lists, the loop-back test with
// its level meter, accepting, cancelling and the defaults, and a kit that fails to start.
#include "startdeck/core/LauncherDialog.h"

#include "StartdeckTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/onlinekit/VoiceKit.h"

using namespace Startdeck;
using StartdeckTest::OpenDialog;
using StartdeckTest::VoiceDialog;
using AudioPage = CAudioSettingsDlg;
using OnlineKit::ScriptedVoiceDevices;
using OnlineKit::VoiceDeviceInfo;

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
    for (int id : {AudioPage::kSetupButton, AudioPage::kAcceptButton, AudioPage::kCancelButton}) {
        ASSERT_NE(d.page().Button(id), nullptr) << id;
        EXPECT_FALSE(d.page().Button(id)->IsEnabled()) << id;
    }
    d.page().OpenVoiceSetup();
    EXPECT_FALSE(d.page().IsVoiceTestRunning());
}

// Each of the page's lists, sliders and its meter carries its own label, each a different
// text of the launcher's strings.
TEST(VoiceSetup, EachListSliderAndTheMeterHasALabelOfItsOwn)
{
    VoiceDialog d;
    ASSERT_TRUE(d.Open());
    std::set<std::string> seen;
    for (int id : {AudioPage::kPlaybackLabel, AudioPage::kCaptureLabel, AudioPage::kMicrophoneLabel,
                   AudioPage::kReceiveLabel, AudioPage::kLevelLabel}) {
        CTransparentStatic* label = d.page().Static(id);
        ASSERT_NE(label, nullptr) << id;
        EXPECT_FALSE(label->Text().empty()) << id;
        EXPECT_TRUE(seen.insert(label->Text()).second) << "a repeated label: " << label->Text();
    }
    EXPECT_EQ(d.page().Static(AudioPage::kPlaybackLabel)->Text(), "Playback mode");
}

TEST(VoiceSetup, ThePagesButtonsListsAndTimerDriveTheSetUp)
{
    VoiceDialog d;
    ASSERT_TRUE(d.Open());
    CxSkinButton* setup = d.page().Button(AudioPage::kSetupButton);
    CxSkinButton* accept = d.page().Button(AudioPage::kAcceptButton);
    CxSkinButton* cancel = d.page().Button(AudioPage::kCancelButton);
    ASSERT_TRUE(setup && accept && cancel);
    EXPECT_TRUE(setup->IsEnabled());
    EXPECT_FALSE(accept->IsEnabled()) << "nothing to accept while the set-up is closed";
    EXPECT_FALSE(cancel->IsEnabled());
    ASSERT_EQ(d.page().Timers().size(), 1u);
    EXPECT_EQ(d.page().Timers()[0].id, AudioPage::kVoiceTimer);
    EXPECT_EQ(d.page().Timers()[0].periodMs, 10);

    d.page().OnButtonClicked(AudioPage::kSetupButton);
    ASSERT_TRUE(d.page().IsVoiceTestRunning());
    EXPECT_FALSE(setup->IsEnabled());
    EXPECT_TRUE(accept->IsEnabled());
    EXPECT_TRUE(cancel->IsEnabled());

    // The capture list's new choice opens the microphone; the timer runs the loop-back.
    d.dialog.AudioPage().List(AudioPage::kCaptureList)->SetCurSel(1);
    d.page().OnListSelected(AudioPage::kCaptureList);
    ASSERT_NE(d.page().CaptureDevice(), nullptr);
    d.page().List(AudioPage::kPlaybackList)->SetCurSel(2);
    d.page().OnListSelected(AudioPage::kPlaybackList);
    ASSERT_NE(d.page().PlaybackDevice(), nullptr);
    d.script->toCapture[0].push_back({{5, 6}, 3, 0.25f});
    d.page().OnTimer(AudioPage::kVoiceTimer + 1);
    EXPECT_EQ(d.page().LevelMeter(), 0) << "another timer is not the loop-back's";
    d.page().OnTimer(AudioPage::kVoiceTimer);
    EXPECT_EQ(d.page().LevelMeter(), 25);

    d.page().OnButtonClicked(AudioPage::kAcceptButton);
    EXPECT_FALSE(d.page().IsVoiceTestRunning());
    EXPECT_EQ(d.voice().captureDeviceId[0], 1);
    EXPECT_EQ(d.voice().playbackDeviceId[0], 3);
    EXPECT_TRUE(setup->IsEnabled());
    EXPECT_FALSE(accept->IsEnabled());

    d.page().OnButtonClicked(AudioPage::kSetupButton);
    d.page().SelectCapture(0);
    d.page().OnButtonClicked(AudioPage::kCancelButton);
    EXPECT_FALSE(d.page().IsVoiceTestRunning());
    EXPECT_EQ(d.voice().captureDeviceId[0], 1) << "cancel keeps the stored choice";
}
