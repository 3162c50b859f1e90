// The launcher's main window as a model: page buttons and their order, keys, the grey audio
// button of a machine without sound, PLAY against another instance, DEFAULT, EXIT, UPDATES.
#include "startdeck/core/BrowserLauncher.h"
#include "startdeck/core/LaunchOptions.h"
#include "startdeck/core/LauncherDialog.h"

#include "StartdeckTestSupport.h"

#include "platform/engine/InstanceLock.h"

#include <gtest/gtest.h>

using namespace Startdeck;
using StartdeckTest::FakeDesktop;
using StartdeckTest::OpenDialog;
using Key = CLauncherDialog::Key;

TEST(MainWindow, OpensSizedToItsSkinOnTheLanguagePage)
{
    OpenDialog open;
    ASSERT_TRUE(open.Open());
    CLauncherDialog& d = open.dialog;
    EXPECT_EQ(d.WindowWidth(), 845);
    EXPECT_EQ(d.WindowHeight(), 512);
    EXPECT_EQ(d.Bitmap(), 162);
    EXPECT_EQ(d.ShownPage(), 0);
    EXPECT_TRUE(d.PageButtonAt(CLauncherDialog::LanguageTab).IsPushed());
    // The four numbers are left, top, right and bottom, not a size: 442 to 512 is a height of 70
    // that ends at the window's lower edge.
    EXPECT_EQ(d.Button(CLauncherDialog::kPlay).WindowRect(), (CxSkinButton::Rect{424, 442, 636, 512}));
    EXPECT_EQ(d.Button(CLauncherDialog::kNetworkButton).WindowRect(), (CxSkinButton::Rect{0, 373, 270, 439}));
    EXPECT_EQ(d.Button(CLauncherDialog::kUpdates).Caption(), "UPDATES");
    // The bitmap of a machine with sound; without a device the same button shows 1091.
    EXPECT_EQ(d.Button(CLauncherDialog::kAudioButton).CurrentBitmap(), 148);
}

TEST(MainWindow, PageStepsPagesOnCtrlTabUnlessAltIsHeld)
{
    OpenDialog open;
    ASSERT_TRUE(open.Open());
    CLauncherDialog& d = open.dialog;
    // This is the page shown at the start. After a switch the shown page is a different one, so
    // the later steps look it up again.
    TabDialogTemplate& page = d.PageAt(d.ShownPage());
    EXPECT_FALSE(page.PreTranslateTab(false, false, false)) << "plain Tab moves within the page";
    EXPECT_FALSE(page.PreTranslateTab(true, false, true)) << "Ctrl+Alt+Tab is not the page's";
    EXPECT_EQ(d.ShownPage(), 0);
    // The keys held count, not the window's own flags (which saw no Control here).
    EXPECT_TRUE(page.PreTranslateTab(true, false, false));
    EXPECT_EQ(d.ShownPage(), 1);
    EXPECT_EQ(d.Bitmap(), 163);
    // The arguments are Control, Shift and Alt. Two steps back from the second button pass the
    // first and end at the last.
    EXPECT_TRUE(d.PageAt(d.ShownPage()).PreTranslateTab(true, true, false));
    EXPECT_TRUE(d.PageAt(d.ShownPage()).PreTranslateTab(true, true, false));
    EXPECT_EQ(d.CurrentPageButton(), CLauncherDialog::NetworkTab) << "back below the first wraps to the last";
    EXPECT_EQ(d.Bitmap(), 166);
    EXPECT_TRUE(d.PageAt(d.ShownPage()).PreTranslateTab(true, false, false));
    EXPECT_EQ(d.CurrentPageButton(), CLauncherDialog::LanguageTab);

    // With every page button disabled the key is taken and nothing moves.
    for (int k = 0; k < CLauncherDialog::kPageButtonCount; ++k) d.PageButtonAt(k).Enable(false);
    // Returning true keeps the key from being handled further, even though no page can be reached.
    EXPECT_TRUE(d.PageAt(d.ShownPage()).PreTranslateTab(true, false, false));
    EXPECT_EQ(d.CurrentPageButton(), CLauncherDialog::LanguageTab);
    d.PageButtonAt(CLauncherDialog::AudioTab).Enable(true);
    EXPECT_TRUE(d.PageAt(d.ShownPage()).PreTranslateTab(true, false, false));
    // The step lands on VideoTab although only AudioTab is enabled. One enabled button is enough
    // for the step to happen; it does not search for the enabled one.
    EXPECT_EQ(d.CurrentPageButton(), CLauncherDialog::VideoTab);
}

TEST(MainWindow, CtrlTabWalksThePagesAndBack)
{
    OpenDialog open;
    ASSERT_TRUE(open.Open());
    CLauncherDialog& d = open.dialog;
    // Button order, and the switcher's page and the background each one shows.
    const int shown[] = {1, 3, 2, 4, 0};
    const int background[] = {163, 164, 165, 166, 162};
    EXPECT_FALSE(d.OnKeyDown(Key::Tab)) << "Tab alone goes to the page";
    // The dialog remembers held keys from OnKeyDown until OnKeyUp, so one Control press serves all
    // the Tabs that follow.
    d.OnKeyDown(Key::Control);
    // The walk starts at button 0, so after round i button (i + 1) % 5 is pushed and the others
    // are released; the fifth Tab comes back to the first.
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(d.OnKeyDown(Key::Tab));
        EXPECT_EQ(d.ShownPage(), shown[i]) << i;
        EXPECT_EQ(d.Bitmap(), background[i]) << i;
        for (int k = 0; k < CLauncherDialog::kPageButtonCount; ++k)
            EXPECT_EQ(d.PageButtonAt(k).IsPushed(), k == (i + 1) % 5) << i << " " << k;
    }
    // Control is still held, so Tab now goes backwards, first from button 0 to the last one with
    // background 166.
    d.OnKeyDown(Key::Shift);
    const int back[] = {166, 165, 164, 163, 162};
    for (int bg : back) {
        d.OnKeyDown(Key::Tab);
        EXPECT_EQ(d.Bitmap(), bg);
    }
    d.OnKeyUp(Key::Control);
    // Shift is still down, but without Control the Tab belongs to the page again.
    EXPECT_FALSE(d.OnKeyDown(Key::Tab));
    EXPECT_EQ(d.Bitmap(), 162);
    // Space is taken by the dialog but does not close it: a result of 0 means that it is still
    // open.
    EXPECT_TRUE(d.OnKeyDown(Key::Space));
    EXPECT_EQ(d.EndResult(), 0);
    EXPECT_TRUE(d.OnKeyDown(Key::Escape));
    EXPECT_EQ(d.EndResult(), CLauncherDialog::kResultQuit);
}

TEST(MainWindow, NoSoundDeviceKeepsTheGreyAudioButton)
{
    OpenDialog open;
    // Must come before Open, since the dialog is built from this device list.
    open.devices.m_vAudioDevices.clear();
    ASSERT_TRUE(open.Open());
    CLauncherDialog& d = open.dialog;
    CxSkinButton& audio = d.Button(CLauncherDialog::kAudioButton);
    const uint32_t grey = Rgb(128, 128, 128);
    // Changing pages redraws the buttons as pushed or released, and opening the audio page itself
    // is included. The grey state has to survive all of it, while the video button keeps its
    // normal text colour.
    for (int page : {CLauncherDialog::AudioTab, CLauncherDialog::VideoTab, CLauncherDialog::LanguageTab}) {
        d.OnPageButton(page);
        EXPECT_EQ(audio.CurrentBitmap(), 1091);
        EXPECT_EQ(audio.CurrentTextColour(), grey);
        EXPECT_EQ(d.Button(CLauncherDialog::kVideoButton).CurrentTextColour(), 0u);
    }
    // Hovering normally changes a button's look; this one must not react.
    audio.OnMouseMove(true);
    EXPECT_EQ(audio.CurrentBitmap(), 1091);
    EXPECT_EQ(audio.CurrentTextColour(), grey);
}

TEST(MainWindow, PlayAndEnterRefuseWhileAnotherInstanceRuns)
{
    OpenDialog open;
    ASSERT_TRUE(open.Open());
    CLauncherDialog& d = open.dialog;
    {
        // Holds the lock file in the dialog's own folder until the block ends. All holders here
        // live in one process, so the test needs a lock that excludes by InstanceLock object; one
        // that excludes only other processes would let PLAY through.
        ZUN::InstanceLock other;
        ASSERT_EQ(other.Claim(d.Paths().folder + "/QEL.lock", nullptr), ZUN::InstanceLock::Result::Claimed);
        d.OnCommand(CLauncherDialog::kPlay);
        EXPECT_EQ(d.EndResult(), 0) << "the dialog stays";
        ASSERT_FALSE(open.messages.messages.empty());
        EXPECT_EQ(open.messages.messages.back().text, "Another Instance of QEL is already running!");
        EXPECT_EQ(open.messages.messages.back().title, "Error");
        // A mode of 0 stands for a file that does not exist. The claim has to come before saving,
        // or a refused start would still write the settings.
        EXPECT_EQ(StartdeckTest::Mode(open.scratch.Record()), 0u) << "nothing saved";

        // Enter starts as PLAY does: refused the same way.
        const size_t told = open.messages.messages.size();
        // The key counts as handled although the start is refused, and it adds exactly one more
        // message.
        EXPECT_TRUE(d.OnKeyDown(Key::Enter));
        EXPECT_EQ(d.EndResult(), 0) << "the dialog stays";
        ASSERT_EQ(open.messages.messages.size(), told + 1);
        EXPECT_EQ(open.messages.messages.back().text, "Another Instance of QEL is already running!");
        EXPECT_EQ(StartdeckTest::Mode(open.scratch.Record()), 0u) << "nothing saved";
    }
    // A run without a window claims it too: nothing starts, the player is told.
    {
        OpenDialog windowless;
        // Only the startup part runs, without opening the window. RunWindowless then hands back
        // its result directly instead of leaving it in EndResult.
        ASSERT_TRUE(windowless.dialog.RunStartup(&windowless.devices));
        ZUN::InstanceLock other;
        ASSERT_EQ(other.Claim(windowless.dialog.Paths().folder + "/QEL.lock", nullptr),
                  ZUN::InstanceLock::Result::Claimed);
        EXPECT_EQ(windowless.dialog.RunWindowless(Startdeck::LaunchOptions{}),
                  CLauncherDialog::kResultAnotherInstance);
        ASSERT_FALSE(windowless.messages.messages.empty());
        EXPECT_EQ(windowless.messages.messages.back().text, "Another Instance of QEL is already running!");
        EXPECT_EQ(StartdeckTest::Mode(windowless.scratch.Record()), 0u) << "nothing saved";
    }
    // Once the other holder is gone PLAY claims the name and plays; the claim is kept.
    OpenDialog again;
    ASSERT_TRUE(again.Open());
    again.dialog.OnCommand(CLauncherDialog::kPlay);
    EXPECT_EQ(again.dialog.EndResult(), CLauncherDialog::kResultPlay);
    ZUN::InstanceLock late;
    // The earlier dialog still exists and holds the claim. Releasing it once PLAY returns would
    // let a second start through.
    EXPECT_EQ(late.Claim(again.dialog.Paths().folder + "/QEL.lock", nullptr), ZUN::InstanceLock::Result::HeldElsewhere);
}

TEST(MainWindow, DefaultThenExitChangesNoFile)
{
    OpenDialog open;
    const std::string ini = "[Language]\nLanguageID=7\n[Video Configuration]\nWindowed=1\n";
    // Written before opening, so the dialog starts from language 7 and DEFAULT has something to
    // change.
    open.scratch.Write(open.scratch.Ini(), ini);
    ASSERT_TRUE(open.Open());
    open.dialog.OnCommand(CLauncherDialog::kDefault);
    // Shows that DEFAULT really changed the page from 7 to 9. Without that, an unchanged file
    // after EXIT would prove nothing.
    EXPECT_EQ(open.dialog.LanguagePage().SelectedLanguageId(), 9);
    open.dialog.OnCommand(CLauncherDialog::kExit);
    EXPECT_EQ(open.dialog.EndResult(), CLauncherDialog::kResultQuit);
    EXPECT_EQ(open.scratch.Read(open.scratch.Ini()), ini);
    EXPECT_EQ(StartdeckTest::Mode(open.scratch.Record()), 0u) << "no Settings.dat";
}

TEST(MainWindow, UpdatesOpensTheSiteAsOneArgument)
{
    OpenDialog open;
    FakeDesktop desktop;
    // The fake records each command as a list of arguments instead of starting a program, so no
    // browser opens.
    open.dialog.SetDesktop(&desktop);
    ASSERT_TRUE(open.Open());
    open.dialog.OnCommand(CLauncherDialog::kUpdates);
    ASSERT_EQ(desktop.started.size(), 1u);
    EXPECT_EQ(desktop.started[0], (std::vector<std::string>{"xdg-open", ProductWebSite()}));

    BrowserLauncher browser(desktop);
    EXPECT_EQ(browser.FindBrowserPath(), browser.FindBrowserPath());
    // A shell would split this address at the space and end the command at the semicolon. As one
    // element of the argument list it arrives whole.
    EXPECT_TRUE(browser.OpenUrl("https://example.org/a b;c", true));
    EXPECT_EQ(desktop.started.back(), (std::vector<std::string>{"xdg-open", "https://example.org/a b;c"}));
    // xdg-open would read a leading dash as one of its options. The address is refused before
    // anything starts, so the count stays at 2: one from UPDATES and one from the call above.
    EXPECT_FALSE(browser.OpenUrl("--help", true)) << "never taken as an option";
    EXPECT_EQ(desktop.started.size(), 2u);
}
