// The launcher's window on a real display: a capture of what it shows, the skin's pixels at
// known points, and the same after the user's Ctrl+Tab and a click on a page button.
#include "startdeck/art/BmpWriter.h"
#include "startdeck/art/LauncherBitmaps.h"
#include "startdeck/ui/LauncherWindow.h"

#include "startdeck/tests/StartdeckTestSupport.h"

#include "platform/window/SkinWindow.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace Startdeck;
using StartdeckTest::OpenDialog;

namespace {

uint32_t SkinPixel(int bitmap, int x, int y)
{
    const std::vector<uint32_t> pixels = LauncherBitmapPixels(bitmap);
    return pixels[size_t(y) * size_t(LauncherBitmapSize(bitmap)->width) + size_t(x)];
}

struct Capture {
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

Capture Take(LauncherWindow& window, const char* name)
{
    window.Paint();
    Capture c;
    EXPECT_TRUE(window.Window().Capture(c.pixels, c.width, c.height));
    // Kept beside the build for a look by eye.
    const std::vector<uint8_t> bmp = WriteBmp(c.pixels, c.width, c.height);
    std::ofstream(std::string(QEL_BINARY_DIR) + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bmp.data()), std::streamsize(bmp.size()));
    return c;
}

} // namespace

TEST(LauncherWindow, ShowsTheSkinAndFollowsCtrlTab)
{
    if (!ZUN::SkinWindow::DisplayAvailable()) GTEST_SKIP() << "no display to open a window on (run under xvfb-run)";
    OpenDialog open;
    ASSERT_TRUE(open.Open());
    LauncherWindow window(open.dialog);
    std::string error;
    ASSERT_TRUE(window.Open(&error)) << error;
    // The colour key is on exactly where the display could shape the window.
    EXPECT_EQ(open.dialog.IsColourKeyed(), window.Window().IsShaped());
    RecordProperty("shaped", window.Window().IsShaped() ? "yes" : "no");

    const Capture first = Take(window, "launcher-window-language.bmp");
    ASSERT_EQ(first.width, 845);
    ASSERT_EQ(first.height, 512);
    EXPECT_EQ(first.At(0, 0), kColourKey) << "the skin's see-through corner";
    EXPECT_EQ(first.At(840, 200), SkinPixel(162, 840, 200)) << "language background";
    EXPECT_EQ(first.At(3, 170), SkinPixel(139, 3, 61)) << "the language button is down";
    EXPECT_EQ(first.At(3, 236), SkinPixel(141, 3, 61)) << "the video button is up";
    EXPECT_EQ(first.At(430, 508), SkinPixel(158, 6, 66)) << "PLAY";
    EXPECT_EQ(first.At(270 + 4 + 2, 109 + 61 + 100), SkinPixel(173, 2, 100)) << "the English flag, selected";
    // The masks' white corners show what lies behind the buttons and flags.
    EXPECT_NE(SkinPixel(158, 0, 0), SkinPixel(162, 424, 442));
    EXPECT_EQ(first.At(424, 442), SkinPixel(162, 424, 442)) << "PLAY's round corner";
    EXPECT_EQ(first.At(424 + 106, 442 + 1), SkinPixel(158, 106, 1)) << "PLAY's top edge";
    EXPECT_EQ(first.At(270 + 116, 109 + 61), SkinPixel(162, 270 + 116, 109 + 61)) << "the French flag's corner";
    EXPECT_EQ(first.At(270 + 116 + 56, 109 + 61), SkinPixel(172, 56, 0)) << "the French flag's top edge";

    ZUN::WindowEvent key;
    key.type = ZUN::WindowEvent::Type::KeyDown;
    key.key = ZUN::WindowEvent::Key::Control;
    window.Handle(key);
    key.key = ZUN::WindowEvent::Key::Tab;
    window.Handle(key);
    const Capture second = Take(window, "launcher-window-video.bmp");
    EXPECT_EQ(second.At(840, 200), SkinPixel(163, 840, 200)) << "video background";
    EXPECT_EQ(second.At(3, 236), SkinPixel(142, 3, 61)) << "the video button is down";
    EXPECT_EQ(second.At(3, 170), SkinPixel(138, 3, 61)) << "the language button is up";

    // The video page's drop-down lists: the resolution list opens over the page, and a
    // click on its first item picks that size.
    CVideoSettingsDlg& video = open.dialog.VideoPage();
    const auto& sizes = video.List(CVideoSettingsDlg::kResolutionList)->WindowRect();
    const int px = CLauncherDialog::kPageX, py = CLauncherDialog::kPageY;
    EXPECT_EQ(second.At(px + sizes.right - 3, py + sizes.top + 5), Rgb(212, 208, 200)) << "the list's arrow";
    EXPECT_EQ(second.At(px + sizes.right - 30, py + sizes.top + 2), Rgb(255, 255, 255)) << "the closed list";
    ZUN::WindowEvent mouse;
    mouse.x = px + sizes.left + 40;
    mouse.y = py + sizes.top + 10;
    mouse.type = ZUN::WindowEvent::Type::MouseUp;
    window.Handle(mouse);
    ASSERT_TRUE(video.List(CVideoSettingsDlg::kResolutionList)->GetDroppedState());
    const Capture dropped = Take(window, "launcher-window-video-list.bmp");
    EXPECT_EQ(dropped.At(px + sizes.right - 3, py + sizes.bottom + 10), Rgb(255, 255, 255)) << "the open list's first item";
    EXPECT_NE(second.At(px + sizes.right - 3, py + sizes.bottom + 10), Rgb(255, 255, 255)) << "over the skin";
    mouse.y = py + sizes.bottom + 10;
    window.Handle(mouse);
    EXPECT_EQ(video.Width(), 800u);
    EXPECT_FALSE(video.List(CVideoSettingsDlg::kResolutionList)->GetDroppedState());

    // A click on the graphics page button.
    mouse.x = 100;
    mouse.y = 260;
    mouse.type = ZUN::WindowEvent::Type::MouseDown;
    window.Handle(mouse);
    mouse.type = ZUN::WindowEvent::Type::MouseUp;
    window.Handle(mouse);
    const Capture third = Take(window, "launcher-window-graphics.bmp");
    EXPECT_EQ(open.dialog.ShownPage(), 3);
    EXPECT_EQ(third.At(840, 200), SkinPixel(164, 840, 200));

    // The motion blur check box: checked, then cleared by a click on its text.
    CGraphicSettingsDlg& graphics = open.dialog.GraphicsPage();
    const auto& blur = graphics.CheckBox(1036)->WindowRect();
    const int boxX = px + blur.left + 7, boxY = py + (blur.top + blur.bottom) / 2;
    EXPECT_EQ(third.At(boxX, boxY), 0u) << "the check mark";
    mouse.x = px + blur.left + 60;
    mouse.y = py + blur.top + 5;
    window.Handle(mouse);
    EXPECT_FALSE(graphics.IsChecked(CGraphicSettingsDlg::MotionBlur));
    EXPECT_EQ(Take(window, "launcher-window-graphics-blur.bmp").At(boxX, boxY), Rgb(255, 255, 255)) << "an empty box";

    // The page holding the focus steps on Ctrl+Tab by the keys held, even once the window
    // has seen Control go up.
    key.type = ZUN::WindowEvent::Type::KeyUp;
    key.key = ZUN::WindowEvent::Key::Control;
    window.Handle(key);
    key.type = ZUN::WindowEvent::Type::KeyDown;
    key.key = ZUN::WindowEvent::Key::Tab;
    key.ctrl = true;
    window.Handle(key);
    const Capture fourth = Take(window, "launcher-window-audio.bmp");
    EXPECT_EQ(fourth.At(840, 200), SkinPixel(165, 840, 200)) << "audio background";
    key.ctrl = false;

    key.key = ZUN::WindowEvent::Key::Escape;
    window.Handle(key);
    EXPECT_EQ(open.dialog.EndResult(), CLauncherDialog::kResultQuit);
}
