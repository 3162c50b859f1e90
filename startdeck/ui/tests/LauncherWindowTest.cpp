// The launcher's window on a real display, looked at as the user sees it: where the server
// puts the window, the shape it has there and the screen's pixels, before and after the first
// paint, after Ctrl+Tab and clicks; the dialog's messages in a box on the screen; an idle
// window that draws nothing. With QEL_TEST_WINDOW_MANAGER set, a window manager must be
// running and the same must hold under it.
#include "startdeck/art/LauncherBitmaps.h"
#include "startdeck/ui/LauncherWindow.h"

#include "startdeck/tests/StartdeckTestSupport.h"

#include "platform/engine/InstanceLock.h"
#include "platform/window/ScreenProbe.h"
#include "platform/window/SkinWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

using namespace Startdeck;
using StartdeckTest::OpenDialog;
using ZUN::ScreenProbe;
using ZUN::WindowEvent;

namespace {

constexpr int kWidth = CLauncherDialog::kWindowWidth;
constexpr int kHeight = CLauncherDialog::kWindowHeight;
constexpr int kPx = CLauncherDialog::kPageX;
constexpr int kPy = CLauncherDialog::kPageY;

uint32_t SkinPixel(int bitmap, int x, int y)
{
    const std::vector<uint32_t> pixels = LauncherBitmapPixels(bitmap);
    return pixels[size_t(y) * size_t(LauncherBitmapSize(bitmap)->width) + size_t(x)];
}

struct Picture {
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// Whether a pixel of the window lies inside its shape on the server.
bool Covered(const std::vector<ScreenProbe::Rect>& shape, int x, int y)
{
    for (const ScreenProbe::Rect& r : shape)
        if (x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height) return true;
    return false;
}

// Which pixels of the window its shape covers, row by row.
std::vector<bool> CoverMask(const std::vector<ScreenProbe::Rect>& shape)
{
    std::vector<bool> covered(size_t(kWidth) * size_t(kHeight), false);
    for (const ScreenProbe::Rect& r : shape)
        for (int y = std::max(r.y, 0); y < std::min(r.y + r.height, kHeight); ++y)
            for (int x = std::max(r.x, 0); x < std::min(r.x + r.width, kWidth); ++x)
                covered[size_t(y) * size_t(kWidth) + size_t(x)] = true;
    return covered;
}

long CoveredCount(const std::vector<ScreenProbe::Rect>& shape)
{
    const std::vector<bool> covered = CoverMask(shape);
    return long(std::count(covered.begin(), covered.end(), true));
}

long SkinOpaqueCount()
{
    long count = 0;
    for (uint32_t p : LauncherBitmapPixels(162)) count += p != kColourKey;
    return count;
}

class OnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!ZUN::SkinWindow::DisplayAvailable()) GTEST_SKIP() << "no display to open a window on (run under Xvfb)";
        ASSERT_TRUE(probe.IsOpen());
        ASSERT_GE(probe.ScreenWidth(), kWidth);
        ASSERT_GE(probe.ScreenHeight(), kHeight);
        if (const char* manager = std::getenv("QEL_TEST_WINDOW_MANAGER")) {
            // The manager starts beside the test: give it a moment to take the screen.
            std::string name;
            for (int i = 0; i < 100 && name.empty(); ++i) {
                name = probe.WindowManagerName();
                if (name.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            ASSERT_FALSE(name.empty()) << "no window manager runs, though " << manager << " should";
            RecordProperty("window_manager", name);
        }
        ASSERT_TRUE(open.Open());
        window = std::make_unique<LauncherWindow>(open.dialog);
        std::string error;
        ASSERT_TRUE(window->Open(&error)) << error;
    }

    // Turns the window's run until the server shows it and it stays where it is: a window
    // manager may take a moment to map and place it.
    ScreenProbe::Placement Settle()
    {
        ScreenProbe::Placement last;
        int still = 0;
        for (int i = 0; i < 200 && still < 5; ++i) {
            window->Step(10);
            const ScreenProbe::Placement p = probe.WindowPlacement(window->Window().NativeId());
            const bool same = p.viewable && p.x == last.x && p.y == last.y && p.width == last.width &&
                              p.height == last.height;
            still = same ? still + 1 : 0;
            last = p;
        }
        return last;
    }

    // What the screen shows where the window is, once it is settled, checked to be where the
    // dialog puts it and shaped as its skin.
    Picture Look(const char* when)
    {
        const ScreenProbe::Placement p = Settle();
        EXPECT_TRUE(p.viewable) << when;
        EXPECT_EQ(p.x, 0) << when;
        EXPECT_EQ(p.y, 0) << when;
        EXPECT_EQ(p.width, kWidth) << when;
        EXPECT_EQ(p.height, kHeight) << when;
        std::vector<ScreenProbe::Rect> shape;
        EXPECT_TRUE(probe.WindowShape(window->Window().NativeId(), shape)) << when << ": no shape on the server";
        EXPECT_EQ(CoveredCount(shape), SkinOpaqueCount()) << when;
        Picture screen;
        screen.width = kWidth;
        screen.height = kHeight;
        EXPECT_TRUE(probe.CaptureScreen(0, 0, kWidth, kHeight, screen.pixels)) << when;
        if (screen.pixels.empty()) screen.pixels.assign(size_t(kWidth) * size_t(kHeight), 0);
        // Inside its shape the screen shows exactly what the window drew.
        Picture drawn;
        EXPECT_TRUE(window->Window().Capture(drawn.pixels, drawn.width, drawn.height));
        long differing = 0;
        const std::vector<bool> covered = CoverMask(shape);
        if (drawn.width == kWidth && drawn.height == kHeight)
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x)
                    differing += covered[size_t(y) * size_t(kWidth) + size_t(x)] && screen.At(x, y) != drawn.At(x, y);
        EXPECT_EQ(differing, 0) << when << ": pixels of the window that the screen does not show";
        EXPECT_NE(screen.At(0, 0), kColourKey) << when << ": the see-through corner is cut away";
        return screen;
    }

    void Click(int x, int y)
    {
        WindowEvent mouse;
        mouse.x = x;
        mouse.y = y;
        mouse.type = WindowEvent::Type::MouseDown;
        window->Handle(mouse);
        mouse.type = WindowEvent::Type::MouseUp;
        window->Handle(mouse);
    }
    void Key(WindowEvent::Type type, WindowEvent::Key key, bool ctrl = false)
    {
        WindowEvent e;
        e.type = type;
        e.key = key;
        e.ctrl = ctrl;
        window->Handle(e);
    }

    ScreenProbe probe;
    OpenDialog open;
    std::unique_ptr<LauncherWindow> window;
};

} // namespace

TEST_F(OnScreen, OpensPlacedAndShapedAndFollowsCtrlTabAndClicks)
{
    // Before the first paint the server holds the window, placed and shaped, not yet shown.
    const ScreenProbe::Placement before = probe.WindowPlacement(window->Window().NativeId());
    EXPECT_TRUE(before.exists);
    EXPECT_FALSE(before.viewable) << "shown before it is painted";
    std::vector<ScreenProbe::Rect> shape;
    ASSERT_TRUE(probe.WindowShape(window->Window().NativeId(), shape)) << "no shape on the server";
    EXPECT_FALSE(Covered(shape, 0, 0)) << "the skin's see-through corner";
    EXPECT_FALSE(Covered(shape, kWidth - 1, kHeight - 1));
    EXPECT_TRUE(Covered(shape, kWidth / 2, kHeight / 2));
    EXPECT_TRUE(Covered(shape, 24, 0)) << "the top edge beside the corner";
    EXPECT_EQ(CoveredCount(shape), SkinOpaqueCount());
    EXPECT_TRUE(open.dialog.IsColourKeyed());

    window->Paint();
    const Picture first = Look("after the first paint");
    EXPECT_EQ(first.At(840, 200), SkinPixel(162, 840, 200)) << "language background";
    EXPECT_EQ(first.At(3, 170), SkinPixel(139, 3, 61)) << "the language button is down";
    EXPECT_EQ(first.At(3, 236), SkinPixel(141, 3, 61)) << "the video button is up";
    EXPECT_EQ(first.At(430, 508), SkinPixel(158, 6, 66)) << "PLAY";
    EXPECT_EQ(first.At(kPx + 4 + 2, kPy + 61 + 100), SkinPixel(173, 2, 100)) << "the English flag, selected";
    // The masks' white corners show what lies behind the buttons and flags.
    EXPECT_NE(SkinPixel(158, 0, 0), SkinPixel(162, 424, 442));
    EXPECT_EQ(first.At(424, 442), SkinPixel(162, 424, 442)) << "PLAY's round corner";
    EXPECT_EQ(first.At(424 + 106, 442 + 1), SkinPixel(158, 106, 1)) << "PLAY's top edge";
    EXPECT_EQ(first.At(kPx + 116, kPy + 61), SkinPixel(162, kPx + 116, kPy + 61)) << "the French flag's corner";
    EXPECT_EQ(first.At(kPx + 116 + 56, kPy + 61), SkinPixel(172, 56, 0)) << "the French flag's top edge";

    // Each flag shows its country's flag: colours where that flag has them.
    struct Sample {
        int flag, x, y;
        uint32_t colour;
        const char* what;
    };
    const Sample samples[] = {
        {0, 56, 115, Rgb(200, 16, 46), "the red cross of the Union flag"},
        {0, 15, 60, Rgb(1, 33, 105), "the Union flag's blue field"},
        {0, 44, 60, Rgb(255, 255, 255), "the white edge of its cross"},
        {1, 18, 115, Rgb(0, 85, 164), "French blue"},
        {1, 56, 115, Rgb(255, 255, 255), "French white"},
        {1, 94, 115, Rgb(239, 65, 53), "French red"},
        {2, 18, 115, Rgb(0, 146, 70), "Italian green"},
        {2, 56, 115, Rgb(255, 255, 255), "Italian white"},
        {2, 94, 115, Rgb(206, 43, 55), "Italian red"},
        {3, 56, 30, Rgb(0, 0, 0), "German black"},
        {3, 56, 115, Rgb(221, 0, 0), "German red"},
        {3, 56, 200, Rgb(255, 206, 0), "German gold"},
        {4, 56, 20, Rgb(170, 21, 27), "Spanish red"},
        {4, 15, 115, Rgb(241, 191, 0), "Spanish yellow"},
        {4, 56, 120, Rgb(170, 21, 27), "the shield of the Spanish arms"},
        {4, 56, 85, Rgb(190, 140, 20), "the crown over it"},
    };
    for (const Sample& s : samples)
        EXPECT_EQ(first.At(kPx + 4 + 112 * s.flag + s.x, kPy + 61 + s.y), s.colour) << s.what;

    Key(WindowEvent::Type::KeyDown, WindowEvent::Key::Control);
    Key(WindowEvent::Type::KeyDown, WindowEvent::Key::Tab);
    const Picture second = Look("after Ctrl+Tab");
    EXPECT_EQ(second.At(840, 200), SkinPixel(163, 840, 200)) << "video background";
    EXPECT_EQ(second.At(3, 236), SkinPixel(142, 3, 61)) << "the video button is down";
    EXPECT_EQ(second.At(3, 170), SkinPixel(138, 3, 61)) << "the language button is up";

    // The video page's drop-down lists: the resolution list opens over the page, and a
    // click on its first item picks that size.
    CVideoSettingsDlg& video = open.dialog.VideoPage();
    const auto& sizes = video.List(CVideoSettingsDlg::kResolutionList)->WindowRect();
    EXPECT_EQ(second.At(kPx + sizes.right - 3, kPy + sizes.top + 5), Rgb(212, 208, 200)) << "the list's arrow";
    EXPECT_EQ(second.At(kPx + sizes.right - 30, kPy + sizes.top + 2), Rgb(255, 255, 255)) << "the closed list";
    WindowEvent mouse;
    mouse.x = kPx + sizes.left + 40;
    mouse.y = kPy + sizes.top + 10;
    mouse.type = WindowEvent::Type::MouseUp;
    window->Handle(mouse);
    ASSERT_TRUE(video.List(CVideoSettingsDlg::kResolutionList)->GetDroppedState());
    const Picture dropped = Look("with the list open");
    EXPECT_EQ(dropped.At(kPx + sizes.right - 3, kPy + sizes.bottom + 10), Rgb(255, 255, 255)) << "the open list's first item";
    EXPECT_NE(second.At(kPx + sizes.right - 3, kPy + sizes.bottom + 10), Rgb(255, 255, 255)) << "over the skin";
    mouse.y = kPy + sizes.bottom + 10;
    window->Handle(mouse);
    EXPECT_EQ(video.Width(), 800u);
    EXPECT_FALSE(video.List(CVideoSettingsDlg::kResolutionList)->GetDroppedState());

    // A click on the graphics page button.
    Click(100, 260);
    const Picture third = Look("after a click on the graphics button");
    EXPECT_EQ(open.dialog.ShownPage(), 3);
    EXPECT_EQ(third.At(840, 200), SkinPixel(164, 840, 200));

    // The motion blur check box: checked, then cleared by a click on its text.
    CGraphicSettingsDlg& graphics = open.dialog.GraphicsPage();
    const auto& blur = graphics.CheckBox(1036)->WindowRect();
    const int boxX = kPx + blur.left + 7, boxY = kPy + (blur.top + blur.bottom) / 2;
    EXPECT_EQ(third.At(boxX, boxY), 0u) << "the check mark";
    mouse.x = kPx + blur.left + 60;
    mouse.y = kPy + blur.top + 5;
    window->Handle(mouse);
    EXPECT_FALSE(graphics.IsChecked(CGraphicSettingsDlg::MotionBlur));
    EXPECT_EQ(Look("after a click on a check box").At(boxX, boxY), Rgb(255, 255, 255)) << "an empty box";

    // The page holding the focus steps on Ctrl+Tab by the keys held, even once the window
    // has seen Control go up.
    Key(WindowEvent::Type::KeyUp, WindowEvent::Key::Control);
    Key(WindowEvent::Type::KeyDown, WindowEvent::Key::Tab, true);
    EXPECT_EQ(Look("after Ctrl+Tab on a page").At(840, 200), SkinPixel(165, 840, 200)) << "audio background";

    Key(WindowEvent::Type::KeyDown, WindowEvent::Key::Escape);
    EXPECT_EQ(open.dialog.EndResult(), CLauncherDialog::kResultQuit);
    EXPECT_FALSE(window->Step(0)) << "the run ends with the dialog";
}

// The resolution list opens down over the dialog's own buttons: an item lying over one of
// them is picked by a whole click (press and release) as any other item, the list closes and
// the button under it hears nothing (PLAY does not start, DEFAULT resets no page).
TEST_F(OnScreen, AnOpenListsItemOverADialogButtonIsPickedByAWholeClick)
{
    window->Paint();
    Key(WindowEvent::Type::KeyDown, WindowEvent::Key::Control);
    Key(WindowEvent::Type::KeyDown, WindowEvent::Key::Tab);
    // A display with many sizes: the open list reaches down past the dialog's buttons. The
    // sizes are offered afresh each time the list opens.
    const unsigned more[][2] = {{1152, 720}, {1280, 800}, {1360, 768}, {1440, 900},  {1600, 900},
                                {1600, 1200}, {1680, 1050}, {1920, 1200}, {1024, 600}, {1152, 864}};
    for (const auto& size : more) open.devices.m_vVideoAdapters[0].m_vModes.push_back({size[0], size[1], 60u});
    CVideoSettingsDlg& video = open.dialog.VideoPage();
    video.OnListOpened(CVideoSettingsDlg::kResolutionList);
    CComboBox& sizes = *video.List(CVideoSettingsDlg::kResolutionList);
    const int buttons[] = {CLauncherDialog::kPlay, CLauncherDialog::kExit, CLauncherDialog::kDefault,
                           CLauncherDialog::kUpdates};
    int picked = 0;
    for (int item = 0; item < sizes.GetCount(); ++item) {
        const CComboBox::Rect r = sizes.ItemRect(item);
        // A point of the item that a visible button lies under, when there is one.
        int under = 0, x = 0;
        const int y = kPy + (r.top + r.bottom) / 2;
        for (int id : buttons) {
            const CxSkinButton& b = open.dialog.Button(id);
            for (int px = kPx + r.left; px < kPx + r.right && !under; px += 4)
                if (b.IsVisible() && b.HitTest(px, y)) {
                    under = id;
                    x = px;
                }
        }
        if (!under) continue;
        const std::string text = sizes.GetLBText(item);
        const CComboBox::Rect box = sizes.WindowRect();
        Click(kPx + box.left + 40, kPy + box.top + 10);
        ASSERT_TRUE(sizes.GetDroppedState()) << "the list opens";
        Click(x, y);
        EXPECT_FALSE(sizes.GetDroppedState()) << text;
        EXPECT_EQ(sizes.GetCurSel(), item) << text << " over button " << under;
        EXPECT_EQ(std::to_string(video.Width()) + "x" + std::to_string(video.Height()), text) << "over button " << under;
        EXPECT_EQ(open.dialog.EndResult(), 0) << text << ": the dialog ended under the list";
        EXPECT_EQ(open.dialog.ShownPage(), 1) << text;
        ++picked;
    }
    const CxSkinButton::Rect play = open.dialog.Button(CLauncherDialog::kPlay).WindowRect();
    EXPECT_GT(picked, 0) << "no item of the list lies over a button of the dialog: " << sizes.GetCount()
                         << " items down to " << kPy + sizes.ItemRect(sizes.GetCount() - 1).bottom << ", PLAY at "
                         << play.left << "," << play.top << " to " << play.right << "," << play.bottom;
}

TEST_F(OnScreen, ThePagesOwnButtonsAndTimerRunTheVoiceSetUpAndTheAccountCheck)
{
    // A machine with a microphone and a loudspeaker, which the stored choice names.
    auto script = std::make_shared<OnlineKit::ScriptedVoiceDevices>();
    script->devices = {StartdeckTest::ScriptedDevice(1, "Headset mic", OnlineKit::kVoiceCapture),
                       StartdeckTest::ScriptedDevice(3, "Speaker", OnlineKit::kVoicePlayback)};
    script->toCapture.resize(2);
    OnlineKit::VoiceKit::SetScriptedDevices(script);
    struct Unscript {
        ~Unscript() { OnlineKit::VoiceKit::SetScriptedDevices(nullptr); }
    } unscript;
    VoiceSettings& voice = open.dialog.Settings().voice;
    voice.captureDeviceId[0] = 1;
    voice.captureDeviceId[15] = 0xEE;
    voice.playbackDeviceId[0] = 3;
    voice.playbackDeviceId[15] = 0xEE;

    window->Paint();
    Click(100, 340); // the audio page's button
    CAudioSettingsDlg& audio = open.dialog.AudioPage();
    ASSERT_EQ(&open.dialog.PageAt(open.dialog.ShownPage()), &audio);
    const CxSkinButton::Rect setup = audio.Button(CAudioSettingsDlg::kSetupButton)->WindowRect();
    const CxSkinButton::Rect accept = audio.Button(CAudioSettingsDlg::kAcceptButton)->WindowRect();
    const int mid = setup.Width() / 2, acceptMid = accept.Width() / 2;
    const Picture closed = Look("the audio page");
    EXPECT_EQ(closed.At(kPx + setup.left + mid, kPy + setup.top + 2), SkinPixel(205, mid, 2)) << "set-up, usable";
    EXPECT_EQ(closed.At(kPx + accept.left + acceptMid, kPy + accept.top + 2), SkinPixel(204, acceptMid, 2))
        << "accept, greyed while the set-up is closed";

    Click(kPx + setup.left + 20, kPy + setup.top + 15);
    ASSERT_TRUE(audio.IsVoiceTestRunning()) << "the click reached the page";
    ASSERT_NE(audio.CaptureDevice(), nullptr);
    ASSERT_NE(audio.PlaybackDevice(), nullptr);
    const Picture opened = Look("with the set-up open");
    EXPECT_EQ(opened.At(kPx + accept.left + acceptMid, kPy + accept.top + 2), SkinPixel(201, acceptMid, 2))
        << "accept, usable";

    // The page's timer runs the loop-back while the window waits for events.
    script->toCapture[0].push_back({{4, 5, 6}, 9, 0.6f});
    for (int i = 0; i < 100 && (script->played.size() < 2 || script->played[1].empty()); ++i) window->Step(5);
    ASSERT_EQ(script->played.size(), 2u);
    ASSERT_EQ(script->played[1].size(), 1u) << "the microphone's packet played once on the speaker";
    EXPECT_EQ(script->played[1][0].bytes, (std::vector<uint8_t>{4, 5, 6}));
    EXPECT_EQ(audio.LevelMeter(), 60);
    // A microphone that keeps talking keeps the level meter up at its level: its bottom row
    // in the gradient's first colour, its top row still empty.
    script->toCapture[0].assign(2000, {{1}, 10, 0.6f});
    const TabDialogTemplate::PageMeter& meter = *audio.Meter(CAudioSettingsDlg::kLevelMeter);
    const Picture level = Look("with the microphone's level");
    script->toCapture[0].clear();
    const int meterX = kPx + (meter.rect.left + meter.rect.right) / 2;
    EXPECT_EQ(level.At(meterX, kPy + meter.rect.bottom - 2), meter.look.BuildGradient(1).front()) << "lit";
    EXPECT_EQ(level.At(meterX, kPy + meter.rect.top + 1), Rgb(64, 64, 64)) << "above the level";

    // The microphone's slider dragged to its right end turns the microphone up fully.
    const TabDialogTemplate::PageSlider& microphone = *audio.Slider(CAudioSettingsDlg::kMicrophoneSlider);
    WindowEvent drag;
    drag.type = WindowEvent::Type::MouseDown;
    drag.x = kPx + (microphone.rect.left + microphone.rect.right) / 2;
    drag.y = kPy + (microphone.rect.top + microphone.rect.bottom) / 2;
    window->Handle(drag);
    drag.type = WindowEvent::Type::MouseMove;
    drag.x = kPx + microphone.rect.right + 40;
    window->Handle(drag);
    drag.type = WindowEvent::Type::MouseUp;
    window->Handle(drag);
    EXPECT_EQ(audio.MicrophoneSlider(), 100);
    EXPECT_FLOAT_EQ(audio.Kit()->GetDeviceVolume(audio.CaptureDevice(), OnlineKit::kVoiceCapture), 1.0f);
    const int thumbX = CTransparentSlideControl::ThumbX(100, 0, 100, microphone.rect.Width(), 16);
    EXPECT_EQ(Look("with the microphone turned up")
                  .At(kPx + microphone.rect.left + thumbX + 8, kPy + microphone.rect.top + 10),
              SkinPixel(209, 8, 10))
        << "the thumb at the right end";

    Click(kPx + accept.left + 20, kPy + accept.top + 15);
    EXPECT_FALSE(audio.IsVoiceTestRunning());
    EXPECT_EQ(voice.microphoneVolume, 100) << "accept stored the slider";

    // The account page: validating without a nick shows the red status.
    Click(100, 405);
    CNetworkSettingsDlg& network = open.dialog.NetworkPage();
    ASSERT_EQ(&open.dialog.PageAt(open.dialog.ShownPage()), &network);
    network.SetAccount("", "driver@example", "");
    std::string checkedNick, checkedPassword;
    network.SetAccountCheck([&](const AccountText& nick, const AccountText&, const AccountText& password, int32_t& result) {
        checkedNick.assign(nick.View());
        checkedPassword.assign(password.View());
        result = 0;
        return true;
    });
    const CxSkinButton::Rect validate = network.Button(CNetworkSettingsDlg::kValidateButton)->WindowRect();
    Look("the account page");
    EXPECT_FALSE(network.IsStatusShown());

    // Typing into the password's edit: the page holds it, the screen shows stars.
    const CxSkinButton::Rect password = network.Edit(CNetworkSettingsDlg::kPasswordEdit)->rect;
    Click(kPx + password.left + 10, kPy + password.top + 10);
    WindowEvent typed;
    typed.type = WindowEvent::Type::Text;
    typed.text = "secret";
    window->Handle(typed);
    EXPECT_TRUE(network.HasPassword());
    Look("with a password typed");
    bool stars = false;
    for (const LauncherWindow::TextField& f : window->TextFields()) {
        EXPECT_EQ(f.text.find("secret"), std::string::npos) << "the password reached the screen";
        stars = stars || f.text == "******";
    }
    EXPECT_TRUE(stars) << "one star a character";

    Click(kPx + validate.left + 20, kPy + validate.top + 15);
    EXPECT_TRUE(network.IsStatusShown());
    EXPECT_STREQ(network.StatusId(), "GAMESPY_NO_NICK");
    EXPECT_EQ(network.StatusColourCode(), CNetworkSettingsDlg::kRed);

    // The nick typed with a two-byte letter, which one backspace takes away whole.
    const CxSkinButton::Rect nick = network.Edit(CNetworkSettingsDlg::kNickEdit)->rect;
    Click(kPx + nick.left + 10, kPy + nick.top + 10);
    typed.text = "Driv\xC3\xA9";
    window->Handle(typed);
    Key(WindowEvent::Type::KeyDown, WindowEvent::Key::Backspace);
    Click(kPx + validate.left + 20, kPy + validate.top + 15);
    network.WaitForAccountCheck();
    EXPECT_EQ(checkedNick, "Driv");
    EXPECT_EQ(checkedPassword, "secret");
    EXPECT_STREQ(network.StatusId(), "GAMESPY_SUCCESS");
}

// A machine with more microphones than the capture list's rows: the open list shows seven
// of them beside a scroll bar, the page below its seventh row; the bar's lower arrow scrolls
// a row on, the list staying open, and a click on the last row picks the item shown there.
TEST_F(OnScreen, AVoiceDeviceListLongerThanItsRowsScrollsThem)
{
    auto script = std::make_shared<OnlineKit::ScriptedVoiceDevices>();
    const std::string names[] = {"Mic A", "Mic B", "Mic C", "Mic D", "Mic E", "Mic F", "Mic G", "Mic H", "Mic I"};
    for (size_t i = 0; i < std::size(names); ++i)
        script->devices.push_back(StartdeckTest::ScriptedDevice(uint8_t(i + 1), names[i].c_str(), OnlineKit::kVoiceCapture));
    script->devices.push_back(StartdeckTest::ScriptedDevice(20, "Speaker", OnlineKit::kVoicePlayback));
    script->toCapture.resize(script->devices.size());
    OnlineKit::VoiceKit::SetScriptedDevices(script);
    struct Unscript {
        ~Unscript() { OnlineKit::VoiceKit::SetScriptedDevices(nullptr); }
    } unscript;

    window->Paint();
    Click(100, 340); // the audio page's button
    CAudioSettingsDlg& audio = open.dialog.AudioPage();
    ASSERT_EQ(&open.dialog.PageAt(open.dialog.ShownPage()), &audio);
    const CxSkinButton::Rect setup = audio.Button(CAudioSettingsDlg::kSetupButton)->WindowRect();
    Click(kPx + setup.left + 20, kPy + setup.top + 15);
    ASSERT_TRUE(audio.IsVoiceTestRunning());
    CComboBox& capture = *audio.List(CAudioSettingsDlg::kCaptureList);
    ASSERT_GE(capture.GetCount(), 8) << "more devices than rows";
    EXPECT_EQ(capture.GetDropDownRows(), 7);
    const CComboBox::Rect box = capture.WindowRect();
    Click(kPx + box.left + 40, kPy + box.top + 10);
    ASSERT_TRUE(capture.GetDroppedState());
    ASSERT_EQ(capture.GetShownRows(), 7);

    const int left = kPx + box.left + 2, barX = kPx + box.right - CComboBox::kScrollBarWidth / 2;
    const auto rowY = [&](int row) { return kPy + box.bottom + row * CComboBox::kItemHeight + CComboBox::kItemHeight / 2; };
    const uint32_t white = Rgb(255, 255, 255), highlight = Rgb(10, 36, 106), face = Rgb(212, 208, 200);
    // The row of each shown item, in the selection's colour for the selected one.
    const auto checkRows = [&](const char* when) {
        const Picture shown = Look(when);
        for (int row = 0; row < 7; ++row) {
            const int item = capture.GetTopIndex() + row;
            EXPECT_EQ(shown.At(left, rowY(row)), item == capture.GetCurSel() ? highlight : white) << when << ", row " << row;
        }
        const uint32_t below = shown.At(left, rowY(7));
        EXPECT_TRUE(below != white && below != highlight) << when << ": the page shows below the seventh row";
        EXPECT_EQ(shown.At(barX, rowY(0)), face) << when << ": the bar's upper arrow";
        EXPECT_EQ(shown.At(barX, rowY(6)), face) << when << ": the bar's lower arrow";
    };
    checkRows("the capture list open");

    const int top = capture.GetTopIndex();
    ASSERT_LT(top + 7, capture.GetCount()) << "items below the rows";
    Click(barX, rowY(6));
    EXPECT_TRUE(capture.GetDroppedState()) << "the scroll keeps it open";
    EXPECT_EQ(capture.GetTopIndex(), top + 1);
    checkRows("scrolled a row");

    const int last = capture.GetTopIndex() + 6;
    const std::string picked = capture.GetLBText(last);
    Click(left + 20, rowY(6));
    EXPECT_FALSE(capture.GetDroppedState());
    EXPECT_EQ(capture.GetCurSel(), last) << picked;
}

TEST_F(OnScreen, RefusalsAndOtherMessagesShowInABoxOnTheScreen)
{
    window->Paint();
    const Picture plain = Look("before PLAY");
    EXPECT_FALSE(window->ShownMessage());

    ZUN::InstanceLock other;
    ASSERT_EQ(other.Claim(open.dialog.Paths().folder + "/QEL.lock", nullptr), ZUN::InstanceLock::Result::Claimed);
    Click(424 + 106, 442 + 35); // PLAY
    EXPECT_EQ(open.dialog.EndResult(), 0) << "the dialog stays";
    ASSERT_TRUE(window->ShownMessage());
    EXPECT_EQ(window->ShownMessage()->text, "Another Instance of QEL is already running!");
    EXPECT_EQ(window->ShownMessage()->title, "Error");
    EXPECT_TRUE(open.messages.Contains("Another Instance of QEL")) << "the host still hears of it";

    const Picture refused = Look("with the refusal shown");
    const LauncherWindow::Box box = window->MessageBox();
    const LauncherWindow::Box ok = window->MessageOkButton();
    ASSERT_GT(box.right - box.left, 200);
    EXPECT_GE(box.left, 0);
    EXPECT_LE(box.right, kWidth);
    EXPECT_EQ(refused.At(box.left + 5, box.top + 5), Rgb(10, 36, 106)) << "the title bar of a note";
    EXPECT_EQ(refused.At(box.left + 5, box.bottom - 5), Rgb(212, 208, 200)) << "the box's face";
    EXPECT_NE(plain.At(box.left + 5, box.bottom - 5), Rgb(212, 208, 200)) << "the skin there before";
    // The text is set, whole, in the box, and dark letters stand on its face.
    bool textSet = false;
    for (const LauncherWindow::TextField& f : window->TextFields())
        if (f.text == "Another Instance of QEL is already running!") {
            textSet = true;
            EXPECT_TRUE(f.fitted.fits);
            EXPECT_GE(f.field.left, box.left);
            EXPECT_LE(f.field.right, box.right);
            int dark = 0;
            for (int y = f.field.top; y < f.field.bottom; ++y)
                for (int x = f.field.left; x < f.field.right; ++x) dark += refused.At(x, y) == 0;
            EXPECT_GT(dark, 50) << "the letters on the screen";
        }
    EXPECT_TRUE(textSet);

    // The box is modal: a click on the dialog's buttons does nothing while it shows.
    Click(100, 260);
    EXPECT_EQ(open.dialog.ShownPage(), 0);
    ASSERT_TRUE(window->ShownMessage());
    // Its OK button puts it away and the dialog shows whole again.
    Click((ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2);
    EXPECT_FALSE(window->ShownMessage());
    const Picture confirmed = Look("after OK");
    EXPECT_EQ(confirmed.At(box.left + 5, box.bottom - 5), plain.At(box.left + 5, box.bottom - 5));
    EXPECT_EQ(open.dialog.EndResult(), 0);

    // Any other message of the dialog shows the same way, one after the other.
    open.dialog.OnChangeLanguage(4242);
    ShowMessageBox("A second note", MessageKind::Warning);
    ShowMessageBox("A third note", MessageKind::Error);
    ASSERT_TRUE(window->ShownMessage());
    EXPECT_EQ(window->ShownMessage()->text, "Wrong language ID!!!");
    EXPECT_EQ(Look("with a note shown").At(window->MessageBox().left + 5, window->MessageBox().top + 5), Rgb(10, 36, 106));
    Key(WindowEvent::Type::KeyDown, WindowEvent::Key::Enter);
    ASSERT_TRUE(window->ShownMessage());
    EXPECT_EQ(window->ShownMessage()->text, "A second note");
    EXPECT_EQ(Look("with a warning shown").At(window->MessageBox().left + 5, window->MessageBox().top + 5),
              Rgb(160, 110, 0));
    Key(WindowEvent::Type::KeyDown, WindowEvent::Key::Escape);
    ASSERT_TRUE(window->ShownMessage());
    EXPECT_EQ(Look("with an error shown").At(window->MessageBox().left + 5, window->MessageBox().top + 5),
              Rgb(150, 24, 24));
    WindowEvent close;
    close.type = WindowEvent::Type::Quit;
    window->Handle(close);
    EXPECT_FALSE(window->ShownMessage());
    EXPECT_EQ(open.dialog.EndResult(), 0) << "Escape and closing put the boxes away, not the dialog";

    // A dialog that ends with something to say keeps its window until that is read.
    ShowMessageBox("Last words", MessageKind::Information);
    Key(WindowEvent::Type::KeyDown, WindowEvent::Key::Space);
    open.dialog.OnExit();
    ShowMessageBox("Last words", MessageKind::Information);
    EXPECT_TRUE(window->Step(0));
    Key(WindowEvent::Type::KeyDown, WindowEvent::Key::Enter);
    EXPECT_FALSE(window->Step(0));
}

// The player's first click on a launcher still busy opening reaches it together with the
// focus the window was given: it is a click like any other, not one the focus took.
TEST_F(OnScreen, AClickThatComesWithTheFocusIsTaken)
{
    if (std::getenv("QEL_TEST_WINDOW_MANAGER")) GTEST_SKIP() << "a window manager decides where the focus goes";
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "xdotool is not installed";
    window->Paint();
    Settle();
    ASSERT_EQ(open.dialog.ShownPage(), 0);
    const uint64_t other = probe.OpenPlainWindow(probe.ScreenWidth() - 60, probe.ScreenHeight() - 60, 40, 40);
    ASSERT_NE(other, 0u);
    // While the launcher reads nothing, the focus goes to the other window and comes back
    // with a click on the graphics page button: the launcher reads them all in one turn.
    const std::string launcher = std::to_string(window->Window().NativeId());
    ASSERT_EQ(0, std::system(("xdotool windowfocus --sync " + std::to_string(other) + " windowfocus --sync " + launcher +
                              " mousemove --window " + launcher + " 100 260 click 1 >/dev/null 2>&1")
                                 .c_str()));
    for (int i = 0; i < 100 && open.dialog.ShownPage() != 3; ++i) window->Step(10);
    EXPECT_EQ(open.dialog.ShownPage(), 3) << "the click that came with the focus was dropped";
}

// The audio page's 10 ms timer runs while that page is in front and sleeps behind the others.
TEST_F(OnScreen, APagesTimerRunsOnlyWhileItsPageIsShown)
{
    window->Paint();
    ASSERT_EQ(open.dialog.ShownPage(), 0);
    for (int i = 0; i < 5; ++i) window->Step(20);
    EXPECT_EQ(window->TimerTurns(), 0) << "the language page is in front";
    Click(100, 340); // the audio page's button
    ASSERT_EQ(&open.dialog.PageAt(open.dialog.ShownPage()), &open.dialog.AudioPage());
    for (int i = 0; i < 5; ++i) window->Step(20);
    const int onItsPage = window->TimerTurns();
    EXPECT_GT(onItsPage, 0) << "the audio page is in front";
    Click(100, 170); // the language page's button
    ASSERT_EQ(open.dialog.ShownPage(), 0);
    for (int i = 0; i < 5; ++i) window->Step(20);
    EXPECT_EQ(window->TimerTurns(), onItsPage) << "the language page is in front again";
}

TEST_F(OnScreen, AnIdleWindowDrawsNothing)
{
    EXPECT_EQ(window->PaintCount(), 0);
    window->Step(0);
    EXPECT_EQ(window->PaintCount(), 1) << "the first turn paints";
    Settle();
    const int shown = window->PaintCount();
    for (int i = 0; i < 10; ++i) window->Step(20);
    EXPECT_EQ(window->PaintCount(), shown) << "nothing changed, nothing drawn";

    // The mouse onto PLAY changes its look: one paint. Moving on it changes nothing.
    WindowEvent move;
    move.type = WindowEvent::Type::MouseMove;
    move.x = 500;
    move.y = 470;
    window->Handle(move);
    window->Step(0);
    EXPECT_EQ(window->PaintCount(), shown + 1);
    move.x = 510;
    window->Handle(move);
    window->Step(0);
    EXPECT_EQ(window->PaintCount(), shown + 1);
    // The server asking for the pixels again gets the kept frame.
    WindowEvent redraw;
    redraw.type = WindowEvent::Type::Redraw;
    window->Handle(redraw);
    window->Step(0);
    EXPECT_EQ(window->PaintCount(), shown + 1);
    // Off every button, PLAY looks as before: one more paint.
    move.x = 800;
    move.y = 50;
    window->Handle(move);
    window->Step(0);
    EXPECT_EQ(window->PaintCount(), shown + 2);
}

TEST(LauncherWindowMessages, WhatTheDialogSaysWhileOpeningWaitsForTheWindow)
{
    OpenDialog open;
    open.scratch.Write(open.scratch.Ini(), "[Language]\r\n; Lautst\xE4rke\r\nLanguageID=7\r\n");
    {
        LauncherWindow window(open.dialog);
        ASSERT_TRUE(open.Open());
        const char* note = "Config.ini: line 2 is not UTF-8 text; kept as it is and not read";
        ASSERT_TRUE(window.ShownMessage());
        EXPECT_EQ(window.ShownMessage()->text, note);
        EXPECT_EQ(window.ShownMessage()->kind, MessageKind::Warning);
        EXPECT_EQ(window.ShownMessage()->title, kAppName);
        EXPECT_TRUE(open.messages.Contains(note)) << "the host still hears of it";
        // The first paint shows it in its box: the text is set there.
        window.Paint();
        bool set = false;
        for (const LauncherWindow::TextField& f : window.TextFields()) set = set || f.text == note;
        EXPECT_TRUE(set);
    }
    // Once the window is gone, messages take the way they took before.
    ShowMessageBox("after the window");
    EXPECT_TRUE(open.messages.Contains("after the window"));
}
