// Qel2 in its window on the sample installation, played as a person plays it: the window
// "Qel 2" shows on the screen, and Return pressed on the real keyboard (through the X
// server's test extension) at the start page opens the main menu within 5 s. The window
// plays its sound through OpenAL (here on its silent output); in the single stage, Up held on
// the keyboard drives the car; F12 writes the window's picture into the player's screenshots
// folder. Run on a virtual X server (skipped, saying so, without a display or without
// xdotool). SIGTERM and SIGINT sent to the game on its main menu, headless or in its window,
// end it as the player's confirmed quit does.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/ChildProcess.h"
#include "platform/render/gl/tests/PngRead.h"
#include "platform/window/ScreenProbe.h"

namespace {

using Clock = std::chrono::steady_clock;

// Whatever a check started that would outlive it under its own time-out (the shell and the
// game behind its child, the game a launcher went on to): every process naming the check's
// folder. A game left running keeps its window on the display the next check plays on,
// where that check's keys could go to it.
void EndProcessesNaming(const std::filesystem::path& folder)
{
    // A check skipped before it made its folder has nothing to end.
    if (folder.empty() || !folder.has_filename()) return;
    const std::string mark = folder.string() + "/";
    std::error_code error;
    for (auto it = std::filesystem::directory_iterator("/proc", error); !error && it != std::filesystem::directory_iterator();
         it.increment(error)) {
        const std::string number = it->path().filename().string();
        if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) continue;
        // A process that ends between the listing and the read fails the read ("No such
        // process"), which the standard library throws even unasked: it has nothing to end.
        std::string line;
        try {
            std::ifstream in(it->path() / "cmdline", std::ios::binary);
            line.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        } catch (const std::exception&) {
            continue;
        }
        if (line.find(mark) != std::string::npos) std::system(("kill -KILL " + number + " 2>/dev/null").c_str());
    }
}

class WindowPlay : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::random_device random;
        m_folder = std::filesystem::temp_directory_path() / ("qel2play" + std::to_string(random()));
        std::filesystem::create_directories(m_folder);
        // The script only tells when the start page takes input: the presses are the player's.
        std::ofstream(m_folder / "start.txt") << "wait Start\n";
        std::string why;
        if (!CanPlay(why)) GTEST_SKIP() << why;
    }
    void TearDown() override
    {
        EndProcessesNaming(m_folder);
        if (m_child.IsRunning()) m_child.Kill();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    static bool CanPlay(std::string& why)
    {
        if (!std::getenv("DISPLAY")) why = "no display to open the game's window on (run under Xvfb)";
        else if (std::system("command -v xdotool >/dev/null 2>&1") != 0) why = "xdotool is not installed";
        return why.empty();
    }
    // Starts Qel2 in its window with the start page's picture taken when it takes input;
    // bounded in time whatever happens. The keys played steer the test stage's straight, which
    // stands in for every road stage.
    void Start(const std::string& arguments)
    {
        const std::string command =
            "ALSOFT_DRIVERS=null QEL_APPDATA=" + (m_folder / "appdata").string() +
            " XDG_CONFIG_HOME=" + (m_folder / "config").string() + " timeout -s KILL " + std::to_string(90 * QEL2_SLOWER) + " " QEL2_PROGRAM
            " --installation=" QEL2_SAMPLE " --frames=20000 --report --no-window --game-window --windowed "
            "--stage-stand-in=TestStage --resolution=" + m_resolution + " --input-script=" +
            (m_folder / "start.txt").string() + " --screenshot=wait:Start:" + (m_folder / "start.png").string() + " " +
            arguments + " >" + (m_folder / "said.txt").string() + " 2>&1";
        ASSERT_TRUE(m_child.Start([command] {
            const int status = std::system(command.c_str());
            return status == -1 ? -1 : (status >> 8) & 0xFF;
        }));
    }
    // Starts Qel2 in its window and waits for the window: its id, 0 when none came.
    uint64_t StartShown(const std::string& arguments)
    {
        Start(arguments);
        return FindWindow();
    }
    // The window named "Qel 2" once it is shown: its id, 0 when none came within a minute.
    // A search can end at once with nothing, when a window it walks goes away under it (the
    // previous check's game closing): it is made again until the minute is out.
    uint64_t FindWindow()
    {
        const std::string ids = (m_folder / "ids.txt").string();
        const auto until = Clock::now() + std::chrono::seconds(60);
        unsigned long long id = 0;
        while (id == 0 && Clock::now() < until) {
            const auto left = std::chrono::duration_cast<std::chrono::seconds>(until - Clock::now()).count() + 1;
            std::system(("timeout " + std::to_string(left) + " xdotool search --sync --onlyvisible --name '^Qel 2$' >" +
                         ids + " 2>/dev/null").c_str());
            std::ifstream in(ids);
            if (!(in >> id)) id = 0;
            if (id == 0) std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        return id;
    }
    // Waits until a picture the program takes at a page is written.
    static bool WaitForFile(const std::filesystem::path& file, int seconds)
    {
        const auto until = Clock::now() + std::chrono::seconds(seconds);
        while (Clock::now() < until) {
            std::error_code error;
            if (std::filesystem::file_size(file, error) > 0 && !error) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    // Waits until the start page takes input (its picture is written then).
    bool WaitForStartPage() { return WaitForFile(m_folder / "start.png", 60 * QEL2_SLOWER); }
    // Starts Qel2 in its window, waits for the window and for `shown`, the picture the game
    // writes at the page the test plays from (within `seconds`), and gives the window the
    // focus: its id in `window`. A failure stops the test inside ASSERT_NO_FATAL_FAILURE.
    void StartFocused(const std::string& arguments, const std::filesystem::path& shown, int seconds, uint64_t& window)
    {
        window = StartShown(arguments);
        ASSERT_NE(0u, window) << "no window \"Qel 2\" was shown\n" << Said();
        ASSERT_TRUE(WaitForFile(shown, seconds)) << Said();
        ASSERT_EQ(0, Xdo("windowfocus --sync " + std::to_string(window)));
    }
    // The keyboard takes the menus to the single stage (its car set-up left as it is) and holds
    // the handbrake through the count-down; the throttle is the player's key. The run ends
    // 8 s of wall time after "Game", however slow the frames: the test's keys and focus
    // changes, sent by wall-clock time from outside (6 s at most), must all come before it, or
    // a check reads a race that is already being left.
    static const char* RaceScript()
    {
        return "wait Start\n0 pad 4:start\nwait maybe:FirstBootInit\n0 pad 4:ok\nwait Main\n0 pad 4:ok\n"
               "wait GameMode\n0 pad 4:ok\nwait Category\n0 pad 4:ok\n"
               "wait RallySel\n0 pad 4:ok\nwait StageSel\n0 pad 4:down\n"
               "6 pad 4:down\n12 pad 4:ok\nwait CarSetup\n6 confirm BTN_start\n9 key SPACE:down\n"
               "wait Game\n0 key SPACE:up\nwait seconds:8\n0 end\n";
    }
    int Xdo(const std::string& arguments) { return std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str()); }
    std::string Said()
    {
        std::ifstream in(m_folder / "said.txt");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::filesystem::path m_folder;
    ZUN::ChildProcess m_child;
    std::string m_resolution = "1280x720"; // the game's display mode
};

// The player's ways out of the game, played apart from the other window checks.
class WindowWayOut : public WindowPlay {};

// The system asking the game to end: SIGTERM or SIGINT sent to Qel2 resting on the main menu,
// headless or in its window (the window only with a display), ends it as the player's
// confirmed quit does, through the game's own shutdown and its last report.
struct EndSignalCase {
    const char* signal;
    int number;
    bool window;
};

class EndSignal : public ::testing::TestWithParam<EndSignalCase> {
protected:
    void SetUp() override
    {
        if (GetParam().window && !std::getenv("DISPLAY"))
            GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
        std::random_device random;
        m_folder = std::filesystem::temp_directory_path() / ("qel2signal" + std::to_string(random()));
        std::filesystem::create_directories(m_folder);
        // To the main menu, where the run waits far longer than any check.
        std::ofstream(m_folder / "rest.txt") << "wait Start\n0 pad 0:start\nwait maybe:FirstBootInit\n0 pad 0:ok\n"
                                                "wait Main\nwait seconds:600\n0 end\n";
    }
    void TearDown() override
    {
        EndProcessesNaming(m_folder);
        if (m_child.IsRunning()) m_child.Kill();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    // The progression the first start saves on its way into the main menu (the game is well
    // past its start by then).
    bool ProgressionSaved() const
    {
        std::error_code error;
        for (auto it = std::filesystem::recursive_directory_iterator(m_folder / "appdata", error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
            if (it->path().filename().string().find("Progression") != std::string::npos) return true;
        return false;
    }
    std::string Said() const
    {
        std::ifstream in(m_folder / "said.txt");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::filesystem::path m_folder;
    ZUN::ChildProcess m_child;
};

} // namespace

TEST_P(EndSignal, EndsTheGameAsAConfirmedQuit)
{
    const EndSignalCase& c = GetParam();
    // The shell writes its own process number and becomes Qel2; the whole run is bounded.
    const std::string pid = (m_folder / "pid.txt").string();
    const std::string command =
        "ALSOFT_DRIVERS=null QEL_APPDATA=" + (m_folder / "appdata").string() + " XDG_CONFIG_HOME=" +
        (m_folder / "config").string() + " timeout -s KILL " + std::to_string(300 * QEL2_SLOWER) + " sh -c 'echo $$ >" +
        pid + "; exec " QEL2_PROGRAM " --installation=" QEL2_SAMPLE " --frames=2000000 --report --no-window " +
        (c.window ? "--game-window --windowed --resolution=1280x720" : "--frame-time=0.04") +
        " --input-script=" + (m_folder / "rest.txt").string() + "' >" + (m_folder / "said.txt").string() + " 2>&1";
    ASSERT_TRUE(m_child.Start([command] {
        const int status = std::system(command.c_str());
        return status == -1 ? -1 : (status >> 8) & 0xFF;
    }));
    // Waited for while the game runs (a run that ended early says why in its output).
    long number = 0;
    const auto running = [&] {
        if (number == 0) std::ifstream(pid) >> number;
        return number <= 0 || std::system(("kill -0 " + std::to_string(number) + " 2>/dev/null").c_str()) == 0;
    };
    const auto until = Clock::now() + std::chrono::seconds(240 * QEL2_SLOWER);
    // Both the saved progression and the shell's process number: on a busy machine the game
    // can be on the main menu before the number is read back.
    while ((!ProgressionSaved() || number <= 0) && running() && Clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(ProgressionSaved()) << "the game never reached the main menu\n" << Said();
    ASSERT_GT(number, 0) << "no process number";
    ASSERT_EQ(0, std::system(("kill -" + std::string(c.signal) + " " + std::to_string(number)).c_str()));
    const auto sent = Clock::now();
    const int code = m_child.Wait();
    const double seconds = std::chrono::duration<double>(Clock::now() - sent).count();
    const std::string said = Said();
    EXPECT_EQ(0, code) << said;
    // Promptly: a few frames of quitting, however slow they are, never the bound's kill.
    EXPECT_LE(seconds, 60.0 * QEL2_SLOWER) << said;
    EXPECT_NE(said.find("Qel2: asked to end by signal " + std::to_string(c.number) + ": quitting\n"), std::string::npos)
        << said;
    // The game's own way out: the quit's last words, with the frames it ran.
    EXPECT_NE(said.find("Qel2: the player quit after"), std::string::npos) << said;
    std::printf("SIG%s %s: ended with %d %.1f s after the signal\n", c.signal, c.window ? "in the window" : "headless", code,
                seconds);
}

INSTANTIATE_TEST_SUITE_P(HeadlessAndInTheWindow, EndSignal,
                         ::testing::Values(EndSignalCase{"TERM", 15, false}, EndSignalCase{"INT", 2, false},
                                           EndSignalCase{"TERM", 15, true}, EndSignalCase{"INT", 2, true}),
                         [](const auto& info) {
                             return std::string(info.param.window ? "Window" : "Headless") + info.param.signal;
                         });

TEST_F(WindowPlay, ReturnOnTheKeyboardAtTheStartPageOpensTheMainMenu)
{
    uint64_t window = 0;
    ASSERT_NO_FATAL_FAILURE(StartFocused("--stop-in=MainMenu", m_folder / "start.png", 60 * QEL2_SLOWER, window));
    // The window stands on the screen at the size asked for.
    ZUN::ScreenProbe screen;
    ASSERT_TRUE(screen.IsOpen());
    const ZUN::ScreenProbe::Placement placement = screen.WindowPlacement(window);
    EXPECT_TRUE(placement.exists && placement.viewable);
    EXPECT_EQ(1280, placement.width);
    EXPECT_EQ(720, placement.height);

    // Tapped: down and up at once, quicker than a frame.
    const auto pressed = Clock::now();
    ASSERT_EQ(0, Xdo("key Return"));
    const int code = m_child.Wait();
    const double seconds = std::chrono::duration<double>(Clock::now() - pressed).count();
    const std::string said = Said();
    EXPECT_EQ(0, code) << said;
    // Promptly, on a busy machine too: a tap the game lost would wait for the run's kill.
    EXPECT_LE(seconds, 15.0 * QEL2_SLOWER) << said;
    EXPECT_NE(said.find("Qel2 menus: in MainMenu, flow MainMenu"), std::string::npos) << said;
    // The window's device logs the texts the pages drew, as the headless one does.
    EXPECT_NE(said.find("Qel2 drawn texts start_page: TXT_title \"Press Enter or start\"\n"), std::string::npos) << said;
    EXPECT_NE(said.find("Qel2 label faults: none\n"), std::string::npos) << said;
    // The window's sound plays through OpenAL.
    EXPECT_NE(said.find("audio device: openal\n"), std::string::npos) << said;
}

// The sample's single stage reached by the scripted pad, then driven by the real keyboard:
// Up held through the count-down and two seconds of racing moves the player's car at least
// 5 m (the count-down takes about four seconds).
TEST_F(WindowPlay, UpHeldOnTheKeyboardDrivesTheCarInTheRace)
{
    std::ofstream(m_folder / "start.txt") << RaceScript();
    uint64_t window = 0;
    ASSERT_NO_FATAL_FAILURE(StartFocused("--screenshot=wait:Game:" + (m_folder / "game.png").string(),
                                         m_folder / "game.png", 80 * QEL2_SLOWER, window));
    ASSERT_EQ(0, Xdo("keydown Up sleep 6 keyup Up"));
    EXPECT_EQ(0, m_child.Wait());
    const std::string said = Said();
    const size_t at = said.find("Qel2 race car 0: ");
    ASSERT_NE(at, std::string::npos) << said;
    const double metres = std::atof(said.c_str() + at + 17);
    EXPECT_GE(metres, 5.0) << said;
}

// Up held in the race, then the focus taken by another window while the key is still down
// (its release goes to that window): the game lets go of every key when its window loses the
// focus, so the player's throttle reads 0 in the first frame without it.
TEST_F(WindowPlay, TheFocusTakenWhileUpIsHeldLetsTheThrottleGoTheNextFrame)
{
    std::ofstream(m_folder / "start.txt") << RaceScript();
    const uint64_t window = StartShown("--screenshot=wait:Game:" + (m_folder / "game.png").string());
    ASSERT_NE(0u, window) << "no window \"Qel 2\" was shown\n" << Said();
    ZUN::ScreenProbe screen;
    ASSERT_TRUE(screen.IsOpen());
    // Another program's window, below the game's.
    const uint64_t other = screen.OpenPlainWindow(0, 900, 200, 100);
    ASSERT_NE(0u, other);
    ASSERT_TRUE(WaitForFile(m_folder / "game.png", 80 * QEL2_SLOWER)) << Said();
    ASSERT_EQ(0, Xdo("windowfocus --sync " + std::to_string(window)));
    ASSERT_EQ(0, Xdo("keydown Up sleep 5 windowfocus --sync " + std::to_string(other) + " sleep 1 keyup Up"));
    EXPECT_EQ(0, m_child.Wait());
    const std::string said = Said();
    EXPECT_NE(said.find("Qel2 window focus: lost 1 time; throttle 127 the frame before, 0 the frame after\n"),
              std::string::npos)
        << said;
}

// A rectangle of the screen read back: its pixels, 0x00BBGGRR.
struct Capture {
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

bool Near(uint32_t pixel, int r, int g, int b, int tolerance)
{
    return std::abs(int(pixel & 0xFF) - r) <= tolerance && std::abs(int(pixel >> 8 & 0xFF) - g) <= tolerance &&
           std::abs(int(pixel >> 16 & 0xFF) - b) <= tolerance;
}

// What of the start page a window of `width` x `height` shows on the screen, as far as the
// checks below go: empty when it shows the page's 16:9 picture over the largest centred 16:9
// part of the window, black around it; else what was found instead.
std::string StartPageFills(const Capture& c)
{
    const int pictureWidth = std::min(c.width, c.height * 16 / 9), pictureHeight = pictureWidth * 9 / 16;
    const int left = (c.width - pictureWidth) / 2, top = (c.height - pictureHeight) / 2;
    const auto at = [&](double across, double down) {
        return c.At(left + int(across * (pictureWidth - 1)), top + int(down * (pictureHeight - 1)));
    };
    std::string wrong;
    const auto expect = [&](bool ok, const std::string& what) {
        if (!ok) wrong += (wrong.empty() ? "" : "; ") + what;
    };
    // The page's background (0x182838) near each corner of the picture and at its edges
    // half-way down, the focused button's colour (0x4080C0 at alpha 0xF0 over it) where the
    // button is, at 0.5 across and 0.65 down.
    for (const auto& [across, down] : {std::pair{0.01, 0.01}, {0.99, 0.01}, {0.01, 0.99}, {0.99, 0.99}, {0.0, 0.5},
                                       {1.0, 0.5}, {0.08, 0.14}})
        expect(Near(at(across, down), 0x18, 0x28, 0x38, 6),
               "no background at " + std::to_string(across) + " across, " + std::to_string(down) + " down");
    const int r = (0x40 * 0xF0 + 0x18 * 0x0F) / 255, g = (0x80 * 0xF0 + 0x28 * 0x0F) / 255,
              b = (0xC0 * 0xF0 + 0x38 * 0x0F) / 255;
    expect(Near(at(0.5, 0.65), r, g, b, 6), "no focused button in the middle");
    // Black bars where the window is of another shape.
    if (top > 1) expect(Near(c.At(c.width / 2, top / 2), 0, 0, 0, 2) && Near(c.At(c.width / 2, c.height - 1 - top / 2), 0, 0, 0, 2),
                        "no black bars above and below");
    if (left > 1) expect(Near(c.At(left / 2, c.height / 2), 0, 0, 0, 2) && Near(c.At(c.width - 1 - left / 2, c.height / 2), 0, 0, 0, 2),
                         "no black bars beside");
    return wrong;
}

// With no window manager on the screen, the game's window stands centred, says it may be
// resized, and once resized (as a window manager or xdotool does) what reaches the screen
// fills the new size: the start page's 16:9 picture, drawn at the display mode's size (4:3
// here, the picture letterboxed in it), scaled over the largest centred 16:9 part of the
// window, its shape kept with black bars where the window is of another shape.
TEST_F(WindowPlay, TheWindowStandsCentredAndAResizedWindowIsFilledWithThePicture)
{
    ZUN::ScreenProbe screen;
    ASSERT_TRUE(screen.IsOpen());
    if (!screen.WindowManagerName().empty()) GTEST_SKIP() << "a window manager places the window";
    m_resolution = "1024x768";
    const uint64_t window = StartShown("--stop-in=MainMenu");
    ASSERT_NE(0u, window) << "no window \"Qel 2\" was shown\n" << Said();
    ASSERT_TRUE(WaitForStartPage()) << Said();
    const ZUN::ScreenProbe::Placement placed = screen.WindowPlacement(window);
    ASSERT_TRUE(placed.exists && placed.viewable);
    EXPECT_EQ(1024, placed.width);
    EXPECT_EQ(768, placed.height);
    EXPECT_EQ((screen.ScreenWidth() - 1024) / 2, placed.x) << "centred across the screen";
    EXPECT_EQ((screen.ScreenHeight() - 768) / 2, placed.y) << "centred down the screen";
    bool known = false;
    EXPECT_TRUE(screen.WindowResizable(window, known)) << "the window's size hints fix its size";
    EXPECT_TRUE(known) << "the window carries no size hints";
    // Each size stays on the 1280 x 1024 screen from where the window stands.
    for (const auto& [width, height] : {std::pair{1152, 648}, {1152, 864}, {640, 360}}) {
        SCOPED_TRACE(testing::Message() << width << " x " << height);
        ASSERT_EQ(0, Xdo("windowsize " + std::to_string(window) + " " + std::to_string(width) + " " +
                         std::to_string(height)));
        // The server takes the size at once; the game's next presents fill it, however slow
        // its frames: read back until they do, for as long as a slow machine may need.
        Capture capture;
        std::string wrong = "never read back";
        const auto until = Clock::now() + std::chrono::seconds(60 * QEL2_SLOWER);
        while (Clock::now() < until) {
            const ZUN::ScreenProbe::Placement now = screen.WindowPlacement(window);
            ASSERT_TRUE(now.exists) << Said();
            if (now.width == width && now.height == height &&
                screen.CaptureScreen(now.x, now.y, width, height, capture.pixels)) {
                capture.width = width;
                capture.height = height;
                wrong = StartPageFills(capture);
                if (wrong.empty()) break;
            } else {
                wrong = "the window is " + std::to_string(now.width) + " x " + std::to_string(now.height);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        EXPECT_EQ("", wrong);
    }
    // The game goes on as before: Return at the start page opens the main menu, where the run
    // ends.
    ASSERT_EQ(0, Xdo("windowfocus --sync " + std::to_string(window)));
    ASSERT_EQ(0, Xdo("keydown Return sleep 0.1 keyup Return"));
    EXPECT_EQ(0, m_child.Wait()) << Said();
}

// The system cursor hides while it stands over the client area of the active window only:
// over the game's window with the focus it is hidden, beside the window it shows, and over
// the window once another has the focus it shows again.
TEST_F(WindowPlay, TheCursorHidesOverTheActiveWindowOnly)
{
    const uint64_t window = StartShown("--stop-in=MainMenu");
    ASSERT_NE(0u, window) << "no window \"Qel 2\" was shown\n" << Said();
    ZUN::ScreenProbe screen;
    ASSERT_TRUE(screen.IsOpen());
    bool known = false;
    screen.CursorVisible(known);
    if (!known) GTEST_SKIP() << "the X server cannot say which cursor it shows";
    const uint64_t other = screen.OpenPlainWindow(0, 900, 200, 100);
    ASSERT_NE(0u, other);
    ASSERT_TRUE(WaitForStartPage()) << Said();
    const std::string game = std::to_string(window);
    ASSERT_EQ(0, Xdo("windowfocus --sync " + game));
    // What the screen's cursor is once the game has had a few frames to answer a move.
    const auto visibleAfter = [&](const std::string& moves) {
        Xdo(moves);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        bool asked = false;
        const bool visible = screen.CursorVisible(asked);
        return asked ? (visible ? 1 : 0) : -1;
    };
    EXPECT_EQ(0, visibleAfter("mousemove --window " + game + " 600 300 mousemove --window " + game + " 640 360"))
        << "the cursor shows over the active window";
    EXPECT_EQ(1, visibleAfter("mousemove 640 960")) << "the cursor is hidden beside the window";
    EXPECT_EQ(0, visibleAfter("mousemove --window " + game + " 640 360")) << "the cursor shows over the window again";
    ASSERT_EQ(0, Xdo("windowfocus --sync " + std::to_string(other)));
    EXPECT_EQ(1, visibleAfter("mousemove --window " + game + " 600 300 mousemove --window " + game + " 640 360"))
        << "the cursor stays hidden over the window without the focus";
    ASSERT_EQ(0, Xdo("windowfocus --sync " + game));
    ASSERT_EQ(0, Xdo("keydown Return sleep 0.1 keyup Return"));
    EXPECT_EQ(0, m_child.Wait()) << Said();
}

// Without --no-window the launcher comes first: PLAY clicked where its layout puts it starts
// the game in a window of the launcher's settings (here windowed 800 x 600), standing where
// the launcher stood and showing the start page.
TEST_F(WindowPlay, PlayInTheLauncherOpensTheGameWhereTheLauncherStood)
{
    std::filesystem::create_directories(m_folder / "appdata");
    std::ofstream(m_folder / "appdata" / "Config.ini")
        << "[Video Configuration]\nDeviceID=0\nWideScreen=1\nWindowed=1\nVSync=1\nMultisampleQuality=0\n"
           "Width=800\nHeight=600\nRefreshRate=60\n";
    const std::string command = "ALSOFT_DRIVERS=null QEL_APPDATA=" + (m_folder / "appdata").string() +
                                " XDG_CONFIG_HOME=" + (m_folder / "config").string() +
                                " timeout -s KILL " + std::to_string(90 * QEL2_SLOWER) + " " QEL2_PROGRAM " --installation=" QEL2_SAMPLE
                                " --frames=20000 --report --game-window --stop-in=MainMenu --input-script=" +
                                (m_folder / "start.txt").string() + " --screenshot=wait:Start:" +
                                (m_folder / "start.png").string() + " >" +
                                (m_folder / "said.txt").string() + " 2>&1";
    ASSERT_TRUE(m_child.Start([command] {
        const int status = std::system(command.c_str());
        return status == -1 ? -1 : (status >> 8) & 0xFF;
    }));
    const uint64_t launcher = FindWindow();
    ASSERT_NE(0u, launcher) << "the launcher was not shown\n" << Said();
    ZUN::ScreenProbe screen;
    ASSERT_TRUE(screen.IsOpen());
    const ZUN::ScreenProbe::Placement stood = screen.WindowPlacement(launcher);
    ASSERT_TRUE(stood.viewable);
    // PLAY's middle in the launcher's layout.
    ASSERT_EQ(0, Xdo("mousemove --window " + std::to_string(launcher) + " 477 475 click 1"));
    const auto clicked = Clock::now();
    // The game's own window: another "Qel 2", once the launcher's is gone.
    uint64_t game = 0;
    ZUN::ScreenProbe::Placement placed;
    while (Clock::now() - clicked < std::chrono::seconds(10 * QEL2_SLOWER)) {
        const uint64_t found = FindWindow();
        if (found != 0 && found != launcher) {
            placed = screen.WindowPlacement(found);
            if (placed.viewable) {
                game = found;
                break;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_NE(0u, game) << "no game window within " << 10 * QEL2_SLOWER << " s of PLAY\n" << Said();
    EXPECT_FALSE(screen.WindowPlacement(launcher).exists) << "the launcher's window is still there";
    EXPECT_EQ(800, placed.width);
    EXPECT_EQ(600, placed.height);
    if (screen.WindowManagerName().empty()) {
        EXPECT_EQ(stood.x, placed.x);
        EXPECT_EQ(stood.y, placed.y);
    }
    // The start page's background, once its page is up (the picture fits 16:9 in the window).
    bool background = false;
    while (!background && Clock::now() - clicked < std::chrono::seconds(40 * QEL2_SLOWER)) {
        std::vector<uint32_t> pixels;
        if (screen.CaptureScreen(placed.x + 100, placed.y + 150, 1, 1, pixels) && pixels.size() == 1) {
            const uint32_t p = pixels[0];
            background = std::abs(int(p & 0xFF) - 24) <= 2 && std::abs(int((p >> 8) & 0xFF) - 40) <= 2 &&
                         std::abs(int((p >> 16) & 0xFF) - 56) <= 2;
        }
        if (!background) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(background) << "the start page's background is not on the screen";
    // The page shows before it takes input: the key waits until it does.
    ASSERT_TRUE(WaitForStartPage()) << Said();
    // A window manager gives the focus to the window it activates.
    const std::string focus = screen.WindowManagerName().empty() ? "windowfocus" : "windowactivate";
    ASSERT_EQ(0, Xdo(focus + " --sync " + std::to_string(game)));
    ASSERT_EQ(0, Xdo("key Return"));
    EXPECT_EQ(0, m_child.Wait());
    EXPECT_NE(Said().find("Qel2 menus: in MainMenu"), std::string::npos) << Said();
}

TEST_F(WindowPlay, TheCloseButtonAsksAndYesEndsTheGame)
{
    // The close button is the window manager's: it asks the window to close (WM_DELETE_WINDOW).
    if (!std::getenv("QEL_TEST_WINDOW_MANAGER")) GTEST_SKIP() << "no window manager to close the window with";
    const uint64_t window = StartShown("--answer=YES");
    ASSERT_NE(0u, window) << "no window \"Qel 2\" was shown\n" << Said();
    ASSERT_TRUE(WaitForStartPage()) << Said();
    ASSERT_EQ(0, Xdo("windowactivate --sync " + std::to_string(window)));
    ASSERT_EQ(0, Xdo("key alt+F4"));
    const int code = m_child.Wait();
    const std::string said = Said();
    // The close only asks (the dialog "QuitDialog"); the answer YES ends the game.
    EXPECT_EQ(0, code) << said;
    EXPECT_NE(said.find("Qel2: the player quit after"), std::string::npos) << said;
}

// The window closed on the start page, before a device has chosen the menus: the quit
// question takes the keyboard there, Left moves to its "Yes" and Return ends the game. A
// question the keys cannot answer leaves the game running to the run's kill.
TEST_F(WindowWayOut, TheQuitQuestionOnTheStartPageTakesTheKeyboard)
{
    std::ofstream(m_folder / "start.txt") << "wait Start\nwait dialog:QuitDialog\nwait seconds:600\n0 end\n";
    uint64_t window = 0;
    ASSERT_NO_FATAL_FAILURE(StartFocused("--close-at-frame=420 --screenshot=wait:dialog:QuitDialog:" +
                                             (m_folder / "question.png").string(),
                                         m_folder / "question.png", 60 * QEL2_SLOWER, window));
    ASSERT_EQ(0, Xdo("key Left sleep 0.3 key Return"));
    const int code = m_child.Wait();
    const std::string said = Said();
    EXPECT_EQ(0, code) << said;
    EXPECT_NE(said.find("Qel2: the player quit after"), std::string::npos) << said;
}

// The main menu reached with the keyboard alone; its way back (Escape, tapped as quickly as
// the X server's test extension presses a key: down and up within a few milliseconds) asks
// the quit question, which the keyboard answers: Left to "Yes", Return. Back is a named
// button, after whose press the menus skip a frame: a quick tap's release must not fall there.
TEST_F(WindowWayOut, EscapeOnTheMainMenuAsksToQuitAndTheKeyboardAnswers)
{
    std::ofstream(m_folder / "start.txt") << "wait Start\n0 pad 4:ok\nwait maybe:FirstBootInit\n0 pad 4:ok\n"
                                             "wait Main\nwait dialog:QuitDialog\nwait seconds:600\n0 end\n";
    uint64_t window = 0;
    ASSERT_NO_FATAL_FAILURE(StartFocused("--screenshot=wait:Main:" + (m_folder / "main.png").string() +
                                             " --screenshot=wait:dialog:QuitDialog:" + (m_folder / "question.png").string(),
                                         m_folder / "main.png", 60 * QEL2_SLOWER, window));
    ASSERT_EQ(0, Xdo("key --delay 0 Escape"));
    ASSERT_TRUE(WaitForFile(m_folder / "question.png", 30 * QEL2_SLOWER)) << "Escape asked nothing\n" << Said();
    ASSERT_EQ(0, Xdo("key Left sleep 0.3 key Return"));
    const int code = m_child.Wait();
    const std::string said = Said();
    EXPECT_EQ(0, code) << said;
    EXPECT_NE(said.find("Qel2: the player quit after"), std::string::npos) << said;
    // The quit's last words hold the run's whole report, the menus' place among it.
    EXPECT_NE(said.find("Qel2 menus: in MainMenu, flow MainMenu, state Main\n"), std::string::npos) << said;
}

TEST_F(WindowPlay, F12WritesTheWindowsPictureIntoThePlayersScreenshotsFolder)
{
    uint64_t window = 0;
    ASSERT_NO_FATAL_FAILURE(StartFocused("--stop-in=MainMenu", m_folder / "start.png", 60 * QEL2_SLOWER, window));
    ASSERT_EQ(0, Xdo("keydown F12 sleep 0.1 keyup F12"));
    // The first screenshot of the player's folder (under the application data the game was
    // given), written whole within a few seconds.
    std::filesystem::path shot;
    const auto until = Clock::now() + std::chrono::seconds(20);
    while (shot.empty() && Clock::now() < until) {
        std::error_code error;
        for (auto it = std::filesystem::recursive_directory_iterator(m_folder / "appdata", error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
            if (it->path().filename() == "Qel2_00001.png" && it->path().parent_path().filename() == "Screenshots")
                shot = it->path();
        if (shot.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_EQ(0, Xdo("keydown Return sleep 0.1 keyup Return"));
    EXPECT_EQ(0, m_child.Wait());
    const std::string said = Said();
    ASSERT_FALSE(shot.empty()) << said;
    EXPECT_NE(said.find("Qel2: screenshot " + shot.string()), std::string::npos) << said;
    // The start page as the window showed it: 1280 x 720, its background at (100, 100).
    std::vector<uint8_t> rgba;
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(QelTest::ReadPngFile(shot.string(), rgba, width, height)) << said;
    ASSERT_EQ(1280u, width);
    ASSERT_EQ(720u, height);
    const uint8_t* p = &rgba[(size_t(100) * width + 100) * 4];
    EXPECT_NEAR(p[0], 0x18, 4);
    EXPECT_NEAR(p[1], 0x28, 4);
    EXPECT_NEAR(p[2], 0x38, 4);
}

// The menus are played with the pads and the keyboard; the mouse moves the system's cursor
// only. On the main menu (its focus on its first entry, the game modes) the mouse goes over
// the other entries and then the first, clicking each with its left, right and middle
// buttons and turning the wheel there, and last rests on the gallery's entry; then Down and
// Return are pressed on the keyboard. The clicks and turns all reached the game's window
// before the keys (the X server keeps one client's events in order, and the game's report
// counts them), yet the keys open the options, the entry below the first: no hover moved the
// focus, no click pressed an entry and no turn scrolled the bar.
TEST_F(WindowPlay, TheMouseOverTheMainMenuLeavesItsFocusToTheKeys)
{
    // The keyboard (device 4) starts the game, so that the menus take it from then on.
    std::ofstream(m_folder / "start.txt") << "wait Start\n0 pad 4:ok\nwait maybe:FirstBootInit\n0 pad 4:ok\n"
                                             "wait Main\nwait Options\n0 end\n";
    uint64_t window = 0;
    ASSERT_NO_FATAL_FAILURE(StartFocused("--screenshot=wait:Main:" + (m_folder / "main.png").string(),
                                         m_folder / "main.png", 60 * QEL2_SLOWER, window));
    const std::string game = std::to_string(window);
    // The middles of the main menu's entries 1 to 8 (two columns of 360 x 56 buttons and the
    // quit entry under them on the 1280 x 720 picture, which fills the window), then the
    // first entry's.
    const struct {
        int x, y;
    } entries[] = {{640, 348}, {640, 418}, {640, 488}, {1040, 278}, {1040, 348},
                   {1040, 418}, {1040, 488}, {840, 558}, {640, 278}};
    std::string moves;
    int presses = 0, turns = 0;
    for (const auto& e : entries) {
        moves += " mousemove --window " + game + " " + std::to_string(e.x) + " " + std::to_string(e.y) +
                 " click 1 click 3 click 2 click 5 sleep 0.2";
        presses += 3;
        ++turns;
    }
    moves += " click 4 mousemove --window " + game + " 1040 418";
    ++turns;
    // The pauses only give a game that took the mouse frames to show it: the keys come after
    // the mouse's events however slow the frames are.
    ASSERT_EQ(0, Xdo(moves.substr(1) + " sleep 1 key Down sleep 0.3 key Return"));
    EXPECT_EQ(0, m_child.Wait());
    const std::string said = Said();
    EXPECT_NE(said.find("Qel2 window mouse: " + std::to_string(presses) + " button presses, " + std::to_string(turns) +
                        " wheel turns\n"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("Qel2 menus: in MainMenu, flow MainMenu, state Options\n"), std::string::npos) << said;
}
