// Qel2 in its window on the sample installation: each check plays a committed input script (or
// only starts the game to its start page) and reads the pictures the game writes of its window
// on the way. Run on a virtual X server (skipped, saying so, without a display).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/render/gl/tests/PngRead.h"

namespace {

struct Picture {
    std::vector<uint8_t> rgba;
    uint32_t width = 0, height = 0;
    const uint8_t* At(uint32_t x, uint32_t y) const { return &rgba[(size_t(y) * width + x) * 4]; }
};

// Reads the picture a run wrote into `file`: false, saying why, when there is none or it is not
// of the window's size, `width` x `height` (`said`: what the run said, shown with a failure).
bool ReadShot(const std::string& file, uint32_t width, uint32_t height, Picture& picture, const std::string& said)
{
    if (!QelTest::ReadPngFile(file, picture.rgba, picture.width, picture.height)) {
        ADD_FAILURE() << "no picture read from " << file << "\n" << said;
        return false;
    }
    EXPECT_EQ(width, picture.width) << file;
    EXPECT_EQ(height, picture.height) << file;
    return picture.width == width && picture.height == height;
}

// How a run in the window is made beside its script and its pictures: the window's size (every
// picture is read at it), more switches, variables set for the run.
// The frames a run draws up to each screenshot: its picture is whole in the first, since every
// frame draws the display buffer from nothing; the one before keeps a frame's worth of margin.
constexpr int kDrawnBeforeShots = 2;
// What the window says when a picture it left out was read.
constexpr const char* kLeftOutRead = "render: a picture left out unseen was read";

struct Shooting {
    uint32_t width = 1280, height = 720;
    std::string extra, environment;
};

class WindowStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::random_device random;
        m_folder = std::filesystem::temp_directory_path() / ("qel2window" + std::to_string(random()));
        std::filesystem::create_directories(m_folder);
        std::ofstream(m_folder / "start.txt") << "wait Start\n0 end\n";
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    // Runs Qel2 with its settings in the test's folder; answers its exit code, its output in
    // `said`. A script's keys steer the test stage's straight, not a stage of bends: every
    // road stage is raced on the test stage unless the computer drives the player's car.
    // A run that writes screenshots draws its window's picture only in the frames just before
    // each: the software rasteriser's pixels were nearly all of these checks' CPU time, and
    // only the screenshots are looked at. A run whose window says a picture left out was read
    // (its screenshots may lack those draws) runs again drawing every frame, as does every run
    // under QEL_WINDOW_CHECK_DRAW_ALL=1 (to measure what leaving out saves, or to tell its
    // faults from the game's).
    int Run(const std::string& environment, const std::string& arguments, std::string& said)
    {
        const char* drawAll = std::getenv("QEL_WINDOW_CHECK_DRAW_ALL");
        const bool shots = arguments.find("--screenshot=") != std::string::npos && !(drawAll && *drawAll == '1');
        if (!shots) return RunOnce(environment, arguments, said);
        // The run again starts from the player's files as they were before it.
        namespace fs = std::filesystem;
        const fs::path before = m_folder / "appdata-before", config = m_folder / "config-before";
        std::error_code ignored;
        fs::remove_all(before, ignored);
        fs::remove_all(config, ignored);
        if (fs::exists(m_folder / "appdata")) fs::copy(m_folder / "appdata", before, fs::copy_options::recursive);
        if (fs::exists(m_folder / "config")) fs::copy(m_folder / "config", config, fs::copy_options::recursive);
        const int status =
            RunOnce(environment, "--draw-for-screenshots=" + std::to_string(kDrawnBeforeShots) + " " + arguments, said);
        if (said.find(kLeftOutRead) == std::string::npos) return status;
        fs::remove_all(m_folder / "appdata", ignored);
        fs::remove_all(m_folder / "config", ignored);
        if (fs::exists(before)) fs::rename(before, m_folder / "appdata");
        if (fs::exists(config)) fs::rename(config, m_folder / "config");
        return RunOnce(environment, arguments, said);
    }
    int RunOnce(const std::string& environment, const std::string& arguments, std::string& said)
    {
        const bool driven = arguments.find("--computer-drives-player") != std::string::npos;
        const std::string out = (m_folder / "said.txt").string();
        const std::string command = environment + " QEL_APPDATA=" + (m_folder / "appdata").string() +
                                    " XDG_CONFIG_HOME=" + (m_folder / "config").string() + " " QEL2_PROGRAM
                                    " --installation=" + m_installation + " --frame-time=0.04 --frames=3000 --no-window "
                                    "--input-script=" +
                                    (m_script.empty() ? (m_folder / "start.txt").string() : m_script) + " " +
                                    (driven ? "" : "--stage-stand-in=TestStage ") + arguments + " >" + out + " 2>&1";
        const int status = std::system(command.c_str());
        std::ifstream in(out);
        said.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return status == -1 ? -1 : (status >> 8) & 0xFF;
    }
    // Runs Qel2 in its window on `script` (a committed script's file name; empty: the
    // fixture's), writing each of `shots`' pictures at its wait ("Main+30": 30 frames into the
    // page Main): the run ends well, the driver reports no error on the way, and every picture
    // is read at the window's size. A failure stops the test when the call is wrapped in
    // ASSERT_NO_FATAL_FAILURE. What the run said is kept in `m_said`.
    void Shoot(const std::string& script, std::initializer_list<std::pair<std::string, Picture*>> shots,
               const Shooting& how = {})
    {
        if (!script.empty()) m_script = QEL2_SCRIPTS "/" + script;
        std::string arguments = "--game-window --windowed --resolution=" + std::to_string(how.width) + "x" +
                                std::to_string(how.height) + (how.extra.empty() ? "" : " " + how.extra);
        std::vector<std::string> files;
        for (const auto& shot : shots) {
            files.push_back((m_folder / ("shot" + std::to_string(files.size()) + ".png")).string());
            // An earlier run's picture is never read as this one's.
            std::error_code ignored;
            std::filesystem::remove(files.back(), ignored);
            arguments += " --screenshot=wait:" + shot.first + ":" + files.back();
        }
        ASSERT_EQ(0, Run(how.environment, arguments, m_said)) << m_said;
        EXPECT_EQ(m_said.find("OpenGL error"), std::string::npos) << m_said;
        size_t file = 0;
        for (const auto& [wait, picture] : shots) {
            SCOPED_TRACE("the picture at " + wait);
            ASSERT_TRUE(ReadShot(files[file++], how.width, how.height, *picture, m_said));
        }
    }
    // The one picture of a run, at `wait`.
    void Shoot(const std::string& script, const std::string& wait, Picture& picture, const Shooting& how = {})
    {
        Shoot(script, {{wait, &picture}}, how);
    }
    static bool HasDisplay() { return std::getenv("DISPLAY") != nullptr; }

    std::filesystem::path m_folder;
    std::string m_script; // the input script (empty: to "Start" and end)
    std::string m_installation = QEL2_SAMPLE;
    std::string m_said; // what the last run of `Shoot` said
};

// The single stage, driven by the committed script into the race.
class WindowRace : public WindowStart {
protected:
    void SetUp() override
    {
        WindowStart::SetUp();
        m_script = QEL2_SCRIPTS "/window_race.txt";
    }

    // The race's frame two seconds into the stage, taken in the game's window; every program
    // of the world's effects compiled and the driver said no error. `extra`: more switches.
    void ShootTheRace(Picture& picture, std::string& said, uint32_t width = 1280, uint32_t height = 720,
                      const std::string& extra = "")
    {
        Shoot("", "Game+150", picture, {.width = width, .height = height, .extra = extra});
        said = m_said;
        EXPECT_EQ(said.find("fallback program"), std::string::npos) << said;
    }
};

// The single stage raced to its end (the committed stage results script): the end-race page
// and the stage results page over the finished race.
class WindowRaceEnd : public WindowStart {
protected:
    void SetUp() override
    {
        WindowStart::SetUp();
        m_script = QEL2_SCRIPTS "/stage_results.txt";
    }
};

// The career's first event raced in the white a new career buys and puts on its car (the
// committed career race paint script): the race paints the player's livery on the GPU into
// the body's picture, which the screen shows.
class WindowCareerRace : public WindowStart {
protected:
    void SetUp() override
    {
        WindowStart::SetUp();
        m_script = QEL2_SCRIPTS "/career_race_paint.txt";
    }
};

// The menu pages reached by their committed window scripts (each test names its own).
class WindowMenuPages : public WindowStart {};

// The championship raced through its first rally to its standings (the committed window
// championship standings script).
class WindowChampionship : public WindowStart {
protected:
    void SetUp() override
    {
        WindowStart::SetUp();
        m_script = QEL2_SCRIPTS "/window_championship_standings.txt";
    }
};

// The single stage paused into photo mode, its camera turned to the car's side (the committed
// window rims script).
class WindowRims : public WindowStart {
protected:
    void SetUp() override
    {
        WindowStart::SetUp();
        m_script = QEL2_SCRIPTS "/window_rims.txt";
    }
};

// Photo mode opened in the single stage (the committed window photo script): its first preset
// grades the picture, then the vignetting is switched off with the camera left where it was.
class WindowPhoto : public WindowStart {
protected:
    void SetUp() override
    {
        WindowStart::SetUp();
        m_script = QEL2_SCRIPTS "/window_photo.txt";
    }
};

// The same single stage laid on the sample's generated stage: the test's installation is the
// sample's archive whose graphic description of the stand-in stage the window's runs race
// (key "TestStage") names "SampleStage", the stage trackgen builds from its centre line with
// the road's procedural picture over its ribbon.
class WindowGeneratedStage : public WindowRace {
protected:
    void SetUp() override
    {
        WindowRace::SetUp();
        const std::filesystem::path files = m_folder / "files", installation = m_folder / "installation";
        ASSERT_EQ(0, Shell(std::string(MIXTOOL " extract " QEL2_SAMPLE "/data.mix ") + files.string() + " >/dev/null"));
        std::ifstream in(QEL2_TRACKS_SOURCE);
        std::string tracks((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string from = "<Track key=\"TestStage\" id=\"TestStage\">";
        const size_t at = tracks.find(from);
        ASSERT_NE(at, std::string::npos) << "the stage the script races is described in " QEL2_TRACKS_SOURCE;
        tracks.replace(at, from.size(), "<Track key=\"TestStage\" id=\"SampleStage\">");
        std::ofstream(m_folder / "Tracks.xml") << tracks;
        ASSERT_EQ(0, Shell(std::string(BMLTOOL " to-bml ") + (m_folder / "Tracks.xml").string() + " " +
                           (files / "Data" / "Tracks" / "Tracks.bml").string()));
        std::filesystem::create_directories(installation);
        ASSERT_EQ(0, Shell(std::string(MIXTOOL " create ") + (installation / "data.mix").string() + " " +
                           files.string() + " >/dev/null"));
        std::ofstream(installation / "mixfiles.lst") << "data.mix\n";
        m_installation = installation.string();
    }
    static int Shell(const std::string& command)
    {
        const int status = std::system(command.c_str());
        return status == -1 ? -1 : (status >> 8) & 0xFF;
    }
};

// Shares of a rectangle's pixels that pass a test, in per cent.
template <typename Test>
double Share(const Picture& picture, uint32_t left, uint32_t top, uint32_t right, uint32_t bottom, Test test)
{
    uint32_t passed = 0;
    for (uint32_t y = top; y < bottom; ++y)
        for (uint32_t x = left; x < right; ++x) passed += test(picture.At(x, y)) ? 1 : 0;
    return 100.0 * passed / (double(right - left) * (bottom - top));
}

// How far a rectangle's ink stands out from the rest of it: the ratio of the two parts' mean
// relative luminances (sRGB made linear, each plus 0.05), 1 for no difference, 21 for black on
// white; 0 when either part is empty.
template <typename Test>
double InkContrast(const Picture& picture, uint32_t left, uint32_t top, uint32_t right, uint32_t bottom, Test ink)
{
    const auto linear = [](int v) {
        const double c = v / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    double sums[2] = {0, 0};
    uint32_t counts[2] = {0, 0};
    for (uint32_t y = top; y < bottom; ++y)
        for (uint32_t x = left; x < right; ++x) {
            const uint8_t* p = picture.At(x, y);
            const int part = ink(p) ? 0 : 1;
            sums[part] += 0.2126 * linear(p[0]) + 0.7152 * linear(p[1]) + 0.0722 * linear(p[2]);
            ++counts[part];
        }
    if (counts[0] == 0 || counts[1] == 0) return 0.0;
    const double a = sums[0] / counts[0] + 0.05, b = sums[1] / counts[1] + 0.05;
    return a > b ? a / b : b / a;
}

// The sample's colours as lit (see the sample's README): the sky's gradient from its horizon
// (200, 220, 240) to its zenith (110, 160, 220); tarmac (90, 90, 95) and the verge's grass
// (60, 110, 50) under the sun; the car's paint (200, 30, 30).
bool IsSky(const uint8_t* p) { return p[2] >= 150 && p[2] >= p[1] && p[2] >= p[0] + 15; }
bool IsTarmac(const uint8_t* p)
{
    const int r = p[0], g = p[1], b = p[2];
    return std::max({r, g, b}) - std::min({r, g, b}) <= 16 && r >= 60 && r <= 130;
}
bool IsRoadOrVerge(const uint8_t* p)
{
    const int r = p[0], g = p[1], b = p[2];
    const bool grass = g >= 70 && g >= r + 25 && g >= b + 15;
    return IsTarmac(p) || grass;
}

// The start page's title ink.
bool IsWhite(const uint8_t* p) { return p[0] >= 224 && p[1] >= 224 && p[2] >= 224; }
bool IsPaint(const uint8_t* p) { return p[0] >= 150 && p[1] <= 70 && p[2] <= 70; }

// The gravel shoulders' (150, 120, 80) as lit: red over green over blue.
bool IsGravel(const uint8_t* p) { return p[0] >= p[1] + 12 && p[1] >= p[2] + 12 && p[0] >= 90; }

// The rims' silver (0.72, 0.72, 0.75) as lit and warmed by photo mode's first preset (its
// colour table over the scene's colours): a mid grey (133, 125, 118), a touch more red than
// green, more green than blue (the tarmac as warm is darker, the sky far bluer, the body's
// white livery in shade yellower or lighter).
bool IsRimSilver(const uint8_t* p)
{
    const int r = p[0], g = p[1], b = p[2];
    return r >= 122 && r <= 146 && r - g >= 4 && r - g <= 12 && r - b >= 9 && r - b <= 20 && g - b >= 3 && g - b <= 11;
}
// The tyres' rubber (0.1, 0.1, 0.1) as lit, through photo mode's first preset: near black,
// without colour (the cabin's dark glass is lighter and bluer).
bool IsTyreBlack(const uint8_t* p)
{
    const int high = std::max({p[0], p[1], p[2]}), low = std::min({p[0], p[1], p[2]});
    return high <= 30 && high - low <= 6;
}

// A patch of touching pixels of one kind: its count and bounding box (right and bottom
// inclusive).
struct Patch {
    uint32_t pixels = 0, left = 0, top = 0, right = 0, bottom = 0;
};

// The tyre's black at a pixel and five rows above and below it: the tyres' rubber, not the
// livery's thin black edges, which a wheel standing whole under the body touches.
auto ThickTyreBlackIn(const Picture& picture)
{
    return [&picture](const uint8_t* p) {
        const size_t at = size_t(p - picture.At(0, 0)) / 4;
        const uint32_t y = uint32_t(at / picture.width), x = uint32_t(at % picture.width);
        return IsTyreBlack(p) && y >= 5 && y + 5 < picture.height && IsTyreBlack(picture.At(x, y - 5)) &&
               IsTyreBlack(picture.At(x, y + 5));
    };
}

// The patches of at least `least` pixels that pass a test (neighbours across the four sides).
template <typename Test>
std::vector<Patch> Patches(const Picture& picture, Test test, uint32_t least)
{
    std::vector<Patch> patches;
    std::vector<bool> seen(size_t(picture.width) * picture.height, false);
    std::vector<std::pair<uint32_t, uint32_t>> stack;
    for (uint32_t y = 0; y < picture.height; ++y)
        for (uint32_t x = 0; x < picture.width; ++x) {
            if (seen[size_t(y) * picture.width + x] || !test(picture.At(x, y))) continue;
            Patch patch{0, x, y, x, y};
            seen[size_t(y) * picture.width + x] = true;
            stack.assign(1, {x, y});
            while (!stack.empty()) {
                const auto [px, py] = stack.back();
                stack.pop_back();
                ++patch.pixels;
                patch.left = std::min(patch.left, px);
                patch.right = std::max(patch.right, px);
                patch.top = std::min(patch.top, py);
                patch.bottom = std::max(patch.bottom, py);
                const std::pair<int64_t, int64_t> next[] = {{px - 1, py}, {px + 1, py}, {px, py - 1}, {px, py + 1}};
                for (const auto& [nx, ny] : next) {
                    if (nx < 0 || ny < 0 || nx >= picture.width || ny >= picture.height) continue;
                    const size_t at = size_t(ny) * picture.width + size_t(nx);
                    if (seen[at] || !test(picture.At(uint32_t(nx), uint32_t(ny)))) continue;
                    seen[at] = true;
                    stack.push_back({uint32_t(nx), uint32_t(ny)});
                }
            }
            if (patch.pixels >= least) patches.push_back(patch);
        }
    return patches;
}

// What the tarmac of a rectangle shows: of the pairs of neighbouring tarmac pixels along its
// rows, the share (per cent) whose brightness differs; the spread of the tarmac's brightness
// from its 5th to its 95th percentile against its median (per cent); the mean excess of blue
// over red.
struct TarmacLook {
    size_t pairs = 0;
    double differing = 0.0, spread = 0.0, blueOverRed = 0.0;
};

TarmacLook LookOfTarmac(const Picture& picture, uint32_t left, uint32_t top, uint32_t right, uint32_t bottom)
{
    TarmacLook look;
    std::vector<int> brightness;
    size_t differing = 0;
    double blueOverRed = 0.0;
    for (uint32_t y = top; y < bottom; ++y)
        for (uint32_t x = left; x + 1 < right; ++x) {
            const uint8_t *a = picture.At(x, y), *b = picture.At(x + 1, y);
            if (!IsTarmac(a)) continue;
            brightness.push_back(a[0] + a[1] + a[2]);
            blueOverRed += int(a[2]) - int(a[0]);
            if (!IsTarmac(b)) continue;
            ++look.pairs;
            differing += (a[0] + a[1] + a[2]) != (b[0] + b[1] + b[2]) ? 1 : 0;
        }
    if (brightness.empty() || look.pairs == 0) return look;
    std::sort(brightness.begin(), brightness.end());
    const size_t n = brightness.size();
    look.differing = 100.0 * double(differing) / double(look.pairs);
    look.spread = 100.0 * (brightness[n - 1 - n / 20] - brightness[n / 20]) / double(std::max(brightness[n / 2], 1));
    look.blueOverRed = blueOverRed / double(n);
    return look;
}


// The white ink of a line of text in a rectangle: its pixels, the first and last columns it
// takes, and the gaps between its words (runs of at least 10 inkless columns between inked
// ones: wider than any gap between the letters of a word at these sizes).
struct Ink {
    uint32_t pixels = 0, left = 0, right = 0, wordGaps = 0;
    uint32_t Width() const { return pixels == 0 ? 0 : right - left + 1; }
};

// Inkless columns between words (`wordGap`): a blank of the texts drawn 24 high or more is
// wider than 10, of those drawn 18 to 22 high wider than 6, and the room between two letters
// narrower.
constexpr uint32_t kWordGap = 10, kSmallWordGap = 6;
// Of texts 24 high whose blanks stand between round letters ("the stage").
constexpr uint32_t kNarrowWordGap = 8;

// The ink `inked` tells in a rectangle, read column by column as `Ink` holds it.
template <typename Inked>
Ink InkWhere(const Picture& picture, uint32_t left, uint32_t top, uint32_t right, uint32_t bottom,
             uint32_t wordGap, Inked inked)
{
    Ink ink;
    uint32_t gap = 0;
    bool started = false;
    for (uint32_t x = left; x < right; ++x) {
        uint32_t column = 0;
        for (uint32_t y = top; y < bottom; ++y) column += inked(picture.At(x, y)) ? 1 : 0;
        if (column == 0) {
            ++gap;
            continue;
        }
        if (!started) ink.left = x;
        else if (gap >= wordGap) ++ink.wordGaps;
        started = true;
        ink.right = x;
        ink.pixels += column;
        gap = 0;
    }
    return ink;
}

Ink InkOf(const Picture& picture, uint32_t left, uint32_t top, uint32_t right, uint32_t bottom,
          uint32_t wordGap = kWordGap)
{
    return InkWhere(picture, left, top, right, bottom, wordGap, IsWhite);
}

void ExpectNear(const uint8_t* p, int r, int g, int b, int tolerance)
{
    EXPECT_NEAR(p[0], r, tolerance);
    EXPECT_NEAR(p[1], g, tolerance);
    EXPECT_NEAR(p[2], b, tolerance);
}

} // namespace

// The picture written at the frame the input script reaches "Start" shows the start page's
// background, its title in white and the focused button's colour, edge to edge.
TEST_F(WindowStart, TheStartPageShowsItsBackgroundTitleAndFocusedButton)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    Picture picture;
    ASSERT_NO_FATAL_FAILURE(Shoot("", "Start", picture));
    // The page's background, 0x182838.
    ExpectNear(picture.At(100, 100), 0x18, 0x28, 0x38, 4);
    // The title's glyphs: white over at least 5 % of its rectangle.
    uint32_t white = 0;
    for (uint32_t y = 208; y < 248; ++y)
        for (uint32_t x = 476; x < 804; ++x) {
            if (IsWhite(picture.At(x, y))) ++white;
        }
    EXPECT_GE(white * 20, uint32_t(804 - 476) * (248 - 208)) << white << " white pixels";
    // The focused button over (460, 440), 360 x 56: 0x4080C0 at alpha 0xF0 over the
    // background, edge to edge, and the background just outside it.
    const int r = (0x40 * 0xF0 + 0x18 * 0x0F) / 255, g = (0x80 * 0xF0 + 0x28 * 0x0F) / 255,
              b = (0xC0 * 0xF0 + 0x38 * 0x0F) / 255;
    for (const auto& [x, y] : {std::pair{460u, 440u}, {819u, 440u}, {460u, 495u}, {819u, 495u}, {640u, 468u}})
        ExpectNear(picture.At(x, y), r, g, b, 4);
    for (const auto& [x, y] : {std::pair{459u, 468u}, {820u, 468u}, {640u, 439u}, {640u, 496u}})
        ExpectNear(picture.At(x, y), 0x18, 0x28, 0x38, 4);
}

// The start page's title in white, its four words apart inside its rectangle; nothing else on
// the page is white.
TEST_F(WindowStart, TheTitleIsWrittenWordByWordInsideItsRectangleAndNothingElseOnThePageIsWhite)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    Picture picture;
    ASSERT_NO_FATAL_FAILURE(Shoot("", "Start", picture));
    const auto white = IsWhite;
    const auto inTitle = [](uint32_t x, uint32_t y) { return x >= 476 && x < 804 && y >= 208 && y < 248; };
    // White only inside the title's rectangle; there, the columns the ink takes (and its rows,
    // printed).
    uint32_t outside = 0, top = 720, bottom = 0;
    std::vector<bool> inked(1280, false);
    for (uint32_t y = 0; y < 720; ++y)
        for (uint32_t x = 0; x < 1280; ++x) {
            const uint8_t* p = picture.At(x, y);
            if (!inTitle(x, y)) {
                outside += white(p) ? 1 : 0;
                continue;
            }
            if (white(p)) {
                inked[x] = true;
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    EXPECT_EQ(0u, outside) << "white pixels outside the title";
    // The ink's runs of columns: a glyph or a few touching ones each; the title's four words
    // stand apart by the widest gaps (a space is wider than any gap between letters).
    uint32_t runs = 0, wordGaps = 0, gap = 0;
    for (uint32_t x = 476; x < 804; ++x) {
        if (inked[x]) {
            if (runs > 0 && gap >= 10) ++wordGaps;
            if (runs == 0 || gap > 0) ++runs;
            gap = 0;
        } else {
            ++gap;
        }
    }
    EXPECT_GE(runs, 12u) << "runs of inked columns";
    EXPECT_EQ(3u, wordGaps) << "gaps between the title's words";
    std::printf("title: %u runs of ink, %u word gaps, ink rows %u to %u\n", runs, wordGaps, top, bottom);
}

// At 4:3 the start page's 16:9 picture stands between black bars above and below it.
TEST_F(WindowStart, AtFourByThreeTheSixteenByNinePictureHasBlackBarsAboveAndBelow)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    Picture picture;
    ASSERT_NO_FATAL_FAILURE(Shoot("", "Start", picture, {.width = 1024, .height = 768}));
    // 97 rows at the top, 96 at the bottom; the page's background between them.
    for (uint32_t x : {0u, 512u, 1023u}) {
        for (uint32_t y : {0u, 50u, 96u, 672u, 700u, 767u}) {
            SCOPED_TRACE(testing::Message() << x << ", " << y);
            ExpectNear(picture.At(x, y), 0, 0, 0, 0);
        }
        for (uint32_t y : {97u, 671u}) {
            SCOPED_TRACE(testing::Message() << x << ", " << y);
            ExpectNear(picture.At(x, y), 0x18, 0x28, 0x38, 4);
        }
    }
}

// The main menu (the committed window main menu script): each of its nine items carries its
// name in white inside its bar, the first ("Game modes") its two words; the page's title
// over them is "Main menu", two words and none of the items' labels: an item's name of one
// word differs from it by its words, and the title showing the name of two words would be as
// wide as that label's ink grown from the labels' height to the title's (the page draws both
// in the same face, the labels 24 high, the title 28).
TEST_F(WindowStart, EveryItemOfTheMainMenuShowsItsName)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    Picture picture;
    ASSERT_NO_FATAL_FAILURE(Shoot("window_main_menu.txt", "Main+30", picture));
    // The bars' places (360 x 56, two columns of four and the quit entry under the first, every
    // bar above the nav bar's row of buttons at 600) and the words of each item's name.
    struct Item {
        const char* name;
        uint32_t x, y, words;
    };
    const Item items[] = {{"Game modes", 460, 250, 2}, {"Options", 460, 320, 1}, {"Academy", 460, 390, 1},
                          {"Extras", 460, 460, 1},     {"Career", 860, 250, 1},  {"Online", 860, 320, 1},
                          {"Gallery", 860, 390, 1},    {"Party", 860, 460, 1},   {"Quit", 460, 530, 1}};
    for (const Item& item : items) EXPECT_LE(item.y + 56, 600u) << item.name << ": under the nav bar";
    // The title's line (its text box at (476, 128), 328 x 40).
    const Ink title = InkOf(picture, 476, 128, 804, 168);
    ASSERT_GE(title.pixels, 200u) << "the title's ink";
    EXPECT_EQ(1u, title.wordGaps) << "the title's words";
    for (const Item& item : items) {
        SCOPED_TRACE(item.name);
        // The label's text box inside the bar.
        const Ink label = InkOf(picture, item.x + 16, item.y + 8, item.x + 344, item.y + 48);
        EXPECT_GE(label.pixels, 150u) << "the label's ink";
        EXPECT_GE(label.Width(), 40u) << "the label's width";
        EXPECT_EQ(item.words - 1, label.wordGaps) << "the label's words";
        if (label.Width() == 0) continue;
        const double asLabel = double(title.Width()) / (label.Width() * 28.0 / 24.0);
        if (label.wordGaps == title.wordGaps) {
            EXPECT_TRUE(asLabel < 0.94 || asLabel > 1.06) << "the title is as wide as this label: " << asLabel;
        }
        std::printf("%s: %u pixels of ink over %u columns; the title %.2f of its width\n",
                    item.name, label.pixels, label.Width(), asLabel);
    }
}

// A committed script played once for all the tests of a fixture, with the pictures of its pages
// written on the way (each fixture's `Shot` names the script and the screenshot options, the
// pictures named under the folder given).
class WindowScriptPictures : public WindowStart {
protected:
    static void SetUpTestSuite()
    {
        s_ran = false;
        s_status = -1;
        s_said.clear();
    }
    // Each suite names its script and the screenshots its run writes ("@" standing for the
    // pictures' folder).
    WindowScriptPictures(const char* script, const char* extra) : m_scriptName(script), m_extra(extra) {}

    // The picture of `file` written by the suite's one run, of the window at 1280 x 720.
    bool Shot(const char* file, Picture& picture)
    {
        if (!s_ran) {
            s_ran = true;
            s_folder = m_folder.string() + "-shots";
            std::filesystem::create_directories(s_folder);
            m_script = std::string(QEL2_SCRIPTS "/") + m_scriptName;
            std::string arguments = std::string("--game-window --windowed --resolution=1280x720 ") + m_extra;
            for (size_t at = arguments.find('@'); at != std::string::npos; at = arguments.find('@', at))
                arguments.replace(at, 1, s_folder);
            s_status = Run("", arguments, s_said);
        }
        EXPECT_EQ(0, s_status) << s_said;
        EXPECT_EQ(s_said.find("OpenGL error"), std::string::npos) << s_said;
        return ReadShot(s_folder + "/" + file, 1280, 720, picture, s_said);
    }
    static void TearDownTestSuite()
    {
        std::error_code ignored;
        if (!s_folder.empty()) std::filesystem::remove_all(s_folder, ignored);
        s_folder.clear();
    }
    static inline bool s_ran = false;
    static inline int s_status = -1;
    static inline std::string s_folder, s_said;

private:
    const char* m_scriptName;
    const char* m_extra;
};

// The single stage played by its committed script (scripts/single_stage.txt) with the pictures
// of its pages taken on the way: the game-mode page it starts from and the stage results after
// the finish. The race runs once for every test of the fixture.
class WindowSingleStage : public WindowScriptPictures {
protected:
    WindowSingleStage()
        : WindowScriptPictures("single_stage.txt",
                               "--screenshot=wait:GameMode+5:@/mode.png --screenshot=wait:Results+5:@/results.png")
    {
    }
};

// A new career started and a member of staff hired (scripts/career_office_hire.txt), with the
// pictures of the team's and its four people's pages, each as it opens, of the career's hub,
// of the office as the player first opens it and of the staff hiring page.
class WindowNewCareer : public WindowScriptPictures {
protected:
    WindowNewCareer()
        : WindowScriptPictures("career_office_hire.txt",
                               "--answer=YES --screenshot=wait:CareerTeam+5:@/team.png "
                               "--screenshot=wait:CareerDriver+5:@/driver.png "
                               "--screenshot=wait:CareerCodriver+5:@/codriver.png "
                               "--screenshot=wait:CareerTeamManager+5:@/manager.png "
                               "--screenshot=wait:CareerChiefEngineer+5:@/engineer.png "
                               "--screenshot=wait:CareerMainMenu+5:@/hub.png "
                               "--screenshot=wait:CareerOffice+5:@/office.png "
                               "--screenshot=wait:CareerStaff+5:@/staff.png")
    {
    }
};

// The separate letters of a line of ink in a rectangle: runs of inked columns between inkless
// ones (the names' face at this size keeps its letters apart), with `inked` telling ink.
template <typename Test>
uint32_t LettersOf(const Picture& picture, uint32_t left, uint32_t top, uint32_t right, uint32_t bottom, Test inked)
{
    uint32_t letters = 0;
    bool previous = false;
    for (uint32_t x = left; x < right; ++x) {
        bool column = false;
        for (uint32_t y = top; y < bottom && !column; ++y) column = inked(picture.At(x, y));
        if (column && !previous) ++letters;
        previous = column;
    }
    return letters;
}

// The game-mode page holds the five modes the sample runs, each bar with its name, and no bar
// besides them: the page's mode box under the last is no bar of the menu.
TEST_F(WindowSingleStage, TheGameModePageShowsItsFiveModesByNameAndNoEmptyBar)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    Picture picture;
    ASSERT_TRUE(Shot("mode.png", picture));
    struct Mode {
        const char* name;
        uint32_t y, words;
    };
    const Mode modes[] = {{"Single stage", 300, 2},
                          {"Super special stage", 360, 3},
                          {"Championship", 420, 1},
                          {"Time attack", 480, 2},
                          {"Single rally", 540, 2}};
    for (const Mode& mode : modes) {
        SCOPED_TRACE(mode.name);
        const Ink label = InkOf(picture, 476, mode.y + 8, 804, mode.y + 48);
        EXPECT_GE(label.pixels, 150u) << "the name's ink";
        EXPECT_EQ(mode.words - 1, label.wordGaps) << "the name's words";
    }
    // Under the last mode, where the box is placed (460, 610), the page's background only down
    // to the nav bar (from y 632, drawn over the page).
    for (const auto& [x, y] : {std::pair{470u, 620u}, {640u, 625u}, {810u, 630u}})
        ExpectNear(picture.At(x, y), 0x18, 0x28, 0x38, 4);
}

// The stage results' rows show each driver's whole name, as the database writes it, and the
// player's own row (the first: the rows follow the stage's times) stands out from the others.
TEST_F(WindowSingleStage, TheStageResultsShowEachDriversWholeName)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    Picture picture;
    ASSERT_TRUE(Shot("results.png", picture));
    // The rows of the table (at (210, 210), 34 apart), the driver's text box 180 into the row,
    // 300 x 28; the letters of each name without its blank. The player (Marc Aubert) leads;
    // the order of the simulated field behind him follows the run's draw, so the others'
    // names are read as a set: Owen Morgan, Sanna Laine (10 letters each), Eero Virta (9).
    // Bright ink over the rows' grey-blue (the player's row drawn in its own look): at the
    // rows' height (18) the lighter edges of two letters may meet.
    const auto light = [](const uint8_t* p) { return p[0] >= 200 && p[1] >= 200 && p[2] >= 200; };
    std::vector<uint32_t> letters;
    for (uint32_t r = 0; r < 4; ++r) {
        const uint32_t top = 210 + 34 * r;
        letters.push_back(LettersOf(picture, 390, top, 690, top + 28, light));
    }
    EXPECT_EQ(10u, letters[0]) << "the player's name's letters";
    std::sort(letters.begin() + 1, letters.end());
    EXPECT_EQ((std::vector<uint32_t>{9, 10, 10}), std::vector<uint32_t>(letters.begin() + 1, letters.end()))
        << "the other drivers' names' letters";
    // The player's row stands out: its own look's bright blue between the place and the name,
    // where no text is, over the other rows' dim grey-blue.
    const uint8_t* own = picture.At(330, 225);
    for (uint32_t r = 1; r < 4; ++r) {
        const uint8_t* other = picture.At(330, 225 + 34 * r);
        EXPECT_GE(int(own[2]), int(other[2]) + 40) << "row " << r << " against the player's";
    }
}

// The menu pages' texts as a person reads them: the ink of a label in its bar, none of it in
// the gap to the next bar (the label ran out of its bar there), its words.
struct Bar {
    const char* name;
    uint32_t x, y, width, height, words;
};

// A rectangle holds no white ink: the gap between two bars or past the last one.
bool Inkless(const Picture& picture, uint32_t left, uint32_t top, uint32_t right, uint32_t bottom)
{
    return InkOf(picture, left, top, right, bottom).pixels == 0;
}

// Each bar carries its label: ink inside its text box (8 px in from the bar's left, 6 px
// down), its words, no ink in the `gap` columns right of the bar, and the bar's colour past
// the label's last column (a bar narrower than its label ends under it).
void ExpectLabelsInTheirBars(const Picture& picture, const Bar* bars, size_t count, uint32_t gap, uint32_t least,
                             uint32_t wordGap = kWordGap)
{
    for (size_t i = 0; i < count; ++i) {
        const Bar& bar = bars[i];
        SCOPED_TRACE(bar.name);
        const Ink label = InkOf(picture, bar.x + 1, bar.y + 1, bar.x + bar.width - 1, bar.y + bar.height - 1, wordGap);
        EXPECT_GE(label.pixels, least) << "the label's ink";
        EXPECT_EQ(bar.words - 1, label.wordGaps) << "the label's words";
        EXPECT_TRUE(Inkless(picture, bar.x + bar.width, bar.y, bar.x + bar.width + gap, bar.y + bar.height))
            << "the label runs out of its bar";
        // The bar itself reaches past the label's end: above the text, just right of its last
        // column, the bar's own colour as at its left end.
        if (label.pixels > 0 && label.right + 4 < bar.x + bar.width) {
            const uint8_t* left = picture.At(bar.x + 3, bar.y + 3);
            const uint8_t* past = picture.At(label.right + 4, bar.y + 3);
            for (int c = 0; c < 3; ++c) EXPECT_NEAR(int(left[c]), int(past[c]), 6) << "the bar ends before its label";
        }
        std::printf("%s: %u pixels of ink over %u columns from %u\n", bar.name, label.pixels, label.Width(), label.left);
    }
}

// The party's player count and driver pages (the committed window party pages script) keep
// each label inside its bar.
TEST_F(WindowMenuPages, ThePartysCountAndDriverPagesShowTheirLabelsInsideTheirBars)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    Picture count, drivers;
    ASSERT_NO_FATAL_FAILURE(
        Shoot("window_party_pages.txt", {{"PlayerNumber+30", &count}, {"DriverSel+30", &drivers}}));
    {
        SCOPED_TRACE("the player count's page");
        const Picture& picture = count;
        // Three bars of 180 x 48 side by side from (80, 130), 10 px apart: each shows its
        // count, one digit.
        const Bar counts[] = {{"2", 80, 130, 180, 48, 1}, {"3", 270, 130, 180, 48, 1}, {"4", 460, 130, 180, 48, 1}};
        ExpectLabelsInTheirBars(picture, counts, 3, 10, 40, kSmallWordGap);
    }
    {
        SCOPED_TRACE("the driver page");
        const Picture& picture = drivers;
        // The six drivers' cards (360 x 48, two lines of three from (80, 130), 10 px and
        // 8 px apart), each with the driver's first name and surname.
        const Bar cards[] = {{"Marc Aubert", 80, 130, 360, 48, 2}, {"Sanna Laine", 450, 130, 360, 48, 2},
                             {"Owen Morgan", 820, 130, 360, 48, 2}, {"Eero Virta", 80, 186, 360, 48, 2},
                             {"Lena Novak", 450, 186, 360, 48, 2},  {"Tomas Reyes", 820, 186, 360, 48, 2}};
        ExpectLabelsInTheirBars(picture, cards, 6, 10, 150, kSmallWordGap);
        // The two players' tabs at the bottom (170 x 56 from (80, 560), 10 px apart): "Player
        // 1" and "Player 2", each inside its own tab.
        const Bar players[] = {{"Player 1", 80, 560, 170, 56, 2}, {"Player 2", 260, 560, 170, 56, 2}};
        ExpectLabelsInTheirBars(picture, players, 2, 10, 150, kSmallWordGap);
        // Two players, two tabs: where a third and a fourth would stand (from (440, 560) and
        // (620, 560)), the page's background only.
        const auto background = [](const uint8_t* p) {
            return std::abs(p[0] - 0x18) <= 4 && std::abs(p[1] - 0x28) <= 4 && std::abs(p[2] - 0x38) <= 4;
        };
        EXPECT_EQ(100.0, Share(picture, 440, 560, 790, 616, background)) << "the third and fourth players' tabs";
    }
}

// The time attack's ghost page (the committed window ghost page script): its three choices'
// bars (370 x 48 side by side from (80, 130), 10 px apart), the last "Downloaded ghost", keep
// their labels inside; the nav bar under it shows the page's two buttons and no empty one above.
TEST_F(WindowMenuPages, TheGhostPagesChoicesStayInsideTheirBars)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    Picture picture;
    ASSERT_NO_FATAL_FAILURE(Shoot("window_ghost_page.txt", "GhostSel+30", picture));
    const Bar ghosts[] = {{"None", 80, 130, 370, 48, 1}, {"Your ghost", 460, 130, 370, 48, 2},
                          {"Downloaded ghost", 840, 130, 370, 48, 2}};
    ExpectLabelsInTheirBars(picture, ghosts, 3, 10, 80, kSmallWordGap);
    // The nav bar shows the page's buttons, each with its text: "Confirm" (200 x 48 at
    // (600, 652)) and "Back" beside it (at (820, 652)); nothing above them, where the bar's
    // movie holds a button the page's list leaves out (at (600, 600)): the colours there are
    // the ones just left of it, row by row.
    const Bar buttons[] = {{"Confirm", 600, 652, 200, 48, 1}, {"Back", 820, 652, 200, 48, 1}};
    ExpectLabelsInTheirBars(picture, buttons, 2, 10, 80, kSmallWordGap);
    uint32_t differing = 0;
    for (uint32_t y = 600; y < 648; ++y) {
        const uint8_t* beside = picture.At(570, y);
        for (uint32_t x = 600; x < 800; ++x) {
            const uint8_t* p = picture.At(x, y);
            differing += std::abs(p[0] - beside[0]) > 6 || std::abs(p[1] - beside[1]) > 6 || std::abs(p[2] - beside[2]) > 6;
        }
    }
    EXPECT_EQ(0u, differing) << "pixels of a button above the confirm";
}

// The championship's standings after its first rally (the committed window championship
// standings script, the coast rally raced by the player's computer driver, its road stages on
// the test stage's straight in their stead: the page checked is the standings', not the
// stages'): the header's lines, each in the page's panel
// (from x 190 to 1090): the event's name on the first ("Custom championship, QEL
// Championship"), the rally just run on the line under it ("Coast Rally", two words), not
// drawn over each other.
TEST_F(WindowChampionship, TheStandingsHeaderShowsTheEventAndTheRallyOnLinesOfTheirOwn)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    Picture picture;
    ASSERT_NO_FATAL_FAILURE(Shoot("", "ChampionshipStandings+30", picture, {.extra = "--frames=40000 --computer-drives-player --stage-stand-in=TestStage"}));
    // The event's line (its text box at (210, 130), 860 x 36) and the rally's under it (at
    // (210, 170)).
    const Ink event = InkOf(picture, 200, 130, 1090, 166, kSmallWordGap);
    const Ink rally = InkOf(picture, 200, 170, 1090, 206, kSmallWordGap);
    EXPECT_GE(event.pixels, 600u) << "the event's ink";
    EXPECT_EQ(3u, event.wordGaps) << "the event's words";
    EXPECT_GE(rally.pixels, 150u) << "the rally's ink";
    EXPECT_EQ(1u, rally.wordGaps) << "the rally's words";
    // The event's name is the longer: drawn over each other, the two would be one line as
    // wide as the longer.
    EXPECT_GT(event.Width(), rally.Width() * 2) << "the event's line against the rally's";
    EXPECT_TRUE(Inkless(picture, 1090, 130, 1280, 206)) << "the header runs out of the panel";
    std::printf("the event: %u pixels of ink over %u columns, %u gaps; the rally: %u over %u, %u gaps\n", event.pixels,
                event.Width(), event.wordGaps, rally.pixels, rally.Width(), rally.wordGaps);
}

// The menus' bars, as read further down.
bool IsBar(const uint8_t* p);

// The nav bar along the screen's bottom right: its buttons' bars along the row above (y 603)
// and the row below (y 655), each bar's start and width as drawn, and each button's text
// inside its bar with its words.
using Runs = std::vector<std::pair<uint32_t, uint32_t>>;
void ExpectNavBar(const Picture& picture, const Runs& above, const Runs& below, const std::vector<Bar>& buttons)
{
    const auto barsAlong = [&](uint32_t y) {
        Runs runs;
        for (uint32_t x = 560; x < 1280; ++x) {
            if (!IsBar(picture.At(x, y))) continue;
            if (runs.empty() || runs.back().first + runs.back().second != x) runs.push_back({x, 0});
            ++runs.back().second;
        }
        return runs;
    };
    EXPECT_EQ(above, barsAlong(603)) << "the buttons above";
    EXPECT_EQ(below, barsAlong(655)) << "the buttons below";
    for (const Bar& button : buttons) {
        SCOPED_TRACE(button.name);
        const Ink ink = InkOf(picture, button.x - 20, button.y + 4, button.x + button.width + 20, button.y + button.height - 4);
        EXPECT_GE(ink.pixels, 80u) << "the button's text";
        EXPECT_EQ(button.words - 1, ink.wordGaps) << "the text's words";
        EXPECT_GE(ink.left, button.x) << "the text runs out of its bar";
        EXPECT_LT(ink.right + 4, button.x + button.width) << "the text runs out of its bar";
        std::printf("the nav bar's %s from column %u to %u\n", button.name, ink.left, ink.right);
    }
}

// The championship calendar (the committed championship calendar script), its first row
// focused: the panel shows the focused rally's picture over its whole size (the sample
// rally's old town, (170, 150, 130), over a grey road band along its bottom quarter,
// (60, 60, 60)), no white box of a picture the page never fills under it; the nav bar's
// buttons each in its own place (200 wide, 20 apart: "Start", "Edit rally" and "Random" from
// x 600, 820 and 1040 above, "Back" and "Official" from 820 and 1040 below), none run into
// another, each text inside its bar.
TEST_F(WindowChampionship, TheCalendarShowsTheRallysPictureAndItsNavButtonsInTheirPlaces)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    Picture picture;
    ASSERT_NO_FATAL_FAILURE(Shoot("championship_calendar.txt", "Calendar+11", picture));
    // The panel's picture (560 x 240 from (620, 160)): the town above, the road band below.
    const auto near = [](int r, int g, int b) {
        return [=](const uint8_t* p) { return std::abs(p[0] - r) <= 12 && std::abs(p[1] - g) <= 12 && std::abs(p[2] - b) <= 12; };
    };
    const double town = Share(picture, 630, 170, 1170, 330, near(170, 150, 130));
    const double road = Share(picture, 630, 350, 1170, 395, near(60, 60, 60));
    EXPECT_GE(town, 95.0) << "the picture's town";
    EXPECT_GE(road, 95.0) << "the picture's road band";
    EXPECT_EQ(0.0, Share(picture, 1020, 500, 1180, 580, IsWhite)) << "a white box under the picture";
    ExpectNavBar(picture, {{600, 200}, {820, 200}, {1040, 200}}, {{820, 200}, {1040, 200}},
                 {{"Start", 600, 600, 200, 48, 1},
                  {"Edit rally", 820, 600, 200, 48, 2},
                  {"Random", 1040, 600, 200, 48, 1},
                  {"Back", 820, 652, 200, 48, 1},
                  {"Official", 1040, 652, 200, 48, 1}});
    std::printf("the calendar's picture %.1f %% town, %.1f %% road band\n", town, road);
}

// The championship teams from a new career's office (the committed career championship teams
// script): the sample's two teams in the first two slots (540 x 96 from (80, 130), 104 apart),
// each with its name ("Ardena Works", "Boreal Racing") and under it the shares of the
// reputation and of the respect it asks that the career reaches ("Reputation 0 %" and
// "Respect 0 %" of the first, beyond a new career's reach, both at 100 % of the second, which
// asks none); the slots of no team hidden: the page's background where the third stands.
TEST_F(WindowMenuPages, TheChampionshipTeamsPageListsEachTeamWithWhatItAsks)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    Picture picture;
    ASSERT_NO_FATAL_FAILURE(Shoot("career_qel_teams.txt", "CareerQELTeamSelection+5", picture));
    const char* teams[] = {"Ardena Works", "Boreal Racing"};
    for (uint32_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(teams[i]);
        const uint32_t top = 130 + 104 * i;
        const Ink name = InkOf(picture, 84, top + 4, 616, top + 46);
        const Ink reputation = InkOf(picture, 84, top + 50, 388, top + 92, kSmallWordGap);
        const Ink respect = InkOf(picture, 400, top + 50, 616, top + 92, kSmallWordGap);
        EXPECT_GE(name.pixels, 150u) << "the team's name";
        EXPECT_EQ(1u, name.wordGaps) << "the name's words";
        EXPECT_GE(reputation.pixels, 150u) << "the reputation's share";
        EXPECT_EQ(2u, reputation.wordGaps) << "the reputation's words";
        EXPECT_GE(respect.pixels, 100u) << "the respect's share";
        EXPECT_EQ(2u, respect.wordGaps) << "the respect's words";
        EXPECT_TRUE(Inkless(picture, 388, top + 50, 400, top + 92)) << "the reputation runs into the respect";
        std::printf("%s: name %u pixels of ink, reputation %u to column %u, respect %u from %u to %u\n", teams[i], name.pixels,
                    reputation.pixels, reputation.right, respect.pixels, respect.left, respect.right);
    }
    EXPECT_EQ(0.0, Share(picture, 80, 338, 620, 434, IsBar)) << "a slot without a team";
}

// The sample cup's way to the championship team page, played without answers given
// beforehand (the committed window tournament hint script): over the page its first-time
// hint, whose one button (220 x 56 at (280, 460), focused) shows its text "Continue"; the
// pad's ok closes it as a player's would, so the back that follows leaves the page for the
// calendar: its title "Calendar" alone on the title's line (no longer the teams page's
// "Championship teams", two words) and its first row "Today", the hint's text (from (280, 310))
// gone.
TEST_F(WindowMenuPages, TheChampionshipTeamsHintShowsItsButtonsTextAndTheOkClosesIt)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    Picture hint, calendar;
    ASSERT_NO_FATAL_FAILURE(Shoot("window_tournament_hint.txt",
                                  {{"CareerQELTeamSign+5", &hint}, {"CareerCalendar+5", &calendar}},
                                  {.extra = "--frames=20000"}));
    EXPECT_NE(m_said.find("at CareerQELTeamSign, pad 4:ok, pad 4:back, at CareerCalendar, end"), std::string::npos)
        << "the back after the ok reached the calendar: " << m_said;
    // Had the ok gone through the hint to the page, it would have signed and left for the
    // calendar at once, and the back would have left the calendar again.
    EXPECT_NE(m_said.find("Qel2 menus: in GameModeConf, flow CareerGameModeConf, state CareerCalendar\n"),
              std::string::npos)
        << m_said;
    const Ink button = InkOf(hint, 284, 464, 496, 512);
    EXPECT_GE(button.pixels, 150u) << "the hint's button shows its text";
    EXPECT_EQ(0u, button.wordGaps) << "\"Continue\", one word";
    EXPECT_GE(button.left, 284u) << "the text runs out of its button";
    EXPECT_LT(button.right, 496u) << "the text runs out of its button";
    const Ink title = InkOf(calendar, 80, 70, 620, 108);
    EXPECT_GE(title.pixels, 150u) << "the calendar's title";
    EXPECT_EQ(0u, title.wordGaps) << "\"Calendar\", one word: not the teams page's title";
    const Ink today = InkOf(calendar, 84, 134, 436, 174);
    EXPECT_GE(today.pixels, 100u) << "the calendar's first row";
    EXPECT_EQ(0u, today.wordGaps) << "\"Today\", one word";
    EXPECT_TRUE(Inkless(calendar, 280, 310, 590, 370)) << "the hint's text is gone";
    std::printf("the hint's button: %u pixels of ink from column %u to %u; the calendar's title %u, its row %u\n",
                button.pixels, button.left, button.right, title.pixels, today.pixels);
}

// The new career's team page and its four people's pages show their title and, on each bar of
// the form, what it holds: the team's name, number and plate, each person's name, surname,
// nation and gender, and the submit's "Confirm". The gender's bar names the person's gender
// (the co-driver alone is a woman): "Male" in four letters, "Female" in six, left of the
// switch's arrows.
TEST_F(WindowNewCareer, TheTeamAndPeoplePagesShowTheirTitleAndEachBarsText)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    struct Page {
        const char* file;
        const char* title;
        uint32_t titleWidth; // at least, in pixels: each title is longer than the one before
        std::vector<const char*> bars;
    };
    const Page pages[] = {
        {"team.png", "Your team", 120, {"QEL Rally Team", "7", "QEL 001", "Confirm"}},
        {"driver.png", "Your driver", 140, {"Julien", "Mercier", "France", "Male", "Confirm"}},
        {"codriver.png", "Your co-driver", 170, {"Aino", "Korhonen", "Great Britain", "Female", "Confirm"}},
        {"manager.png", "Your team manager", 250, {"Paul", "Girard", "France", "Male", "Confirm"}},
        {"engineer.png", "Your chief engineer", 250, {"Henrik", "Lind", "Finland", "Male", "Confirm"}},
    };
    // Light ink over the bars' blue, the letters' edges with it.
    const auto light = [](const uint8_t* p) { return p[0] >= 176 && p[1] >= 176 && p[2] >= 176; };
    for (const Page& page : pages) {
        SCOPED_TRACE(page.file);
        Picture picture;
        ASSERT_TRUE(Shot(page.file, picture));
        // The title's text box at (96, 68), the form's bars at (80, 130), 52 apart, 300 x 48.
        EXPECT_GE(InkOf(picture, 90, 68, 900, 108).Width(), page.titleWidth) << page.title;
        for (size_t b = 0; b < page.bars.size(); ++b) {
            const uint32_t top = 130 + 52 * uint32_t(b);
            const Ink ink = InkOf(picture, 84, top + 4, 376, top + 44);
            EXPECT_GE(ink.pixels, 40u) << page.bars[b];
            if (std::string(page.bars[b]) == "Male" || std::string(page.bars[b]) == "Female") {
                EXPECT_EQ(std::strlen(page.bars[b]), LettersOf(picture, 84, top + 4, 300, top + 44, light))
                    << "the gender's letters";
            }
        }
    }
}

// The first and last rows holding ink of the index-th letter (from 0) of a line of ink in a
// rectangle: the index-th run of inked columns, `inked` telling ink.
struct InkRows {
    uint32_t top = 0, bottom = 0;
    bool any = false;
    uint32_t Height() const { return any ? bottom - top + 1 : 0; }
};

template <typename Test>
InkRows LetterRowsOf(const Picture& picture, uint32_t left, uint32_t top, uint32_t right, uint32_t bottom,
                     uint32_t index, Test inked)
{
    const auto column = [&](uint32_t x) {
        for (uint32_t y = top; y < bottom; ++y)
            if (inked(picture.At(x, y))) return true;
        return false;
    };
    uint32_t x = left, letter = 0;
    for (;;) {
        while (x < right && !column(x)) ++x;
        if (x >= right) return {};
        if (letter++ == index) break;
        while (x < right && column(x)) ++x;
    }
    InkRows rows;
    for (; x < right && column(x); ++x)
        for (uint32_t y = top; y < bottom; ++y)
            if (inked(picture.At(x, y))) {
                rows.top = rows.any ? std::min(rows.top, y) : y;
                rows.bottom = rows.any ? std::max(rows.bottom, y) : y;
                rows.any = true;
            }
    return rows;
}

// A text field draws at the height its page gives it, not at its font's own size: in the
// team's name in its bar (a field 22 high), the capital E stands 22/28 as tall as the capital
// Y of the page's title above it (a field 28 high), both in the page's one font ("QEL Rally
// Team", "Your team"); drawn at the font's size the two would stand as tall.
TEST_F(WindowNewCareer, TheTeamsNameStandsAtItsFieldsHeightAgainstTheTitle)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    Picture picture;
    ASSERT_TRUE(Shot("team.png", picture));
    const auto light = [](const uint8_t* p) { return p[0] >= 176 && p[1] >= 176 && p[2] >= 176; };
    // The title's text box at (96, 68), 40 high; the name's bar at (80, 130), 48 high.
    const InkRows title = LetterRowsOf(picture, 90, 62, 900, 120, 0, light);
    const InkRows name = LetterRowsOf(picture, 84, 132, 376, 178, 1, light);
    ASSERT_GT(title.Height(), 8u) << "the title's Y";
    ASSERT_GT(name.Height(), 8u) << "the name's E";
    const float ratio = float(name.Height()) / float(title.Height());
    EXPECT_NEAR(ratio, 22.0f / 28.0f, 0.08f) << name.Height() << " rows against " << title.Height();
    std::printf("the title's Y: ink over rows %u to %u; the name's E: rows %u to %u\n", title.top, title.bottom,
                name.top, name.bottom);
}

// The career's office as the player first opens it: the office's menu bar (400 x 48 from
// (80, 130), 52 apart) with each area's name inside its bar, "Championship teams" the longest;
// beside it the staff slots its team's table opens (460 x 48 from (500, 240), 52 apart), each
// saying what it holds: the first, open, "Empty slot", the second the reputation level it
// waits for ("Reputation level 2 needed", four words), each inside its bar; the two slots the
// table never opens are not drawn (their places hold no ink).
TEST_F(WindowNewCareer, TheOfficeShowsItsAreasAndWhatEachStaffSlotHolds)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    Picture picture;
    ASSERT_TRUE(Shot("office.png", picture));
    const Bar areas[] = {{"Staff", 80, 130, 400, 48, 1},  {"Palmares", 80, 182, 400, 48, 1},
                         {"Sponsors", 80, 234, 400, 48, 1}, {"Events", 80, 286, 400, 48, 1},
                         {"Championship teams", 80, 338, 400, 48, 2}};
    ExpectLabelsInTheirBars(picture, areas, 5, 10, 40, kSmallWordGap);
    const Bar slots[] = {{"Empty slot", 500, 240, 460, 48, 2},
                         {"Reputation level 2 needed", 500, 292, 460, 48, 4}};
    ExpectLabelsInTheirBars(picture, slots, 2, 10, 150, kSmallWordGap);
    EXPECT_TRUE(Inkless(picture, 500, 344, 960, 444)) << "the slots the table never opens";
}

// The staff hiring page as it opens on its one candidate: beside the candidates' bar (its
// button numbered "1") the content's lines from (500, 130), 50 apart, each 40 high: the team's
// name ("QEL Rally Team"), no one in the empty slot, the candidate's name ("Dupont"), the
// salary ("1200") and the note on the next contracts ("More contracts at reputation level
// 1", six words).
TEST_F(WindowNewCareer, TheStaffPageShowsTheTeamTheCandidateAndTheSalary)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    Picture picture;
    ASSERT_TRUE(Shot("staff.png", picture));
    struct Line {
        const char* text;
        uint32_t words; // 0: nothing written
    };
    const Line lines[] = {{"QEL Rally Team", 3}, {"the slot's member", 0}, {"Dupont", 1}, {"1200", 1},
                          {"More contracts at reputation level 1", 6}};
    for (uint32_t i = 0; i < std::size(lines); ++i) {
        SCOPED_TRACE(lines[i].text);
        const uint32_t top = 130 + 50 * i;
        const Ink ink = InkOf(picture, 496, top, 1200, top + 40, kSmallWordGap);
        if (lines[i].words == 0) {
            EXPECT_EQ(0u, ink.pixels);
            continue;
        }
        EXPECT_GE(ink.pixels, 60u) << "the line's ink";
        EXPECT_EQ(lines[i].words - 1, ink.wordGaps) << "the line's words";
    }
    // The candidate's name and the salary: "Dupont" six letters, "1200" four.
    const auto light = [](const uint8_t* p) { return p[0] >= 176 && p[1] >= 176 && p[2] >= 176; };
    EXPECT_EQ(6u, LettersOf(picture, 496, 230, 1200, 270, light));
    EXPECT_EQ(4u, LettersOf(picture, 496, 280, 1200, 320, light));
}

// The career hub's information strip across the top shows each of its eight texts: the
// player, the team, the credits, the season, the day, the month, the reputation level and the
// completion.
TEST_F(WindowNewCareer, TheHubsInformationStripShowsEachOfItsTexts)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    Picture picture;
    ASSERT_TRUE(Shot("hub.png", picture));
    struct Text {
        const char* name;
        uint32_t left, right;
    };
    const Text texts[] = {{"player J. Mercier", 16, 256}, {"team Ardena Works", 260, 500}, {"credits 20000", 520, 640},
                          {"season 1", 650, 770},         {"day 1", 780, 828},             {"month Jan", 830, 950},
                          {"reputation 1", 960, 1080},    {"completion 0 %", 1100, 1220}};
    for (const Text& text : texts) EXPECT_GE(InkOf(picture, text.left, 4, text.right, 36).pixels, 25u) << text.name;
}

// The time attack's stage paused (scripts/time_attack_pause.txt), with the pictures of the race
// menu before the stage and of the pause page.
class WindowTimeAttackPause : public WindowScriptPictures {
protected:
    WindowTimeAttackPause()
        : WindowScriptPictures("time_attack_pause.txt",
                               "--screenshot=wait:RaceMenu+10:@/menu.png --screenshot=wait:Pause+10:@/pause.png")
    {
    }
};

// The game options reached from the main menu (scripts/options.txt), with the pictures of the
// options hub and of the game options page, its third row focused.
class WindowOptions : public WindowScriptPictures {
protected:
    WindowOptions()
        : WindowScriptPictures("options.txt",
                               "--screenshot=wait:Options+10:@/hub.png --screenshot=wait:GameOptions+10:@/game.png")
    {
    }
};

// The controls page by its committed script (scripts/controls.txt): its picture as it opens,
// the device button focused, and while its first row, pressed by name, waits for its new key.
class WindowOptionsControls : public WindowScriptPictures {
protected:
    WindowOptionsControls()
        : WindowScriptPictures("controls.txt", "--screenshot=wait:ControllerOptions+5:@/controls.png "
                                               "--screenshot=wait:ControllerOptions+20:@/waiting.png")
    {
    }
};

// The controls left with a change not kept (scripts/controls_leave_asked.txt): the page's
// question whether to leave, its picture while it waits for the answer.
class WindowOptionsLeaveControls : public WindowScriptPictures {
protected:
    WindowOptionsLeaveControls()
        : WindowScriptPictures("controls_leave_asked.txt", "--screenshot=wait:ControllerOptions+80:@/asked.png")
    {
    }
};

// The controls page by the first pad (scripts/controls_pad_down.txt): as it opens and once
// the pad's down was pressed.
class WindowOptionsPadControls : public WindowScriptPictures {
protected:
    WindowOptionsPadControls()
        : WindowScriptPictures("controls_pad_down.txt", "--screenshot=wait:ControllerOptions+5:@/opened.png "
                                                        "--screenshot=wait:ControllerOptions+30:@/down.png")
    {
    }
};

// The replay of the single stage just driven (scripts/single_stage_replay.txt), its picture
// taken under its bar.
class WindowReplay : public WindowScriptPictures {
protected:
    WindowReplay()
        : WindowScriptPictures("single_stage_replay.txt",
                               "--screenshot=wait:Replay+20:@/replay.png")
    {
    }
};

// The menus' bars (0x204060 and the focus's 0x4080C0, nearly opaque): a blue well above red,
// which neither the pages' dark backgrounds, the panels over the race nor the nav bar's grey
// reach.
bool IsBar(const uint8_t* p) { return p[2] >= 80 && p[2] >= p[0] + 30; }

// The focused bar (0x4080C0): far bluer and lighter than the others (0x204060).
bool IsFocusBar(const uint8_t* p) { return p[2] >= 160 && p[1] >= 100 && p[2] >= p[0] + 60; }

// The runs of bar pixels down column `x` from `top` to `bottom`: where each begins and its
// height.
std::vector<std::pair<uint32_t, uint32_t>> BarsDown(const Picture& picture, uint32_t x, uint32_t top, uint32_t bottom)
{
    std::vector<std::pair<uint32_t, uint32_t>> runs;
    for (uint32_t y = top; y < bottom; ++y) {
        if (!IsBar(picture.At(x, y))) continue;
        if (runs.empty() || runs.back().first + runs.back().second != y) runs.push_back({y, 0});
        ++runs.back().second;
    }
    return runs;
}

// The column of bars `runs` (as `BarsDown` reads them, 360 wide from x 460) labelled one by
// one with `names` of `words` words.
void ExpectColumnLabels(const Picture& picture, const std::vector<std::pair<uint32_t, uint32_t>>& runs,
                        const char* const* names, const uint32_t* words)
{
    std::vector<Bar> bars;
    for (size_t i = 0; i < runs.size(); ++i) bars.push_back({names[i], 460, runs[i].first, 360, 56, words[i]});
    ExpectLabelsInTheirBars(picture, bars.data(), bars.size(), 10, 150);
}

// The pause page's six buttons one below the other inside its panel (from (380, 120), 520 x
// 570): each bar whole (56 high) and apart from the next, the last above the panel's bottom,
// each with its name inside it.
TEST_F(WindowTimeAttackPause, ThePausePagesButtonsStandApartInsideItsPanelEachWithItsName)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    Picture picture;
    ASSERT_TRUE(Shot("pause.png", picture));
    // Down the bars' left edge, left of their texts.
    const auto runs = BarsDown(picture, 466, 200, 720);
    ASSERT_EQ(6u, runs.size()) << "the buttons' bars";
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "bar " << i << " from " << runs[i].first);
        EXPECT_EQ(56u, runs[i].second) << "the bar's height";
        if (i + 1 < runs.size()) {
            EXPECT_GE(runs[i + 1].first - (runs[i].first + runs[i].second), 10u) << "the gap to the next";
        }
    }
    EXPECT_LE(runs.back().first + runs.back().second + 10, 690u) << "the last bar against the panel's bottom";
    const char* names[] = {"Back to the race", "Retire", "Restart the stage", "Leave the race", "Options", "Photo mode"};
    const uint32_t words[] = {4, 1, 3, 3, 1, 2};
    ExpectColumnLabels(picture, runs, names, words);
}

// The race menu before the time attack's stage: its six buttons in three columns, each name
// inside its bar, "Championship overview" the longest.
TEST_F(WindowTimeAttackPause, TheRaceMenusButtonsShowTheirNamesInsideTheirBars)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    Picture picture;
    ASSERT_TRUE(Shot("menu.png", picture));
    const Bar bars[] = {{"Start the stage", 80, 420, 340, 56, 3},     {"Leave the event", 80, 500, 340, 56, 3},
                        {"Car set-up", 440, 420, 340, 56, 2},         {"Service park", 440, 500, 340, 56, 2},
                        {"Rally overview", 800, 420, 440, 56, 2},     {"Championship overview", 800, 500, 440, 56, 2}};
    ExpectLabelsInTheirBars(picture, bars, 6, 10, 150, kNarrowWordGap);
}

// The options hub's six items one below the other, each bar whole above the nav bar (its grey
// from y 632), each with its name.
TEST_F(WindowOptions, TheOptionsHubsItemsStandAboveTheNavBarEachWithItsName)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    Picture picture;
    ASSERT_TRUE(Shot("hub.png", picture));
    const auto runs = BarsDown(picture, 466, 160, 720);
    ASSERT_EQ(6u, runs.size()) << "the items' bars";
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "bar " << i << " from " << runs[i].first);
        EXPECT_EQ(56u, runs[i].second) << "the bar's height";
        EXPECT_LE(runs[i].first + runs[i].second, 632u) << "the bar against the nav bar";
    }
    const char* names[] = {"Game options", "Audio", "On-screen display", "Gamma", "Wheel", "Controls"};
    const uint32_t words[] = {2, 1, 2, 1, 1, 1};
    ExpectColumnLabels(picture, runs, names, words);
}

// The game options' description of the focused row (braking help: "Anti-lock brakes: the
// wheels keep turning under hard braking", nine words, in its light grey-blue) under the rows,
// whole on the screen: its ink ends short of the screen's right edge.
TEST_F(WindowOptions, TheGameOptionsDescriptionStaysOnTheScreen)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    Picture picture;
    ASSERT_TRUE(Shot("game.png", picture));
    // The description's colour 0xC0D0E0: light, bluer than red, short of the labels' white.
    const auto light = [](const uint8_t* p) { return p[0] >= 150 && p[2] >= p[0] + 16 && !IsWhite(p); };
    uint32_t pixels = 0, right = 0, letters = LettersOf(picture, 0, 590, 1280, 632, light);
    for (uint32_t y = 590; y < 632; ++y)
        for (uint32_t x = 0; x < 1280; ++x)
            if (light(picture.At(x, y))) {
                ++pixels;
                right = std::max(right, x);
            }
    EXPECT_GE(pixels, 1500u) << "the description's ink";
    EXPECT_GE(letters, 40u) << "the description's letters";
    EXPECT_LT(right + 40, 1280u) << "the description runs off the screen";
    std::printf("the description: %u pixels of ink, %u letters, its last column %u\n", pixels, letters, right);
}

// The controls page's dark parts: the device's picture frame (0x0C141C) and the key prompt's
// box (black, nearly opaque, over the page, its bars and the edited row); the page's
// background and bars are lighter.
bool IsControlsDark(const uint8_t* p) { return std::max({p[0], p[1], p[2]}) <= 32; }
bool IsPromptBlack(const uint8_t* p) { return std::max({p[0], p[1], p[2]}) <= 24; }

// The controls page as it opens, the keyboard's thirteen rows (ten in the left column from
// (60, 150), three in the right from (680, 150), 560 x 40, 48 apart): the title whole, no dark
// box over its text (from (76, 38) to 960 across), each row's key name inside its bar ("Backspace"
// the widest) and no key prompt while no key is awaited.
TEST_F(WindowOptionsControls, TheTitleIsClearAndEveryKeyNameStaysInsideItsBar)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    Picture picture;
    ASSERT_TRUE(Shot("controls.png", picture));
    uint32_t covered = 0, prompt = 0;
    for (uint32_t y = 38; y < 78; ++y)
        for (uint32_t x = 76; x < 960; ++x) covered += IsControlsDark(picture.At(x, y)) ? 1 : 0;
    EXPECT_EQ(0u, covered) << "dark pixels over the title";
    const Ink title = InkOf(picture, 60, 38, 1000, 78);
    EXPECT_GE(title.pixels, 1500u) << "the title's ink";
    EXPECT_EQ(8u, title.wordGaps) << "the title's nine words";
    for (uint32_t y = 0; y < picture.height; ++y)
        for (uint32_t x = 0; x < picture.width; ++x) prompt += IsPromptBlack(picture.At(x, y)) ? 1 : 0;
    EXPECT_EQ(0u, prompt) << "the key prompt's box with no key awaited";
    struct Row {
        uint32_t x, y;
    };
    std::vector<Row> rows;
    for (uint32_t i = 0; i < 10; ++i) rows.push_back({60, 150 + 48 * i});
    for (uint32_t i = 0; i < 3; ++i) rows.push_back({680, 150 + 48 * i});
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "the row at (" << row.x << ", " << row.y << ")");
        // The key name, right of the action's name: ink, ending inside the bar, none past it.
        const Ink key = InkOf(picture, row.x + 300, row.y + 1, std::min(row.x + 620, 1280u), row.y + 39);
        EXPECT_GE(key.pixels, 40u) << "the key name's ink";
        EXPECT_LT(key.right + 4, row.x + 560) << "the key name runs to the bar's end";
        EXPECT_TRUE(Inkless(picture, row.x + 560, row.y, std::min(row.x + 600, 1280u), row.y + 40))
            << "the key name runs out of its bar";
    }
}

// The first row pressed by its name: the key prompt's box beside that row (its offset (10,
// 20) from the row's corner), nowhere else, while the page waits for the new key.
TEST_F(WindowOptionsControls, ThePromptStandsBesideTheRowWaitingForItsKey)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    Picture picture;
    ASSERT_TRUE(Shot("waiting.png", picture));
    const auto boxes = Patches(picture, IsPromptBlack, 2000);
    ASSERT_EQ(1u, boxes.size()) << "the key prompt's box";
    EXPECT_EQ(70u, boxes[0].left) << "the prompt's left against the row's";
    EXPECT_EQ(170u, boxes[0].top) << "the prompt's top against the row's";
    EXPECT_GE(boxes[0].right - boxes[0].left + 1, 400u) << "the prompt's width";
    const Ink said = InkOf(picture, boxes[0].left, boxes[0].top, boxes[0].right, boxes[0].bottom);
    EXPECT_GE(said.pixels, 500u) << "the prompt's text";
    std::printf("the prompt: (%u, %u) to (%u, %u), %u pixels of ink\n", boxes[0].left, boxes[0].top, boxes[0].right,
                boxes[0].bottom, said.pixels);
}

// The question before leaving the controls with a change not kept: its two answers side by
// side (220 x 56 from (280, 460), 20 apart), "Yes", where the focus starts, and "No", each
// with its name inside its bar.
TEST_F(WindowOptionsLeaveControls, TheQuestionsAnswersShowTheirNamesTheFocusedOneToo)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    Picture picture;
    ASSERT_TRUE(Shot("asked.png", picture));
    const Bar answers[] = {{"Yes", 280, 460, 220, 56, 1}, {"No", 520, 460, 220, 56, 1}};
    ExpectLabelsInTheirBars(picture, answers, 2, 10, 80);
    EXPECT_TRUE(IsFocusBar(picture.At(284, 463))) << "the focus on \"Yes\"";
}

// The first pad's down on the controls page as it opens: the focus leaves the device button
// (660 x 40 from (60, 80)) for the first row (560 x 40 from (60, 150)).
TEST_F(WindowOptionsPadControls, ThePadsDownTakesTheFocusFromTheDeviceButtonToTheFirstRow)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    Picture opened, down;
    ASSERT_TRUE(Shot("opened.png", opened));
    ASSERT_TRUE(Shot("down.png", down));
    EXPECT_TRUE(IsFocusBar(opened.At(66, 84))) << "the device button focused as the page opens";
    EXPECT_FALSE(IsFocusBar(opened.At(66, 154))) << "the first row focused as the page opens";
    EXPECT_FALSE(IsFocusBar(down.At(66, 84))) << "the device button still focused after the pad's down";
    EXPECT_TRUE(IsFocusBar(down.At(66, 154))) << "the first row focused after the pad's down";
}

// The replay's bar over the race played back: its three buttons side by side ("Play /
// pause", "Photo mode", "Back"), each name inside its bar (260 x 40 from (240, 624), 20 apart).
TEST_F(WindowReplay, TheReplaysButtonsShowTheirNamesInsideTheirBars)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    Picture picture;
    ASSERT_TRUE(Shot("replay.png", picture));
    const Bar bars[] = {{"Play / pause", 240, 624, 260, 40, 3}, {"Photo mode", 520, 624, 260, 40, 2},
                        {"Back", 800, 624, 260, 40, 1}};
    ExpectLabelsInTheirBars(picture, bars, 3, 10, 100, kSmallWordGap);
    // The bars as drawn, along a row above the texts: three, each as wide as its place, and
    // each name's ink within its own.
    std::vector<std::pair<uint32_t, uint32_t>> runs;
    for (uint32_t x = 200; x < 1080; ++x) {
        if (!IsBar(picture.At(x, 627))) continue;
        if (runs.empty() || runs.back().first + runs.back().second != x) runs.push_back({x, 0});
        ++runs.back().second;
    }
    ASSERT_EQ(3u, runs.size()) << "the buttons' bars";
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(bars[i].name);
        EXPECT_EQ(bars[i].x, runs[i].first) << "the bar's left";
        EXPECT_EQ(bars[i].width, runs[i].second) << "the bar's width";
        const Ink ink = InkOf(picture, bars[i].x - 20, 630, bars[i].x + bars[i].width + 20, 660);
        EXPECT_LT(ink.right + 4, runs[i].first + runs[i].second) << "the name runs out of its bar";
    }
}

bool IsHudInk(const uint8_t* p);

// While the replay plays, its page alone lies over the picture: where the live race's HUD
// stands (the stage's name, the split bar with the player's place, the clock and the gauge
// beside the replay's panel, (200, 560) to (1080, 680)), the replayed stage shows through,
// with none of the HUD's ink (the daylight sky's pale blue by the horizon is none) nor the
// gauge's red needle.
TEST_F(WindowReplay, TheReplayShowsThePictureWhereTheRacesHudStands)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    Picture picture;
    ASSERT_TRUE(Shot("replay.png", picture));
    const auto needle = [](const uint8_t* p) { return p[0] >= 180 && p[1] <= 90 && p[2] <= 60; };
    const struct {
        const char* area;
        uint32_t left, top, right, bottom;
    } areas[] = {{"the stage's name", 30, 40, 130, 80},
                 {"the split bar", 900, 200, 1240, 232},
                 {"the clock", 980, 340, 1240, 412},
                 {"the gauge above the replay's panel", 980, 420, 1260, 560},
                 {"the gauge right of the replay's panel", 1084, 560, 1260, 700}};
    for (const auto& a : areas) {
        SCOPED_TRACE(a.area);
        uint32_t ink = 0, red = 0;
        for (uint32_t y = a.top; y < a.bottom; ++y)
            for (uint32_t x = a.left; x < a.right; ++x) {
                ink += IsHudInk(picture.At(x, y)) && !IsSky(picture.At(x, y)) ? 1 : 0;
                red += needle(picture.At(x, y)) ? 1 : 0;
            }
        EXPECT_EQ(0u, ink) << "the HUD's ink";
        EXPECT_EQ(0u, red) << "the gauge's needle";
        std::printf("%s: %u pixels of the HUD's ink, %u of the needle's red\n", a.area, ink, red);
    }
    // The split bar's grey band gone: the sky behind it.
    const double sky = Share(picture, 900, 200, 1240, 232, IsSky);
    EXPECT_GE(sky, 95.0) << "sky where the split bar stands";
    std::printf("the split bar's place: %.1f %% sky\n", sky);
}

// Without a display the window is refused with the reason; asked to stay headless, the same
// command line starts without a window.
TEST_F(WindowStart, WithoutADisplayTheWindowIsRefusedWithTheReason)
{
    std::string said;
    EXPECT_EQ(1, Run("env -u DISPLAY -u WAYLAND_DISPLAY", "--game-window --windowed --resolution=1280x720", said));
    EXPECT_NE(said.find("the start-up failed at: render device: no display"), std::string::npos) << said;
    // Asked to stay headless, the same line starts without a window.
    EXPECT_EQ(0, Run("env -u DISPLAY -u WAYLAND_DISPLAY", "--game-window --headless --windowed", said)) << said;
}

// A driver without an OpenGL 3.3 core context: the window is refused with the reason.
TEST_F(WindowStart, ADriverWithoutAThreeThreeCoreContextIsRefusedWithTheReason)
{
    // Mesa's software rasteriser can be told to offer less; other drivers cannot.
    if (!HasDisplay() || !std::getenv("LIBGL_ALWAYS_SOFTWARE"))
        GTEST_SKIP() << "needs a display drawn by Mesa's software rasteriser (run under Xvfb)";
    std::string said;
    EXPECT_EQ(1, Run("MESA_GL_VERSION_OVERRIDE=3.1", "--game-window --windowed --resolution=1280x720", said));
    EXPECT_NE(said.find("the start-up failed at: render device: no OpenGL 3.3 core context"), std::string::npos)
        << said;
}

// The sample's single stage 2 s into the race shows the world seen from behind the car: sky
// above, road and verge below, the car's paint at the bottom centre, no empty news box on top.
TEST_F(WindowRace, TwoSecondsIntoTheStageTheWorldIsSeenFromBehindTheCar)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    std::string said;
    Picture picture;
    ShootTheRace(picture, said, 1280, 720, "--report");
    if (HasFatalFailure()) return;
    // The car's chassis picture (DXT1) went up compressed, depth reached the GPU as the device
    // gives it (Mesa has clip control), and what died on the way from the menus (their
    // pictures and buffers) left the GPU.
    std::smatch gpu;
    ASSERT_TRUE(std::regex_search(said, gpu,
                                  std::regex("Qel2 GPU in the window: [0-9]+ textures held at the end, at most ([0-9]+) "
                                             "of them block-compressed; ([0-9]+) objects' GPU copies deleted after "
                                             "they died; depth 0..1 kept by clip control\n")))
        << said;
    EXPECT_GE(std::stoi(gpu[1].str()), 1) << "compressed textures";
    EXPECT_GE(std::stoi(gpu[2].str()), 1) << "GPU copies of dead objects deleted";
    // The sky over the top fifth, the stage's road and verge over the bottom quarter (the car
    // and the bars of the race's interface take their part), the car's paint in the box at
    // the bottom centre.
    const double sky = Share(picture, 0, 0, 1280, 144, IsSky);
    const double ground = Share(picture, 0, 540, 1280, 720, IsRoadOrVerge);
    const double paint = Share(picture, 520, 560, 760, 720, IsPaint);
    EXPECT_GE(sky, 80.0) << "sky";
    EXPECT_GE(ground, 50.0) << "road and verge";
    EXPECT_GE(paint, 2.0) << "paint";
    // The livery on the car's rear: its white stripe down the middle, the red paint either side.
    const auto stripe = [](const uint8_t* p) {
        return std::min({p[0], p[1], p[2]}) >= 170 && std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) <= 30;
    };
    const double white = Share(picture, 628, 480, 652, 560, stripe);
    const double left = Share(picture, 580, 480, 615, 560, IsPaint), right = Share(picture, 665, 480, 700, 560, IsPaint);
    EXPECT_GE(white, 80.0) << "the livery's stripe";
    EXPECT_GE(left, 80.0) << "paint left of the stripe";
    EXPECT_GE(right, 80.0) << "paint right of the stripe";
    // The painted tarmac left of the car in its own colour (90, 90, 95): a little blue.
    const TarmacLook tarmac = LookOfTarmac(picture, 300, 560, 520, 720);
    ASSERT_GE(tarmac.pairs, 5000u) << "tarmac seen";
    EXPECT_GE(tarmac.blueOverRed, 2.0) << "tarmac";
    // The race's interface lies over the world's picture: the stage's name ("SS1") in white at
    // the top left, over the sky (its letters are about 7 % of the box; the blue sky there has
    // no white pixel, so the share is the letters' alone).
    const double stageName = Share(picture, 35, 40, 105, 75, IsWhite);
    EXPECT_GE(stageName, 5.0) << "the interface's stage name";
    // The top centre, where the news box (420 x 60 at (430, 40)) stands while it has a message
    // to show, shows the sky: no message was queued, so no empty panel lies over the world.
    const double topCentre = Share(picture, 430, 40, 850, 78, IsSky);
    EXPECT_GE(topCentre, 99.0) << "sky at the top centre, without the news box's panel";
    std::printf("race frame: the stage's name %.1f %% white, the top centre %.1f %% sky; sky %.1f %% of the top fifth, road and verge %.1f %% of the bottom quarter, paint %.1f %% "
                "of the bottom centre, the livery's stripe %.1f %% white between %.1f %% and %.1f %% paint\n",
                stageName, topCentre, sky, ground, paint, white, left, right);
}

// The HUD's white as the race shows it: drawn at the HUD's opacity over its dark panels, a
// light grey of little colour (the sky, as light, is far bluer).
bool IsHudInk(const uint8_t* p)
{
    return std::min({p[0], p[1], p[2]}) >= 170 && std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) <= 20;
}

// The race's clock (the base overprint's lap time: its panel, its title and its time) stands
// above the gauge's panel, apart from it: 2 s into the stage its time is written inside its
// own panel over the gauge, and the only white inside the gauge's panel is the gauge's own
// (the speed and gear read-outs, the unit, the two needles' pivots).
TEST_F(WindowRace, TheRaceClockStandsApartFromTheGauge)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    std::string said;
    Picture picture;
    ShootTheRace(picture, said);
    if (HasFatalFailure()) return;
    // The clock's time: its text box (240 x 36 at (990, 372)), the panel ending above 420.
    uint32_t time = 0;
    for (uint32_t y = 372; y < 408; ++y)
        for (uint32_t x = 990; x < 1230; ++x) time += IsHudInk(picture.At(x, y)) ? 1 : 0;
    EXPECT_GE(time, 300u) << "the clock's time above the gauge";
    // The gauge's panel, (980, 420) to (1260, 700), less its own white read-outs.
    const auto gaugesOwn = [](uint32_t x, uint32_t y) {
        const auto in = [&](uint32_t left, uint32_t top, uint32_t right, uint32_t bottom) {
            return x >= left && x < right && y >= top && y < bottom;
        };
        return in(1060, 600, 1180, 650) || in(1110, 520, 1150, 560) || in(1180, 630, 1208, 644) ||
               in(1112, 552, 1128, 568) || in(1032, 462, 1048, 478);
    };
    uint32_t stray = 0;
    for (uint32_t y = 420; y < 700; ++y)
        for (uint32_t x = 980; x < 1260; ++x) stray += !gaugesOwn(x, y) && IsHudInk(picture.At(x, y)) ? 1 : 0;
    EXPECT_EQ(0u, stray) << "white pixels in the gauge's panel beside the gauge's read-outs";
    std::printf("race clock: %u pixels of its time above the gauge; %u white pixels of anything else in the gauge's "
                "panel\n",
                time, stray);
}

// The race's HUD as the window draws it, its alike draws joined into batches (its bars and
// pictures each placed by its own matrix, its pictures' strips), is byte for byte the picture
// of the same frame with every UI draw drawn on its own (QEL_UI_DRAWS_APART=1), in fewer draw
// calls a frame.
TEST_F(WindowRace, TheHudsDrawsJoinedShowThePixelsOfTheHudDrawnOneByOne)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    Picture joined, apart;
    ASSERT_NO_FATAL_FAILURE(Shoot("", "Game+150", joined, {.extra = "--report"}));
    const std::string joinedSaid = m_said;
    ASSERT_NO_FATAL_FAILURE(Shoot("", "Game+150", apart, {.extra = "--report", .environment = "QEL_UI_DRAWS_APART=1"}));
    // The HUD is in the picture: the clock's time above the gauge.
    uint32_t ink = 0;
    for (uint32_t y = 372; y < 408; ++y)
        for (uint32_t x = 990; x < 1230; ++x) ink += IsHudInk(joined.At(x, y)) ? 1 : 0;
    EXPECT_GE(ink, 300u) << "the clock's time";
    uint32_t differing = 0, differingHud = 0;
    for (uint32_t y = 0; y < 720; ++y)
        for (uint32_t x = 0; x < 1280; ++x) {
            const bool differs = std::memcmp(joined.At(x, y), apart.At(x, y), 3) != 0;
            differing += differs ? 1 : 0;
            // The clock and the gauge's panel.
            differingHud += differs && x >= 980 && x < 1260 && y >= 372 && y < 700 ? 1 : 0;
        }
    EXPECT_EQ(0u, differingHud) << "pixels of the clock and the gauge";
    EXPECT_EQ(0u, differing) << "pixels anywhere";
    // The draw calls of the window's race frames: fewer joined.
    const auto mostDrawCalls = [](const std::string& said) {
        const std::string line = "Qel2 race frames in the window: ";
        const size_t at = said.find(line);
        const size_t most = at == std::string::npos ? at : said.find("at most ", at);
        return most == std::string::npos ? 0 : std::atoi(said.c_str() + most + 8);
    };
    const int joinedCalls = mostDrawCalls(joinedSaid), apartCalls = mostDrawCalls(m_said);
    EXPECT_GT(joinedCalls, 0) << joinedSaid;
    EXPECT_LT(joinedCalls + 40, apartCalls) << "the HUD's bars and pictures joined";
    std::printf("HUD joined: %u pixels differ (%u of the clock and gauge); at most %d draw calls a frame joined, %d "
                "apart\n",
                differing, differingHud, joinedCalls, apartCalls);
}

// On a display of four by three the race's sixteen-by-nine picture keeps its shape: the whole
// width, 576 rows in the middle between black bands of 96 rows, and in it the world as on a
// display of its own shape: where the sky meets the stage down each of a few columns is where
// it meets it on the 1280 x 720 display, scaled to the width.
TEST_F(WindowRace, AtFourByThreeTheRacesPictureKeepsItsShapeBetweenBlackBands)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    std::string said;
    Picture wide, square;
    ShootTheRace(wide, said);
    if (HasFatalFailure()) return;
    ShootTheRace(square, said, 1024, 768);
    if (HasFatalFailure()) return;
    const auto black = [](const uint8_t* p) { return std::max({p[0], p[1], p[2]}) <= 4; };
    EXPECT_EQ(Share(square, 0, 0, 1024, 96, black), 100.0) << "the band above";
    EXPECT_EQ(Share(square, 0, 673, 1024, 768, black), 100.0) << "the band below";
    EXPECT_LE(Share(square, 0, 98, 1024, 100, black), 1.0) << "the picture's first rows";
    EXPECT_LE(Share(square, 0, 669, 1024, 671, black), 1.0) << "the picture's last rows";
    // The first row below the sky, from `top` down, in a column.
    const auto skyEnd = [](const Picture& p, uint32_t x, uint32_t top, uint32_t bottom) {
        uint32_t y = top;
        while (y < bottom && IsSky(p.At(x, y))) ++y;
        return y;
    };
    uint32_t compared = 0;
    for (const double across : {0.05, 0.2, 0.8, 0.95}) {
        SCOPED_TRACE(testing::Message() << across << " across");
        const uint32_t wideEnd = skyEnd(wide, uint32_t(across * 1280), 0, 720);
        const uint32_t squareEnd = skyEnd(square, uint32_t(across * 1024), 97, 672);
        if (wideEnd == 0 || wideEnd >= 720) continue; // no sky there, or only sky
        ++compared;
        EXPECT_NEAR(double(squareEnd), 97.0 + wideEnd * 0.8, 4.0);
        std::printf("at %.2f across the sky ends at row %u of 720, row %u of 768\n", across, wideEnd, squareEnd);
    }
    EXPECT_GE(compared, 2u) << "columns with sky above the stage";
}

// The pages after the finish lie over the race's HUD, which the finish line gave back: the
// HUD shows where no page is, and under a page's panel (0x101820 at 0xE0) only as dimly as
// the world does. The end-race panel stays dark where the HUD's gap bar (hidden by the race's
// end) would reach into it, the HUD's clock showing beside it; the stage results panel covers
// the start lights (their green) and the left part of the HUD's clock, whose right part shows
// beside the panel. The victory page's gold banner between them stays clear of the HUD's
// boxes on the right: none of its gold in the time's box, the clock's ink beside it.
TEST_F(WindowRaceEnd, ThePagesAfterTheFinishCoverTheRacesHud)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    Picture endRace, victory, stageResults;
    ASSERT_NO_FATAL_FAILURE(
        Shoot("", {{"EndRace+20", &endRace}, {"Victory+10", &victory}, {"Results+20", &stageResults}}));
    // The banner's gold (0xC09020 at 0xE0 over the scene) in the time's box, (980, 340) to
    // (1240, 412), and the clock's ink there.
    const auto gold = [](const uint8_t* p) { return p[0] >= 150 && p[1] >= 110 && p[2] <= 90 && p[0] > p[2] + 70; };
    const double goldOverTime = Share(victory, 980, 340, 1240, 412, gold);
    uint32_t clockBesideVictory = 0;
    for (uint32_t y = 372; y < 408; ++y)
        for (uint32_t x = 990; x < 1230; ++x) clockBesideVictory += IsHudInk(victory.At(x, y)) ? 1 : 0;
    EXPECT_EQ(goldOverTime, 0.0) << "the victory banner over the HUD's time";
    EXPECT_GE(clockBesideVictory, 100u) << "the HUD's clock beside the victory banner";
    // The split bar's light grey, drawn over a panel, against the panel's dark.
    const auto light = [](const uint8_t* p) { return std::min({p[0], p[1], p[2]}) >= 110; };
    // The start lights' green at full light.
    const auto green = [](const uint8_t* p) { return p[1] >= 160 && p[0] <= 100 && p[2] <= 120; };
    // The end-race panel spans (320, 160) to (960, 580); the gap bar's place (900, 200) to
    // (1240, 232); the clock's time (990, 372) to (1230, 408), all of it beside the panel.
    const double barUnder = Share(endRace, 902, 202, 958, 230, light);
    uint32_t clockBesideEndRace = 0;
    for (uint32_t y = 372; y < 408; ++y)
        for (uint32_t x = 990; x < 1230; ++x) clockBesideEndRace += IsHudInk(endRace.At(x, y)) ? 1 : 0;
    EXPECT_LE(barUnder, 2.0) << "the HUD's gap bar over the end-race page";
    EXPECT_GE(clockBesideEndRace, 100u) << "the HUD's clock beside the end-race page";
    // The stage results panel spans (190, 80) to (1090, 640); the start lights stand in it,
    // the clock's time (990, 372) to (1230, 408) across its right edge.
    const double lights = Share(stageResults, 190, 80, 1090, 640, green);
    uint32_t clockUnder = 0, clockBeside = 0;
    for (uint32_t y = 372; y < 408; ++y) {
        for (uint32_t x = 990; x < 1086; ++x) clockUnder += IsHudInk(stageResults.At(x, y)) ? 1 : 0;
        for (uint32_t x = 1094; x < 1230; ++x) clockBeside += IsHudInk(stageResults.At(x, y)) ? 1 : 0;
    }
    EXPECT_EQ(lights, 0.0) << "the start lights over the stage results page";
    EXPECT_EQ(0u, clockUnder) << "the HUD's clock over the stage results page";
    EXPECT_GE(clockBeside, 100u) << "the HUD's clock beside the stage results page";
    std::printf("the gap bar's place %.1f %% light under the end-race page, the clock's ink %u pixels beside it; the "
                "start lights %.2f %% of the stage results panel; the clock's ink %u pixels under the panel, %u beside "
                "it\n",
                barUnder, clockBesideEndRace, lights, clockUnder, clockBeside);
}

// The career's first event shows the car in the livery the player painted it.
TEST_F(WindowCareerRace, TheCarsBodyShowsTheLiveryThePlayerPaintedIt)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    Picture picture;
    ASSERT_NO_FATAL_FAILURE(Shoot("", "Game+50", picture, {.extra = "--answer=YES"}));
    // Drawn in its window, the game paints the car's textures on the GPU, none on the processor.
    EXPECT_TRUE(std::regex_search(m_said, std::regex("Qel2 car textures painted: [1-9][0-9]* on the GPU, 0 on the processor\n")))
        << m_said;
    // The car's rear, where the sample's red showed with its stripe: the white the player
    // bought, on both sides of the middle, shaded low down by the body's occlusion layer
    // (0.75 of the paint there: a picture that reached the screen unpainted would show white
    // as lit, 250 and more), and no red left.
    const auto shadedWhite = [](const uint8_t* p) {
        const int low = std::min({p[0], p[1], p[2]}), high = std::max({p[0], p[1], p[2]});
        return low >= 170 && high <= 225 && high - low <= 12;
    };
    const double left = Share(picture, 560, 575, 615, 620, shadedWhite);
    const double right = Share(picture, 665, 575, 720, 620, shadedWhite);
    const double red = Share(picture, 520, 440, 760, 720, IsPaint);
    EXPECT_GE(left, 80.0) << "shaded white left of the middle";
    EXPECT_GE(right, 80.0) << "shaded white right of the middle";
    EXPECT_LE(red, 0.5) << "the sample's red";
    std::printf("career race frame: the car's rear %.1f %% and %.1f %% shaded white, %.1f %% red\n", left, right, red);
}

// Photo mode turned to the car's side shows the silver rims inside the near wheels' tyres.
TEST_F(WindowRims, FromTheCarsSideEachNearWheelShowsItsSilverRimInsideItsTyre)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    Picture picture;
    ASSERT_NO_FATAL_FAILURE(Shoot("", "PhotoMode+280", picture));
    // The near side's wheels: the two largest patches of tyre black (the far side's show
    // slivers under the body, the livery's black edges are thin). In each, the rim's silver
    // over a tenth of the tyre's box at least, gathered round the box's middle.
    std::vector<Patch> tyres = Patches(picture, ThickTyreBlackIn(picture), 2000);
    std::sort(tyres.begin(), tyres.end(), [](const Patch& a, const Patch& b) { return a.pixels > b.pixels; });
    ASSERT_GE(tyres.size(), 2u) << "tyres seen";
    uint64_t silverInTyres = 0;
    for (size_t i = 0; i < 2; ++i) {
        const Patch& tyre = tyres[i];
        SCOPED_TRACE(testing::Message() << "tyre " << tyre.pixels << " pixels over (" << tyre.left << ", " << tyre.top
                                        << ")-(" << tyre.right << ", " << tyre.bottom << ")");
        uint64_t silver = 0, sumX = 0, sumY = 0;
        for (uint32_t y = tyre.top; y <= tyre.bottom; ++y)
            for (uint32_t x = tyre.left; x <= tyre.right; ++x)
                if (IsRimSilver(picture.At(x, y))) {
                    ++silver;
                    sumX += x;
                    sumY += y;
                }
        const uint32_t width = tyre.right - tyre.left + 1, height = tyre.bottom - tyre.top + 1;
        const double share = 100.0 * double(silver) / (double(width) * height);
        EXPECT_GE(share, 10.0) << "the rim's silver in the tyre's box";
        if (silver == 0) continue;
        const double x = double(sumX) / double(silver), y = double(sumY) / double(silver);
        EXPECT_GE(x, tyre.left + 0.2 * width);
        EXPECT_LE(x, tyre.left + 0.8 * width);
        EXPECT_GE(y, tyre.top + 0.2 * height);
        EXPECT_LE(y, tyre.top + 0.8 * height);
        silverInTyres += silver;
        std::printf("wheel over (%u, %u)-(%u, %u): %u tyre pixels, the rim's silver %.1f %% of the box, its middle at "
                    "(%.0f, %.0f)\n",
                    tyre.left, tyre.top, tyre.right, tyre.bottom, tyre.pixels, share, x, y);
    }
    // The silver is the wheels': next to none of it anywhere else on the screen but in the
    // tyres of the far side. The eighteen rows along the top and bottom edges are left out:
    // photo mode's page shows light grey strips there, over the picture.
    const auto inTyre = [&](uint32_t x, uint32_t y) {
        return std::any_of(tyres.begin(), tyres.end(), [&](const Patch& t) {
            return x >= t.left && x <= t.right && y >= t.top && y <= t.bottom;
        });
    };
    uint64_t elsewhere = 0;
    for (uint32_t y = 18; y + 18 < picture.height; ++y)
        for (uint32_t x = 0; x < picture.width; ++x)
            elsewhere += IsRimSilver(picture.At(x, y)) && !inTyre(x, y) ? 1 : 0;
    EXPECT_LE(elsewhere * 20, silverInTyres) << elsewhere << " silver pixels away from the tyres";
}

// The same view: each near wheel stands whole on the road, drawn about its hub. Its tyre shows
// a whole disc, about as tall as it is wide in the photo camera's view from a little above,
// with the rim's silver in its middle; a wheel drawn about the place where it meets the ground
// sank half into the road and showed a half disc, half as tall as wide, its rim at its bottom.
TEST_F(WindowRims, FromTheCarsSideEachNearWheelStandsWholeOnTheRoad)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    Picture picture;
    ASSERT_NO_FATAL_FAILURE(Shoot("", "PhotoMode+280", picture));
    std::vector<Patch> tyres = Patches(picture, ThickTyreBlackIn(picture), 2000);
    std::sort(tyres.begin(), tyres.end(), [](const Patch& a, const Patch& b) { return a.pixels > b.pixels; });
    ASSERT_GE(tyres.size(), 2u) << "tyres seen";
    for (size_t i = 0; i < 2; ++i) {
        const Patch& tyre = tyres[i];
        SCOPED_TRACE(testing::Message() << "tyre over (" << tyre.left << ", " << tyre.top << ")-(" << tyre.right
                                        << ", " << tyre.bottom << ")");
        // The thick test leaves five rows off the disc's top and bottom.
        const uint32_t width = tyre.right - tyre.left + 1, height = tyre.bottom - tyre.top + 11;
        EXPECT_GE(height * 10, width * 8) << "a whole disc, not half of one";
        uint64_t silver = 0, sumY = 0;
        for (uint32_t y = tyre.top; y <= tyre.bottom; ++y)
            for (uint32_t x = tyre.left; x <= tyre.right; ++x)
                if (IsRimSilver(picture.At(x, y))) {
                    ++silver;
                    sumY += y;
                }
        ASSERT_GT(silver, 0u) << "the rim";
        const double middle = (double(sumY) / double(silver) - (tyre.top - 5)) / height;
        EXPECT_GE(middle, 0.35) << "the rim in the middle of its tyre";
        EXPECT_LE(middle, 0.65) << "the rim in the middle of its tyre";
        std::printf("near wheel: its tyre %u x %u px, the rim's middle %.2f of the way down\n", width, height, middle);
    }
}

// The mean brightness (red + green + blue) of a rectangle's pixels.
double Brightness(const Picture& picture, uint32_t left, uint32_t top, uint32_t right, uint32_t bottom)
{
    double sum = 0.0;
    for (uint32_t y = top; y < bottom; ++y)
        for (uint32_t x = left; x < right; ++x) sum += picture.At(x, y)[0] + picture.At(x, y)[1] + picture.At(x, y)[2];
    return sum / (double(right - left) * (bottom - top));
}

// A pixel of the sepia table's one hue: red over green over blue, green a little over half-way
// from blue to red (grass, tarmac, the car's red paint and the sky, desaturated, all take it);
// the table's darkest shades (below 40 in every channel) have too little colour to tell.
bool IsSepia(const uint8_t* p)
{
    const int r = p[0], g = p[1], b = p[2];
    if (std::max({r, g, b}) < 40) return true;
    if (r < g || g < b || r - b < 6) return false;
    const double hue = double(g - b) / double(r - b);
    return hue >= 0.3 && hue <= 0.8;
}

// Photo mode's first preset shows its sepia grade on the screen, under the page's buttons too,
// and its vignetting's darkened corners; the middle keeps its brightness.
TEST_F(WindowPhoto, TheScreenShowsThePhotoGradeAndTheVignettingDarkensOnlyTheBorder)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    Picture vignetted, unvignetted;
    ASSERT_NO_FATAL_FAILURE(Shoot("", {{"PhotoMode+60", &vignetted}, {"PhotoMode+240", &unvignetted}}));
    // The vignetting was switched off by its slider, nothing else changed.
    EXPECT_NE(m_said.find("preset 0 (Vintage) to none, 1 slider changes, last SETAFX_Vignetting +0.00"), std::string::npos)
        << m_said;
    // The photo camera's picture between the page's strips at the top and the bottom, once the
    // page's buttons are gone: all of it in the sepia's hue (the world's own green, grey, red
    // and blue gone); with the buttons up, the band between them.
    const double sepia = Share(unvignetted, 0, 30, 1280, 700, IsSepia);
    const double sepiaUnderButtons = Share(vignetted, 0, 100, 1280, 460, IsSepia);
    EXPECT_GE(sepia, 98.0) << "sepia";
    EXPECT_GE(sepiaUnderButtons, 98.0) << "sepia between the buttons";
    // The page lies over the grade: its "Back" button in its own blue-grey.
    const auto blueGrey = [](const uint8_t* p) { return p[2] >= p[0] + 10; };
    const double button = Share(vignetted, 56, 636, 216, 676, blueGrey);
    EXPECT_GE(button, 80.0) << "the page's Back button";
    // The soft round vignetting (black at 170, from 0.1 inside the corners' distance over half
    // of it): the corners beside the buttons at about 0.6 of their brightness without it, the
    // middle as it was (the camera did not move).
    const uint32_t corners[4][2] = {{0, 20}, {1244, 20}, {0, 610}, {1244, 610}};
    for (const auto& corner : corners) {
        const uint32_t x = corner[0], y = corner[1];
        SCOPED_TRACE(testing::Message() << "corner at " << x << ", " << y);
        const double with = Brightness(vignetted, x, y, x + 36, y + 80);
        const double without = Brightness(unvignetted, x, y, x + 36, y + 80);
        ASSERT_GE(without, 30.0);
        EXPECT_LE(with / without, 0.75);
        EXPECT_GE(with / without, 0.4);
        std::printf("corner at %u, %u: brightness %.1f with the vignetting, %.1f without\n", x, y, with, without);
    }
    const double middle = Brightness(vignetted, 600, 420, 680, 560);
    const double middleUnvignetted = Brightness(unvignetted, 600, 420, 680, 560);
    ASSERT_GE(middleUnvignetted, 30.0);
    EXPECT_NEAR(middle / middleUnvignetted, 1.0, 0.03);
    std::printf("photo mode: %.1f %% sepia (%.1f %% between the buttons), the Back button %.1f %% blue-grey, the "
                "middle's brightness %.1f with the vignetting, %.1f without\n",
                sepia, sepiaUnderButtons, button, middle, middleUnvignetted);
}

// The light ink of photo mode's labels over its bars (white, dimmed a little where the
// grade lies over the page): its pixels and the gaps between its words, as `InkOf` reads them.
Ink LabelInkOf(const Picture& picture, uint32_t left, uint32_t top, uint32_t right, uint32_t bottom)
{
    return InkWhere(picture, left, top, right, bottom, kSmallWordGap,
                    [](const uint8_t* p) { return std::min({p[0], p[1], p[2]}) >= 160; });
}

// Photo mode's camera options and camera bar name each tab and button inside its bar: aiming,
// the four tabs and the five buttons; in the grading, the bar's buttons with the grading's
// names. Each picture is taken within 2 s of the last press, before the page's interface
// fades.
TEST_F(WindowPhoto, EveryTabAndButtonOfPhotoModeShowsItsName)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    Picture aiming, grading;
    ASSERT_NO_FATAL_FAILURE(Shoot("", {{"PhotoMode+25", &aiming}, {"PhotoMode+120", &grading}}));
    // Every text the page shows is in the dictionaries.
    EXPECT_EQ(m_said.find("is in no dictionary"), std::string::npos) << m_said;
    struct Named {
        const char* name;
        uint32_t x, y, width, words;
    };
    const auto expectNames = [](const Picture& picture, const Named* bars, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            const Named& bar = bars[i];
            SCOPED_TRACE(bar.name);
            // The text box 8 px in from the bar's left; the bar 40 high.
            const Ink label = LabelInkOf(picture, bar.x + 1, bar.y + 4, bar.x + bar.width - 1, bar.y + 36);
            EXPECT_GE(label.pixels, 80u) << "the label's ink";
            EXPECT_EQ(bar.words - 1, label.wordGaps) << "the label's words";
            if (label.pixels > 0) {
                EXPECT_GE(label.left, bar.x + 4) << "the label starts before its bar";
                EXPECT_LT(label.right, bar.x + bar.width) << "the label runs out of its bar";
            }
            std::printf("%s: %u pixels of ink from %u to %u, %u word gaps\n", bar.name, label.pixels, label.left,
                        label.right, label.wordGaps);
        }
    };
    {
        SCOPED_TRACE("aiming");
        const Named bars[] = {{"Camera", 40, 40, 200, 1},          {"Framing", 250, 40, 170, 1},
                              {"Move", 460, 40, 200, 1},           {"Up / down", 670, 40, 200, 3},
                              {"Back", 56, 636, 160, 1},           {"Snapshot", 224, 636, 160, 1},
                              {"Camera options", 392, 636, 276, 2}, {"Grading", 676, 636, 276, 1},
                              {"Reset camera", 960, 636, 276, 2}};
        expectNames(aiming, bars, std::size(bars));
    }
    {
        SCOPED_TRACE("grading");
        const Named bars[] = {{"Small panel", 392, 636, 276, 2}, {"Reset grading", 960, 636, 276, 2}};
        expectNames(grading, bars, std::size(bars));
    }
}

// The generated stage's road shows its procedural picture in the tarmac's colour, its gravel
// shoulder in its own.
TEST_F(WindowGeneratedStage, TheRoadShowsItsProceduralPictureInTheBandsColours)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    std::string said;
    Picture picture;
    ShootTheRace(picture, said);
    if (HasFatalFailure()) return;
    // The road ahead, on each side of the car, below the horizon: the picture's grain and worn
    // tracks make neighbouring pixels differ, within the few per cent of brightness the picture
    // varies by (a flat road, as the vertex-painted test stage's, has none of either).
    for (const auto& [left, right] : {std::pair{300u, 520u}, {760u, 960u}}) {
        SCOPED_TRACE(testing::Message() << "tarmac from x " << left << " to " << right);
        const TarmacLook look = LookOfTarmac(picture, left, 560, right, 720);
        ASSERT_GE(look.pairs, 5000u) << "tarmac seen";
        EXPECT_GE(look.differing, 15.0);
        EXPECT_GE(look.spread, 2.0);
        EXPECT_LE(look.spread, 15.0);
        // Tarmac (90, 90, 95) is a little blue, never red.
        EXPECT_GE(look.blueOverRed, 2.0);
        std::printf("tarmac from x %u to %u: %.1f %% of neighbours differ, brightness spread %.1f %%, blue over red %.1f\n",
                    left, right, look.differing, look.spread, look.blueOverRed);
    }
    // The gravel shoulder along the road's right edge, in its own colour.
    const double gravel = Share(picture, 760, 330, 1000, 720, IsGravel);
    EXPECT_GE(gravel, 2.0) << "gravel";
    std::printf("gravel %.1f %% right of the car\n", gravel);
}

// The race's picture with a new player's settings (every switch on), checked for what each
// of the world's effects lays over it. The race is shot once for all of them.
class WindowRender : public WindowRace {
protected:
    // The race's frame two seconds into the stage (false, with the failure, when none was
    // taken); what the run said in `said`.
    bool TheRace(Picture& picture, std::string& said)
    {
        static Picture s_picture;
        static std::string s_said;
        static bool s_shot = false;
        if (!s_shot) {
            ShootTheRace(s_picture, s_said);
            if (HasFailure()) return false;
            s_shot = true;
        }
        picture = s_picture;
        said = s_said;
        return true;
    }
    // The race's frame with a source of the sample changed, or under the stage's sun moved
    // to shine along `direction`.
    // `wait` and `extra`, when given, shoot that frame with those switches in place of the
    // race's frame two seconds in.
    void ShootWithSource(const std::string& file, const std::function<bool(std::string&)>& edit, Picture& picture,
                         std::string& said, const std::string& wait = "", const std::string& extra = "");
    // The same with several sources changed, each by its edit.
    using SourceEdit = std::pair<std::string, std::function<bool(std::string&)>>;
    void ShootWithSources(const std::vector<SourceEdit>& edits, Picture& picture, std::string& said,
                          const std::string& wait = "", const std::string& extra = "");
    // The same with the test car's scene (Cars/TestCar/TestCar.scene.xml, built with its
    // pictures as the sample build made them) changed by `carScene` too.
    void ShootWithCarScene(const std::function<bool(std::string&)>& carScene, const std::vector<SourceEdit>& edits,
                           Picture& picture, std::string& said);
    void ShootWithEdits(const std::function<bool(std::string&)>* carScene, const std::vector<SourceEdit>& edits,
                        Picture& picture, std::string& said, const std::string& wait, const std::string& extra);
    void ShootUnderSun(const std::string& direction, Picture& picture, std::string& said);
    static int Shell(const std::string& command)
    {
        const int status = std::system(command.c_str());
        return status == -1 ? -1 : (status >> 8) & 0xFF;
    }
    int m_changes = 0;
    // The launcher's record as it saves it: nine switches (fog, depth of field, wet effects,
    // bloom, dynamic shadows, particles, motion blur, a reserved word, hi-res textures), four
    // bytes each, then the account fields and the voice set-up, left empty.
    void SaveLauncherSwitches(const std::array<int32_t, 9>& switches)
    {
        std::vector<uint8_t> record(436, 0);
        std::memcpy(record.data(), switches.data(), sizeof(int32_t) * switches.size());
        std::filesystem::create_directories(m_folder / "appdata");
        std::ofstream(m_folder / "appdata" / "Settings.dat", std::ios::binary)
            .write(reinterpret_cast<const char*>(record.data()), std::streamsize(record.size()));
    }
    // The sunny tarmac stage (the hill stage standing in for the test stage) before the start
    // with a new player's settings, shot once for the checks of its flare and its look. Its
    // shipped look adapts the eye (Data/Tracks/HillStage/HillStageAfx.afl): the race world
    // measures the picture's luminance in every frame, and the open road before the start is
    // bright enough to keep the exposure at the look's own.
    static constexpr const char* kHill = "--stage-stand-in=TRACK_HILL";
    bool TheHillStage(Picture& picture)
    {
        static Picture s_picture;
        static bool s_shot = false;
        if (!s_shot) {
            Shoot("", "Game+60", s_picture, {.extra = std::string(kHill) + " --report"});
            if (HasFailure()) return false;
            EXPECT_EQ(m_said.find("fallback program"), std::string::npos) << m_said;
            int measured = 0, frames = 0;
            float exposureLowest = 0.0f, exposureHighest = 0.0f;
            const size_t at = m_said.find("Qel2 race world luminance: ");
            EXPECT_NE(at, std::string::npos) << "the hill's shipped look measures the picture: " << m_said;
            if (at != std::string::npos) {
                EXPECT_EQ(4, std::sscanf(m_said.c_str() + at,
                                         "Qel2 race world luminance: measured in %d of %d frames, the weight from %*f "
                                         "to %*f (%*f in the last), the mixer's exposure from %f to %f",
                                         &measured, &frames, &exposureLowest, &exposureHighest));
                EXPECT_GT(measured, 0);
                EXPECT_EQ(measured, frames) << "measured in every frame of the race world";
                EXPECT_NEAR(exposureLowest, 1.0f, 0.005f) << "the open road keeps the look's exposure";
            }
            s_shot = true;
        }
        picture = s_picture;
        return true;
    }
    // An installation of the sample in the test's folder whose hill stage's light probes are
    // baked (trackgen probes) from the hill's line with a wood close by the road over its first
    // 600 m: everything raced there stands in the wood's shade, lit as the stage's own light
    // lights it. Its folder in `installation`.
    void MakeWoodedHill(std::string& installation);
    // The same frame with the launcher's "Dynamic Shadows" and "Motion Blur" switched off (its
    // settings file saved so), shot once for the checks of both.
    bool TheRaceSwitchedOff(Picture& picture, std::string& said)
    {
        static Picture s_picture;
        static std::string s_said;
        static bool s_shot = false;
        if (!s_shot) {
            SaveLauncherSwitches({1, 1, 1, 1, 0, 1, 0, 1, 1});
            ShootTheRace(s_picture, s_said);
            if (HasFailure()) return false;
            s_shot = true;
        }
        picture = s_picture;
        said = s_said;
        return true;
    }
};

// A rectangle's mean colour and how far its pixels stand from their own grey, on average.
// Where the ford's water shows the tree on its bank from the bonnet, and the water to its
// right (left, top, right, bottom).
constexpr uint32_t kUnderTree[4] = {440, 448, 500, 470};
constexpr uint32_t kBesideTree[4] = {545, 448, 640, 470};
struct RegionLook {
    double r = 0, g = 0, b = 0, colourfulness = 0;
};
RegionLook LookOf(const Picture& picture, uint32_t left, uint32_t top, uint32_t right, uint32_t bottom)
{
    RegionLook look;
    for (uint32_t y = top; y < bottom; ++y)
        for (uint32_t x = left; x < right; ++x) {
            const uint8_t* p = picture.At(x, y);
            look.r += p[0];
            look.g += p[1];
            look.b += p[2];
            look.colourfulness += std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]});
        }
    const double n = double(right - left) * (bottom - top);
    look.r /= n;
    look.g /= n;
    look.b /= n;
    look.colourfulness /= n;
    return look;
}

// The gravel stage's dust haze, by each pixel's distance: the sky just over the horizon (at
// the far plane, under the haze's height) darkens towards the haze's grey, below the sky
// higher up (above the haze), which without the haze is paler and brighter at the horizon;
// the grass by the horizon, hundreds of metres away, is lighter and greyer than the same
// grass close by (as bright and as green without the haze).
TEST_F(WindowRender, TheHazeGreysTheFarGroundAndTheHorizonAndLeavesTheNearGround)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    std::string said;
    Picture picture;
    if (!TheRace(picture, said)) return;
    // The horizon runs across at row 314; left of the road, clear of the interface's panels.
    const RegionLook horizonSky = LookOf(picture, 300, 300, 480, 312), higherSky = LookOf(picture, 300, 200, 480, 230);
    const RegionLook farGrass = LookOf(picture, 300, 316, 480, 322), nearGrass = LookOf(picture, 0, 420, 30, 600);
    const auto brightness = [](const RegionLook& look) { return look.r + look.g + look.b; };
    std::printf("haze: the sky %.1f bright over the horizon, %.1f higher up; the grass %.1f bright (%.1f colourful) by "
                "the horizon, %.1f (%.1f) close by\n",
                brightness(horizonSky), brightness(higherSky), brightness(farGrass), farGrass.colourfulness,
                brightness(nearGrass), nearGrass.colourfulness);
    EXPECT_GE(nearGrass.colourfulness, 40.0) << "the near grass is green";
    // Without the haze: 684 against 654 (the bloom's glow, brightest at the horizon, adds
    // more), the far grass 210 against 209 and as colourful.
    EXPECT_LE(brightness(horizonSky), brightness(higherSky) - 10.0) << "the haze greys the sky over the horizon";
    EXPECT_GE(brightness(farGrass), brightness(nearGrass) + 50.0) << "the haze lightens the far grass";
    EXPECT_LE(farGrass.colourfulness, 0.93 * nearGrass.colourfulness) << "the haze greys the far grass";
}

// The race with one of the sample's XML sources changed: the test's installation is the
// sample's archive with the source `file` (under Data/, read as its binary image) edited by
// `edit`, shot as the race's frame two seconds into the stage. A scene ("NAME.scene.xml") is
// edited as the build staged it and built again into its archive ("NAME.bin").
void WindowRender::ShootWithSource(const std::string& file, const std::function<bool(std::string&)>& edit,
                                   Picture& picture, std::string& said, const std::string& wait,
                                   const std::string& extra)
{
    ShootWithSources({{file, edit}}, picture, said, wait, extra);
}

void WindowRender::ShootWithSources(const std::vector<SourceEdit>& edits, Picture& picture, std::string& said,
                                    const std::string& wait, const std::string& extra)
{
    ShootWithEdits(nullptr, edits, picture, said, wait, extra);
}

void WindowRender::ShootWithCarScene(const std::function<bool(std::string&)>& carScene,
                                     const std::vector<SourceEdit>& edits, Picture& picture, std::string& said)
{
    ShootWithEdits(&carScene, edits, picture, said, "", "");
}

void WindowRender::ShootWithEdits(const std::function<bool(std::string&)>* carScene, const std::vector<SourceEdit>& edits,
                                  Picture& picture, std::string& said, const std::string& wait, const std::string& extra)
{
    const std::filesystem::path under = m_folder / ("changed" + std::to_string(m_changes++));
    const std::filesystem::path files = under / "files", installation = under / "installation";
    ASSERT_EQ(0, Shell(std::string(MIXTOOL " extract " QEL2_SAMPLE "/data.mix ") + files.string() + " >/dev/null"));
    for (size_t i = 0; i < edits.size(); ++i) {
        const auto& [file, edit] = edits[i];
        if (file.ends_with(".scene.xml")) {
            // A scene is built again (scenetool) from a copy of its folder as the sample's
            // build staged it, beside the pictures and the ground made for it.
            const std::filesystem::path staged = std::filesystem::path(QEL2_TRACKGEN_STAGING "/Data/" + file);
            const std::filesystem::path folder = under / ("scene" + std::to_string(i));
            std::filesystem::copy(staged.parent_path(), folder, std::filesystem::copy_options::recursive);
            const std::filesystem::path scene = folder / staged.filename();
            std::ifstream in(scene);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            in.close();
            ASSERT_TRUE(edit(text)) << "what the test changes is in " << file;
            std::ofstream(scene) << text;
            const std::string built = file.substr(0, file.size() - std::string(".scene.xml").size()) + ".bin";
            const std::filesystem::path image = files / "Data" / built;
            ASSERT_EQ(0, Shell(std::string(SCENETOOL " build ") + scene.string() + " " + image.string() + " >/dev/null"));
            continue;
        }
        std::ifstream in(std::string(QEL2_FILES "/Data/") + file);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_TRUE(edit(text)) << "what the test changes is in " << file;
        const std::filesystem::path source = under / ("changed" + std::to_string(i) + ".xml");
        std::ofstream(source) << text;
        std::filesystem::path image = files / "Data" / file;
        image.replace_extension(".bml");
        ASSERT_EQ(0, Shell(std::string(BMLTOOL " to-bml ") + source.string() + " " + image.string()));
    }
    if (carScene) {
        const std::filesystem::path car = under / "car";
        std::filesystem::create_directories(car);
        std::ifstream in(std::string(QEL2_FILES "/Data/Cars/TestCar/TestCar.scene.xml"));
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_TRUE((*carScene)(text)) << "what the test changes is in the test car's scene";
        std::ofstream(car / "TestCar.scene.xml") << text;
        for (const char* picture : {"TestCarLivery.dds", "TestCarDirt.dds"})
            std::filesystem::copy_file(std::string(QEL2_TRACKGEN_STAGING "/Data/Cars/TestCar/") + picture, car / picture);
        ASSERT_EQ(0, Shell(std::string(SCENETOOL " build ") + (car / "TestCar.scene.xml").string() + " " +
                           (files / "Data" / "Cars" / "TestCar" / "TestCar.bin").string() + " >/dev/null"));
    }
    std::filesystem::create_directories(installation);
    ASSERT_EQ(0, Shell(std::string(MIXTOOL " create ") + (installation / "data.mix").string() + " " + files.string() +
                       " >/dev/null"));
    std::ofstream(installation / "mixfiles.lst") << "data.mix\n";
    m_installation = installation.string();
    if (wait.empty()) {
        ShootTheRace(picture, said);
    } else {
        Shoot("", wait, picture, {.extra = extra});
        said = m_said;
    }
    m_installation = QEL2_SAMPLE;
}

namespace {

// A source edit for ShootWithSource: the first `from` replaced by `to` (false where none is).
std::function<bool(std::string&)> ReplacedOnce(std::string from, std::string to)
{
    return [from = std::move(from), to = std::move(to)](std::string& text) {
        const size_t at = text.find(from);
        if (at == std::string::npos) return false;
        text.replace(at, from.size(), to);
        return true;
    };
}

// A source edit for ShootWithSource: `text` put in before the first `end` (false where none is).
std::function<bool(std::string&)> InsertedBefore(std::string end, std::string text)
{
    return [end = std::move(end), text = std::move(text)](std::string& source) {
        const size_t at = source.find(end);
        if (at == std::string::npos) return false;
        source.insert(at, text);
        return true;
    };
}

} // namespace

// The race under the stage's sun moved to shine along `direction` ("x,y,z").
void WindowRender::ShootUnderSun(const std::string& direction, Picture& picture, std::string& said)
{
    ShootWithSource(
        "Tracks/RaceEnv.xml",
        [&](std::string& env) {
            const std::string light = "<LightForStatics Direction=\"";
            const size_t at = env.find(light);
            if (at == std::string::npos) return false;
            const size_t from = at + light.size();
            env.replace(from, env.find('"', from) - from, direction);
            return true;
        },
        picture, said);
}

// The daylight sky worked out from the environment's sun: moved ahead of the car on its left,
// then on its right (the stage's light shining back towards the camera, 30 degrees up), the
// sun brightens and whitens the sky on its side, which at the same height over the horizon is
// brighter and less blue than the sky on the far side; overhead and away from the sun the sky
// is deepest blue. (The sky model's own sun, which the sky kept before it took the
// environment's, stood ahead on the left whatever the stage.)
TEST_F(WindowRender, TheSkysBrightSideFollowsTheEnvironmentsSun)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    struct Case {
        const char* side;
        const char* direction;
        bool left;
    };
    const Case cases[] = {{"ahead on the left", "0.6,-0.5,-0.6", true}, {"ahead on the right", "-0.6,-0.5,-0.6", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("the sun ") + c.side);
        std::string said;
        Picture picture;
        ASSERT_NO_FATAL_FAILURE(ShootUnderSun(c.direction, picture, said));
        // About 15 degrees over the horizon, clear of the interface's panels, on either side.
        const RegionLook left = LookOf(picture, 300, 100, 420, 140), right = LookOf(picture, 860, 100, 980, 140);
        const RegionLook& sunSide = c.left ? left : right;
        const RegionLook& farSide = c.left ? right : left;
        const RegionLook high = LookOf(picture, c.left ? 860 : 300, 10, c.left ? 980 : 420, 40);
        const auto brightness = [](const RegionLook& look) { return look.r + look.g + look.b; };
        std::printf("sky, the sun %s: %.1f bright (%.1f colourful) on the sun's side, %.1f (%.1f) on the far side, "
                    "%.1f (%.1f) higher up\n",
                    c.side, brightness(sunSide), sunSide.colourfulness, brightness(farSide), farSide.colourfulness,
                    brightness(high), high.colourfulness);
        EXPECT_GE(brightness(sunSide), brightness(farSide) + 18.0) << "brighter on the sun's side";
        EXPECT_LE(sunSide.colourfulness, farSide.colourfulness - 5.0) << "paler on the sun's side";
        EXPECT_GE(high.colourfulness, farSide.colourfulness) << "bluer higher up";
        EXPECT_GT(high.b, high.r + 50.0) << "a blue sky";
    }
}

// The environment's light on the car: its sun stands lower behind the car than the sample
// effect's own, and the sky's ambient light is dimmer, as bright on the road and on faces lit
// from the side. The car's tail, turned to that sun, shows its red paint brighter (155 under
// the effect's own light) while the tarmac beside the car keeps its brightness.
TEST_F(WindowRender, TheCarsTailTurnedToTheEnvironmentsSunIsLitBrighter)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    std::string said;
    Picture picture;
    if (!TheRace(picture, said)) return;
    const RegionLook left = LookOf(picture, 530, 500, 610, 570), right = LookOf(picture, 670, 500, 750, 570);
    const RegionLook road = LookOf(picture, 300, 650, 500, 700);
    std::printf("light: the tail's paint %.1f and %.1f red; the road %.1f bright\n", left.r, right.r,
                road.r + road.g + road.b);
    for (const RegionLook& tail : {left, right}) {
        EXPECT_LE(std::max(tail.g, tail.b), 40.0) << "the tail's red paint";
        EXPECT_GE(tail.r, 161.0) << "the tail turned to the sun is lit brighter";
    }
    EXPECT_NEAR(road.r + road.g + road.b, 264.0, 12.0) << "the road as bright as under the effect's own light";
}

// How sharp the car's sides stand against the road: over the rows of its tail, the steepest
// step of red between neighbouring pixels across its left and right edges, averaged (a smeared
// edge rises over many pixels).
double EdgeSteepness(const Picture& picture)
{
    double sum = 0.0;
    uint32_t edges = 0;
    for (const uint32_t left : {495u, 730u}) {
        for (uint32_t y = 500; y < 560; ++y) {
            int steepest = 0;
            for (uint32_t x = left; x < left + 55; ++x)
                steepest = std::max(steepest, std::abs(int(picture.At(x + 1, y)[0]) - int(picture.At(x, y)[0])));
            sum += steepest;
            ++edges;
        }
    }
    return sum / edges;
}

// The launcher's "Motion Blur" switch: on (a new player's settings), the race camera's blur
// smears the car's edges as the car pulls away; off (the launcher's settings file saved with
// it off), the same frame shows them sharp.
TEST_F(WindowRender, TheLaunchersMotionBlurSwitchTakesTheBlurOffTheRace)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    std::string said;
    Picture blurred, sharp;
    if (!TheRace(blurred, said) || !TheRaceSwitchedOff(sharp, said)) return;
    const double on = EdgeSteepness(blurred), off = EdgeSteepness(sharp);
    std::printf("motion blur: the car's edges rise %.1f a pixel at most with it on, %.1f with it off\n", on, off);
    EXPECT_LE(on, 25.0) << "the blur smears the car's edges";
    EXPECT_GE(off, 35.0) << "switched off, the car's edges are sharp";
}

// The launcher's "Particles" switch: on (a new player's settings), the smoke of the test
// stage's first bonfire, 150 m up the road on the right, stands in the picture as the car
// nears it, a greyish puff over the green verge and the blue sky behind it; off (the
// launcher's settings file saved with it off, the same frame otherwise), the race's particle
// systems still run but none is drawn, and the verge and sky there are as without a fire.
TEST_F(WindowRender, TheLaunchersParticlesSwitchTakesTheBonfiresSmokeOffTheRace)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    Picture smoking, clear;
    const std::string shot = "Game+250";
    ASSERT_NO_FATAL_FAILURE(Shoot("window_race_bonfire.txt", shot, smoking, {.extra = "--report"}));
    EXPECT_NE(m_said.find("Qel2 race world switches: all on"), std::string::npos) << m_said;
    SaveLauncherSwitches({1, 1, 1, 1, 1, 0, 1, 1, 1});
    ASSERT_NO_FATAL_FAILURE(Shoot("window_race_bonfire.txt", shot, clear, {.extra = "--report"}));
    EXPECT_NE(m_said.find("Qel2 race world switches: particles off"), std::string::npos) << m_said;
    // Round the fire's place in the picture: the pixels the smoke changes, and how far they
    // stand from their grey, on and off.
    uint32_t changed = 0;
    double onColour = 0.0, offColour = 0.0;
    for (uint32_t y = 280; y < 360; ++y)
        for (uint32_t x = 900; x < 1000; ++x) {
            const uint8_t *on = smoking.At(x, y), *off = clear.At(x, y);
            if (std::abs(on[0] - off[0]) + std::abs(on[1] - off[1]) + std::abs(on[2] - off[2]) <= 20) continue;
            ++changed;
            onColour += std::max({on[0], on[1], on[2]}) - std::min({on[0], on[1], on[2]});
            offColour += std::max({off[0], off[1], off[2]}) - std::min({off[0], off[1], off[2]});
        }
    if (changed > 0) {
        onColour /= changed;
        offColour /= changed;
    }
    std::printf("particles: the bonfire's smoke changes %u pixels round the fire, %.1f colourful with it, %.1f without\n",
                changed, onColour, offColour);
    EXPECT_GE(changed, 400u) << "the smoke stands in the picture with the particles on, and not with them off";
    EXPECT_LE(onColour, offColour - 8.0) << "the smoke greys what lies behind it";
}

// The car's shadow: the stage's sun, behind the car and high, throws the car's shadow on the
// road under it and ahead, which shows as a dark band under the rear bumper (smeared down a
// little by the motion blur), darker than the open road beside the car; with the launcher's
// "Dynamic Shadows" off, the band is as bright as the open road.
TEST_F(WindowRender, TheCarsShadowLiesOnTheRoadUnderItUntilDynamicShadowsAreOff)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    std::string said;
    Picture shadowed, unshadowed;
    if (!TheRace(shadowed, said) || !TheRaceSwitchedOff(unshadowed, said)) return;
    const auto brightness = [](const RegionLook& look) { return look.r + look.g + look.b; };
    const double under = brightness(LookOf(shadowed, 560, 582, 720, 596));
    const double road = brightness(LookOf(shadowed, 300, 650, 500, 700));
    const double underOff = brightness(LookOf(unshadowed, 560, 582, 720, 596));
    const double roadOff = brightness(LookOf(unshadowed, 300, 650, 500, 700));
    std::printf("shadows: under the bumper %.1f against the open road's %.1f; switched off %.1f against %.1f\n",
                under, road, underOff, roadOff);
    ASSERT_GE(road, 200.0) << "the open road is lit";
    EXPECT_LE(under, 0.88 * road) << "the car's shadow darkens the road under it";
    EXPECT_GE(underOff, 0.97 * roadOff) << "switched off, nothing shadows the road";
}

// The shadow map's further cascades: under an evening sun low behind the car (its light
// travelling up the stage and to the left, 7 degrees over the road, brighter than the stage's
// own so that the road it lights stands out from the sky's ambient light), the car's shadow
// runs far ahead of it up the road, beyond the first cascade's eight metres (the cascades at
// their own distances, 8, 45 and 150 m); the cascades beyond carry it there. With the
// environment's shadow settings giving one cascade, the map covers the first eight metres
// alone, and the road ahead is lit where the shadow lay, while the shadow beside the car
// stays; with "Dynamic Shadows" off, neither is there.
TEST_F(WindowRender, TheFurtherCascadesCarryALowSunsLongShadowUpTheRoad)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    const std::string eveningSun = "<LightForStatics Direction=\"-0.5,-0.12,0.857\" Intensity=\"2.5\"";
    const auto lowSunWith = [&](const std::string& cascades, std::string& env) {
        const std::string light = "<LightForStatics Direction=\"";
        const size_t at = env.find(light);
        if (at == std::string::npos) return false;
        const size_t end = env.find("Color=", at);
        if (end == std::string::npos) return false;
        env.replace(at, end - at, eveningSun + " ");
        // The cascades' own distances (the sample's first cascade reaches 16 m, which holds
        // all of this shadow).
        return ReplacedOnce("CascadeViewFarDistances=\"16;60;200;700\"", cascades + "CascadeViewFarDistances=\"8;45;150;700\"")(env);
    };
    const auto lowSun = [&](std::string& env) { return lowSunWith("", env); };
    std::string said;
    Picture cascaded, single;
    ASSERT_NO_FATAL_FAILURE(ShootWithSource("Tracks/RaceEnv.xml", lowSun, cascaded, said));
    ASSERT_NO_FATAL_FAILURE(ShootWithSource(
        "Tracks/RaceEnv.xml",
        [&](std::string& env) { return lowSunWith("m_cascadeNumSplits=\"1\" ", env); },
        single, said));
    // "Dynamic Shadows" off takes every cascade off.
    Picture switchedOff;
    SaveLauncherSwitches({1, 1, 1, 1, 0, 1, 1, 1, 1});
    ASSERT_NO_FATAL_FAILURE(ShootWithSource("Tracks/RaceEnv.xml", lowSun, switchedOff, said));
    const auto brightness = [](const RegionLook& look) { return look.r + look.g + look.b; };
    // The shadow's far end up the road left of the car, the open road right of it as far
    // up, and the shadow's near part beside the car's tail.
    const uint32_t farEnd[4] = {430, 405, 520, 445}, open[4] = {800, 405, 950, 445}, nearPart[4] = {440, 500, 510, 540};
    const auto at = [&](const Picture& picture, const uint32_t (&r)[4]) {
        return brightness(LookOf(picture, r[0], r[1], r[2], r[3]));
    };
    std::printf("shadow cascades: the low sun's shadow far up the road %.1f bright with three cascades, %.1f with one, "
                "%.1f switched off, against the open road's %.1f; its near part %.1f with three, %.1f with one\n",
                at(cascaded, farEnd), at(single, farEnd), at(switchedOff, farEnd), at(cascaded, open),
                at(cascaded, nearPart), at(single, nearPart));
    ASSERT_GE(at(cascaded, open), 200.0) << "the open road is lit";
    EXPECT_LE(at(cascaded, farEnd), 0.8 * at(cascaded, open)) << "the further cascades carry the shadow up the road";
    EXPECT_GE(at(single, farEnd), 0.97 * at(single, open)) << "one cascade does not reach so far";
    EXPECT_LE(at(single, nearPart), 0.8 * at(single, open)) << "one cascade still shadows the road by the car";
    EXPECT_GE(at(switchedOff, farEnd), 0.97 * at(switchedOff, open)) << "switched off, no cascade shadows the road";
    EXPECT_GE(at(switchedOff, nearPart), 0.97 * at(switchedOff, open)) << "switched off, no cascade shadows the road";
}

// The shadow map's first cascade as the sample's sunny stage shows it: its light-space warp and
// its quantisation, each against the same frame without it.
class WindowShadow : public WindowRender {};

namespace {

// Across a shadow's edge that runs down the picture, row by row (every sixth, three rows
// averaged) over `left` .. `right`: the lit level (the first ten pixels), the shadow's (the last
// ten), the pixels between a fifth and four fifths of the way from one to the other (its soft
// band), and where the edge lies (the first pixel past half way). Rows without a contrast of
// `contrast` between the two are left out.
struct ShadowEdgeRows {
    uint32_t rows = 0, band = 0;
    double lit = 0, shadow = 0, edge = 0;
};
ShadowEdgeRows ShadowEdgeAcross(const Picture& picture, uint32_t left, uint32_t right, uint32_t top, uint32_t bottom,
                                double contrast)
{
    ShadowEdgeRows e;
    for (uint32_t y = top; y + 3 <= bottom; y += 6) {
        std::vector<double> row;
        for (uint32_t x = left; x < right; ++x) {
            double sum = 0;
            for (uint32_t k = 0; k < 3; ++k) {
                const uint8_t* p = picture.At(x, y + k);
                sum += p[0] + p[1] + p[2];
            }
            row.push_back(sum / 3.0);
        }
        if (row.size() < 30) break;
        double lit = 0, shadow = 0;
        for (size_t i = 0; i < 10; ++i) {
            lit += row[i] / 10.0;
            shadow += row[row.size() - 1 - i] / 10.0;
        }
        if (lit - shadow < contrast) continue;
        const double low = shadow + 0.2 * (lit - shadow), high = shadow + 0.8 * (lit - shadow);
        size_t edge = 0;
        while (edge < row.size() && row[edge] > 0.5 * (lit + shadow)) ++edge;
        for (const double v : row) e.band += v > low && v < high ? 1u : 0u;
        e.lit += lit;
        e.shadow += shadow;
        e.edge += double(edge);
        ++e.rows;
    }
    if (e.rows) {
        e.lit /= e.rows;
        e.shadow /= e.rows;
        e.edge /= e.rows;
    }
    return e;
}

// How far the picture changed round the car's shadow on the sunny stage (under and behind the
// car), a mean per pixel, and the pixels that changed by more than 6 of 765.
double ShadowSurroundChange(const Picture& a, const Picture& b, uint32_t* moved)
{
    double sum = 0;
    *moved = 0;
    for (uint32_t y = 600; y < 716; ++y)
        for (uint32_t x = 480; x < 1000; ++x) {
            const uint8_t *p = a.At(x, y), *q = b.At(x, y);
            const int d = std::abs(int(p[0]) - q[0]) + std::abs(int(p[1]) - q[1]) + std::abs(int(p[2]) - q[2]);
            sum += d;
            *moved += d > 6 ? 1u : 0u;
        }
    return sum / (116.0 * 520.0);
}

// The car's shadow on the sunny stage before the start: its low sun ahead throws it back towards
// the camera, its left edge running down from the car's left rear corner to the bottom of the
// picture (left .. right, top .. bottom).
constexpr uint32_t kSunnyShadowEdge[4] = {500, 600, 640, 716};

} // namespace

// The first cascade's light-space perspective warp (the sample's factor by the camera's field of
// view): the car's shadow near the camera, under the sunny stage's low sun, has a sharp edge,
// fewer pixels across its soft band than the same frame with the factor 0 (the plain
// orthographic cascade) gives it, where the shadow and the lit road are as dark and as bright,
// the edge is where it was, and only the pixels along the shadow's edges differ.
TEST_F(WindowShadow, TheWarpSharpensTheCarsShadowsEdgeNearTheCamera)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    Picture warped, plain;
    if (!TheHillStage(warped)) return;
    std::string said;
    ASSERT_NO_FATAL_FAILURE(ShootWithSource("Tracks/SunnyEnv.xml",
                                            ReplacedOnce("m_fAdjustFactor=\"1\"", "m_fAdjustFactor=\"0\""), plain,
                                            said, "Game+60", kHill));
    const uint32_t* r = kSunnyShadowEdge;
    const ShadowEdgeRows w = ShadowEdgeAcross(warped, r[0], r[1], r[2], r[3], 15.0);
    const ShadowEdgeRows o = ShadowEdgeAcross(plain, r[0], r[1], r[2], r[3], 15.0);
    std::printf("shadow warp: %u pixels across the edge's soft band over %u rows warped (lit %.1f, shadow %.1f, edge "
                "at %.1f), %u over %u plain (%.1f, %.1f, at %.1f)\n",
                w.band, w.rows, w.lit, w.shadow, w.edge, o.band, o.rows, o.lit, o.shadow, o.edge);
    ASSERT_GE(o.rows, 10u) << "the plain cascade's shadow edge is there";
    ASSERT_GE(w.rows, 10u) << "the warped cascade's shadow edge is there";
    EXPECT_LE(double(w.band) / w.rows, 0.6 * double(o.band) / o.rows) << "a sharper edge";
    EXPECT_NEAR(w.shadow, o.shadow, 6.0) << "as dark a shadow";
    EXPECT_NEAR(w.lit, o.lit, 6.0) << "as bright a road";
    EXPECT_NEAR(w.edge, o.edge, 8.0) << "the edge where it was";
    // The whole shadow lies where the plain cascade lays it: round the car and behind it only
    // the pixels along its edges differ (a map read at the wrong place would move it).
    uint32_t differ = 0;
    for (uint32_t y = 600; y < 716; ++y)
        for (uint32_t x = 480; x < 1000; ++x) {
            const uint8_t *p = warped.At(x, y), *q = plain.At(x, y);
            differ += std::abs(int(p[0]) - q[0]) + std::abs(int(p[1]) - q[1]) + std::abs(int(p[2]) - q[2]) > 12 ? 1u : 0u;
        }
    std::printf("shadow warp: %u pixels round the car differ from the plain cascade's\n", differ);
    EXPECT_LE(differ, 6000u) << "the shadow where the plain cascade lays it";
}

// The cascades' quantisation in the window: the sunny stage's frame before the start twice, the
// second time with the camera the shadow map is fitted to 3 cm further along the view
// ("m_fViewCameraTranslationOnZAxis"; the picture's camera, and so every point of the ground
// in the picture, stays). The first cascade plain (factor 0), as the quantisation is for: with
// the sample's scale steps the map's texels stay on the ground and the car's shadow is the same
// to the pixel; with none ("CascadeNumOfScaleQuantizationSteps" 0) the box follows the camera,
// the texels slide under the ground and the shadow's edges crawl.
TEST_F(WindowShadow, TheQuantisedCascadeKeepsTheShadowsEdgeOnTheGroundAsTheCameraCreeps)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    const auto with = [](const std::string& steps, const std::string& moved) {
        return [steps, moved](std::string& env) {
            return ReplacedOnce("m_fAdjustFactor=\"1\"", "m_fAdjustFactor=\"0\" m_fViewCameraTranslationOnZAxis=\"" +
                                                              moved + "\"")(env) &&
                   ReplacedOnce("CascadeNumOfScaleQuantizationSteps=\"1;10;30;60\"",
                                "CascadeNumOfScaleQuantizationSteps=\"" + steps + "\"")(env);
        };
    };
    std::string said;
    Picture quantised[2], free[2];
    const char* moves[2] = {"0", "0.03"};
    for (int k = 0; k < 2; ++k) {
        ASSERT_NO_FATAL_FAILURE(
            ShootWithSource("Tracks/SunnyEnv.xml", with("1;10;30;60", moves[k]), quantised[k], said, "Game+60", kHill));
        ASSERT_NO_FATAL_FAILURE(
            ShootWithSource("Tracks/SunnyEnv.xml", with("0;10;30;60", moves[k]), free[k], said, "Game+60", kHill));
    }
    uint32_t movedQuantised = 0, movedFree = 0;
    const double quantisedChange = ShadowSurroundChange(quantised[0], quantised[1], &movedQuantised);
    const double freeChange = ShadowSurroundChange(free[0], free[1], &movedFree);
    const uint32_t* r = kSunnyShadowEdge;
    const ShadowEdgeRows q0 = ShadowEdgeAcross(quantised[0], r[0], r[1], r[2], r[3], 15.0);
    std::printf("shadow quantisation: the camera 3 cm on, %.3f a pixel and %u pixels changed round the car's shadow "
                "quantised, %.3f and %u with no steps; the edge %u rows\n",
                quantisedChange, movedQuantised, freeChange, movedFree, q0.rows);
    ASSERT_GE(q0.rows, 10u) << "the car's shadow is there";
    EXPECT_LE(movedQuantised, 20u) << "the quantised shadow stays on the ground";
    EXPECT_GE(movedFree, 200u) << "with no steps the shadow's edges crawl";
    EXPECT_GE(freeChange, 4.0 * quantisedChange + 0.02);
}

// The warped first cascade's held projection in the window, as the sample has it (the factor by
// the camera's field of view): the sunny stage's frame before the start, again with the camera
// the shadow map is fitted to 3 cm further along the view (the picture's camera stays), and
// again with the warp's factor 2 % stronger (as the field-of-view table's factor wavers while
// the chase camera's field of view follows the car's speed). With the sample's scale steps the
// warp's whole projection is held both times and the car's shadow is the same to the pixel (the
// warp's eye distance, held in steps of a sixteenth of an octave, steps over here at 3 % on or
// 2 % back); with none ("CascadeNumOfScaleQuantizationSteps" 0) the warp follows its factor, the
// texels slide under the ground and the shadow's edges crawl. (The car standing inside the
// slice, a creep along the view leaves even the unheld warp's texels where they were.)
TEST_F(WindowShadow, TheHeldWarpedCascadeKeepsTheShadowsEdgeOnTheGroundAsTheCameraCreeps)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    const auto with = [](const std::string& steps, const std::string& factor, const std::string& moved) {
        return [steps, factor, moved](std::string& env) {
            return ReplacedOnce("m_fAdjustFactor=\"1\"", "m_fAdjustFactor=\"" + factor +
                                                               "\" m_fViewCameraTranslationOnZAxis=\"" + moved + "\"")(env) &&
                   ReplacedOnce("CascadeNumOfScaleQuantizationSteps=\"1;10;30;60\"",
                                "CascadeNumOfScaleQuantizationSteps=\"" + steps + "\"")(env);
        };
    };
    std::string said;
    // At rest, the camera crept on, the factor wavered; held, then with no steps.
    Picture held[3], free[3];
    const char* factors[3] = {"1", "1", "1.02"};
    const char* moves[3] = {"0", "0.03", "0"};
    for (int k = 0; k < 3; ++k) {
        ASSERT_NO_FATAL_FAILURE(ShootWithSource("Tracks/SunnyEnv.xml", with("1;10;30;60", factors[k], moves[k]),
                                                held[k], said, "Game+60", kHill));
        ASSERT_NO_FATAL_FAILURE(ShootWithSource("Tracks/SunnyEnv.xml", with("0;10;30;60", factors[k], moves[k]),
                                                free[k], said, "Game+60", kHill));
    }
    uint32_t heldCrept = 0, heldWavered = 0, freeCrept = 0, freeWavered = 0;
    const double heldCreptChange = ShadowSurroundChange(held[0], held[1], &heldCrept);
    const double heldWaveredChange = ShadowSurroundChange(held[0], held[2], &heldWavered);
    const double freeCreptChange = ShadowSurroundChange(free[0], free[1], &freeCrept);
    const double freeWaveredChange = ShadowSurroundChange(free[0], free[2], &freeWavered);
    const uint32_t* r = kSunnyShadowEdge;
    const ShadowEdgeRows h0 = ShadowEdgeAcross(held[0], r[0], r[1], r[2], r[3], 15.0);
    std::printf("warped shadow held: the camera 3 cm on, %.3f a pixel and %u pixels changed round the car's shadow "
                "held, %.3f and %u with no steps; the factor 2 %% on, %.3f and %u held, %.3f and %u with no steps; "
                "the edge %u rows\n",
                heldCreptChange, heldCrept, freeCreptChange, freeCrept, heldWaveredChange, heldWavered,
                freeWaveredChange, freeWavered, h0.rows);
    ASSERT_GE(h0.rows, 10u) << "the car's warped shadow is there";
    EXPECT_LE(heldCrept, 20u) << "the held warped shadow stays on the ground as the camera creeps";
    EXPECT_LE(heldWavered, 20u) << "the held warped shadow stays on the ground as its factor wavers";
    EXPECT_GE(freeWavered, 50u) << "with no steps the warped shadow's edges crawl";
    EXPECT_GE(freeWaveredChange, 4.0 * heldWaveredChange + 0.01);
}

// The environment's values for the stage's objects and for what the probes light, each seen in
// the race's picture against the sample's (a check of its own beside the race picture's).
class WindowEnvironment : public WindowRender {};

// The shadows' intensity for the stage's objects: the sample's environment has the car's shadow
// take 235 of 255 shares of the sun's light off the road; given 80, the road in the shadow under
// the rear bumper keeps most of the sun's light, lighter than with the sample's, though still
// darker than the open road, which is as it was.
TEST_F(WindowEnvironment, TheShadowsIntensityLightensTheCarsShadowOnTheRoad)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    std::string said;
    Picture plain, light;
    if (!TheRace(plain, said)) return;
    ASSERT_NO_FATAL_FAILURE(ShootWithSource(
        "Tracks/RaceEnv.xml", ReplacedOnce("ShadowColorIntensity=\"235\"", "ShadowColorIntensity=\"80\""), light, said));
    const auto brightness = [](const RegionLook& look) { return look.r + look.g + look.b; };
    const double under = brightness(LookOf(plain, 560, 582, 720, 596)), road = brightness(LookOf(plain, 300, 650, 500, 700));
    const double underLight = brightness(LookOf(light, 560, 582, 720, 596));
    const double roadLight = brightness(LookOf(light, 300, 650, 500, 700));
    std::printf("shadow intensity: under the bumper %.1f with the sample's 235, %.1f with 80; the open road %.1f and %.1f\n",
                under, underLight, road, roadLight);
    ASSERT_LE(under, 0.88 * road) << "the sample's shadow under the car";
    EXPECT_GE(underLight, under + 0.3 * (road - under)) << "a lighter shadow";
    EXPECT_LE(underLight, road - 3.0) << "still a shadow";
    EXPECT_NEAR(roadLight, road, 3.0) << "the open road as it was";
}

// The ambient colour of the stage's objects: the sample's environment gives them mid-grey with
// the sky's faint blue (the sky's ambient light as it is); given a bright grey, the road, a
// static object, stands brighter, the more so in the car's shadow, where the ambient light is
// all it has; the car, which the stage's ambient colour does not light, and the sky are as
// they were.
TEST_F(WindowEnvironment, TheAmbientColourForStaticsLightensTheRoadAndMostItsShadedPart)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    std::string said;
    Picture plain, bright;
    if (!TheRace(plain, said)) return;
    ASSERT_NO_FATAL_FAILURE(ShootWithSource(
        "Tracks/RaceEnv.xml", ReplacedOnce("AmbientForStatics=\"128,128,134,255\"", "AmbientForStatics=\"200,200,200,255\""),
        bright, said));
    const auto brightness = [](const RegionLook& look) { return look.r + look.g + look.b; };
    struct Area {
        const char* name;
        uint32_t left, top, right, bottom;
    };
    const Area under{"the road in the car's shadow", 560, 582, 720, 596}, road{"the open road", 300, 650, 500, 700},
        tail{"the car's tail", 560, 500, 610, 560}, sky{"the sky", 600, 50, 800, 150};
    double before[4], after[4];
    int i = 0;
    for (const Area& a : {under, road, tail, sky}) {
        before[i] = brightness(LookOf(plain, a.left, a.top, a.right, a.bottom));
        after[i] = brightness(LookOf(bright, a.left, a.top, a.right, a.bottom));
        std::printf("ambient colour for statics: %s %.1f with the sample's, %.1f brighter\n", a.name, before[i], after[i]);
        ++i;
    }
    EXPECT_GE(after[1], before[1] + 25.0) << road.name;
    EXPECT_GE(after[0] / before[0], 1.03 * after[1] / before[1]) << "the shaded part the more";
    EXPECT_NEAR(after[2], before[2], 4.0) << tail.name;
    EXPECT_NEAR(after[3], before[3], 4.0) << sky.name;
}

// The shadows' fading: the sample's environment fades the dynamic shadows out over the last
// 30 m of the third cascade's 200 m, far beyond the car. Given a fade from the camera out over
// 12 m, the car's shadow under its rear bumper, some metres ahead of the camera, is partly
// faded: lighter than the sample's, still darker than the open road. The stage's objects'
// own fade over the end of the last cascade does the same: with one cascade, reaching 16 m,
// and the road's shadow fading from none of that reach to four fifths of it.
TEST_F(WindowEnvironment, TheCarsShadowFadesOutAlongTheViewAsTheEnvironmentSays)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    std::string said;
    Picture plain, fading, lastCascade;
    if (!TheRace(plain, said)) return;
    ASSERT_NO_FATAL_FAILURE(ShootWithSource(
        "Tracks/RaceEnv.xml", ReplacedOnce("m_dynamicShadowFadingParams=\"170;30\"", "m_dynamicShadowFadingParams=\"0;12\""),
        fading, said));
    ASSERT_NO_FATAL_FAILURE(ShootWithSource(
        "Tracks/RaceEnv.xml",
        ReplacedOnce("m_v2ShadowFade=\"0.85,1\"", "m_v2ShadowFade=\"0,0.8\" m_cascadeNumSplits=\"1\""), lastCascade,
        said));
    const auto brightness = [](const RegionLook& look) { return look.r + look.g + look.b; };
    const double under = brightness(LookOf(plain, 560, 582, 720, 596)), road = brightness(LookOf(plain, 300, 650, 500, 700));
    const double underFading = brightness(LookOf(fading, 560, 582, 720, 596));
    const double underLast = brightness(LookOf(lastCascade, 560, 582, 720, 596));
    std::printf("shadow fading: under the bumper %.1f with the sample's, %.1f fading from the camera over 12 m, %.1f "
                "fading over the one cascade's reach; the open road %.1f\n",
                under, underFading, underLast, road);
    ASSERT_LE(under, 0.88 * road) << "the sample's shadow under the car";
    EXPECT_GE(underFading, under + 0.15 * (road - under)) << "the fading shadow is lighter";
    EXPECT_LE(underFading, road - 0.15 * (road - under)) << "not yet all faded";
    EXPECT_GE(underLast, under + 0.15 * (road - under)) << "the stage's objects' fade over the last cascade";
    EXPECT_LE(underLast, road - 0.15 * (road - under)) << "not yet all faded";
}

// The environment's shading of the stage's own objects, one case a value, each against the
// sample's race picture: the vertices' paint at half ("fVertexPaintMultiplier") darkens the
// painted road; the ambient light at 30 % ("GlobalIlluminationModulation") darkens it, the
// more in the car's shadow, where the ambient light is all it has; a bright diffuse colour
// ("oColorStatic") brightens the sunlit road and leaves its shadowed part nearly as it was;
// a hard contrast ("fContrastStatic" 4: the road, turned partly away from the sun, takes far
// less of its light) darkens the sunlit road. The car, which these values do not reach, and
// the sky are as they were each time.
TEST_F(WindowEnvironment, TheStaticObjectsPaintAmbientShareDiffuseColourAndContrastShadeTheRoad)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    std::string said;
    Picture plain;
    if (!TheRace(plain, said)) return;
    const auto brightness = [](const RegionLook& look) { return look.r + look.g + look.b; };
    struct Area {
        uint32_t left, top, right, bottom;
    };
    const Area under{560, 582, 720, 596}, road{300, 650, 500, 700}, tail{560, 500, 610, 560}, sky{600, 50, 800, 150};
    const auto at = [&](const Picture& p, const Area& a) { return brightness(LookOf(p, a.left, a.top, a.right, a.bottom)); };
    // Each case: the sample's text, the case's, the least and most the road and its shaded
    // part may keep of their brightness (as shares of the sample's), and whether the shaded
    // part keeps less of it than the open road.
    const struct {
        const char* name;
        const char* from;
        const char* to;
        double roadLeast, roadMost, underLeast, underMost;
        bool shadedTheMore;
    } cases[] = {
        {"the vertices' paint at half", "fVertexPaintMultiplier=\"1\"", "fVertexPaintMultiplier=\"0.5\"", 0.4, 0.7, 0.4, 0.75, false},
        {"the ambient light at 30 %", "GlobalIlluminationModulation=\"1,1,1,0\"", "GlobalIlluminationModulation=\"0.3,0.3,0.3,0\"",
         0.45, 0.85, 0.3, 0.72, true},
        {"a bright diffuse colour", "oColorStatic=\"128,128,128,255\"", "oColorStatic=\"210,210,210,255\"", 1.12, 1.6, 0.95, 1.15, false},
        {"a hard contrast", "fContrastStatic=\"1\"", "fContrastStatic=\"4\"", 0.6, 0.88, 0.85, 1.0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Picture changed;
        ASSERT_NO_FATAL_FAILURE(ShootWithSource("Tracks/RaceEnv.xml", ReplacedOnce(c.from, c.to), changed, said));
        const double roadShare = at(changed, road) / at(plain, road), underShare = at(changed, under) / at(plain, under);
        std::printf("static shading, %s: the open road %.1f against the sample's %.1f, in the car's shadow %.1f against "
                    "%.1f; the car's tail %.1f against %.1f, the sky %.1f against %.1f\n",
                    c.name, at(changed, road), at(plain, road), at(changed, under), at(plain, under), at(changed, tail),
                    at(plain, tail), at(changed, sky), at(plain, sky));
        EXPECT_GE(roadShare, c.roadLeast) << "the open road";
        EXPECT_LE(roadShare, c.roadMost) << "the open road";
        EXPECT_GE(underShare, c.underLeast) << "the road in the car's shadow";
        EXPECT_LE(underShare, c.underMost) << "the road in the car's shadow";
        if (c.shadedTheMore) {
            EXPECT_LE(underShare, roadShare - 0.03) << "the shaded part the more";
        }
        EXPECT_NEAR(at(changed, tail), at(plain, tail), 4.0) << "the car's tail";
        EXPECT_NEAR(at(changed, sky), at(plain, sky), 4.0) << "the sky";
    }
}

// The environment's values for the race world's dynamic objects reach the cars, whose parts
// the sample gives the category "Dynamic": a bright diffuse colour ("m_LightSources"/"Dynamic"/
// "DiffuseColor") brightens the car's tail, turned to the sun, and a dark ambient colour
// ("AmbientColor") darkens it; the road, a static object, is as it was each time.
TEST_F(WindowEnvironment, TheDynamicObjectsDiffuseAndAmbientColoursShadeTheCarAndLeaveTheRoad)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    std::string said;
    Picture plain;
    if (!TheRace(plain, said)) return;
    const auto brightness = [](const RegionLook& look) { return look.r + look.g + look.b; };
    const auto tail = [&](const Picture& p) { return brightness(LookOf(p, 560, 500, 610, 560)); };
    const auto road = [&](const Picture& p) { return brightness(LookOf(p, 300, 650, 500, 700)); };
    const struct {
        const char* name;
        const char* from;
        const char* to;
        double tailLeast, tailMost;
    } cases[] = {
        {"a bright diffuse colour", "DiffuseColor=\"128,128,128,255\"", "DiffuseColor=\"210,210,210,255\"", 1.08, 2.0},
        {"a dark ambient colour", "AmbientColor=\"128,128,128,255\"", "AmbientColor=\"30,30,30,255\"", 0.3, 0.93},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Picture changed;
        ASSERT_NO_FATAL_FAILURE(ShootWithSource("Tracks/RaceEnv.xml", ReplacedOnce(c.from, c.to), changed, said));
        std::printf("dynamic shading, %s: the car's tail %.1f against the sample's %.1f; the road %.1f against %.1f\n",
                    c.name, tail(changed), tail(plain), road(changed), road(plain));
        EXPECT_GE(tail(changed), c.tailLeast * tail(plain)) << "the car's tail";
        EXPECT_LE(tail(changed), c.tailMost * tail(plain)) << "the car's tail";
        EXPECT_NEAR(road(changed), road(plain), 4.0) << "the road";
    }
}

// The cars' paint mirrors the sky's light and the sun by the world's reflection amount times
// the paint's own reflectivity (which the car's graphics scale by the environment's), each
// case against the sample's race picture (the world's 0.6, the car's quarter as it has it): no
// reflection amount, or the environment scaling the paint's reflectivity to none, leaves the
// red body its own deep red (less green and blue in it, a little darker); the two raised to a
// full mirror turn it paler and brighter, towards the sky's light. The road, which mirrors nothing on a dry
// stage, and the sky are as they were each time.
TEST_F(WindowEnvironment, TheCarsPaintMirrorsTheSkyByTheReflectionAmountTimesItsReflectivity)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    std::string said;
    Picture plain;
    if (!TheRace(plain, said)) return;
    struct Area {
        uint32_t left, top, right, bottom;
    };
    const Area tail{560, 500, 610, 560}, road{300, 650, 500, 700}, sky{600, 50, 800, 150};
    const auto look = [](const Picture& p, const Area& a) { return LookOf(p, a.left, a.top, a.right, a.bottom); };
    const auto brightness = [&](const Picture& p, const Area& a) { return look(p, a).r + look(p, a).g + look(p, a).b; };
    // How far the red paint is turned towards grey: its green and blue.
    const auto paleness = [&](const Picture& p) { return look(p, tail).g + look(p, tail).b; };
    const auto both = [](std::function<bool(std::string&)> a, std::function<bool(std::string&)> b) {
        return [a, b](std::string& text) { return a(text) && b(text); };
    };
    // Each case: what it changes, and the least and most the paint's paleness and brightness
    // may move from the sample's.
    const struct {
        const char* name;
        std::function<bool(std::string&)> edit;
        double palerLeast, palerMost, brighterLeast, brighterMost;
    } cases[] = {
        {"no reflection amount",
         InsertedBefore("</RenderLib::SceneEnvSettings>", "  <m_sDynamicReflection fReflectionAmount=\"0\"/>\n"), -60.0,
         -12.0, -40.0, -5.0},
        {"the paint's reflectivity scaled to none", ReplacedOnce("fEnvReflectivity=\"1\"", "fEnvReflectivity=\"0\""),
         -60.0, -12.0, -40.0, -5.0},
        {"a full mirror",
         both(InsertedBefore("</RenderLib::SceneEnvSettings>", "  <m_sDynamicReflection fReflectionAmount=\"1\"/>\n"),
              ReplacedOnce("fEnvReflectivity=\"1\"", "fEnvReflectivity=\"4\"")),
         40.0, 400.0, 30.0, 300.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Picture changed;
        ASSERT_NO_FATAL_FAILURE(ShootWithSource("Tracks/RaceEnv.xml", c.edit, changed, said));
        std::printf("paint reflection, %s: the body's green and blue %.1f against the sample's %.1f, its brightness "
                    "%.1f against %.1f; the road %.1f against %.1f, the sky %.1f against %.1f\n",
                    c.name, paleness(changed), paleness(plain), brightness(changed, tail), brightness(plain, tail),
                    brightness(changed, road), brightness(plain, road), brightness(changed, sky), brightness(plain, sky));
        EXPECT_GE(paleness(changed) - paleness(plain), c.palerLeast) << "the paint's paleness";
        EXPECT_LE(paleness(changed) - paleness(plain), c.palerMost) << "the paint's paleness";
        EXPECT_GE(brightness(changed, tail) - brightness(plain, tail), c.brighterLeast) << "the paint's brightness";
        EXPECT_LE(brightness(changed, tail) - brightness(plain, tail), c.brighterMost) << "the paint's brightness";
        EXPECT_NEAR(brightness(changed, road), brightness(plain, road), 4.0) << "the road";
        EXPECT_NEAR(brightness(changed, sky), brightness(plain, sky), 4.0) << "the sky";
    }
}

// The cars' diffuse level: the share of the sun's light the paint's own colour takes, the
// car's own (1) scaled by the environment's, each case against the sample's race picture: at
// half the body's side turned to the sun (its tail) stands darker, at one and a half brighter;
// the road and the sky as they were.
TEST_F(WindowEnvironment, TheCarsDiffuseLevelShadesItsLitSideAsTheEnvironmentSetsIt)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    std::string said;
    Picture plain;
    if (!TheRace(plain, said)) return;
    const auto brightness = [](const RegionLook& look) { return look.r + look.g + look.b; };
    const auto tail = [&](const Picture& p) { return brightness(LookOf(p, 560, 500, 610, 560)); };
    const auto road = [&](const Picture& p) { return brightness(LookOf(p, 300, 650, 500, 700)); };
    const auto sky = [&](const Picture& p) { return brightness(LookOf(p, 600, 50, 800, 150)); };
    const struct {
        const char* level;
        double tailLeast, tailMost;
    } cases[] = {{"0.5", 0.7, 0.93}, {"1.5", 1.06, 1.4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        Picture changed;
        ASSERT_NO_FATAL_FAILURE(ShootWithSource(
            "Tracks/RaceEnv.xml",
            ReplacedOnce("fMaterialDiffuseLevel=\"1\"", std::string("fMaterialDiffuseLevel=\"") + c.level + "\""), changed,
            said));
        std::printf("diffuse level %s: the car's tail %.1f against the sample's %.1f; the road %.1f against %.1f\n", c.level,
                    tail(changed), tail(plain), road(changed), road(plain));
        EXPECT_GE(tail(changed), c.tailLeast * tail(plain)) << "the car's lit side";
        EXPECT_LE(tail(changed), c.tailMost * tail(plain)) << "the car's lit side";
        EXPECT_NEAR(road(changed), road(plain), 4.0) << "the road";
        EXPECT_NEAR(sky(changed), sky(plain), 4.0) << "the sky";
    }
}

// The rest of the environment's multipliers on the cars, each case against the sample's race
// picture (every one at 1): the paint's Fresnel remover raised so that all of the world's
// Fresnel share follows the term (the car's graphics scaling the paint's own) leaves the red
// tail, seen straight on, its deep red, as with no mirror there; the level of the cars' light
// on their side away from the sun lowered darkens the car's tail and its lower edge (each
// turned partly from the high sun), and raised lightens them; the sun's light falling towards
// the car's outline as seen dims them, seen a little aslant. The road and the sky as they were.
TEST_F(WindowEnvironment, TheCarsFresnelRemoverAndTheirLightAwayFromTheSunAndTowardsTheOutlineFollowTheEnvironment)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    std::string said;
    Picture plain;
    if (!TheRace(plain, said)) return;
    struct Area {
        uint32_t left, top, right, bottom;
    };
    const Area tail{560, 500, 610, 560}, lower{540, 565, 620, 585}, road{300, 650, 500, 700}, sky{600, 50, 800, 150};
    const auto look = [](const Picture& p, const Area& a) { return LookOf(p, a.left, a.top, a.right, a.bottom); };
    const auto brightness = [&](const Picture& p, const Area& a) { return look(p, a).r + look(p, a).g + look(p, a).b; };
    // How far the red paint is turned towards the sky's grey: its green and blue.
    const auto paleness = [&](const Picture& p) { return look(p, tail).g + look(p, tail).b; };
    // Each case: what it changes, and the least and most the tail's paleness and its and the
    // lower tail's brightness may move from the sample's, as shares of the sample's.
    const struct {
        const char* name;
        const char* from;
        const char* to;
        double palerLeast, palerMost, tailLeast, tailMost, lowerLeast, lowerMost;
    } cases[] = {
        {"all of the Fresnel share following the term", "fFresnelRemover=\"1\"", "fFresnelRemover=\"3.4\"", -60.0,
         -12.0, 0.8, 0.97, 0.8, 0.98},
        {"the side away from the sun at a fifth", "DiffuseMinLevel=\"1\"", "DiffuseMinLevel=\"0.2\"", -30.0, 5.0, 0.8,
         0.96, 0.8, 0.96},
        {"the side away from the sun at thrice", "DiffuseMinLevel=\"1\"", "DiffuseMinLevel=\"3\"", -5.0, 40.0, 1.08, 1.5,
         1.08, 1.5},
        {"the sun's light falling towards the outline", "DiffuseViewDependantFalloff=\"1\"",
         "DiffuseViewDependantFalloff=\"4\"", -30.0, 5.0, 0.8, 0.97, 0.8, 0.97},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Picture changed;
        ASSERT_NO_FATAL_FAILURE(ShootWithSource("Tracks/RaceEnv.xml", ReplacedOnce(c.from, c.to), changed, said));
        std::printf("car's multipliers, %s: the tail's green and blue %.1f against the sample's %.1f, its brightness "
                    "%.1f against %.1f, the lower tail's %.1f against %.1f; the road %.1f against %.1f, the sky %.1f "
                    "against %.1f\n",
                    c.name, paleness(changed), paleness(plain), brightness(changed, tail), brightness(plain, tail),
                    brightness(changed, lower), brightness(plain, lower), brightness(changed, road),
                    brightness(plain, road), brightness(changed, sky), brightness(plain, sky));
        EXPECT_GE(paleness(changed) - paleness(plain), c.palerLeast) << "the paint's paleness";
        EXPECT_LE(paleness(changed) - paleness(plain), c.palerMost) << "the paint's paleness";
        EXPECT_GE(brightness(changed, tail), c.tailLeast * brightness(plain, tail)) << "the tail";
        EXPECT_LE(brightness(changed, tail), c.tailMost * brightness(plain, tail)) << "the tail";
        EXPECT_GE(brightness(changed, lower), c.lowerLeast * brightness(plain, lower)) << "the lower tail";
        EXPECT_LE(brightness(changed, lower), c.lowerMost * brightness(plain, lower)) << "the lower tail";
        EXPECT_NEAR(brightness(changed, road), brightness(plain, road), 4.0) << "the road";
        EXPECT_NEAR(brightness(changed, sky), brightness(plain, sky), 4.0) << "the sky";
    }
}

// The cars' mud and scratches in the window: the race's frame two seconds into the stage with
// the test car's paint holding mud of its own on its rear sectors (their coarse dirt at 0.45 in
// its scene, the body's dirt behaviour left out of the car's race group so that nothing writes
// them over), everything else as the sample has it. Against the clean car of the sample's
// picture its tail (its lower part most, where the mask lays the mud thrown up behind the rear
// wheels) turns from the red paint towards the environment's brown mud; an environment with a
// green mud ("cDirtMudColor") turns it green; with no mud shown ("vDamageAlpha" 0 for the mud)
// it is the clean car again; with a softer mask ("vDamageMaskHardness" a tenth for the mud)
// less of it is muddy. With scratches on the rear sectors in place of the mud (the damage
// behaviour left out too) the tail shows bright bare metal. The road and the sky as they were
// each time.
TEST_F(WindowEnvironment, TheCarsMudAndScratchesLieOnItsBodyAndTakeTheEnvironmentsColourAlphaAndHardness)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    std::string said;
    Picture plain;
    if (!TheRace(plain, said)) return;
    struct Area {
        uint32_t left, top, right, bottom;
    };
    const Area tail{560, 500, 610, 560}, lower{540, 565, 620, 585}, road{300, 650, 500, 700}, sky{600, 50, 800, 150};
    const auto look = [](const Picture& p, const Area& a) { return LookOf(p, a.left, a.top, a.right, a.bottom); };
    const auto brightness = [&](const Picture& p, const Area& a) { return look(p, a).r + look(p, a).g + look(p, a).b; };
    // How red the paint shows: its red over its green (the brown mud's about 1.4, the paint's
    // several times that).
    const auto redness = [&](const Picture& p, const Area& a) { return look(p, a).r / std::max(1.0, look(p, a).g); };
    // The rear sectors' value in the car's paint, and the behaviours that would write it left out.
    const auto rear = [](const std::string& value) {
        return [value](std::string& text) {
            return ReplacedOnce("<Param Name=\"DirtRearLeft\" Value=\"0 0 0 0\"/>",
                                "<Param Name=\"DirtRearLeft\" Value=\"" + value + "\"/>")(text) &&
                   ReplacedOnce("<Param Name=\"DirtRearRight\" Value=\"0 0 0 0\"/>",
                                "<Param Name=\"DirtRearRight\" Value=\"" + value + "\"/>")(text);
        };
    };
    const auto without = [](std::vector<std::string> behaviours, std::function<bool(std::string&)> env) {
        return std::vector<SourceEdit>{
            {"Cars/TestCar/CarBehaviours.xml",
             [behaviours](std::string& text) {
                 for (const std::string& name : behaviours) {
                     const std::string entry = "<m_pBehaviourInfo m_szBehaviourName=\"" + name + "\"";
                     const size_t at = text.find(entry);
                     if (at == std::string::npos) return false;
                     text.erase(at, text.find("/>", at) + 2 - at);
                 }
                 return true;
             }},
            {"Tracks/RaceEnv.xml", env}};
    };
    const auto asShipped = [](std::string&) { return true; };
    Picture mud;
    ASSERT_NO_FATAL_FAILURE(ShootWithCarScene(rear("0.45 0 0 0"), without({"Dirt"}, asShipped), mud, said));
    std::printf("mud: the tail's red over green %.2f against the clean car's %.2f, the lower tail's %.2f against %.2f "
                "(%.1f %.1f %.1f against %.1f %.1f %.1f); the road %.1f against %.1f, the sky %.1f against %.1f\n",
                redness(mud, tail), redness(plain, tail), redness(mud, lower), redness(plain, lower), look(mud, lower).r,
                look(mud, lower).g, look(mud, lower).b, look(plain, lower).r, look(plain, lower).g, look(plain, lower).b,
                brightness(mud, road), brightness(plain, road), brightness(mud, sky), brightness(plain, sky));
    EXPECT_LE(redness(mud, lower), 0.6 * redness(plain, lower)) << "the lower tail browner";
    EXPECT_LE(redness(mud, tail), 0.9 * redness(plain, tail)) << "the tail browner";
    EXPECT_NEAR(brightness(mud, road), brightness(plain, road), 4.0) << "the road";
    EXPECT_NEAR(brightness(mud, sky), brightness(plain, sky), 4.0) << "the sky";
    const struct {
        const char* name;
        std::function<bool(std::string&)> env;
    } cases[] = {
        {"a green mud", ReplacedOnce("cDirtMudColor=\"92,66,43,255\"", "cDirtMudColor=\"40,170,40,255\"")},
        {"no mud shown", ReplacedOnce("vDamageAlpha=\"1,1,0,1\"", "vDamageAlpha=\"0,1,0,1\"")},
        {"a softer mask", ReplacedOnce("DiffuseViewDependantFalloff=\"1\"/>",
                                       "DiffuseViewDependantFalloff=\"1\" vDamageMaskHardness=\"0.1,1,1,1\"/>")},
    };
    Picture changed[3];
    for (size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(cases[k].name);
        ASSERT_NO_FATAL_FAILURE(ShootWithCarScene(rear("0.45 0 0 0"), without({"Dirt"}, cases[k].env), changed[k], said));
        const RegionLook l = look(changed[k], lower);
        std::printf("mud, %s: the lower tail %.1f %.1f %.1f (red over green %.2f), the tail's red over green %.2f\n",
                    cases[k].name, l.r, l.g, l.b, redness(changed[k], lower), redness(changed[k], tail));
        EXPECT_NEAR(brightness(changed[k], road), brightness(plain, road), 4.0) << "the road";
    }
    EXPECT_GE(look(changed[0], lower).g, look(changed[0], lower).r + 20.0) << "a green mud turns the lower tail green";
    EXPECT_NEAR(redness(changed[1], lower), redness(plain, lower), 0.05 * redness(plain, lower))
        << "no mud shown: the clean car";
    EXPECT_NEAR(brightness(changed[1], tail), brightness(plain, tail), 4.0) << "no mud shown: the clean car";
    EXPECT_GE(redness(changed[2], lower), redness(mud, lower) + 0.15 * (redness(plain, lower) - redness(mud, lower)))
        << "a softer mask: less of the lower tail muddy";
    Picture scratched;
    ASSERT_NO_FATAL_FAILURE(
        ShootWithCarScene(rear("0 0 0 0.8"), without({"Dirt", "Damage"}, asShipped), scratched, said));
    std::printf("scratches: the tail %.1f against the clean car's %.1f, its green and blue %.1f against %.1f\n",
                brightness(scratched, tail), brightness(plain, tail), look(scratched, tail).g + look(scratched, tail).b,
                look(plain, tail).g + look(plain, tail).b);
    EXPECT_GE(brightness(scratched, tail), brightness(plain, tail) + 20.0) << "the scratched tail brighter";
    EXPECT_GE(look(scratched, tail).g + look(scratched, tail).b, look(plain, tail).g + look(plain, tail).b + 15.0)
        << "bare metal, not red";
    EXPECT_NEAR(brightness(scratched, road), brightness(plain, road), 4.0) << "the road";
}

// A car that hits something is scratched where it hit: on the sunny stage the test car, run at
// full throttle up the road from the start (the single stage's committed script), meets a cone
// of those across the left lane with its front some 3 s in, and the cone goes down its left
// side. Seen from behind a little later its tail's left half shows bright bare metal against
// the same race with no scratch zones in the damage settings (every line naming one left
// out), its right half is as it was; the road and the sky as they were.
TEST_F(WindowEnvironment, ACarThatMeetsSomethingIsScratchedOnTheSideThatMetIt)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    m_script = QEL2_SCRIPTS "/single_stage.txt";
    const std::string when = "Game+200";
    std::string said;
    Picture scratched, unscratched;
    ASSERT_NO_FATAL_FAILURE(Shoot("", when, scratched));
    const auto noScratchZones = [](std::string& text) {
        std::string kept, line;
        std::istringstream lines(text);
        bool left = false;
        while (std::getline(lines, line)) {
            if (line.find("SCR_") != std::string::npos) left = true;
            else kept += line + "\n";
        }
        text = kept;
        return left;
    };
    ASSERT_NO_FATAL_FAILURE(ShootWithSource("DamageComponentSettings.xml", noScratchZones, unscratched, said, when));
    struct Area {
        uint32_t left, top, right, bottom;
    };
    const Area leftTail{530, 505, 630, 565}, rightTail{650, 505, 750, 565}, road{300, 650, 500, 700},
        sky{600, 50, 800, 150};
    const auto look = [](const Picture& p, const Area& a) { return LookOf(p, a.left, a.top, a.right, a.bottom); };
    const auto brightness = [&](const Picture& p, const Area& a) { return look(p, a).r + look(p, a).g + look(p, a).b; };
    const auto metal = [&](const Picture& p, const Area& a) { return look(p, a).g + look(p, a).b; };
    std::printf("scratched by a cone: the tail's left half %.1f against %.1f unscratched (green and blue %.1f against "
                "%.1f), its right half %.1f against %.1f; the road %.1f against %.1f, the sky %.1f against %.1f\n",
                brightness(scratched, leftTail), brightness(unscratched, leftTail), metal(scratched, leftTail),
                metal(unscratched, leftTail), brightness(scratched, rightTail), brightness(unscratched, rightTail),
                brightness(scratched, road), brightness(unscratched, road), brightness(scratched, sky),
                brightness(unscratched, sky));
    EXPECT_GE(brightness(scratched, leftTail), brightness(unscratched, leftTail) + 20.0) << "the left of the tail brighter";
    EXPECT_GE(metal(scratched, leftTail), metal(unscratched, leftTail) + 15.0) << "bare metal, not red";
    EXPECT_NEAR(brightness(scratched, rightTail), brightness(unscratched, rightTail), 4.0) << "the right of the tail";
    EXPECT_NEAR(brightness(scratched, road), brightness(unscratched, road), 4.0) << "the road";
    EXPECT_NEAR(brightness(scratched, sky), brightness(unscratched, sky), 4.0) << "the sky";
}

// The ambient light towards the horizon and the sky's own light for the stage's objects, one
// case a value, each against the sample's race picture (whose environment leaves the horizon
// mid-grey and gives no sky light): a blue horizon ("AmbientHorizonColor") turns the sides
// of the big fir left of the road bluer and leaves the road, which faces up, as it was; a
// bright sky light ("SkyLight") lightens the road, the more in the car's shadow, where the
// sun's light is gone, and the fir. The car, which these values do not reach, and the sky are
// as they were each time.
TEST_F(WindowEnvironment, TheHorizonColourAndTheSkyLightShadeTheStagesObjectsAndLeaveTheCar)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    std::string said;
    Picture plain;
    if (!TheRace(plain, said)) return;
    const auto brightness = [](const RegionLook& look) { return look.r + look.g + look.b; };
    struct Area {
        uint32_t left, top, right, bottom;
    };
    const Area under{560, 582, 720, 596}, road{300, 650, 500, 700}, fir{70, 262, 112, 310}, tail{560, 500, 610, 560},
        sky{600, 50, 800, 150};
    const auto look = [&](const Picture& p, const Area& a) { return LookOf(p, a.left, a.top, a.right, a.bottom); };
    const auto at = [&](const Picture& p, const Area& a) { return brightness(look(p, a)); };
    const auto blueness = [&](const Picture& p, const Area& a) { return look(p, a).b - look(p, a).r; };
    // Each case: the sample's text, the case's; the least and most the open road and its
    // shaded part may keep of their brightness (as shares of the sample's), and the least the
    // fir's blue may gain over its red and its brightness may gain.
    const struct {
        const char* name;
        const char* from;
        const char* to;
        double roadLeast, roadMost, underLeast, underMost, firBluer, firBrighter;
    } cases[] = {
        {"a blue horizon", "AmbientHorizonColor=\"128,128,128,255\"", "AmbientHorizonColor=\"40,40,240,255\"", 0.97, 1.03,
         0.97, 1.03, 10.0, -1e9},
        {"a bright sky light", "SkyLight=\"0,0,0,0\"", "SkyLight=\"0.6,0.6,0.6,1\"", 1.08, 1.6, 1.12, 2.2, -1e9, 15.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Picture changed;
        ASSERT_NO_FATAL_FAILURE(ShootWithSource("Tracks/RaceEnv.xml", ReplacedOnce(c.from, c.to), changed, said));
        const double roadShare = at(changed, road) / at(plain, road), underShare = at(changed, under) / at(plain, under);
        std::printf("horizon and sky light, %s: the open road %.1f against the sample's %.1f, in the car's shadow %.1f "
                    "against %.1f; the fir %.1f bright, %.1f bluer than red, against %.1f and %.1f; the car's tail %.1f "
                    "against %.1f, the sky %.1f against %.1f\n",
                    c.name, at(changed, road), at(plain, road), at(changed, under), at(plain, under), at(changed, fir),
                    blueness(changed, fir), at(plain, fir), blueness(plain, fir), at(changed, tail), at(plain, tail),
                    at(changed, sky), at(plain, sky));
        EXPECT_GE(roadShare, c.roadLeast) << "the open road";
        EXPECT_LE(roadShare, c.roadMost) << "the open road";
        EXPECT_GE(underShare, c.underLeast) << "the road in the car's shadow";
        EXPECT_LE(underShare, c.underMost) << "the road in the car's shadow";
        EXPECT_GE(blueness(changed, fir) - blueness(plain, fir), c.firBluer) << "the fir's sides";
        EXPECT_GE(at(changed, fir) - at(plain, fir), c.firBrighter) << "the fir's sides";
        EXPECT_NEAR(at(changed, tail), at(plain, tail), 4.0) << "the car's tail";
        EXPECT_NEAR(at(changed, sky), at(plain, sky), 4.0) << "the sky";
    }
}

// The shadows' exponential falloff: the sample's environment leaves it off (the shadow map's
// plain comparison). Given a strength ("ShadowExpStrength"), the car's shadow under its rear
// bumper, where the road lies just behind the car's body in the map's depth, is lighter than
// the sample's, the more so the smaller the strength, though still darker than the open road,
// which is as it was; a bias ("ShadowExpBias") lightens it further. Every picture with the
// first cascade plain (the warp's factor 0): the falloff reaches as far as a texel's blur, and
// the warped cascade's finer texels leave it too little room under the bumper to measure.
TEST_F(WindowEnvironment, TheShadowsExponentialFalloffLightensTheCarsShadowJustBehindIt)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    std::string said;
    Picture plain;
    const auto unwarped = ReplacedOnce("m_fAdjustFactor=\"1\"", "m_fAdjustFactor=\"0\"");
    ASSERT_NO_FATAL_FAILURE(ShootWithSource("Tracks/RaceEnv.xml", unwarped, plain, said));
    const auto brightness = [](const RegionLook& look) { return look.r + look.g + look.b; };
    const auto under = [&](const Picture& p) { return brightness(LookOf(p, 560, 582, 720, 596)); };
    const auto road = [&](const Picture& p) { return brightness(LookOf(p, 300, 650, 500, 700)); };
    const struct {
        const char* name;
        const char* to;
    } cases[] = {
        {"a strength of 4000", "ShadowExpStrength=\"4000\""},
        {"a strength of 1000", "ShadowExpStrength=\"1000\""},
        {"a strength of 300", "ShadowExpStrength=\"300\""},
        {"a strength of 1000 and a bias of 1", "ShadowExpStrength=\"1000\" ShadowExpBias=\"1\""},
    };
    double lighter[4] = {};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(cases[i].name);
        Picture changed;
        const auto strength = ReplacedOnce("ShadowExpStrength=\"0\"", cases[i].to);
        ASSERT_NO_FATAL_FAILURE(ShootWithSource(
            "Tracks/RaceEnv.xml", [&](std::string& env) { return unwarped(env) && strength(env); }, changed, said));
        lighter[i] = under(changed);
        std::printf("exponential shadows, %s: under the bumper %.1f against the sample's %.1f; the open road %.1f "
                    "against %.1f\n",
                    cases[i].name, under(changed), under(plain), road(changed), road(plain));
        EXPECT_GE(under(changed), under(plain) + 5.0) << "a lighter shadow";
        EXPECT_LE(under(changed), road(plain) - 10.0) << "still a shadow";
        EXPECT_NEAR(road(changed), road(plain), 3.0) << "the open road as it was";
    }
    EXPECT_GE(lighter[2], lighter[0] + 10.0) << "the smaller strength the lighter";
    EXPECT_GE(lighter[3], lighter[1] + 3.0) << "the bias lightens it further";
}

// The terrain takes the environment's values for the stage's objects: the meadow stage's
// ground (its patches drawn by the terrain's effect from the world's height map, the far ones
// from their own meshes), seen before the start against the same frame from the sample as it
// ships, one case a value. A bright ambient colour ("AmbientForStatics"), a bright diffuse
// colour ("oColorStatic") and a bright sky light ("SkyLight") lighten the knoll right of the
// road and the grass left of the ford; the ambient light at 30 % ("GlobalIlluminationModulation")
// darkens them; a hard contrast ("fContrastStatic" 4) darkens the knoll's slope, turned partly
// away from the sun; a blue horizon ("AmbientHorizonColor") turns the knoll's slope bluer; and
// the shadows' intensity at none ("ShadowColorIntensity" 0) takes the car's shadow off the
// ground beside it. The car, which these values do not reach, is as it was each time.
TEST_F(WindowEnvironment, TheMeadowsGroundTakesTheEnvironmentsValuesForTheStagesObjects)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    const std::string meadow = "--stage-stand-in=MeadowStage";
    Picture plain;
    ASSERT_NO_FATAL_FAILURE(Shoot("", "Game+60", plain, {.extra = meadow}));
    EXPECT_EQ(m_said.find("fallback program"), std::string::npos) << m_said;
    std::string said;
    const auto brightness = [](const RegionLook& look) { return look.r + look.g + look.b; };
    struct Area {
        uint32_t left, top, right, bottom;
    };
    const Area knoll{1100, 215, 1270, 255}, grass{10, 410, 90, 460}, shadow{470, 600, 500, 625}, open{800, 600, 900, 640},
        tail{520, 560, 600, 620};
    const auto look = [&](const Picture& p, const Area& a) { return LookOf(p, a.left, a.top, a.right, a.bottom); };
    const auto at = [&](const Picture& p, const Area& a) { return brightness(look(p, a)); };
    const auto blueness = [&](const Picture& p, const Area& a) { return look(p, a).b - look(p, a).r; };
    // Each case: the sample's text, the case's; the least and most the knoll and the grass may
    // keep of their brightness (as shares of the sample's), the least the knoll's blue may gain
    // over its red, and the least share of the way from the car's shadow to the open ground
    // its shadow may come.
    const struct {
        const char* name;
        const char* from;
        const char* to;
        double knollLeast, knollMost, grassLeast, grassMost, knollBluer, shadowLifted;
    } cases[] = {
        {"a bright ambient colour", "AmbientForStatics=\"128,128,134,255\"", "AmbientForStatics=\"200,200,200,255\"", 1.08,
         1.8, 1.08, 1.8, -1e9, -1e9},
        {"a bright diffuse colour", "oColorStatic=\"128,128,128,255\"", "oColorStatic=\"210,210,210,255\"", 1.08, 1.8, 1.08,
         1.8, -1e9, -1e9},
        {"a bright sky light", "SkyLight=\"0,0,0,0\"", "SkyLight=\"0.6,0.6,0.6,1\"", 1.08, 2.0, 1.08, 2.0, -1e9, -1e9},
        {"the ambient light at 30 %", "GlobalIlluminationModulation=\"1,1,1,0\"",
         "GlobalIlluminationModulation=\"0.3,0.3,0.3,0\"", 0.3, 0.92, 0.3, 0.92, -1e9, -1e9},
        {"a hard contrast", "fContrastStatic=\"1\"", "fContrastStatic=\"4\"", 0.3, 0.95, 0.0, 10.0, -1e9, -1e9},
        {"a blue horizon", "AmbientHorizonColor=\"128,128,128,255\"", "AmbientHorizonColor=\"40,40,240,255\"", 0.0, 10.0,
         0.0, 10.0, 3.0, -1e9},
        {"no shadow", "ShadowColorIntensity=\"235\"", "ShadowColorIntensity=\"0\"", 0.97, 1.03, 0.97, 1.03, -1e9, 0.7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Picture changed;
        ASSERT_NO_FATAL_FAILURE(
            ShootWithSource("Tracks/RaceEnv.xml", ReplacedOnce(c.from, c.to), changed, said, "Game+60", meadow));
        const double knollShare = at(changed, knoll) / at(plain, knoll), grassShare = at(changed, grass) / at(plain, grass);
        const double lifted = (at(changed, shadow) - at(plain, shadow)) / std::max(1.0, at(plain, open) - at(plain, shadow));
        std::printf("meadow ground, %s: the knoll %.1f against the sample's %.1f (%.1f bluer than red against %.1f), the "
                    "grass %.1f against %.1f, the car's shadow %.1f against %.1f (the open ground %.1f); the car's tail "
                    "%.1f against %.1f\n",
                    c.name, at(changed, knoll), at(plain, knoll), blueness(changed, knoll), blueness(plain, knoll),
                    at(changed, grass), at(plain, grass), at(changed, shadow), at(plain, shadow), at(plain, open),
                    at(changed, tail), at(plain, tail));
        EXPECT_GE(knollShare, c.knollLeast) << "the knoll";
        EXPECT_LE(knollShare, c.knollMost) << "the knoll";
        EXPECT_GE(grassShare, c.grassLeast) << "the grass";
        EXPECT_LE(grassShare, c.grassMost) << "the grass";
        EXPECT_GE(blueness(changed, knoll) - blueness(plain, knoll), c.knollBluer) << "the knoll's slope";
        EXPECT_GE(lifted, c.shadowLifted) << "the car's shadow on the ground";
        EXPECT_NEAR(at(changed, tail), at(plain, tail), 4.0) << "the car's tail";
    }
}

// Pixels that stand out brighter than both their neighbours three to the left and three to
// the right by 12 or more (in the sum of their channels' steps), in per cent: the thin pale
// lines of falling rain over a plain road or sky.
double StreakShare(const Picture& picture, uint32_t left, uint32_t top, uint32_t right, uint32_t bottom)
{
    uint32_t streaks = 0, all = 0;
    const auto sum = [&](uint32_t x, uint32_t y) {
        const uint8_t* p = picture.At(x, y);
        return int(p[0]) + int(p[1]) + int(p[2]);
    };
    for (uint32_t y = top; y < bottom; ++y)
        for (uint32_t x = left + 3; x + 3 < right; ++x, ++all) {
            const int here = sum(x, y);
            if (here >= sum(x - 3, y) + 12 && here >= sum(x + 3, y) + 12) ++streaks;
        }
    return all ? 100.0 * streaks / all : 0.0;
}

// Rain: the stage's environment given a rainy climate (Data/Tracks/RaceEnv.xml with its
// after-effect settings' "szClimateStatus" "Rain", as the sample's rain environment has it)
// lays thin pale falling streaks over the road and the sky; the same frame without rain (the
// sample's own environment) has none.
TEST_F(WindowRender, RainLaysFallingStreaksOverTheRoadAndTheSky)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    std::string said;
    Picture dry, wet;
    if (!TheRace(dry, said)) return;
    ASSERT_NO_FATAL_FAILURE(ShootWithSource(
        "Tracks/RaceEnv.xml",
        InsertedBefore("</RenderLib::SceneEnvSettings>", "  <m_sAfxSettings szClimateStatus=\"Rain\"/>\n"),
        wet, said));
    struct Area {
        const char* name;
        uint32_t left, top, right, bottom;
    };
    const Area areas[] = {{"the road left of the car", 300, 620, 500, 710}, {"the sky", 860, 60, 1100, 200}};
    for (const Area& a : areas) {
        const double without = StreakShare(dry, a.left, a.top, a.right, a.bottom);
        const double with = StreakShare(wet, a.left, a.top, a.right, a.bottom);
        std::printf("rain: %.2f %% of %s in streaks with rain, %.2f %% without\n", with, a.name, without);
        EXPECT_GE(with, 1.0) << "rain's streaks over " << a.name;
        EXPECT_LE(without, 0.2) << "no streaks over " << a.name << " without rain";
    }
}

// The median brightness (red + green + blue) of a rectangle's pixels: the odd streak or drop
// over it leaves it as it is.
double MedianBrightness(const Picture& picture, uint32_t left, uint32_t top, uint32_t right, uint32_t bottom)
{
    std::vector<int> sums;
    for (uint32_t y = top; y < bottom; ++y)
        for (uint32_t x = left; x < right; ++x) {
            const uint8_t* p = picture.At(x, y);
            sums.push_back(int(p[0]) + int(p[1]) + int(p[2]));
        }
    if (sums.empty()) return 0.0;
    std::nth_element(sums.begin(), sums.begin() + sums.size() / 2, sums.end());
    return sums[sums.size() / 2];
}

// The wet road and the lens drops: the test stage under the forest stage's rain
// (Data/Tracks/RainEnv.xml's climate and reflection laid into its environment) against the
// same frame dry. Wet, the road under the car is darker (looked down on, it mirrors little of
// the sky), while far ahead, seen at a grazing angle, it mirrors the sky and stands brighter;
// the sky's own colour is the same, but for the drops the rain lays on the lens: pixels far
// brighter or darker than dry (a drop's lit top, its dark foot and rim), which the rain's pale
// streaks alone never make.
TEST_F(WindowRender, UnderRainTheRoadIsWetAndDropsLieOnTheLens)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    std::string said;
    Picture wet, dry;
    if (!TheRace(dry, said)) return;
    ASSERT_NO_FATAL_FAILURE(ShootWithSource(
        "Tracks/RaceEnv.xml",
        InsertedBefore("</RenderLib::SceneEnvSettings>",
                       "  <m_sDynamicReflection fReflectionAmount=\"0.5\" fFresnelReflRelevance=\"0.9\"/>\n"
                       "  <m_sAfxSettings szClimateStatus=\"Rain\"/>\n"),
        wet, said));
    struct Area {
        const char* name;
        uint32_t left, top, right, bottom;
    };
    // The road right of the car's shadow, under the interface's panels; far ahead just under
    // the horizon (row 314); the sky high on the right.
    const Area areas[] = {{"the road beside the car", 780, 600, 960, 715},
                          {"the road far ahead", 600, 318, 680, 326},
                          {"the sky", 860, 60, 1100, 200}};
    double wetLook[3], dryLook[3];
    for (int i = 0; i < 3; ++i) {
        const Area& a = areas[i];
        wetLook[i] = MedianBrightness(wet, a.left, a.top, a.right, a.bottom);
        dryLook[i] = MedianBrightness(dry, a.left, a.top, a.right, a.bottom);
        std::printf("wet road: %s %.0f bright wet, %.0f dry\n", a.name, wetLook[i], dryLook[i]);
    }
    EXPECT_LE(wetLook[0], 0.85 * dryLook[0]) << "the wet road beside the car is darker";
    EXPECT_GE(wetLook[1], dryLook[1] + 15.0) << "the wet road far ahead mirrors the brighter sky";
    uint32_t changed = 0, all = 0;
    for (const Area& a : {areas[2], Area{"the sky on the left", 100, 100, 400, 200}})
        for (uint32_t y = a.top; y < a.bottom; ++y)
            for (uint32_t x = a.left; x < a.right; ++x, ++all) {
                const uint8_t *w = wet.At(x, y), *d = dry.At(x, y);
                if (std::abs((int(w[0]) + w[1] + w[2]) - (int(d[0]) + d[1] + d[2])) >= 90) ++changed;
            }
    const double dropShare = 100.0 * changed / all;
    std::printf("lens drops: %.2f %% of the sky's pixels changed by the drops\n", dropShare);
    EXPECT_GE(dropShare, 0.3) << "drops on the lens over the sky";
    EXPECT_LE(dropShare, 40.0) << "the drops leave most of the sky to be seen";
}

// The share (percent) of a rectangle's pixels a drop changed: 60 or more brighter or darker
// (red + green + blue) than in the same frame drawn without the lens drops (`without`: the
// race world's scene without its lens-drop section), where all else is as it was.
double DropShareAgainst(const Picture& with, const Picture& without, uint32_t left, uint32_t top, uint32_t right,
                        uint32_t bottom)
{
    uint32_t drops = 0, all = 0;
    for (uint32_t y = top; y < bottom; ++y)
        for (uint32_t x = left; x < right; ++x, ++all) {
            const uint8_t *a = with.At(x, y), *b = without.At(x, y);
            if (std::abs((int(a[0]) + a[1] + a[2]) - (int(b[0]) + b[1] + b[2])) >= 60) ++drops;
        }
    return all ? 100.0 * drops / all : 0.0;
}

// The race world's scene without its lens drops (an edit of Data/Tracks/RaceWorld.xml).
bool WithoutLensDrops(std::string& world)
{
    const size_t at = world.find("<RenderSectionName Name=\"LensDrops\"");
    if (at == std::string::npos) return false;
    world.erase(at, world.find("/>", at) + 2 - at);
    return true;
}

// From the cockpit the test car's windscreen (Data/Cars/TestCar/CockpitScene.scene.xml's
// "Glass_F", the drops' lens space stretched over it by its second texture coordinates) lies
// between the roof's edge over the picture (to row 65) and the dashboard under it (from row
// 455), behind the crew either side. Its columns between the crew, clear of the interface's
// panels: the glass high up, beyond the blades' reach, and low down, under their sweep.
constexpr uint32_t kGlassHigh[4] = {450, 75, 830, 220}, kGlassLow[4] = {450, 350, 830, 445};

// The forest stage's rain from the cockpit (the committed window cockpit crew script, the
// forest stage standing in): the test car's two wipers (Data/Cars/TestCar/CockpitWipers.xml)
// pivot low on the windscreen and sweep up over it, so the drops the rain lays on the glass
// are wiped off its lower part, while above the blades' reach they stay. The same frame with
// the wipers unfitted (their records' "m_bActive" clear) has the lower glass strewn with
// drops like the upper. Drops are told by the same frame without them.
TEST_F(WindowRender, FromTheCockpitTheWipersSweepTheRainsDropsOffTheRoadAndLeaveThemOnTheSky)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    const std::string forest = "--stage-stand-in=ForestStage --report";
    std::string said;
    Picture wiped, unwiped, dropless;
    ASSERT_NO_FATAL_FAILURE(Shoot("window_cockpit_crew.txt", "Game+200", wiped, {.extra = forest}));
    EXPECT_NE(m_said.find("Qel2 race world lens wipers: sweeping the drops in "), std::string::npos) << m_said;
    EXPECT_EQ(m_said.find("cockpit wipers:"), std::string::npos) << m_said;
    ASSERT_NO_FATAL_FAILURE(ShootWithSource("Cars/TestCar/CockpitWipers.xml",
                                            [](std::string& text) {
                                                const std::string fitted = "m_bActive=\"true\"";
                                                size_t changed = 0;
                                                for (size_t at; (at = text.find(fitted)) != std::string::npos; ++changed)
                                                    text.replace(at, fitted.size(), "m_bActive=\"false\"");
                                                return changed == 2;
                                            },
                                            unwiped, said, "Game+200", forest));
    ASSERT_NO_FATAL_FAILURE(ShootWithSource("Tracks/RaceWorld.xml", WithoutLensDrops, dropless, said, "Game+200", forest));
    const auto share = [&dropless](const Picture& p, const uint32_t (&r)[4]) {
        return DropShareAgainst(p, dropless, r[0], r[1], r[2], r[3]);
    };
    const double lowWiped = share(wiped, kGlassLow), lowUnwiped = share(unwiped, kGlassLow);
    const double highWiped = share(wiped, kGlassHigh), highUnwiped = share(unwiped, kGlassHigh);
    std::printf("wipers: drops over %.2f %% of the lower glass wiped, %.2f %% unwiped; over %.2f %% of the upper glass "
                "wiped, %.2f %% unwiped\n",
                lowWiped, lowUnwiped, highWiped, highUnwiped);
    EXPECT_GE(lowUnwiped, 1.0) << "without wipers the rain's drops lie over the lower glass";
    EXPECT_GE(highUnwiped, 2.0) << "and over the upper";
    EXPECT_LE(lowWiped, 0.25 * lowUnwiped) << "the wipers sweep the lower glass clear";
    EXPECT_GE(highWiped, 2.0) << "the drops over the upper glass, beyond the blades' reach, stay";
}

// From the cockpit under the forest stage's rain the drops lie on the windscreen and nowhere
// else: over the glass high up (the sky seen through it), not over the dashboard under it,
// the roof's edge over it or the driver's suit beside it, all of which stand nearer than the
// glass or outside it. Drawn over the whole picture (as on the camera's lens) they would lie
// over those too; not drawn, over none.
TEST_F(WindowRender, FromTheCockpitTheRainsDropsLieOnTheWindscreenAndNotOnTheDashboardRoofOrCrew)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    const std::string forest = "--stage-stand-in=ForestStage --report";
    std::string said;
    Picture wet, dropless;
    ASSERT_NO_FATAL_FAILURE(Shoot("window_cockpit_crew.txt", "Game+200", wet, {.extra = forest}));
    ASSERT_NO_FATAL_FAILURE(ShootWithSource("Tracks/RaceWorld.xml", WithoutLensDrops, dropless, said, "Game+200", forest));
    const struct {
        const char* name;
        uint32_t area[4];
        double least, most;
    } areas[] = {
        {"the windscreen high up", {kGlassHigh[0], kGlassHigh[1], kGlassHigh[2], kGlassHigh[3]}, 2.0, 40.0},
        {"the dashboard", {450, 500, 830, 700}, 0.0, 0.1},
        {"the roof's edge", {450, 8, 830, 55}, 0.0, 0.1},
        {"the driver's suit", {80, 290, 380, 440}, 0.0, 0.1},
    };
    for (const auto& a : areas) {
        const double share = DropShareAgainst(wet, dropless, a.area[0], a.area[1], a.area[2], a.area[3]);
        std::printf("windscreen: drops over %.2f %% of %s\n", share, a.name);
        EXPECT_GE(share, a.least) << a.name;
        EXPECT_LE(share, a.most) << a.name;
    }
}

// From the test bike's cockpit (the committed window bike cockpit script) under the forest
// stage's rain the drops lie on the bike's fly screen (Data/Cars/TestBike/CockpitScene.scene.xml's
// "Glass_F", over the clocks, the road ahead seen through it) and nowhere else: not over the
// clocks' face or the bar and its pad, which stand nearer or below it, nor over the road
// beside the screen or the sky over it. Drawn over the whole picture (as on the camera's
// lens, as from a cockpit without a screen) they would lie over all of those.
TEST_F(WindowRender, FromTheBikesCockpitTheRainsDropsLieOnItsScreenAndNotOnItsClocksBarOrTheRoadBeside)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    const std::string forest = "--stage-stand-in=ForestStage --report";
    std::string said;
    Picture wet, dropless;
    ASSERT_NO_FATAL_FAILURE(Shoot("window_bike_cockpit.txt", "Game+200", wet, {.extra = forest}));
    EXPECT_NE(m_said.find("Qel2 bike looks: race 1: Ardena M1 drawn as TestBike"), std::string::npos) << m_said;
    ASSERT_NO_FATAL_FAILURE(ShootWithSource("Tracks/RaceWorld.xml", WithoutLensDrops, dropless, said, "Game+200", forest));
    const struct {
        const char* name;
        uint32_t area[4];
        double least, most;
    } areas[] = {
        {"the screen", {540, 390, 750, 500}, 2.0, 60.0},
        {"the clocks' face", {612, 545, 668, 578}, 0.0, 0.1},
        {"the bar left of its pad", {410, 605, 520, 655}, 0.0, 0.1},
        {"the bar's pad", {560, 590, 720, 650}, 0.0, 0.1},
        {"the road left of the screen", {410, 380, 495, 560}, 0.0, 0.1},
        {"the road right of the screen", {800, 380, 960, 560}, 0.0, 0.1},
        {"the sky", {300, 100, 980, 200}, 0.0, 0.1},
    };
    for (const auto& a : areas) {
        const double share = DropShareAgainst(wet, dropless, a.area[0], a.area[1], a.area[2], a.area[3]);
        std::printf("bike screen: drops over %.2f %% of %s\n", share, a.name);
        EXPECT_GE(share, a.least) << a.name;
        EXPECT_LE(share, a.most) << a.name;
    }
}

// The meadow stage's ford, seen across the road ahead of the car before the start (the
// meadow standing in for the test stage): the race world's interactive water section draws
// it mirroring the environment's pale sky by the Fresnel term, most along the far water, so
// the ford stands blue, brighter far than near, no brighter than the sky; the same frame with
// that section taken out of the sample shows the grass under it (nothing draws the water).
// With the sky handed to the water at no share the ford is its own dark green, as dark far
// as near, and the checks of its blue and its Fresnel term fail.
TEST_F(WindowRender, TheFordAcrossTheRoadMirrorsTheSky)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    const std::string meadow = "--stage-stand-in=MeadowStage";
    std::string said;
    Picture mirrored, plain;
    ASSERT_NO_FATAL_FAILURE(Shoot("", "Game+60", mirrored, {.extra = meadow}));
    EXPECT_EQ(m_said.find("fallback program"), std::string::npos) << m_said;
    ASSERT_NO_FATAL_FAILURE(ShootWithSource(
        "Tracks/RaceWorld.xml",
        [](std::string& world) {
            size_t removed = 0;
            for (const char* start : {"<WorldRenderSection ClassId=\"WaterInteraction\"",
                                      "<RenderSectionName Name=\"InteractiveWaterSection\""}) {
                const size_t at = world.find(start);
                if (at == std::string::npos) continue;
                world.erase(at, world.find("/>", at) + 2 - at);
                ++removed;
            }
            return removed == 2;
        },
        plain, said, "Game+60", meadow));
    // The ford's far edge and its near part, left of the car and clear of the interface's
    // panels (the water lies from row 335 to 402 of the frame), and the sky high up.
    const RegionLook far = LookOf(mirrored, 60, 338, 460, 350), near = LookOf(mirrored, 60, 385, 460, 398);
    const RegionLook farPlain = LookOf(plain, 60, 338, 460, 350), nearPlain = LookOf(plain, 60, 385, 460, 398);
    const RegionLook sky = LookOf(mirrored, 500, 200, 900, 260);
    const auto brightness = [](const RegionLook& l) { return (l.r + l.g + l.b) / 3.0; };
    std::printf("ford: far %.0f, %.0f, %.0f and near %.0f, %.0f, %.0f mirroring; %.0f, %.0f, %.0f and %.0f, %.0f, %.0f "
                "without; sky %.0f, %.0f, %.0f\n",
                far.r, far.g, far.b, near.r, near.g, near.b, farPlain.r, farPlain.g, farPlain.b, nearPlain.r,
                nearPlain.g, nearPlain.b, sky.r, sky.g, sky.b);
    EXPECT_GE(farPlain.g, farPlain.b + 30.0) << "the grass under the ford without the water section";
    EXPECT_GE(brightness(far), brightness(farPlain) + 25.0) << "the far water mirrors the bright sky";
    EXPECT_GE(far.b, far.r + 20.0) << "the mirrored sky is blue";
    EXPECT_GE(near.b, near.r + 15.0) << "the near water mirrors the sky too";
    EXPECT_GE(brightness(far), brightness(near) + 10.0) << "the Fresnel term mirrors more along the water";
    EXPECT_LE(brightness(far), brightness(sky) + 5.0) << "no brighter than the sky it mirrors";
}

// An installation of the sample in the test's folder (its folder in `installation`) whose
// Media/Shaders/Terrain.fx has each technique `renamed` names renamed ("NotTerrain" and its
// place in the list after), and whose race world lacks its height-map section when
// `withoutHeightMap`.
int MeadowShell(const std::string& command)
{
    const int status = std::system(command.c_str());
    return status == -1 ? -1 : (status >> 8) & 0xFF;
}

void MeadowInstallation(const std::filesystem::path& under, const std::vector<std::string>& renamed,
                        bool withoutHeightMap, std::string& installation)
{
    const std::filesystem::path files = under / "files", made = under / "installation";
    ASSERT_EQ(0, MeadowShell(std::string(MIXTOOL " extract " QEL2_SAMPLE "/data.mix ") + files.string() +
                                     " >/dev/null"));
    const std::filesystem::path effect = files / "Media" / "Shaders" / "Terrain.fx";
    std::ifstream in(effect);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    for (size_t i = 0; i < renamed.size(); ++i) {
        const std::string from = "technique " + renamed[i] + "\n";
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << "the terrain's technique " << renamed[i] << " is in " << effect;
        text.replace(at, from.size(), "technique NotTerrain" + std::to_string(i) + "\n");
    }
    std::ofstream(effect, std::ios::binary) << text;
    if (withoutHeightMap) {
        std::ifstream source(QEL2_FILES "/Data/Tracks/RaceWorld.xml");
        std::string world((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>());
        size_t removed = 0;
        for (const char* start : {"<WorldRenderSection ClassId=\"Heightmap\"", "<RenderSectionName Name=\"TerrainHeights\""}) {
            const size_t at = world.find(start);
            if (at == std::string::npos) continue;
            world.erase(at, world.find("/>", at) + 2 - at);
            ++removed;
        }
        ASSERT_EQ(2u, removed) << "the race world's height-map section and its place in the race's scene";
        const std::filesystem::path changed = under / "RaceWorld.xml";
        std::ofstream(changed) << world;
        ASSERT_EQ(0, MeadowShell(std::string(BMLTOOL " to-bml ") + changed.string() + " " +
                                         (files / "Data" / "Tracks" / "RaceWorld.bml").string()));
    }
    std::filesystem::create_directories(made);
    ASSERT_EQ(0, MeadowShell(std::string(MIXTOOL " create ") + (made / "data.mix").string() + " " +
                                     files.string() + " >/dev/null"));
    std::ofstream(made / "mixfiles.lst") << "data.mix\n";
    installation = made.string();
}

// The knoll's green against the sky right of the start lights, above the interface's
// "Rewinds" panel (which begins at row 260): its share of that region and the skyline there,
// the first green row from the top in each tenth column.
bool MeadowGreen(const uint8_t* p) { return p[1] >= p[2] + 10; }
double MeadowKnollShare(const Picture& picture) { return Share(picture, 1050, 200, 1270, 255, MeadowGreen); }
double MeadowKnollSkyline(const Picture& picture)
{
    double sum = 0.0;
    int columns = 0;
    for (uint32_t x = 1050; x < 1270; x += 10, ++columns) {
        uint32_t y = 120;
        while (y < 330 && !MeadowGreen(picture.At(x, y))) ++y;
        sum += y;
    }
    return sum / columns;
}

// The meadow stage's knoll out of the ford right of the road, seen before the start (the
// meadow standing in for the test stage), from a race world without its height map: its
// patch lies near the camera, so the race world's terrain section draws it as its fine grid
// lifted by the patch's heights picture (Terrain.fx's "DisplaceTechnique"), and the knoll's
// green ridge stands against the sky at the picture's right. The same frame from an
// installation whose Terrain.fx has no such technique draws the grid flat (the patch's own
// technique, no heights): the ridge is gone and the sky shows down to the far hills.
TEST_F(WindowRender, TheMeadowsKnollRisesFromTheDisplacedGridAgainstTheSky)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    const std::string meadow = "--stage-stand-in=MeadowStage";
    Picture lifted, flat;
    ASSERT_NO_FATAL_FAILURE(MeadowInstallation(m_folder / "nearfiles", {}, true, m_installation));
    ASSERT_NO_FATAL_FAILURE(Shoot("", "Game+60", lifted, {.extra = meadow}));
    EXPECT_EQ(m_said.find("fallback program"), std::string::npos) << m_said;
    ASSERT_NO_FATAL_FAILURE(MeadowInstallation(m_folder / "flatfiles", {"DisplaceTechnique"}, true, m_installation));
    ASSERT_NO_FATAL_FAILURE(Shoot("", "Game+60", flat, {.extra = meadow}));
    m_installation = QEL2_SAMPLE;
    const double liftedGreen = MeadowKnollShare(lifted), flatGreen = MeadowKnollShare(flat);
    const double liftedLine = MeadowKnollSkyline(lifted), flatLine = MeadowKnollSkyline(flat);
    std::printf("knoll: %.1f %% green, skyline at row %.0f displaced; %.1f %%, row %.0f flat\n", liftedGreen, liftedLine,
                flatGreen, flatLine);
    EXPECT_GE(liftedGreen, 30.0) << "the knoll's ridge stands against the sky";
    EXPECT_LE(flatGreen, 5.0) << "without the displacement, sky where the knoll stood";
    EXPECT_LE(liftedLine + 25.0, flatLine) << "the ridge's silhouette stands well over the far hills'";
}

// The same frame from the sample as it ships: the race world's height-map section writes the
// meadow's heights round the camera into the world's height map (Terrain.fx's
// "TerrainHeights", each patch from its heights picture), and the terrain section draws every
// patch on that map as its compact grid lifted by it ("DisplaceRTTechniqueOpt"): the knoll's
// ridge stands where the near grid put it, within a few rows, and no sky shows through the
// ground between the patches (a crack would be the sky's blue under the skyline). From an
// installation whose Terrain.fx cannot write the map, the map holds the lowest height
// everywhere: the same patches lie flat and the ridge is gone.
TEST_F(WindowRender, TheMeadowsGroundStandsOnTheHeightMapTheWorldRendered)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    const std::string meadow = "--stage-stand-in=MeadowStage";
    Picture mapped, near, unwritten;
    ASSERT_NO_FATAL_FAILURE(Shoot("", "Game+60", mapped, {.extra = meadow}));
    EXPECT_EQ(m_said.find("fallback program"), std::string::npos) << m_said;
    ASSERT_NO_FATAL_FAILURE(MeadowInstallation(m_folder / "nearfiles", {}, true, m_installation));
    ASSERT_NO_FATAL_FAILURE(Shoot("", "Game+60", near, {.extra = meadow}));
    ASSERT_NO_FATAL_FAILURE(MeadowInstallation(m_folder / "unwrittenfiles", {"TerrainHeights"}, false, m_installation));
    ASSERT_NO_FATAL_FAILURE(Shoot("", "Game+60", unwritten, {.extra = meadow}));
    m_installation = QEL2_SAMPLE;
    const double mappedGreen = MeadowKnollShare(mapped), unwrittenGreen = MeadowKnollShare(unwritten);
    const double mappedLine = MeadowKnollSkyline(mapped), nearLine = MeadowKnollSkyline(near),
                 unwrittenLine = MeadowKnollSkyline(unwritten);
    // The sky under the skyline, pale near the horizon: bright in every channel, no redder than blue,
    // in the ground's rows between the far hills and the ford, left and right of the tree.
    const auto sky = [](const uint8_t* p) { return std::min({p[0], p[1], p[2]}) >= 170 && p[2] >= p[0]; };
    const auto cracks = [&](const Picture& picture) {
        return std::max(Share(picture, 70, 300, 450, 333, sky), Share(picture, 560, 300, 970, 333, sky));
    };
    const double mappedCracks = cracks(mapped), nearCracks = cracks(near), unwrittenCracks = cracks(unwritten);
    std::printf("height map: knoll %.1f %% green, skyline at row %.0f (%.0f from the near grid, %.0f unwritten, "
                "%.1f %% green); pale under the skyline %.2f %% (%.2f %% from the near grid, %.1f %% unwritten)\n",
                mappedGreen, mappedLine, nearLine, unwrittenLine, unwrittenGreen, mappedCracks, nearCracks, unwrittenCracks);
    EXPECT_GE(mappedGreen, 30.0) << "the knoll's ridge stands against the sky on the height map";
    EXPECT_NEAR(mappedLine, nearLine, 6.0) << "the ridge stands where its patch's heights put it";
    EXPECT_LE(unwrittenGreen, 5.0) << "without the heights written, sky where the knoll stood";
    EXPECT_LE(mappedLine + 25.0, unwrittenLine) << "the ridge's silhouette comes from the map";
    // Whatever stands pale there in the near grid's frame stands there on the map as well.
    EXPECT_LE(mappedCracks, nearCracks + 0.05) << "no sky through the ground between the patches";
    EXPECT_GE(unwrittenCracks, 5.0) << "a map that disagrees with the far patches' meshes opens the ground to the sky";
}

// The meadow's far ground beyond the ford, from the sample as it ships: its patches lie on the
// height map but past the map's full-detail region (32 m round its middle), so their
// tessellation controllers hand them to the terrain section as on the map and the section
// draws them through the grid's half-resolution stitched list (the report counts them). They
// fill the rows from the far patches drawn from their own meshes (row 304) down to the ford's
// near patches at full resolution (row 330): ground there, no sky's pale through it, and none
// along either seam between the levels. Without the stitched list drawn those rows show the
// sky.
TEST_F(WindowRender, TheMeadowsFarPatchesAreDrawnThroughTheStitchedListWithoutCracks)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    Picture mapped;
    ASSERT_NO_FATAL_FAILURE(Shoot("", "Game+60", mapped, {.extra = "--stage-stand-in=MeadowStage --report"}));
    EXPECT_EQ(m_said.find("fallback program"), std::string::npos) << m_said;
    const size_t at = m_said.find("Qel2 tessellation: race 1: ");
    ASSERT_NE(at, std::string::npos) << m_said;
    const size_t count = m_said.find("stitched up to ", at);
    ASSERT_NE(count, std::string::npos) << m_said;
    const int stitched = std::atoi(m_said.c_str() + count + 15);
    const auto pale = [](const uint8_t* p) { return std::min({p[0], p[1], p[2]}) >= 170 && p[2] >= p[0]; };
    // Left and right of the tree, clear of the interface's panels.
    const auto across = [&](uint32_t top, uint32_t bottom, auto test) {
        return std::max(Share(mapped, 70, top, 450, bottom, test), Share(mapped, 560, top, 970, bottom, test));
    };
    const auto notGround = [](const uint8_t* p) { return !MeadowGreen(p); };
    const double band = across(306, 328, pale), bandOff = across(306, 328, notGround);
    const double farSeam = across(298, 314, pale), nearSeam = across(322, 334, pale);
    std::printf("stitched: up to %d patch(es) a frame; the far ground %.2f %% pale, %.2f %% not ground; pale along the "
                "seams %.2f %% (far), %.2f %% (near)\n",
                stitched, band, bandOff, farSeam, nearSeam);
    EXPECT_GE(stitched, 1) << "the far patches on the map are drawn through the stitched list";
    EXPECT_LE(band, 0.05) << "the stitched patches stand where the far ground is";
    EXPECT_LE(bandOff, 2.0) << "ground-coloured, grass and road";
    EXPECT_LE(farSeam, 0.05) << "no sky between the stitched patches and those on their own meshes";
    EXPECT_LE(nearSeam, 0.05) << "no sky between the full-resolution patches and the stitched ones";
}

// The meadow's patches as the sample ships them, each cut into 2 x 2 sub-meshes: the terrain
// section sizes its grids by a sub-mesh (the report's 10 x 10 cells) and draws each sub-mesh
// on the height map at its own middle on its share of its patch's pictures. The gravel right
// of the car (the ground's colours picture, under no road mesh) spans the seams between the
// road's sub-meshes, about half of it on sub-meshes whose share starts mid-patch, and runs on
// across them as in the same frame drawn from the sub-meshes' own meshes (an installation
// whose Terrain.fx has neither displacing technique, so every sub-mesh keeps its own mesh and
// its own texture coordinates); so does the grass's edge left of the car. And no background
// shows along the seams: the far ground beyond the ford (every sub-mesh past the map's
// full-detail region drawn through the stitched list) and the near ground show no more of
// the sky's pale than the own meshes' frame does.
TEST_F(WindowRender, TheMeadowsCutPatchesRunOnAcrossTheirSubMeshesSeamsWithNoSkyBetween)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    Picture cut, own;
    ASSERT_NO_FATAL_FAILURE(Shoot("", "Game+60", cut, {.extra = "--stage-stand-in=MeadowStage --report"}));
    EXPECT_EQ(m_said.find("fallback program"), std::string::npos) << m_said;
    const size_t at = m_said.find("Qel2 tessellation: race 1: ");
    ASSERT_NE(at, std::string::npos) << m_said;
    EXPECT_NE(m_said.find("grid 10 x 10 cells", at), std::string::npos)
        << "the grids sized by a sub-mesh of the meadow's 20 m patches\n" << m_said;
    const size_t count = m_said.find("stitched up to ", at);
    ASSERT_NE(count, std::string::npos) << m_said;
    EXPECT_GE(std::atoi(m_said.c_str() + count + 15), 1) << "far sub-meshes drawn through the stitched list";
    ASSERT_NO_FATAL_FAILURE(
        MeadowInstallation(m_folder / "ownfiles", {"DisplaceRTTechniqueOpt", "DisplaceTechnique"}, false, m_installation));
    ASSERT_NO_FATAL_FAILURE(Shoot("", "Game+60", own, {.extra = "--stage-stand-in=MeadowStage"}));
    m_installation = QEL2_SAMPLE;
    // The share of a rectangle whose colour stands more than 12 in some channel off the own
    // meshes' frame.
    const auto apart = [&](uint32_t left, uint32_t top, uint32_t right, uint32_t bottom) {
        uint32_t off = 0;
        for (uint32_t y = top; y < bottom; ++y)
            for (uint32_t x = left; x < right; ++x) {
                const uint8_t *a = cut.At(x, y), *b = own.At(x, y);
                off += std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])}) > 12 ? 1 : 0;
            }
        return 100.0 * off / (double(right - left) * (bottom - top));
    };
    const double gravel = apart(800, 405, 975, 700), grassEdge = apart(290, 405, 470, 470);
    const auto pale = [](const uint8_t* p) { return std::min({p[0], p[1], p[2]}) >= 170 && p[2] >= p[0]; };
    // Left and right of the tree beyond the ford, and the near ground either side of the car.
    const auto paleIn = [&](const Picture& picture) {
        return std::max({Share(picture, 70, 298, 450, 334, pale), Share(picture, 560, 298, 970, 334, pale),
                         Share(picture, 800, 405, 975, 700, pale), Share(picture, 290, 405, 470, 470, pale)});
    };
    const double cutPale = paleIn(cut), ownPale = paleIn(own);
    std::printf("cut patches: %.2f %% of the gravel right of the car and %.2f %% of the grass's edge left of it off "
                "the own meshes' frame; pale along the seams %.2f %% (%.2f %% on the own meshes)\n",
                gravel, grassEdge, cutPale, ownPale);
    EXPECT_LE(gravel, 2.0) << "the gravel runs on across the sub-meshes' seams as their own meshes draw it";
    EXPECT_LE(grassEdge, 2.0) << "the grass's edge runs on across the sub-meshes' seams";
    EXPECT_LE(cutPale, ownPale + 0.05) << "no sky along the seams between the sub-meshes";
}

// The bloom: the test stage's sky, past its bloom's start low over the horizon (row 314),
// glows onto the far ground under it. The ground just under the horizon stands brighter than
// the ground twenty rows lower (the haze thins out towards the near ground), and the glow adds
// to that near the horizon while it has faded out twenty rows down: the same frame with the race
// world's bloom section taken out of the sample shows the smaller step on both sides of the road.
TEST_F(WindowRender, TheBrightSkyGlowsOverTheFarGroundUnderTheHorizon)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    std::string said;
    Picture bloomed, plain;
    if (!TheRace(bloomed, said)) return;
    ASSERT_NO_FATAL_FAILURE(ShootWithSource(
        "Tracks/RaceWorld.xml",
        [](std::string& world) {
            // The section and its place in the scene's list of sections drawn.
            size_t removed = 0;
            for (const char* start : {"<WorldRenderSection ClassId=\"AfxBloom\"", "<RenderSectionName Name=\"Bloom\""}) {
                const size_t at = world.find(start);
                if (at == std::string::npos) continue;
                world.erase(at, world.find("/>", at) + 2 - at);
                ++removed;
            }
            return removed == 2;
        },
        plain, said));
    const auto brightness = [](const RegionLook& look) { return look.r + look.g + look.b; };
    for (const uint32_t left : {300u, 800u}) {
        double step[2];
        for (int shot = 0; shot < 2; ++shot) {
            const Picture& picture = shot == 0 ? bloomed : plain;
            const double under = brightness(LookOf(picture, left, 316, left + 180, 320));
            const double lower = brightness(LookOf(picture, left, 336, left + 180, 346));
            step[shot] = under - lower;
            std::printf("bloom %s: from x %u the ground under the horizon %.1f bright, %.1f twenty rows lower\n",
                        shot == 0 ? "on" : "off", left, under, lower);
        }
        EXPECT_GE(step[0], step[1] + 2.0) << "the sky's glow brightens the far ground under the horizon from x " << left;
    }
}

// The colour look-up's tint: the test stage's look switched to use its look-up for its white
// balance alone (255, 240, 216), its tone the look-up's own. Against the same frame with the
// look-up off (the sample's), the near grass and the sky keep their red and lose green and
// blue by the tint's shares: the picture warmer, no lighter (drawn with the tone's own gamma
// and contrast over the scene's colours, or a new player's gamma at its full, it would be about
// a fifth lighter).
TEST_F(WindowRender, TheStagesLookTintsThePictureByItsWhiteBalanceAlone)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    std::string said;
    Picture tinted, plain;
    if (!TheRace(plain, said)) return;
    ASSERT_NO_FATAL_FAILURE(ShootWithSource(
        "Tracks/TestStage/TestStageAfx.afl",
        ReplacedOnce("<CLUTEnable>false</CLUTEnable>", "<CLUTEnable>true</CLUTEnable>"),
        tinted, said));
    const double shares[3] = {1.0, 240.0 / 255.0, 216.0 / 255.0};
    const struct {
        const char* name;
        uint32_t left, top, right, bottom;
    } regions[] = {{"near grass", 0, 420, 30, 600}, {"sky", 300, 200, 480, 230}};
    for (const auto& r : regions) {
        const RegionLook a = LookOf(tinted, r.left, r.top, r.right, r.bottom);
        const RegionLook b = LookOf(plain, r.left, r.top, r.right, r.bottom);
        const double got[3] = {a.r / b.r, a.g / b.g, a.b / b.b};
        std::printf("look-up's tint: the %s's red, green and blue %.3f, %.3f, %.3f of the untinted (%.0f %.0f %.0f)\n",
                    r.name, got[0], got[1], got[2], b.r, b.g, b.b);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(got[c], shares[c], 0.035) << "the " << r.name << "'s channel " << c;
    }
}

// How sharp a rectangle is: the mean square of the step in brightness from each pixel to the
// next across and down (a blur spreads a step over more pixels in smaller steps, which square
// to less).
double SharpnessOf(const Picture& picture, uint32_t left, uint32_t top, uint32_t right, uint32_t bottom)
{
    const auto brightness = [&](uint32_t x, uint32_t y) {
        const uint8_t* p = picture.At(x, y);
        return int(p[0]) + p[1] + p[2];
    };
    double sum = 0;
    for (uint32_t y = top; y + 1 < bottom; ++y)
        for (uint32_t x = left; x + 1 < right; ++x) {
            const double across = brightness(x + 1, y) - brightness(x, y), down = brightness(x, y + 1) - brightness(x, y);
            sum += across * across + down * down;
        }
    return sum / (double(right - left - 1) * (bottom - top - 1));
}

// Depth of field: the test stage's look with its depth of field switched on blurs what lies off
// the distance in focus, the car's, the farther the more (up to 3 pixels). Against the same
// frame with the look's depth of field off (the sample's), the horizon and the far road and verges by it lose much of their sharpness (a third of
// it is left), the car (at the distance in focus) keeps its own.
TEST_F(WindowRender, TheDepthOfFieldBlursTheFarRoadAndLeavesTheCarSharp)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    std::string said;
    Picture focused, plain;
    if (!TheRace(plain, said)) return;
    ASSERT_NO_FATAL_FAILURE(ShootWithSource(
        "Tracks/TestStage/TestStageAfx.afl",
        ReplacedOnce("<Dof>\n        <Active>false</Active>", "<Dof>\n        <Active>true</Active>"),
        focused, said));
    const struct {
        const char* name;
        uint32_t left, top, right, bottom;
    } far = {"horizon and far road", 300, 300, 980, 330}, near = {"car", 540, 470, 740, 600};
    double sharpness[2][2];
    for (int shot = 0; shot < 2; ++shot)
        for (int r = 0; r < 2; ++r) {
            const auto& region = r == 0 ? far : near;
            sharpness[shot][r] = SharpnessOf(shot == 0 ? focused : plain, region.left, region.top, region.right, region.bottom);
            std::printf("depth of field %s: the %s %.1f sharp\n", shot == 0 ? "on" : "off", region.name, sharpness[shot][r]);
        }
    EXPECT_LE(sharpness[0][0], 0.6 * sharpness[1][0]) << "the far road is blurred";
    EXPECT_GE(sharpness[0][1], 0.95 * sharpness[1][1]) << "the car stays sharp";
}

namespace {

// A source edit of Cameras/Cameras.xml putting the bonnet's camera first (so that the race starts
// on it), asking for the planar environment map as the sample's does or (`planar` false) not.
std::function<bool(std::string&)> BonnetFirst(bool planar)
{
    return [planar](std::string& cameras) {
        const std::string bonnet = "<psCameras m_uiClassId=\"InternalCamera\" m_szCameraName=\"Bonnet\"";
        const std::string rear = "<psCameras m_uiClassId=\"RearCamera\" m_szCameraName=\"Rear\"";
        const size_t at = cameras.find(bonnet), first = cameras.find(rear);
        if (at == std::string::npos || first == std::string::npos || first > at) return false;
        std::string line = cameras.substr(at, cameras.find("/>", at) + 2 - at);
        cameras.erase(at, line.size());
        const std::string asks = "m_bEnvPlanarEnable=\"true\"";
        const size_t ask = line.find(asks);
        if (ask == std::string::npos) return false;
        if (!planar) line.replace(ask, asks.size(), "m_bEnvPlanarEnable=\"false\"");
        cameras.insert(first, line + "\n    ");
        return true;
    };
}

} // namespace

// The meadow stage's ford seen from the bonnet before the start (the in-car camera put first
// in the sample's cameras, so that the race starts on it; the meadow standing in for the test
// stage): the bonnet's camera asks for the planar environment map, so the ford mirrors what
// stands over it, the tree on its far bank upside down in the water before the tree, dark
// against the sky the water mirrors beside it. With the camera's settings asking for no map
// the same water mirrors the sky alone there, as pale as beside it.
TEST_F(WindowRender, FromTheBonnetTheFordMirrorsTheTreeOnItsBank)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    const std::string meadow = "--stage-stand-in=MeadowStage";
    std::string said;
    Picture mirrored, plain;
    ASSERT_NO_FATAL_FAILURE(ShootWithSource("Cameras/Cameras.xml", BonnetFirst(true), mirrored, said, "Game+60", meadow));
    EXPECT_EQ(said.find("fallback program"), std::string::npos) << said;
    ASSERT_NO_FATAL_FAILURE(ShootWithSource("Cameras/Cameras.xml", BonnetFirst(false), plain, said, "Game+60", meadow));
    // The water under the tree (left of the road) and beside it, to the tree's right.
    const RegionLook under = LookOf(mirrored, kUnderTree[0], kUnderTree[1], kUnderTree[2], kUnderTree[3]);
    const RegionLook beside = LookOf(mirrored, kBesideTree[0], kBesideTree[1], kBesideTree[2], kBesideTree[3]);
    const RegionLook underPlain = LookOf(plain, kUnderTree[0], kUnderTree[1], kUnderTree[2], kUnderTree[3]);
    const RegionLook besidePlain = LookOf(plain, kBesideTree[0], kBesideTree[1], kBesideTree[2], kBesideTree[3]);
    const auto brightness = [](const RegionLook& l) { return (l.r + l.g + l.b) / 3.0; };
    std::printf("ford from the bonnet: under the tree %.0f, %.0f, %.0f and beside it %.0f, %.0f, %.0f with the planar "
                "map; %.0f, %.0f, %.0f and %.0f, %.0f, %.0f without\n",
                under.r, under.g, under.b, beside.r, beside.g, beside.b, underPlain.r, underPlain.g, underPlain.b,
                besidePlain.r, besidePlain.g, besidePlain.b);
    EXPECT_LE(brightness(under), brightness(beside) - 25.0) << "the tree's mirror darkens the water under it";
    EXPECT_LE(brightness(under), brightness(underPlain) - 25.0) << "the sky alone mirrored there without the map";
    EXPECT_GE(under.g, under.b) << "the tree's green, not the sky's blue, under the tree";
    EXPECT_LE(std::abs(brightness(underPlain) - brightness(besidePlain)), 12.0)
        << "without the map the water under the tree mirrors the sky as beside it";
}

// How far apart two pictures are over a rectangle (left, top, right, bottom): the mean of the
// channels' differences, 0 to 255.
double MeanDifference(const Picture& a, const Picture& b, const uint32_t (&region)[4])
{
    double sum = 0;
    for (uint32_t y = region[1]; y < region[3]; ++y)
        for (uint32_t x = region[0]; x < region[2]; ++x)
            for (int c = 0; c < 3; ++c) sum += std::abs(int(a.At(x, y)[c]) - int(b.At(x, y)[c]));
    return sum / (3.0 * (region[2] - region[0]) * (region[3] - region[1]));
}

// The ford's fine ripples bend its mirror from the bonnet before the start as far as the
// environment says: against the frame as the sample ships it (the environment's perturbation
// reduction 0.6 and range 0.01 to 0.2, Data/Tracks/RaceEnv.xml leaving them out), a reduction of
// 1 (the ripples bending the mirror not at all), a range whose least is a tenth of the picture
// (every ripple's bend lifted to it) and the ford's material without its normal map each change
// the water's pixels under the tree and beside it; the run again as shipped changes them not.
TEST_F(WindowRender, FromTheBonnetTheFordsRipplesBendItsMirrorAsFarAsTheEnvironmentSays)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    const std::string meadow = "--stage-stand-in=MeadowStage";
    const std::string env = "Tracks/RaceEnv.xml", end = "</RenderLib::SceneEnvSettings>";
    // The ford under the tree and to its right.
    const uint32_t ford[4] = {kUnderTree[0], kUnderTree[1], kBesideTree[2], kBesideTree[3]};
    std::string said;
    Picture shipped, again;
    const std::string cameras = "Cameras/Cameras.xml";
    ASSERT_NO_FATAL_FAILURE(ShootWithSource(cameras, BonnetFirst(true), shipped, said, "Game+60", meadow));
    EXPECT_EQ(said.find("fallback program"), std::string::npos) << said;
    ASSERT_NO_FATAL_FAILURE(ShootWithSource(cameras, BonnetFirst(true), again, said, "Game+60", meadow));
    const double unchanged = MeanDifference(shipped, again, ford);
    std::printf("ford's ripples from the bonnet: %.2f of 255 apart run to run as shipped\n", unchanged);
    EXPECT_LE(unchanged, 0.2) << "the same frame as shipped";
    const struct {
        const char* what;
        SourceEdit edit;
    } cases[] = {
        {"a perturbation reduction of 1",
         {env, InsertedBefore(end, "<m_sDynamicReflection fPerturbationReduction=\"1\"/>\n")}},
        {"the range's least a tenth",
         {env, InsertedBefore(end, "<m_sDynamicReflection Perturbation_Min_Max_Range_0_1=\"0.1;0.2\"/>\n")}},
        {"no normal map", {"Tracks/MeadowStage/MeadowStage.scene.xml",
                           ReplacedOnce("<Map Semantic=\"NormalMap\" Texture=\"FordRipples\"/>", "")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Picture changed;
        ASSERT_NO_FATAL_FAILURE(
            ShootWithSources({{cameras, BonnetFirst(true)}, c.edit}, changed, said, "Game+60", meadow));
        const double apart = MeanDifference(changed, shipped, ford);
        std::printf("ford's ripples from the bonnet with %s: %.2f of 255 apart from the shipped frame\n", c.what,
                    apart);
        EXPECT_GE(apart, 1.0) << "the mirrored pixels change";
    }
}

// The share (in per cent) of a picture's pixels at least `by` brighter (red + green + blue) in
// `a` than in `b`, over the rectangle given.
double BrighterShare(const Picture& a, const Picture& b, int by, uint32_t left, uint32_t top, uint32_t right,
                     uint32_t bottom)
{
    uint32_t brighter = 0;
    for (uint32_t y = top; y < bottom; ++y)
        for (uint32_t x = left; x < right; ++x) {
            const uint8_t *p = a.At(x, y), *q = b.At(x, y);
            if ((int(p[0]) + p[1] + p[2]) - (int(q[0]) + q[1] + q[2]) >= by) ++brighter;
        }
    return 100.0 * brighter / (double(right - left) * (bottom - top));
}

// The lens flare on the sunny tarmac stage (the hill stage standing in for the test stage),
// before the start: its sun (Data/Tracks/SunnyEnv.xml, and the flare's own in its after effects,
// HillStage/HillStageAfx.afl) stands low ahead on the left, so the flare's glow brightens the
// sky round it, up on the left, and its chain of rings and discs runs from there through the
// middle of the screen and past it, down on the right. Against the same frame with the flare's
// glow and flares switched off in the stage's after effects, the flare brightens pixels on both
// sides of the screen; with the flare's sun moved under the ground ahead (the scene's depth hides
// it) or out of view to the right, the frame is the one without the flare. Its radial glow alone
// (the glow and flares off) warms the sky round the sun, more in red than in blue; it too is
// gone with the sun under the ground (faded out from the first measure of the sun, covered).
TEST_F(WindowRender, TheFlareAtTheSunStringsItsSpritesAcrossTheScreenUnlessTheSunIsHiddenOrOutOfView)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    const std::string hill = kHill;
    const std::string afx = "Tracks/HillStage/HillStageAfx.afl";
    std::string said;
    Picture flared, plain, hidden, away, glowing;
    if (!TheHillStage(flared)) return;
    const auto sprites = [](bool on) {
        return ReplacedOnce("<GlowActive>true</GlowActive>\n        <FlaresActive>true",
                            on ? "<GlowActive>true</GlowActive>\n        <FlaresActive>true"
                               : "<GlowActive>false</GlowActive>\n        <FlaresActive>false");
    };
    const auto radialGlow = ReplacedOnce("<RadialGlowActive>true<", "<RadialGlowActive>false<");
    ASSERT_NO_FATAL_FAILURE(ShootWithSource(
        afx, [&](std::string& text) { return sprites(false)(text) && radialGlow(text); }, plain, said, "Game+60", hill));
    ASSERT_NO_FATAL_FAILURE(ShootWithSource(afx, sprites(false), glowing, said, "Game+60", hill));
    ASSERT_NO_FATAL_FAILURE(ShootWithSource(afx, ReplacedOnce("<SunHeight>12<", "<SunHeight>-4<"), hidden, said,
                                            "Game+60", hill));
    ASSERT_NO_FATAL_FAILURE(ShootWithSource(afx, ReplacedOnce("<SunAzimut>110<", "<SunAzimut>20<"), away, said,
                                            "Game+60", hill));
    const uint32_t w = flared.width, h = flared.height;
    const double upLeft = BrighterShare(flared, plain, 30, 0, 0, w / 2, h / 2);
    const double downRight = BrighterShare(flared, plain, 30, w / 2, h / 2, w, h);
    const double whole = BrighterShare(flared, plain, 30, 0, 0, w, h);
    const double whenHidden = BrighterShare(hidden, plain, 30, 0, 0, w, h);
    const double whenAway = BrighterShare(away, plain, 30, 0, 0, w, h);
    std::printf("flare: %.2f %% of the picture brighter with it (%.2f %% of the upper left quarter, %.2f %% of the "
                "lower right), %.3f %% with its sun under the ground, %.3f %% out of view\n",
                whole, upLeft, downRight, whenHidden, whenAway);
    EXPECT_GE(upLeft, 3.0) << "the glow round the sun, up on the left";
    EXPECT_GE(downRight, 0.5) << "the chain past the middle of the screen, down on the right";
    EXPECT_LE(whenHidden, 0.05) << "no flare while the ground hides the sun";
    EXPECT_LE(whenAway, 0.05) << "no flare while the sun is out of view";
    const double glowUpLeft = BrighterShare(glowing, plain, 24, 0, 0, w / 2, h / 2);
    const double glowDownRight = BrighterShare(glowing, plain, 24, w / 2, h / 2, w, h);
    // Its warmth where the picture is not already white: the ground and trees by the horizon under the sun.
    const RegionLook warm = LookOf(glowing, 0, h / 3, w / 2, h / 2), cold = LookOf(plain, 0, h / 3, w / 2, h / 2);
    std::printf("radial glow: %.2f %% of the upper left quarter brighter with it alone, %.3f %% of the lower right; "
                "red %+.1f, blue %+.1f by the horizon under it\n",
                glowUpLeft, glowDownRight, warm.r - cold.r, warm.b - cold.b);
    EXPECT_GE(glowUpLeft, 3.0) << "the glow round the sun";
    EXPECT_LE(glowDownRight, 0.05) << "the glow stays round the sun";
    EXPECT_GE(warm.r - cold.r, 0.5) << "a warm glow";
    EXPECT_GT(warm.r - cold.r, 2.0 * (warm.b - cold.b)) << "a warm glow, more red than blue";
}

// The flare's radial glow reaches the picture through the effect mixer: the race world's flare
// draws it alone into its own picture in its entry ahead of the mixer, and the mixer's copy
// adds it. On the sunny stage before the start, with the glow and flares off and the radial
// glow on (the stage's after effects), the sky round the sun is brighter and the ground by the
// horizon under it warmer than in the frame without the radial glow; with the race world's
// flare entry ahead of the mixer taken out (the route cut) the frame is the one without it.
TEST_F(WindowRender, TheFlaresRadialGlowReachesThePictureThroughTheMixer)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    const std::string hill = kHill;
    const std::string afx = "Tracks/HillStage/HillStageAfx.afl";
    const auto sprites = ReplacedOnce("<GlowActive>true</GlowActive>\n        <FlaresActive>true",
                                      "<GlowActive>false</GlowActive>\n        <FlaresActive>false");
    const auto noRadialGlow = ReplacedOnce("<RadialGlowActive>true<", "<RadialGlowActive>false<");
    const auto cut = ReplacedOnce("    <RenderSectionName Name=\"Flare\" VisibilityCheckType=\"SkipVisibility\" "
                                  "OutputRenderTarget=\"NULL\" OutputDepthTarget=\"NULL\"/>\n",
                                  "");
    std::string said;
    Picture plain, glowing, cutOff;
    ASSERT_NO_FATAL_FAILURE(ShootWithSource(
        afx, [&](std::string& text) { return sprites(text) && noRadialGlow(text); }, plain, said, "Game+60", hill));
    ASSERT_NO_FATAL_FAILURE(ShootWithSource(afx, sprites, glowing, said, "Game+60", hill));
    ASSERT_NO_FATAL_FAILURE(ShootWithSources({{afx, sprites}, {"Tracks/RaceWorld.xml", cut}}, cutOff, said, "Game+60", hill));
    const uint32_t w = plain.width, h = plain.height;
    const double routed = BrighterShare(glowing, plain, 24, 0, 0, w / 2, h / 2);
    const double whenCut = BrighterShare(cutOff, plain, 24, 0, 0, w, h);
    const double darkerWhenCut = BrighterShare(plain, cutOff, 24, 0, 0, w, h);
    const RegionLook warm = LookOf(glowing, 0, h / 3, w / 2, h / 2), cold = LookOf(plain, 0, h / 3, w / 2, h / 2);
    const RegionLook cutLook = LookOf(cutOff, 0, h / 3, w / 2, h / 2);
    std::printf("radial glow through the mixer: %.2f %% of the upper left quarter brighter, red %+.1f by the horizon; "
                "with the route cut %.3f %% brighter, %.3f %% darker, red %+.1f\n",
                routed, warm.r - cold.r, whenCut, darkerWhenCut, cutLook.r - cold.r);
    EXPECT_GE(routed, 3.0) << "the glow round the sun";
    EXPECT_GE(warm.r - cold.r, 0.5) << "a warm glow";
    EXPECT_LE(whenCut, 0.05) << "no glow without the flare's entry ahead of the mixer";
    EXPECT_LE(darkerWhenCut, 0.05) << "the rest as it was";
    EXPECT_NEAR(cutLook.r, cold.r, 0.2) << "no warmth either";
}

// The sunny tarmac stage's look with a new player's settings: its after effects switch on the
// colour look-up's warmer white balance (255, 240, 216) and the depth of field. Against the same
// frame with both switched off in the stage's after effects, the sky high on the right (clear
// of the flare's line) keeps its red and loses green and blue by the tint's shares, and the far
// road by the horizon loses much of its sharpness while the car, in focus, keeps its own.
TEST_F(WindowRender, TheSunnyStagesLookTintsThePictureAndSoftensTheFarRoadForANewPlayer)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    std::string said;
    Picture looked, plain;
    if (!TheHillStage(looked)) return;
    ASSERT_NO_FATAL_FAILURE(ShootWithSource(
        "Tracks/HillStage/HillStageAfx.afl",
        [](std::string& afx) {
            return ReplacedOnce("<CLUTEnable>true<", "<CLUTEnable>false<")(afx) &&
                   ReplacedOnce("<Dof>\n        <Active>true<", "<Dof>\n        <Active>false<")(afx);
        },
        plain, said, "Game+60", kHill));
    const RegionLook a = LookOf(looked, 900, 30, 1100, 110), b = LookOf(plain, 900, 30, 1100, 110);
    const double shares[3] = {1.0, 240.0 / 255.0, 216.0 / 255.0};
    const double got[3] = {a.r / b.r, a.g / b.g, a.b / b.b};
    std::printf("sunny look: the sky's red, green and blue %.3f, %.3f, %.3f of the plain look's (%.0f %.0f %.0f)\n", got[0],
                got[1], got[2], b.r, b.g, b.b);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], shares[c], 0.035) << "the sky's channel " << c;
    const double farOn = SharpnessOf(looked, 700, 300, 1000, 330), farOff = SharpnessOf(plain, 700, 300, 1000, 330);
    const double carOn = SharpnessOf(looked, 540, 470, 740, 600), carOff = SharpnessOf(plain, 540, 470, 740, 600);
    std::printf("sunny look: the far road %.1f sharp with the depth of field, %.1f without; the car %.1f and %.1f\n", farOn,
                farOff, carOn, carOff);
    // The tint alone takes about 7 % off every step of brightness (its shares' mean), 13 % off
    // their squares: a car as sharp as without the depth of field keeps 0.87 of its sharpness.
    EXPECT_LE(farOn, 0.6 * farOff) << "the far road is blurred";
    EXPECT_GE(carOn, 0.8 * carOff) << "the car stays sharp";
}

// The heat over the sunny stage's road: its environment's climate is sunny (SunnyEnv.xml), so the
// race reports a heat source over the road ahead of the car each frame and the race world's heat
// distortion bends the picture behind it. Against the same frame with the climate left out of
// the environment, pixels of the road and the verges ahead change, shifted this way and that
// (the band's mean brightness stays), while the sky high up and the car stay as they were.
TEST_F(WindowRender, TheAirOverTheSunnyStagesRoadAheadShimmersInTheHeat)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    std::string said;
    Picture hot, still;
    if (!TheHillStage(hot)) return;
    ASSERT_NO_FATAL_FAILURE(ShootWithSource("Tracks/SunnyEnv.xml",
                                            ReplacedOnce("  <m_sAfxSettings szClimateStatus=\"Sun\"/>\n", ""), still,
                                            said, "Game+60", kHill));
    const auto changed = [&](uint32_t left, uint32_t top, uint32_t right, uint32_t bottom) {
        return BrighterShare(hot, still, 24, left, top, right, bottom) +
               BrighterShare(still, hot, 24, left, top, right, bottom);
    };
    const auto brightness = [](const RegionLook& l) { return l.r + l.g + l.b; };
    // The shimmer stands 60 m ahead, over the road's far part and the trees by it at the horizon.
    const double ahead = changed(500, 280, 780, 320), sky = changed(900, 30, 1100, 110), car = changed(540, 470, 740, 600);
    const double meanHot = brightness(LookOf(hot, 500, 280, 780, 320)), meanStill = brightness(LookOf(still, 500, 280, 780, 320));
    std::printf("heat: %.2f %% of the road ahead changed (%.1f bright, %.1f without the heat), %.3f %% of the sky, %.3f %% "
                "of the car\n",
                ahead, meanHot, meanStill, sky, car);
    // (Without the heat: none.)
    EXPECT_GE(ahead, 1.5) << "the picture behind the heat shifts";
    EXPECT_NEAR(meanHot, meanStill, 6.0) << "shifted, not tinted";
    EXPECT_LE(sky, 0.05) << "the sky high up is as it was";
    EXPECT_LE(car, 0.05) << "the car is as it was";
}

// The car's exhaust heats the air behind its tail: its scene source places the tail pipe under
// the rear bumper on the right (its graphic configuration names it "Exhaust"), and while its
// engine runs the race hands the world a heat source just behind it each frame, which the heat
// distortion draws. On the sunny stage before the start (the engine idling) against the same
// frame with the car's graphic configuration naming no exhaust, pixels of the road behind the
// car's right rear and its bumper's edge there change, shifted (their mean brightness kept),
// while the car's left and the rest of the picture stay as they were.
TEST_F(WindowRender, TheCarsExhaustHeatBendsThePictureBehindItsTail)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    std::string said;
    Picture hot, cold;
    if (!TheHillStage(hot)) return;
    ASSERT_NO_FATAL_FAILURE(ShootWithSource(
        "Cars/TestCar/Car.xml",
        ReplacedOnce("  <m_pObjsInfoList m_szObject3dName=\"EXHAUST\" m_szObjectLogicalName=\"Exhaust\"/>\n", ""), cold,
        said, "Game+60", kHill));
    // The shift is a few pixels over the road's fine grain: small steps of brightness.
    const auto changed = [&](uint32_t left, uint32_t top, uint32_t right, uint32_t bottom) {
        return BrighterShare(hot, cold, 6, left, top, right, bottom) + BrighterShare(cold, hot, 6, left, top, right, bottom);
    };
    const auto brightness = [](const RegionLook& l) { return l.r + l.g + l.b; };
    const uint32_t w = hot.width, h = hot.height;
    const double behind = changed(660, 600, 820, 700), left = changed(440, 380, 620, 720);
    const double above = changed(0, 0, w, 540), elsewhere = changed(0, 540, 440, h) + changed(880, 540, w, h);
    const double meanHot = brightness(LookOf(hot, 660, 600, 820, 700)), meanCold = brightness(LookOf(cold, 660, 600, 820, 700));
    std::printf("exhaust heat: %.2f %% of the picture behind the car's right rear changed (%.1f bright, %.1f without), "
                "%.3f %% of its left, %.3f %% above it, %.3f %% beside it\n",
                behind, meanHot, meanCold, left, above, elsewhere);
    EXPECT_GE(behind, 5.0) << "the picture behind the exhaust shifts";
    EXPECT_NEAR(meanHot, meanCold, 6.0) << "shifted, not tinted";
    EXPECT_LE(left, 0.05) << "the car's left is as it was";
    EXPECT_LE(above, 0.05) << "the car, the road ahead and the sky are as they were";
    EXPECT_LE(elsewhere, 0.05) << "the road beside the car is as it was";
}

void WindowRender::MakeWoodedHill(std::string& installation)
{
    const std::filesystem::path under = m_folder / "wooded";
    const std::filesystem::path files = under / "files", packed = under / "installation";
    ASSERT_EQ(0, Shell(std::string(MIXTOOL " extract " QEL2_SAMPLE "/data.mix ") + files.string() + " >/dev/null"));
    std::ifstream in(std::string(QEL2_FILES "/Data/Tracks/HillStage/HillStage.track.txt"));
    std::string line((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(InsertedBefore("dress probes", "dress wood 40\ndress woodfrom 0\ndress woodto 600\n")(line));
    std::ofstream(under / "Wooded.track.txt") << line;
    ASSERT_EQ(0, Shell(std::string(TRACKGEN " probes ") + (under / "Wooded.track.txt").string() + " " +
                       (files / "Data" / "Tracks" / "HillStage" / "HillStage.tsh").string() + " >/dev/null"));
    std::filesystem::create_directories(packed);
    ASSERT_EQ(0, Shell(std::string(MIXTOOL " create ") + (packed / "data.mix").string() + " " + files.string() +
                       " >/dev/null"));
    std::ofstream(packed / "mixfiles.lst") << "data.mix\n";
    installation = packed.string();
}

// The light along the track on the car: the hill stage's own probes (its open road at the
// start) light the car's red tail as the world's ambient colour alone would, and the same
// frame on an installation whose HillStage.tsh is baked (trackgen probes) from the hill's
// line with a wood close by the road over its first 600 m shows the tail darker, the car
// standing in the wood's shade; the road, lit by the stage's own light, keeps its brightness.
// Without the car's shader reading the probes both frames are the same.
TEST_F(WindowRender, TheCarUnderTheWoodsLightProbesIsShadedDarkerThanOnTheOpenRoad)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    Picture open, wooded;
    if (!TheHillStage(open)) return;
    std::string installation;
    ASSERT_NO_FATAL_FAILURE(MakeWoodedHill(installation));
    m_installation = installation;
    Shoot("", "Game+60", wooded, {.extra = kHill});
    m_installation = QEL2_SAMPLE;
    if (HasFatalFailure()) return;
    const RegionLook tailOpen = LookOf(open, 560, 500, 610, 560), tailWood = LookOf(wooded, 560, 500, 610, 560);
    const RegionLook roadOpen = LookOf(open, 300, 650, 500, 700), roadWood = LookOf(wooded, 300, 650, 500, 700);
    std::printf("light probes: the tail's red %.1f on the open road, %.1f in the wood's shade; the road %.1f and %.1f\n",
                tailOpen.r, tailWood.r, roadOpen.r + roadOpen.g + roadOpen.b, roadWood.r + roadWood.g + roadWood.b);
    EXPECT_GE(tailOpen.r, 90.0) << "the tail's red paint in the open";
    EXPECT_LE(std::max(tailOpen.g, tailOpen.b), 60.0) << "red paint";
    EXPECT_LE(tailWood.r, 0.92 * tailOpen.r) << "the wood's probes shade the car";
    EXPECT_NEAR(roadWood.r + roadWood.g + roadWood.b, roadOpen.r + roadOpen.g + roadOpen.b, 6.0) << "the road as lit";
}

// The light probes' intensity scale: the sunny hill stage's environment (Data/Tracks/SunnyEnv.xml)
// given the dynamic objects' probe multiplier with the probes' light at 40 % scales the light
// the car takes from the stage's probes, so its red tail, turned from the sun ahead, stands
// darker than under the environment as the sample has it, while the road, lit by the stage's
// own light, is as it was.
TEST_F(WindowRender, TheProbesIntensityScaleDarkensTheCarAndLeavesTheRoad)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    Picture plain, scaled;
    if (!TheHillStage(plain)) return;
    std::string said;
    ASSERT_NO_FATAL_FAILURE(ShootWithSource(
        "Tracks/SunnyEnv.xml",
        ReplacedOnce("<AmbientProbeMultiplier ", "<AmbientProbeMultiplier m_SHLightProbesIntensityScaleRGB=\"0.4,0.4,0.4\" "),
        scaled, said, "Game+60", kHill));
    const RegionLook tailPlain = LookOf(plain, 560, 500, 610, 560), tailScaled = LookOf(scaled, 560, 500, 610, 560);
    const RegionLook roadPlain = LookOf(plain, 300, 650, 500, 700), roadScaled = LookOf(scaled, 300, 650, 500, 700);
    std::printf("light probes' intensity scale: the tail's red %.1f as the sample has it, %.1f with the probes at 40 %%; "
                "the road %.1f and %.1f\n",
                tailPlain.r, tailScaled.r, roadPlain.r + roadPlain.g + roadPlain.b, roadScaled.r + roadScaled.g + roadScaled.b);
    EXPECT_GE(tailPlain.r, 90.0) << "the tail's red paint";
    EXPECT_LE(tailScaled.r, 0.85 * tailPlain.r) << "the probes' intensity scale darkens the car";
    EXPECT_NEAR(roadScaled.r + roadScaled.g + roadScaled.b, roadPlain.r + roadPlain.g + roadPlain.b, 6.0)
        << "the road as lit";
}

// The ambient probe's six colours: the sunny hill stage's probes light the car's tail, turned
// from the low sun ahead, by their colour along its faces; the environment's probe multiplier
// given a third for the faces turned sideways (its "Sides") darkens the tail, the road (the
// stage's own light) as it was. And the lights' intensity scale for what the probes light: on
// the forest stage (dry, for the rain's streaks not to lie over what the check reads), whose
// sun stands behind the cars, the multiplier's lights at 30 % take much of that sun's light
// off the car's tail, turned to it, and leave the road.
TEST_F(WindowEnvironment, TheAmbientProbesColoursAndTheLightsScaleShadeTheCarAndLeaveTheRoad)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    Picture plain, sides, dry, dryScaled;
    if (!TheHillStage(plain)) return;
    std::string said;
    ASSERT_NO_FATAL_FAILURE(ShootWithSource(
        "Tracks/SunnyEnv.xml", ReplacedOnce("<AmbientProbeMultiplier ", "<AmbientProbeMultiplier Sides=\"0.33,0.33,0.33\" "),
        sides, said, "Game+60", kHill));
    const std::string forest = "--stage-stand-in=ForestStage";
    const auto dryClimate = ReplacedOnce("szClimateStatus=\"Rain\"", "szClimateStatus=\"Dry\"");
    ASSERT_NO_FATAL_FAILURE(ShootWithSource("Tracks/RainEnv.xml", dryClimate, dry, said, "Game+150", forest));
    ASSERT_NO_FATAL_FAILURE(ShootWithSource(
        "Tracks/RainEnv.xml",
        [&](std::string& env) {
            return dryClimate(env) &&
                   ReplacedOnce("m_SHLightsIntensityScaleRGB=\"0.95,0.97,1\"", "m_SHLightsIntensityScaleRGB=\"0.3,0.3,0.3\"")(env);
        },
        dryScaled, said, "Game+150", forest));
    const auto brightness = [](const RegionLook& look) { return look.r + look.g + look.b; };
    const auto tail = [](const Picture& p) { return LookOf(p, 560, 500, 610, 560); };
    const auto rear = [&](const Picture& p) { return brightness(LookOf(p, 540, 500, 720, 570)); };
    const auto road = [&](const Picture& p) { return brightness(LookOf(p, 300, 650, 500, 700)); };
    const auto openRoad = [&](const Picture& p) { return brightness(LookOf(p, 420, 600, 480, 700)); };
    std::printf("ambient probe: the tail's red %.1f as the sample has it, %.1f with the sides at a third, the road %.1f "
                "and %.1f; the forest's car's rear %.1f, %.1f with the lights at 30 %%, the road %.1f and %.1f\n",
                tail(plain).r, tail(sides).r, road(plain), road(sides), rear(dry), rear(dryScaled), openRoad(dry),
                openRoad(dryScaled));
    EXPECT_GE(tail(plain).r, 90.0) << "the tail's red paint";
    EXPECT_LE(tail(sides).r, 0.85 * tail(plain).r) << "the sides' colours darken the tail";
    EXPECT_NEAR(road(sides), road(plain), 6.0) << "the road as lit";
    EXPECT_LE(rear(dryScaled), 0.9 * rear(dry)) << "the lights' scale takes the sun's light off the car";
    EXPECT_NEAR(openRoad(dryScaled), openRoad(dry), 6.0) << "the road as lit";
}

// The light along the track where a player meets the sample's own wood: on the forest stage,
// the computer driving the player's car (the committed single stage script), 6,560 frames into
// the race the car runs through the stage's wood (9.3 to 9.9 km along its line; the run's
// report puts its darkest light at 9.7 km). Against the same frame on an installation whose
// ForestStage.tsh is baked from the stage's line without its wood, the car's body is darker;
// the road, the trees and the sky, lit by the stage's own light, are as they were. Both runs
// race a car that stays clean (their installations leave out the dirt properties): the mud
// the stage's gravel throws up over 6,560 frames would hide the red paint whose light the
// check reads.
TEST_F(WindowRender, TheForestStagesOwnWoodShadesTheCarWhereThePlayerMeetsIt)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    const std::filesystem::path under = m_folder / "openforest";
    const std::filesystem::path files = under / "files", installation = under / "installation";
    const std::filesystem::path wooded = under / "wooded";
    ASSERT_EQ(0, Shell(std::string(MIXTOOL " extract " QEL2_SAMPLE "/data.mix ") + files.string() + " >/dev/null"));
    ASSERT_TRUE(std::filesystem::remove(files / "Data" / "DirtProperties.bml"));
    std::filesystem::create_directories(wooded);
    ASSERT_EQ(0, Shell(std::string(MIXTOOL " create ") + (wooded / "data.mix").string() + " " + files.string() +
                       " >/dev/null"));
    std::ofstream(wooded / "mixfiles.lst") << "data.mix\n";
    std::ifstream in(std::string(QEL2_FILES "/Data/Tracks/ForestStage/ForestStage.track.txt"));
    std::string line, open;
    int dropped = 0;
    while (std::getline(in, line)) {
        if (line.rfind("dress wood", 0) == 0) {
            ++dropped;
            continue;
        }
        open += line + "\n";
    }
    ASSERT_EQ(dropped, 3) << "the forest stage's wood: its trees' distance, where it starts and ends";
    std::ofstream(under / "Open.track.txt") << open;
    ASSERT_EQ(0, Shell(std::string(TRACKGEN " probes ") + (under / "Open.track.txt").string() + " " +
                       (files / "Data" / "Tracks" / "ForestStage" / "ForestStage.tsh").string() + " >/dev/null"));
    std::filesystem::create_directories(installation);
    ASSERT_EQ(0, Shell(std::string(MIXTOOL " create ") + (installation / "data.mix").string() + " " + files.string() +
                       " >/dev/null"));
    std::ofstream(installation / "mixfiles.lst") << "data.mix\n";
    const Shooting how{.extra = "--computer-drives-player --stage-stand-in=TRACK_FOREST --frames=20000 --report"};
    Picture wood, unwooded;
    m_installation = wooded.string();
    Shoot("single_stage.txt", "Game+6560", wood, how);
    m_installation = QEL2_SAMPLE;
    if (HasFatalFailure()) return;
    EXPECT_NE(m_said.find("Qel2 race light probes: the player's car lit by them in"), std::string::npos) << m_said;
    // The second run from a first start too (no ghost or record of the first).
    std::error_code ignored;
    std::filesystem::remove_all(m_folder / "appdata", ignored);
    std::filesystem::remove_all(m_folder / "config", ignored);
    m_installation = installation.string();
    Shoot("single_stage.txt", "Game+6560", unwooded, how);
    m_installation = QEL2_SAMPLE;
    if (HasFatalFailure()) return;
    const RegionLook bodyWood = LookOf(wood, 545, 440, 740, 530), bodyOpen = LookOf(unwooded, 545, 440, 740, 530);
    std::printf("the forest stage's wood: the car's body's red %.1f under it, %.1f with the stage's probes baked "
                "without it\n",
                bodyWood.r, bodyOpen.r);
    EXPECT_GE(bodyOpen.r, 100.0) << "the car's red body where the check looks";
    EXPECT_GE(bodyOpen.r, bodyOpen.g + 30.0) << "red paint";
    EXPECT_LE(bodyWood.r, 0.96 * bodyOpen.r) << "the wood's probes shade the car";
    for (const auto& [what, box] : std::vector<std::pair<const char*, std::array<uint32_t, 4>>>{
             {"the road", {200, 600, 400, 700}}, {"the trees", {300, 200, 500, 300}}, {"the sky", {600, 50, 800, 150}}}) {
        const RegionLook a = LookOf(wood, box[0], box[1], box[2], box[3]);
        const RegionLook b = LookOf(unwooded, box[0], box[1], box[2], box[3]);
        EXPECT_NEAR(a.r + a.g + a.b, b.r + b.g + b.b, 3.0) << what << " as lit";
    }
}

// The eye adapting to the forest stage's gloom, as the stage's look ships it
// (Data/Tracks/ForestStage/ForestStageAfx.afl: its colour look-up and its luminance on): the
// bloom measures the picture's average luminance each frame and the mixer's exposure follows
// it, opening the picture up where it is darker. The sample's own race measures; with the
// stage's objects lit as at dusk (the rain's environment, Data/Tracks/RainEnv.xml, edited: a
// duller sun, a darker ambient light) the run reports a darker picture measured and a higher
// exposure than under the stage's own light, and its road and trees come out brighter than in
// the same frame with the shipped measure switched off, where the exposure stays at the
// bright picture's.
TEST_F(WindowRender, TheEyeAdaptsToTheForestStagesGloomAndOpensTheExposureUpWhereThePictureIsDarker)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    const std::string forest = "--stage-stand-in=ForestStage --report";
    struct Adaptation {
        int measured = 0, frames = 0;
        float lowest = 0, highest = 0, last = 0, exposureLowest = 0, exposureHighest = 0;
    };
    const auto adaptation = [](const std::string& said, Adaptation& a) {
        const size_t at = said.find("Qel2 race world luminance: ");
        if (at == std::string::npos) return false;
        return std::sscanf(said.c_str() + at,
                           "Qel2 race world luminance: measured in %d of %d frames, the weight from %f to %f (%f in "
                           "the last), the mixer's exposure from %f to %f",
                           &a.measured, &a.frames, &a.lowest, &a.highest, &a.last, &a.exposureLowest,
                           &a.exposureHighest) == 7;
    };
    // The stage's own objects under a duller sun and a darker ambient light, as at dusk.
    const auto duskySky = [](std::string& env) {
        return ReplacedOnce("AmbientForStatics=\"124,125,130,255\"", "AmbientForStatics=\"50,50,52,255\"")(env) &&
               ReplacedOnce("<LightForStatics Direction=\"-0.348,-0.7366,0.58\" Intensity=\"0.42\"",
                            "<LightForStatics Direction=\"-0.348,-0.7366,0.58\" Intensity=\"0.15\"")(env);
    };
    Picture own, dusky, duskyFixed;
    std::string said;
    Adaptation ownAdapted, duskyAdapted;
    const std::string look = "Tracks/ForestStage/ForestStageAfx.afl";
    // The sample as it ships.
    ASSERT_NO_FATAL_FAILURE(Shoot("", "Game+150", own, {.extra = forest}));
    said = m_said;
    ASSERT_TRUE(adaptation(said, ownAdapted)) << "the shipped forest stage measures its picture: " << said;
    ASSERT_NO_FATAL_FAILURE(ShootWithSource("Tracks/RainEnv.xml", duskySky, dusky, said, "Game+150", forest));
    ASSERT_TRUE(adaptation(said, duskyAdapted)) << said;
    // The measure off, the look-up left on as shipped.
    const auto measureOff = ReplacedOnce("<LuminanceEnable>true", "<LuminanceEnable>false");
    ASSERT_NO_FATAL_FAILURE(ShootWithSources({{"Tracks/RainEnv.xml", duskySky}, {look, measureOff}}, duskyFixed, said,
                                             "Game+150", forest));
    EXPECT_EQ(said.find("Qel2 race world luminance: "), std::string::npos) << "nothing measured with the measure off";
    const auto brightness = [](const Picture& p, uint32_t l, uint32_t t, uint32_t r, uint32_t b) {
        const RegionLook look = LookOf(p, l, t, r, b);
        return look.r + look.g + look.b;
    };
    // The road ahead of the car and the trees left of the road, clear of the interface.
    const double roadAdapted = brightness(dusky, 300, 420, 500, 470), roadFixed = brightness(duskyFixed, 300, 420, 500, 470);
    const double treesAdapted = brightness(dusky, 100, 250, 180, 340), treesFixed = brightness(duskyFixed, 100, 250, 180, 340);
    std::printf("luminance: the weight %.2f, the exposure %.2f under the stage's own sky; %.2f and %.2f under a "
                "duskier one, where the road is %.1f adapted and %.1f not, the trees %.1f and %.1f\n",
                ownAdapted.last, ownAdapted.exposureHighest, duskyAdapted.last, duskyAdapted.exposureHighest,
                roadAdapted, roadFixed, treesAdapted, treesFixed);
    EXPECT_GE(ownAdapted.measured, 1) << "measured in the frames drawn";
    EXPECT_LE(duskyAdapted.last, ownAdapted.last - 0.1f) << "the duskier picture measured darker";
    EXPECT_GE(duskyAdapted.exposureHighest, ownAdapted.exposureHighest + 0.04f) << "and opened up more";
    EXPECT_GE(roadAdapted, 1.05 * roadFixed) << "the road opened up by the adaptation";
    EXPECT_GE(treesAdapted, 1.05 * treesFixed) << "and the trees";
}

// The light along the track on the rest of what races: the same three views on the open hill
// and in the wood's shade (MakeWoodedHill) show each piece darker in the wood, the road beside
// it as lit. From the side in photo mode (the committed window rims script) the car's dark
// cabin, its tyres and its rims; from the cockpit (the window cockpit crew script) the
// driver's and the co-driver's suits; from behind a bike (the window bike script) its rider's
// suit and helmet and the bike's orange tank. Each piece's look is checked in the open first
// (a dark cabin, black tyres, grey rims, the crew's blue, a white helmet, orange paint), so
// a view that moved shows as such. With the pieces drawn by a technique that does not read
// the probes, both frames of each view are the same.
TEST_F(WindowRender, TheWoodsLightProbesShadeTheCarsCabinAndWheelsItsCrewAndTheBikeAndItsRider)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    struct Piece {
        const char* name;
        uint32_t box[4];
        std::function<bool(const RegionLook&)> looks;
    };
    struct View {
        const char* script;
        const char* wait;
        std::vector<Piece> pieces;
        uint32_t road[4];
    };
    const auto dark = [](const RegionLook& l) { return std::max({l.r, l.g, l.b}) <= 45.0 && l.r + l.g + l.b >= 30.0; };
    const auto grey = [](const RegionLook& l) { return l.r >= 50.0 && l.colourfulness <= 20.0; };
    const auto blue = [](const RegionLook& l) { return l.b >= 50.0 && l.b >= l.r + 30.0 && l.b >= l.g + 25.0; };
    const auto white = [](const RegionLook& l) { return std::min({l.r, l.g, l.b}) >= 100.0 && l.colourfulness <= 30.0; };
    const auto orange = [](const RegionLook& l) { return l.r >= 140.0 && l.g >= 0.3 * l.r && l.g <= 0.8 * l.r && l.b <= 40.0; };
    const std::vector<View> views = {
        {"window_rims.txt", "PhotoMode+280",
         {{"the car's cabin", {420, 190, 560, 280}, dark},
          {"a tyre", {335, 452, 365, 462}, dark},
          {"a rim", {330, 395, 370, 425}, grey}},
         {1000, 600, 1200, 680}},
        {"window_cockpit_crew.txt", "Game+200",
         {{"the driver's suit", {100, 400, 300, 600}, blue}, {"the co-driver's suit", {950, 150, 1050, 250}, blue}},
         {560, 600, 720, 700}},
        {"window_bike.txt", "Game+150",
         {{"the rider's suit", {615, 385, 665, 420}, blue},
          {"the rider's helmet", {630, 355, 650, 370}, white},
          {"the bike's tank", {628, 438, 652, 452}, orange}},
         {250, 620, 450, 700}},
    };
    std::string wooded;
    ASSERT_NO_FATAL_FAILURE(MakeWoodedHill(wooded));
    for (const View& view : views) {
        SCOPED_TRACE(view.script);
        Picture open, shaded;
        m_installation = QEL2_SAMPLE;
        ASSERT_NO_FATAL_FAILURE(Shoot(view.script, view.wait, open, {.extra = kHill}));
        m_installation = wooded;
        ASSERT_NO_FATAL_FAILURE(Shoot(view.script, view.wait, shaded, {.extra = kHill}));
        m_installation = QEL2_SAMPLE;
        const auto sum = [](const RegionLook& l) { return l.r + l.g + l.b; };
        for (const Piece& piece : view.pieces) {
            const RegionLook inOpen = LookOf(open, piece.box[0], piece.box[1], piece.box[2], piece.box[3]);
            const RegionLook inWood = LookOf(shaded, piece.box[0], piece.box[1], piece.box[2], piece.box[3]);
            std::printf("light probes: %s %.1f on the open road, %.1f in the wood's shade (%.2f)\n", piece.name,
                        sum(inOpen), sum(inWood), sum(inWood) / sum(inOpen));
            EXPECT_TRUE(piece.looks(inOpen)) << piece.name << " where it should be: " << inOpen.r << " " << inOpen.g
                                             << " " << inOpen.b;
            EXPECT_LE(sum(inWood), 0.95 * sum(inOpen)) << "the wood's probes shade " << piece.name;
        }
        const RegionLook roadOpen = LookOf(open, view.road[0], view.road[1], view.road[2], view.road[3]);
        const RegionLook roadWood = LookOf(shaded, view.road[0], view.road[1], view.road[2], view.road[3]);
        EXPECT_NEAR(sum(roadWood), sum(roadOpen), 6.0) << "the road, lit by the stage's own light";
    }
}

// The rain stage's trees drawn as instances (each kind one draw a level, only the copies in
// view, their sides alone farther off) stand where the same trees drawn each as an object of
// its own stood: the forest stage's frame six seconds into its race (the committed window race
// script, the forest stage standing in) against the same frame of the stage made with "dress
// instances 0". The dark green of the trees covers as many pixels, and they are where they
// were, across the whole view.
bool TreeGreen(const uint8_t* p)
{
    return p[1] > p[0] + 12 && p[1] > p[2] + 12 && p[1] < 150;
}

TEST_F(WindowRender, TheRainStagesInstancedTreesStandWhereTheTreesDrawnOneByOneStood)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    const std::string forest = "--stage-stand-in=ForestStage";
    Picture instanced, apart;
    // Both runs without the rain's drops on the lens, which fall otherwise in each run and
    // show the picture behind them bent: only the trees' own pixels are compared.
    m_script = QEL2_SCRIPTS "/window_race_bonfire.txt";
    std::string said;
    ASSERT_NO_FATAL_FAILURE(ShootWithSource("Tracks/RaceWorld.xml", WithoutLensDrops, instanced, said, "Game+150", forest));
    const std::filesystem::path made = m_folder / "apart";
    const std::filesystem::path files = made / "files", installation = made / "installation";
    ASSERT_EQ(0, Shell(std::string(MIXTOOL " extract " QEL2_SAMPLE "/data.mix ") + files.string() + " >/dev/null"));
    std::ifstream in(std::string(QEL2_FILES "/Data/Tracks/ForestStage/ForestStage.track.txt"));
    std::string line((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream(made / "Apart.track.txt") << line << "\ndress instances 0\n";
    std::filesystem::copy_file(QEL2_TRACKGEN_STAGING "/Data/Tracks/ForestStage/Road.dds", made / "Road.dds");
    ASSERT_EQ(0, Shell(std::string(TRACKGEN " scene ") + (made / "Apart.track.txt").string() + " " +
                       (made / "Apart.scene.xml").string() + " " QEL2_FILES "/Data/Tracks/ForestStage/ForestStage.scene.xml"
                       " --road=Road.dds >/dev/null"));
    ASSERT_EQ(0, Shell(std::string(SCENETOOL " build ") + (made / "Apart.scene.xml").string() + " " +
                       (files / "Data" / "Tracks" / "ForestStage" / "ForestStage.bin").string() + " >/dev/null"));
    std::ifstream worldIn(std::string(QEL2_FILES "/Data/Tracks/RaceWorld.xml"));
    std::string world((std::istreambuf_iterator<char>(worldIn)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(WithoutLensDrops(world));
    std::ofstream(made / "RaceWorld.xml") << world;
    ASSERT_EQ(0, Shell(std::string(BMLTOOL " to-bml ") + (made / "RaceWorld.xml").string() + " " +
                       (files / "Data" / "Tracks" / "RaceWorld.bml").string()));
    std::filesystem::create_directories(installation);
    ASSERT_EQ(0, Shell(std::string(MIXTOOL " create ") + (installation / "data.mix").string() + " " + files.string() +
                       " >/dev/null"));
    std::ofstream(installation / "mixfiles.lst") << "data.mix\n";
    m_installation = installation.string();
    Shoot("", "Game+150", apart, {.extra = forest});
    m_installation = QEL2_SAMPLE;
    if (HasFatalFailure()) return;
    // Over the view above the car and between the HUD's panels: the trees along the road, in
    // bands 16 pixels wide across.
    constexpr uint32_t kLeft = 80, kRight = 976, kBand = 16;
    std::vector<uint32_t> bandInstanced((kRight - kLeft) / kBand), bandApart((kRight - kLeft) / kBand);
    uint64_t greenInstanced = 0, greenApart = 0, greenBoth = 0;
    for (uint32_t y = 230; y < 380; ++y)
        for (uint32_t x = kLeft; x < kRight; ++x) {
            const bool ga = TreeGreen(instanced.At(x, y)), gb = TreeGreen(apart.At(x, y));
            greenInstanced += ga;
            greenApart += gb;
            greenBoth += ga && gb;
            bandInstanced[(x - kLeft) / kBand] += ga;
            bandApart[(x - kLeft) / kBand] += gb;
        }
    size_t bandsAlike = 0;
    for (size_t b = 0; b < bandApart.size(); ++b)
        bandsAlike += std::abs(int(bandInstanced[b]) - int(bandApart[b])) <= std::max(40, int(bandApart[b]) / 4);
    std::printf("forest: %llu tree pixels instanced, %llu drawn one by one, %llu both; %zu of %zu bands alike\n",
                (unsigned long long)greenInstanced, (unsigned long long)greenApart, (unsigned long long)greenBoth, bandsAlike,
                bandApart.size());
    EXPECT_GT(greenApart, 10000u) << "the trees by the road seen";
    EXPECT_GE(double(greenBoth), 0.88 * double(greenApart)) << "each tree's pixels where they were";
    EXPECT_LE(double(greenInstanced), 1.08 * double(greenApart)) << "no tree more";
    EXPECT_GE(bandsAlike, bandApart.size() * 9 / 10) << "the trees across the view where they stood";
}

// The rain stage's ambient occlusion (its after effects switch it on, ForestStageAfx.afl):
// the forest stage's frame six seconds into its race (the committed window race script, the
// forest stage standing in) against the same frame with the occlusion switched off in that
// file. The road under the car's body, where the body shuts the road in, is darker by a tenth
// or more, and the car's flanks over the road darker too; the open road beside the car and the
// sky (at the far plane) keep their brightness (within what the rain's drops on the lens,
// which fall otherwise in each run, change).
TEST_F(WindowRender, TheRainStagesOcclusionDarkensTheRoadUnderTheCarUntilSwitchedOff)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    m_script = QEL2_SCRIPTS "/window_race_bonfire.txt";
    const std::string forest = "--stage-stand-in=ForestStage";
    Picture occluded, open;
    std::string said;
    ASSERT_NO_FATAL_FAILURE(Shoot("", "Game+150", occluded, {.extra = forest}));
    EXPECT_EQ(m_said.find("fallback program"), std::string::npos) << m_said;
    ShootWithSource("Tracks/ForestStage/ForestStageAfx.afl", ReplacedOnce("<SsaoActive>true", "<SsaoActive>false"), open,
                    said, "Game+150", forest);
    if (HasFatalFailure()) return;
    // Mean brightness (the three channels' mean) of a rectangle (left, top, right, bottom).
    const auto brightness = [](const Picture& picture, uint32_t l, uint32_t t, uint32_t r, uint32_t b) {
        const RegionLook look = LookOf(picture, l, t, r, b);
        return (look.r + look.g + look.b) / 3.0;
    };
    const struct {
        const char* name;
        uint32_t rect[4];
        double most, least; // the occluded brightness over the open one
    } regions[] = {
        {"the road under the car's body", {500, 578, 780, 600}, 0.9, 0.4},
        {"the car's left flank over the road", {480, 480, 520, 580}, 0.98, 0.6},
        {"the open road left of the car", {420, 600, 480, 700}, 1.05, 0.95},
        {"the sky", {300, 150, 500, 230}, 1.05, 0.95},
    };
    for (const auto& region : regions) {
        const double with = brightness(occluded, region.rect[0], region.rect[1], region.rect[2], region.rect[3]);
        const double without = brightness(open, region.rect[0], region.rect[1], region.rect[2], region.rect[3]);
        std::printf("occlusion: %s %.1f bright, %.1f without\n", region.name, with, without);
        ASSERT_GT(without, 5.0) << region.name;
        EXPECT_LE(with / without, region.most) << region.name;
        EXPECT_GE(with / without, region.least) << region.name;
    }
}

// The online lobby reached by its committed script (scripts/online_lobby.txt) on a local online
// service of the test's own (started with the online demo's fixture script and its accounts,
// stopped at the end), logged in with the account the launcher's settings name.
class WindowOnlineLobby : public WindowStart {
protected:
    void SetUp() override
    {
        WindowStart::SetUp();
        m_script = QEL2_SCRIPTS "/online_lobby.txt";
        m_service = m_folder / "service";
        ASSERT_EQ(0, Shell(std::string(SERVICE_FIXTURE " start " OLSERVICE " ") + m_service.string() +
                           " " QEL2_FILES " >/dev/null"));
        std::ifstream in(m_service / "port");
        in >> m_port;
        ASSERT_FALSE(m_port.empty()) << "the service's port";
        ASSERT_EQ(0, Shell("echo hostpw | " ACCOUNTTOOL " " + (m_folder / "appdata").string() +
                           " host host@example.org >/dev/null"));
    }
    void TearDown() override
    {
        Shell(std::string(SERVICE_FIXTURE " stop - ") + m_service.string());
        WindowStart::TearDown();
    }
    static int Shell(const std::string& command)
    {
        const int status = std::system(command.c_str());
        return status == -1 ? -1 : (status >> 8) & 0xFF;
    }
    // A run on the test's service: its frames short and many, as long as a slow machine's
    // matchmaking may need, hosting on a port of the system's choice.
    Shooting OnTheService() const
    {
        return {.extra = "--frame-time=0.01 --frames=4000000 --wait-seconds=400 --hosting-port=0",
                .environment = "QEL_ONLINE_SERVICE=127.0.0.1:" + m_port};
    }
    std::filesystem::path m_service;
    std::string m_port;
};

// The lobby's menu bar (its seven items, 150 x 48 side by side from (40, 548), 20 apart) lies
// above the nav bar and its row of extra buttons (from y 600): each enabled item's bar whole
// above them, each name inside its bar; the items the host cannot take yet ("Standings",
// "Choose") show theirs too.
TEST_F(WindowOnlineLobby, TheLobbysMenuBarStandsAboveTheNavBarEachItemWithItsName)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    Picture picture;
    ASSERT_NO_FATAL_FAILURE(Shoot("", "OnlineLobby+60", picture, OnTheService()));
    struct Item {
        const char* name;
        bool enabled;
    };
    const Item items[] = {{"Chat", true},   {"Players", true}, {"Ready", true}, {"Standings", false},
                          {"Leave", true},  {"Choose", false}, {"Go", true}};
    for (uint32_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(items[i].name);
        const uint32_t x = 40 + 170 * i;
        const Ink label = InkOf(picture, x + 1, 549, x + 149, 595);
        // "Go", the shortest, drawn at the bar's text height.
        EXPECT_GE(label.pixels, 60u) << "the name's ink";
        if (!items[i].enabled) continue;
        const auto runs = BarsDown(picture, x + 4, 500, 720);
        ASSERT_FALSE(runs.empty()) << "the item's bar";
        EXPECT_EQ(548u, runs[0].first) << "the bar's top";
        EXPECT_EQ(48u, runs[0].second) << "the bar's height";
        const Bar bar{items[i].name, x, 548, 150, 48, 1};
        ExpectLabelsInTheirBars(picture, &bar, 1, 10, 60);
    }
}

// The online pages by their committed window script (scripts/window_online_pages.txt): the
// match creation page's create button stands whole between the game mode's row and the panel
// of the option rows, its name inside its bar.
TEST_F(WindowOnlineLobby, TheCreatePagesButtonStandsApartAboveThePanelOfItsRows)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    Picture picture;
    ASSERT_NO_FATAL_FAILURE(Shoot("window_online_pages.txt", "OnlineCreateMatch+100", picture, OnTheService()));
    // The panel (from x 450, left of the rows' and the button's bars at 460; 0x10203080 over
    // the page's 0x182838) lies a little darker than the page's background: its top is the
    // first row down that column unlike the page's colour just below the game mode's row.
    const uint8_t* page = picture.At(455, 282);
    uint32_t panelTop = 0;
    for (uint32_t y = 282; y < 720 && panelTop == 0; ++y) {
        const uint8_t* p = picture.At(455, y);
        if (std::abs(p[0] - page[0]) + std::abs(p[1] - page[1]) + std::abs(p[2] - page[2]) >= 8) panelTop = y;
    }
    ASSERT_GT(panelTop, 0u) << "the rows' panel";
    // Down the bars' left edge below the game mode's row: the create button's bar first, whole
    // (56 high) and above the panel's top, then the panel's rows.
    const auto runs = BarsDown(picture, 466, 282, 720);
    ASSERT_GE(runs.size(), 2u) << "the create button's bar and the rows'";
    EXPECT_EQ(56u, runs[0].second) << "the create button's bar runs into the rows";
    EXPECT_LE(runs[0].first + runs[0].second + 4, panelTop) << "the create button over the rows' panel";
    EXPECT_GE(runs[1].first, panelTop) << "the first row above its panel";
    const Bar create{"Create", 460, runs[0].first, 360, 56, 1};
    ExpectLabelsInTheirBars(picture, &create, 1, 10, 100);
    std::printf("the create button from %u, %u high; the panel from %u, its first row from %u\n", runs[0].first,
                runs[0].second, panelTop, runs[1].first);
}

// The picture gallery over a photo package in the player's save folder (the sample's saved
// photo, its preview painted here half magenta, half green, the package sealed again with its
// check value), opened by the committed window gallery script (scripts/window_gallery.txt).
// The single stage seen from the cockpit (the committed window cockpit crew script: the
// camera key stepped twice, from the chase camera over the bonnet's to the cockpit's).
class WindowCockpit : public WindowStart {
protected:
    void SetUp() override
    {
        WindowStart::SetUp();
        m_script = QEL2_SCRIPTS "/window_cockpit_crew.txt";
    }
};

// The crew's suits as the race draws them: the team's dark blue, lit.
bool IsCrewSuit(const uint8_t* p) { return p[2] >= 60 && p[2] >= p[0] + 40 && p[2] >= p[1] + 30 && p[0] <= 90; }

// The cockpit shows its interior with the crew in it: from the cockpit's eye (on the car's
// middle line, as the sample's cockpit camera places it) the driver's suit fills the left of
// the picture and the co-driver's its right, between the HUD's panels; the road and the sky
// show between them. With the crew hidden from the cockpit, those bands are sky and verge.
TEST_F(WindowCockpit, FromTheCockpitTheCrewSitsEitherSideOfTheView)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    Picture picture;
    ASSERT_NO_FATAL_FAILURE(Shoot("", "Game+200", picture, {.extra = "--report"}));
    EXPECT_NE(m_said.find("Cockpit: body 0 of "), std::string::npos) << "the car's outside stays hidden:\n" << m_said;
    const double driver = Share(picture, 100, 120, 360, 440, IsCrewSuit);
    const double codriver = Share(picture, 910, 300, 970, 690, IsCrewSuit);
    const double road = Share(picture, 560, 450, 720, 700, IsCrewSuit);
    EXPECT_GE(driver, 80.0) << "the driver's suit on the left";
    EXPECT_GE(codriver, 80.0) << "the co-driver's suit on the right";
    EXPECT_LE(road, 1.0) << "the road ahead between them";
    std::printf("cockpit: the driver's suit %.1f %% of the left band, the co-driver's %.1f %% of the right, %.1f %% of "
                "the road ahead\n",
                driver, codriver, road);
}

// A bike in the single stage (the committed window bike script: the Bike Trophy's first bike,
// the Ardena M1, on the stage the window race takes, at full throttle from the start).
class WindowBike : public WindowStart {
protected:
    void SetUp() override
    {
        WindowStart::SetUp();
        m_script = QEL2_SCRIPTS "/window_bike.txt";
    }
};

// The test bike's orange paint (0.95, 0.55, 0.05) as lit: red over green over next to no blue.
bool IsBikePaint(const uint8_t* p) { return p[0] >= 140 && p[1] * 10 >= p[0] * 3 && p[1] * 10 <= p[0] * 8 && p[2] <= 60; }

// The Boreal X2's yellow (0.95, 0.85, 0.08) as lit: red and green nearly alike over next to
// no blue (the Ardena M1's orange has far less green than red).
bool IsBorealYellow(const uint8_t* p)
{
    return p[0] >= 140 && p[1] * 100 >= p[0] * 80 && p[1] * 100 <= p[0] * 105 && p[2] * 10 <= p[0] * 4;
}

// Two seconds into the stage the chase camera shows the bike from behind where a car's body
// stands: a thin upright shape, its rider's blue suit over its orange tank and tail, far
// narrower than it is tall and than the car's body (about 250 px across in the window race's
// picture: 1.8 m against the bike's 0.62 m at its handlebar). With the car's model the race
// shows a wide red body and no rider.
TEST_F(WindowBike, FromTheChaseCameraTheBikeIsAThinUprightShapeWithItsRiderOnIt)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    Picture picture;
    ASSERT_NO_FATAL_FAILURE(Shoot("", "Game+150", picture, {.extra = "--report"}));
    EXPECT_NE(m_said.find("Qel2 bike looks: race 1: Ardena M1 drawn as TestBike"), std::string::npos) << m_said;
    // The columns and rows of the lower middle holding the bike's colours (three pixels at
    // least, so that a stray pixel of the stage does not stretch the box).
    const uint32_t left = 320, top = 240, right = 960, bottom = 720;
    std::vector<uint32_t> columns(right - left, 0), rows(bottom - top, 0);
    uint64_t suit = 0, paint = 0;
    for (uint32_t y = top; y < bottom; ++y)
        for (uint32_t x = left; x < right; ++x) {
            const uint8_t* p = picture.At(x, y);
            const bool isSuit = IsCrewSuit(p), isPaint = IsBikePaint(p);
            suit += isSuit ? 1 : 0;
            paint += isPaint ? 1 : 0;
            if (isSuit || isPaint) {
                ++columns[x - left];
                ++rows[y - top];
            }
        }
    EXPECT_GE(suit, 500u) << "the rider's suit";
    EXPECT_GE(paint, 100u) << "the bike's paint";
    EXPECT_LE(Share(picture, left, top, right, bottom, IsBorealYellow), 0.01) << "none of the other bike's yellow";
    const auto first = [](const std::vector<uint32_t>& v) {
        return uint32_t(std::find_if(v.begin(), v.end(), [](uint32_t n) { return n >= 3; }) - v.begin());
    };
    const auto last = [](const std::vector<uint32_t>& v) {
        return uint32_t(v.rend() - std::find_if(v.rbegin(), v.rend(), [](uint32_t n) { return n >= 3; }));
    };
    const uint32_t x0 = first(columns), x1 = last(columns), y0 = first(rows), y1 = last(rows);
    ASSERT_LT(x0, x1) << "the bike's colours seen";
    ASSERT_LT(y0, y1);
    const uint32_t width = x1 - x0, height = y1 - y0;
    EXPECT_LE(width, 150u) << "the bike's width";
    EXPECT_GE(height * 10, width * 15) << "upright: taller than wide";
    // Upright where the car stands: in the middle of the picture.
    EXPECT_NEAR(double(left + x0 + left + x1) / 2, 640.0, 80.0) << "the bike's middle";
    std::printf("the bike: %u x %u px from (%u, %u), the rider's suit %llu px, its paint %llu px\n", width, height,
                left + x0, top + y0, (unsigned long long)suit, (unsigned long long)paint);
}

// The Bike Trophy's second bike (the committed window second bike script: the player takes
// Owen Morgan's Boreal X2) is drawn from a model of its own, not the Ardena M1's: two seconds
// into the stage the chase camera shows its rider's blue suit over its yellow tank and tail
// and none of the M1's orange. With the M1's model the X2 was orange as well.
TEST_F(WindowBike, FromTheChaseCameraTheSecondBikeShowsItsOwnModelInItsOwnColours)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    Picture picture;
    ASSERT_NO_FATAL_FAILURE(Shoot("window_bike_x2.txt", "Game+150", picture, {.extra = "--report"}));
    EXPECT_NE(m_said.find("Qel2 bike looks: race 1: Boreal X2 drawn as BorealX2"), std::string::npos) << m_said;
    const uint32_t left = 320, top = 240, right = 960, bottom = 720;
    uint64_t suit = 0, yellow = 0, orange = 0;
    for (uint32_t y = top; y < bottom; ++y)
        for (uint32_t x = left; x < right; ++x) {
            const uint8_t* p = picture.At(x, y);
            suit += IsCrewSuit(p) ? 1 : 0;
            yellow += IsBorealYellow(p) ? 1 : 0;
            orange += IsBikePaint(p) ? 1 : 0;
        }
    EXPECT_GE(suit, 500u) << "the rider's suit";
    EXPECT_GE(yellow, 100u) << "the X2's yellow";
    EXPECT_LE(orange, 10u) << "none of the M1's orange";
    std::printf("the second bike: the rider's suit %llu px, its yellow %llu px, orange %llu px\n",
                (unsigned long long)suit, (unsigned long long)yellow, (unsigned long long)orange);
}

// The damage display's outline ink (its parts white, the frame or body light grey) in its
// panel at (300, 530), 100 x 150: the columns it spans, left and right (right exclusive), and
// whether the ink stands in a rectangle given in the panel's own units.
struct DamageOutline {
    uint32_t left = 0, right = 0;
};
bool IsOutlineInk(const uint8_t* p)
{
    const int high = std::max({p[0], p[1], p[2]}), low = std::min({p[0], p[1], p[2]});
    return low >= 170 && high - low <= 24;
}
DamageOutline DamageOutlineOf(const Picture& picture)
{
    DamageOutline outline{400, 300};
    for (uint32_t y = 530; y < 680; ++y)
        for (uint32_t x = 300; x < 400; ++x)
            if (IsOutlineInk(picture.At(x, y))) {
                outline.left = std::min(outline.left, x);
                outline.right = std::max(outline.right, x + 1);
            }
    return outline;
}
double DamageInk(const Picture& picture, uint32_t left, uint32_t top, uint32_t right, uint32_t bottom)
{
    return Share(picture, 300 + left, 530 + top, 300 + right, 530 + bottom, IsOutlineInk);
}

// The damage display in the racing HUD draws the outline of the player's vehicle's kind: for
// the bike (the window bike script) a bike's, 50 wide at its handlebar, one wheel in front of
// the other on its middle line and nothing where a car's wheels stand; for the car (the window
// race script) the car's, 76 wide across its wheels. The bike was shown the car's outline.
TEST_F(WindowBike, TheDamageDisplayShowsABikesOutlineForTheBikeAndACarsForTheCar)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    Picture bike, car;
    ASSERT_NO_FATAL_FAILURE(Shoot("window_bike.txt", "Game+150", bike));
    ASSERT_NO_FATAL_FAILURE(Shoot("window_race.txt", "Game+50", car));
    const DamageOutline b = DamageOutlineOf(bike), c = DamageOutlineOf(car);
    EXPECT_LE(b.right - b.left, 52u) << "the bike's outline from " << b.left << " to " << b.right;
    EXPECT_GE(c.right - c.left, 74u) << "the car's outline from " << c.left << " to " << c.right;
    // The wheels: the bike's two on the middle line, the car's four at its corners.
    for (const auto& [x, y] : {std::pair<uint32_t, uint32_t>{46, 10}, {46, 114}}) {
        EXPECT_GE(DamageInk(bike, x, y, x + 8, y + 26), 90.0) << "a bike's wheel at " << x << ", " << y;
        EXPECT_LE(DamageInk(car, x, y - 10, x + 8, y - 2), 10.0) << "no car part at " << x << ", " << y - 10;
    }
    for (const auto& [x, y] : {std::pair<uint32_t, uint32_t>{13, 25}, {77, 25}, {13, 99}, {77, 99}}) {
        EXPECT_LE(DamageInk(bike, x, y, x + 10, y + 24), 1.0) << "no bike part at " << x << ", " << y;
        EXPECT_GE(DamageInk(car, x, y, x + 10, y + 24), 90.0) << "a car's wheel at " << x << ", " << y;
    }
    std::printf("the damage display: the bike's outline %u px wide, the car's %u px\n", b.right - b.left,
                c.right - c.left);
}

// The frames the report's per-camera line says the cockpit camera drew the bike's body and
// its cockpit in, and how many frames it was shown ("Cockpit: body B of F frames, crew C,
// cockpit K"); false without the line.
bool CockpitCameraCounts(const std::string& said, int& body, int& frames, int& cockpit)
{
    const size_t at = said.find("Cockpit: body ");
    if (at == std::string::npos) return false;
    int crew = 0;
    return std::sscanf(said.c_str() + at, "Cockpit: body %d of %d frames, crew %d, cockpit %d", &body, &frames, &crew,
                       &cockpit) == 4;
}

// From the bike's cockpit camera (the committed window bike cockpit script) the view is the
// rider's: the camera's record of the test bike's model puts the eye under his helmet's visor,
// just ahead of his chest, so the sky fills the top of the picture and the road its middle,
// and none of his own suit hangs over it (with the cars' record, the eye low on the bike's
// middle line, the underside of his torso filled the top of the picture). The bike's outside
// is hidden, its rider's view of it (the cockpit) drawn in every frame of the camera.
TEST_F(WindowBike, FromItsCockpitCameraTheRidersViewIsClearOfHisOwnBody)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    Picture picture;
    ASSERT_NO_FATAL_FAILURE(Shoot("window_bike_cockpit.txt", "Game+200", picture, {.extra = "--report"}));
    int body = -1, frames = 0, cockpit = 0;
    ASSERT_TRUE(CockpitCameraCounts(m_said, body, frames, cockpit)) << m_said;
    EXPECT_EQ(body, 0) << "the bike's outside stays hidden";
    EXPECT_GT(frames, 0);
    EXPECT_EQ(cockpit, frames) << "the rider's view of his bike drawn in every frame";
    // Between the HUD's panels (the stage's blue box at the top left, the gauges at the right).
    const double suit = Share(picture, 300, 0, 980, 720, IsCrewSuit);
    const double sky = Share(picture, 300, 0, 980, 180, IsSky);
    const double road = Share(picture, 400, 300, 880, 480, IsRoadOrVerge);
    EXPECT_LE(suit, 1.0) << "the rider's suit over the view";
    EXPECT_GE(sky, 80.0) << "the sky ahead";
    EXPECT_GE(road, 80.0) << "the road ahead";
    std::printf("the rider's view: his suit %.1f %% of it, sky %.1f %% of the top, road %.1f %% of the middle\n", suit,
                sky, road);
}

// A pixel of the handlebar's dark metal (0.15, 0.15, 0.17) or its grips' rubber as lit: far
// darker than the road's tarmac, without colour.
bool IsHandlebarDark(const uint8_t* p)
{
    const int high = std::max({p[0], p[1], p[2]}), low = std::min({p[0], p[1], p[2]});
    return high <= 55 && high - low <= 14;
}

// The same view shows the rider's bike in the lower part of the picture: the handlebar across
// it either side of its orange pad, the clocks' white face over the pad and the tank's orange
// top below it, and nothing of the bike above the road ahead. Without its cockpit (the
// bike's outside hidden, nothing drawn instead) that part showed only the road.
TEST_F(WindowBike, FromItsCockpitCameraTheRiderSeesHisHandlebarInTheLowerPartOfThePicture)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    Picture picture;
    ASSERT_NO_FATAL_FAILURE(Shoot("window_bike_cockpit.txt", "Game+200", picture, {.extra = "--report"}));
    // The bar's two halves, between the damage display (to x 400) and the gauges (from 980),
    // left and right of the pad.
    const double barLeft = Share(picture, 410, 600, 520, 670, IsHandlebarDark);
    const double barRight = Share(picture, 760, 600, 880, 670, IsHandlebarDark);
    const double paint = Share(picture, 480, 560, 800, 720, IsBikePaint);
    const double dial = Share(picture, 600, 520, 680, 580, IsWhite);
    const double above = Share(picture, 300, 0, 980, 480, IsBikePaint) + Share(picture, 400, 0, 880, 480, IsHandlebarDark);
    EXPECT_GE(barLeft, 30.0) << "the bar left of its pad";
    EXPECT_GE(barRight, 30.0) << "the bar right of its pad";
    EXPECT_GE(paint, 25.0) << "the bar's pad and the tank's top";
    EXPECT_GE(dial, 20.0) << "the clocks' face";
    EXPECT_LE(above, 1.0) << "nothing of the bike over the road ahead";
    std::printf("the rider's bike: the bar %.1f %% and %.1f %% of its bands, the pad and tank %.1f %%, the clocks %.1f "
                "%%, above the road %.1f %%\n",
                barLeft, barRight, paint, dial, above);
}

class WindowGallery : public WindowStart {
protected:
    void SetUp() override
    {
        WindowStart::SetUp();
        m_script = QEL2_SCRIPTS "/window_gallery.txt";
        std::ifstream in(QEL2_SAVES "/Photo8GATS9GSHE", std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The preview: an image of the save format ("QTXS", 320 x 176, 4 bytes a pixel).
        const uint8_t magic[] = {'Q', 'T', 'X', 'S', 0x40, 0x01, 0, 0, 0xB0, 0, 0, 0, 2, 0, 0, 0};
        const auto at = std::search(bytes.begin(), bytes.end(), std::begin(magic), std::end(magic));
        ASSERT_NE(at, bytes.end()) << "the photo's preview";
        const size_t pixels = size_t(at - bytes.begin()) + 24;
        ASSERT_LE(pixels + kPreviewWidth * kPreviewHeight * 4, bytes.size());
        for (uint32_t y = 0; y < kPreviewHeight; ++y)
            for (uint32_t x = 0; x < kPreviewWidth; ++x) {
                uint8_t* p = &bytes[pixels + (size_t(y) * kPreviewWidth + x) * 4];
                const uint8_t magenta[] = {230, 40, 200, 255}, green[] = {40, 220, 60, 255};
                std::memcpy(p, x < kPreviewWidth / 2 ? magenta : green, 4);
            }
        // The container's check value: a CRC-32 of all its bytes with its own word as zero,
        // in the first entry of the table the footer's last 8 bytes count back to.
        ASSERT_GE(bytes.size(), 12u);
        uint64_t footer = 0;
        for (int i = 7; i >= 0; --i) footer = (footer << 8) | bytes[bytes.size() - 8 + size_t(i)];
        ASSERT_LE(footer, bytes.size());
        const size_t check = bytes.size() - size_t(footer) + 4 + 36;
        ASSERT_LE(check + 4, bytes.size());
        std::memset(&bytes[check], 0, 4);
        uint32_t crc = 0xFFFFFFFFu;
        for (uint8_t b : bytes) {
            crc ^= b;
            for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        crc ^= 0xFFFFFFFFu;
        for (int i = 0; i < 4; ++i) bytes[check + size_t(i)] = uint8_t(crc >> (8 * i));
        std::filesystem::create_directories(m_folder / "appdata" / "Saves");
        std::ofstream out(m_folder / "appdata" / "Saves" / "Photo8GATS9GSHE", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    static constexpr uint32_t kPreviewWidth = 320, kPreviewHeight = 176;
};

// The gallery's first thumbnail cell (160 x 100 from (40, 300), its picture 144 x 84 from 8 px
// in) shows the photo's preview over the whole picture: magenta in its left half, green in
// its right, once the save system has loaded it (the picture is taken 250 frames into the
// page, the script leaving it 300 frames after the save system fell idle: a slow machine's
// frames slow down with its loading).
TEST_F(WindowGallery, TheThumbnailShowsTheSavedPhotosPreviewFromCornerToCorner)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    Picture picture;
    ASSERT_NO_FATAL_FAILURE(Shoot("", "Gallery+250", picture, {.extra = "--frames=200000"}));
    EXPECT_NE(m_said.find("Qel2 gallery: 1 pages, 1 photos listed"), std::string::npos) << m_said;
    const auto magenta = [](const uint8_t* p) { return p[0] >= 170 && p[1] <= 100 && p[2] >= 140; };
    const auto green = [](const uint8_t* p) { return p[1] >= 170 && p[0] <= 100 && p[2] <= 120; };
    const double left = Share(picture, 51, 311, 117, 389, magenta), right = Share(picture, 123, 311, 189, 389, green);
    EXPECT_GE(left, 95.0) << "the preview's magenta half";
    EXPECT_GE(right, 95.0) << "the preview's green half";
    std::printf("the thumbnail: %.1f %% magenta on the left, %.1f %% green on the right\n", left, right);
}

// The single stage's count-down in the window (scripts/window_race.txt), with the pictures of
// its start lights two seconds into the count-down and just after the start.
class WindowStartLights : public WindowScriptPictures {
protected:
    WindowStartLights()
        : WindowScriptPictures("window_race.txt", "--screenshot=wait:Game+50:@/counting.png "
                                                  "--screenshot=wait:Game+110:@/started.png")
    {
    }
};

// The start lights count the start down lamp by lamp: late in the count-down each of the three
// lamps shows its red, and just after the start all three are green and none is red.
TEST_F(WindowStartLights, TheLampsLightRedThroughTheCountDownAndTurnGreenAtTheStart)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    Picture counting, started;
    ASSERT_TRUE(Shot("counting.png", counting));
    ASSERT_TRUE(Shot("started.png", started));
    const auto red = [](const uint8_t* p) { return p[0] >= 180 && p[1] <= 80 && p[2] <= 80; };
    const auto green = [](const uint8_t* p) { return p[1] >= 160 && p[0] <= 100 && p[2] <= 120; };
    // The lights' panel stands at (490, 80), its three lamps 60 x 60 at 15, 120 and 225 across,
    // 15 down; each is read a little inside its edges.
    for (const uint32_t left : {505u, 610u, 715u}) {
        SCOPED_TRACE(testing::Message() << "the lamp at " << left);
        const double countingRed = Share(counting, left + 5, 100, left + 55, 150, red);
        const double startedGreen = Share(started, left + 5, 100, left + 55, 150, green);
        const double startedRed = Share(started, left + 5, 100, left + 55, 150, red);
        EXPECT_GE(countingRed, 95.0) << "red through the count-down";
        EXPECT_GE(startedGreen, 95.0) << "green at the start";
        EXPECT_EQ(startedRed, 0.0) << "no red after the start";
        std::printf("start lamp at %u: %.1f %% red in the count-down, %.1f %% green and %.1f %% red after the start\n",
                    left, countingRed, startedGreen, startedRed);
    }
}

// The rally calendar and the career calendar, each by its committed script, rested on.
class WindowCalendarNavBars : public WindowStart {};

// Both calendars draw the nav bar kept from the page before over their own full-screen page:
// its buttons each in its place along their rows, each text inside its bar.
TEST_F(WindowCalendarNavBars, TheRallyAndCareerCalendarsShowTheNavBarsButtonsInTheirPlaces)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    struct Case {
        const char* script;
        const char* phase;
        Runs above, below;
        std::vector<Bar> buttons;
    };
    const Case cases[] = {
        {"rally_calendar.txt", "RallyCalendar", Runs{{600, 200}}, Runs{{820, 200}, {1040, 200}},
         {{"Start", 600, 600, 200, 48, 1}, {"Back", 820, 652, 200, 48, 1}, {"Official order", 1040, 652, 200, 48, 2}}},
        {"career_calendar.txt", "CareerCalendar", Runs{{820, 200}}, Runs{{600, 200}, {820, 200}},
         {{"Skip", 820, 600, 200, 48, 1}, {"Subscribe", 600, 652, 200, 48, 1}, {"Back", 820, 652, 200, 48, 1}}},
    };
    for (const Case& page : cases) {
        SCOPED_TRACE(page.script);
        Picture picture;
        ASSERT_NO_FATAL_FAILURE(Shoot(page.script, std::string(page.phase) + "+11", picture));
        ExpectNavBar(picture, page.above, page.below, page.buttons);
        if (std::string(page.phase) != "RallyCalendar") continue;
        // The rally calendar's panel lays its stage picture clear of the service box (from
        // (900, 420), 240 x 160): beside the box's right edge no picture's green road side
        // shows, where the panel's picture and a second box of its shape stood over the box.
        uint32_t green = 0;
        for (uint32_t y = 410; y < 580; ++y)
            for (uint32_t x = 1142; x < 1180; ++x) {
                const uint8_t* p = picture.At(x, y);
                green += p[1] > p[0] + 30 && p[1] > p[2] + 30;
            }
        EXPECT_EQ(green, 0u) << "a picture beside the rally calendar's service box";
    }
}

// The championship calendar's panel (from (620, 160)) shows the focused rally's big logo once,
// in its box at the right end of the name's and difficulty's rows ((1020, 410), 160 x 80):
// under it, where the panel's clips keep a second box of the logo's shape, only the page.
TEST_F(WindowCalendarNavBars, TheChampionshipCalendarsPanelShowsTheRallysLogoOnce)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    Picture picture;
    // After the first row turned to the coast rally, whose logo is sand over sea.
    ASSERT_NO_FATAL_FAILURE(Shoot("championship_calendar.txt", "Calendar+16", picture));
    const uint8_t* page = picture.At(600, 540);
    const auto unlikePage = [&](uint32_t left, uint32_t top, uint32_t right, uint32_t bottom) {
        uint32_t unlike = 0;
        for (uint32_t y = top; y < bottom; ++y)
            for (uint32_t x = left; x < right; ++x) {
                const uint8_t* p = picture.At(x, y);
                unlike += std::abs(p[0] - page[0]) > 8 || std::abs(p[1] - page[1]) > 8 || std::abs(p[2] - page[2]) > 8;
            }
        return unlike;
    };
    EXPECT_GE(unlikePage(1024, 414, 1176, 486), 152u * 72u * 9 / 10) << "the rally's logo in its box";
    EXPECT_EQ(unlikePage(1000, 494, 1200, 590), 0u) << "a picture under the championship calendar's logo";
}

// Pixels of the rectangles given that differ from `panel` by more than a shade in any channel:
// a dialog's panel drawn whole over the page shows none of the page's rows through it.
static uint32_t UnlikePanel(const Picture& picture, const uint8_t* panel, const std::vector<std::array<uint32_t, 4>>& areas)
{
    uint32_t unlike = 0;
    for (const auto& [left, top, right, bottom] : areas)
        for (uint32_t y = top; y < bottom; ++y)
            for (uint32_t x = left; x < right; ++x) {
                const uint8_t* p = picture.At(x, y);
                unlike += std::abs(p[0] - panel[0]) > 1 || std::abs(p[1] - panel[1]) > 1 || std::abs(p[2] - panel[2]) > 1;
            }
    return unlike;
}

// The leave question's panel (800 x 360 from (240, 180)) lies whole over the controls page: where
// it holds neither its text nor its answers, no row under it (their bars, actions and keys) shows.
TEST_F(WindowOptionsLeaveControls, TheQuestionsPanelCoversTheRowsUnderIt)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    Picture picture;
    ASSERT_TRUE(Shot("asked.png", picture));
    // The panel's bottom right corner, clear of the page's rows.
    const uint8_t* panel = picture.At(1030, 530);
    const uint32_t unlike = UnlikePanel(picture, panel,
                                        {{244, 184, 1036, 318}, {244, 370, 1036, 455}, {744, 460, 1036, 536}, {244, 520, 1036, 537}});
    EXPECT_EQ(0u, unlike) << "pixels of the page's rows through the question's panel";
    EXPECT_FALSE(IsBar(panel)) << "the panel's colour";
}

// The first-time hint over the championship teams page (the committed window tournament hint
// script): its panel (800 x 360 from (240, 180)) above its text covers the teams' slots under it.
TEST_F(WindowMenuPages, TheChampionshipTeamsHintsPanelCoversTheSlotsUnderIt)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    Picture picture;
    ASSERT_NO_FATAL_FAILURE(Shoot("window_tournament_hint.txt", "CareerQELTeamSign+5", picture, {.extra = "--frames=20000"}));
    const uint8_t* panel = picture.At(1030, 530);
    EXPECT_EQ(0u, UnlikePanel(picture, panel, {{244, 184, 1036, 300}, {744, 460, 1036, 536}}))
        << "pixels of the teams' slots through the hint's panel";
}

// The match creation page as it opens on the single stage (scripts/window_online_pages.txt): its
// five rows in use (36 high, 40 apart from y 358) show their bars, the two it leaves unused none.
TEST_F(WindowOnlineLobby, TheCreatePageShowsNoBarForTheRowsItLeavesUnused)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    Picture picture;
    ASSERT_NO_FATAL_FAILURE(Shoot("window_online_pages.txt", "OnlineCreateMatch+100", picture, OnTheService()));
    const auto runs = BarsDown(picture, 466, 350, 632);
    ASSERT_EQ(5u, runs.size()) << "the rows' bars";
    for (uint32_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(358u + 40 * i, runs[i].first) << "row " << i;
        EXPECT_EQ(36u, runs[i].second) << "row " << i;
        EXPECT_GE(InkOf(picture, 472, runs[i].first, 770, runs[i].first + 36, kSmallWordGap).pixels, 40u)
            << "row " << i << "'s name";
    }
    EXPECT_EQ(0.0, Share(picture, 460, 558, 1120, 632, IsBar)) << "bars where the unused rows stand";
}

// The car of the single stage turned round by the keyboard (scripts/window_wrong_way.txt):
// the race's wrong-way notice is not there while the car goes the right way.
class WindowWrongWay : public WindowStart {};

// The notice's panel (320 x 80 at 480, 160) carries its static text "Wrong way" once the car
// drives back up the stage: two words, 40 high, from the panel's corner plus (20, 16).
TEST_F(WindowWrongWay, TheWrongWayNoticeShowsItsTextOnceTheCarIsTurnedRound)
{
    if (!HasDisplay()) GTEST_SKIP() << "no X display";
    Picture ahead, turned;
    ASSERT_NO_FATAL_FAILURE(Shoot("window_wrong_way.txt", {{"Game+150", &ahead}, {"Game+640", &turned}}));
    // The panel's red, and the text's light ink on it (the panel lets little through).
    auto isPanel = [](const uint8_t* p) { return p[0] >= 150 && p[1] <= 130 && p[2] <= 130 && p[0] >= p[1] + 60; };
    auto isText = [](const uint8_t* p) { return p[0] >= 200 && p[1] >= 180 && p[2] >= 180; };
    auto count = [](const Picture& picture, auto test) {
        uint32_t n = 0;
        for (uint32_t y = 160; y < 240; ++y)
            for (uint32_t x = 480; x < 800; ++x) n += test(picture.At(x, y)) ? 1 : 0;
        return n;
    };
    EXPECT_LT(count(ahead, isPanel), 100u) << "no notice while the car goes the right way\n" << m_said;
    EXPECT_GT(count(turned, isPanel), 320u * 80u / 2) << "the notice shows\n" << m_said;
    const Ink text = InkWhere(turned, 480, 176, 800, 216, kWordGap, isText);
    EXPECT_GE(text.left, 498u);
    EXPECT_LE(text.left, 510u) << "the text starts 20 into the panel";
    EXPECT_GT(text.Width(), 150u);
    EXPECT_LT(text.right, 800u);
    EXPECT_EQ(text.wordGaps, 1u) << "\"Wrong way\": two words";
    // Nothing of the text above or below its 40-high line.
    EXPECT_EQ(InkWhere(turned, 480, 160, 800, 176, kWordGap, isText).pixels, 0u);
    EXPECT_EQ(InkWhere(turned, 480, 216, 800, 240, kWordGap, isText).pixels, 0u);
}

// The single stage 2 s into the race (the committed window race scripts), its speed shown in
// the unit the player set: kilometres an hour as the game starts, miles an hour once switched.
struct GaugeUnitCase {
    const char* script;
    const char* letters;
    uint32_t runs; // of ink, a column apart
};

class WindowGaugeUnits : public WindowStart, public ::testing::WithParamInterface<GaugeUnitCase> {};

// The gauge's speed unit mark (28 x 14 at (1180, 630)) shows the letters of the player's unit,
// "km/h" or "mph": ink over part of its box only, in as many runs as the letters make.
TEST_P(WindowGaugeUnits, TheGaugesUnitMarkShowsTheLettersOfThePlayersUnit)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    const GaugeUnitCase& c = GetParam();
    Picture picture;
    ASSERT_NO_FATAL_FAILURE(Shoot(c.script, "Game+150", picture, {.extra = "--frames=5000"}));
    const double inked = Share(picture, 1180, 630, 1208, 644, IsHudInk);
    // Letters one texel apart: a gap of a single column parts them.
    const Ink letters = InkWhere(picture, 1180, 630, 1208, 644, 1, IsHudInk);
    EXPECT_GE(inked, 10.0) << "the mark's ink";
    EXPECT_LE(inked, 50.0) << "the mark's ink: letters, not a filled box";
    EXPECT_EQ(c.runs, letters.wordGaps + 1) << "the marks of \"" << c.letters << "\"";
    EXPECT_GE(letters.Width(), 14u) << "the letters' width";
    std::printf("the gauge's unit mark \"%s\": %.1f %% ink in %u runs, %u columns wide\n", c.letters, inked,
                letters.wordGaps + 1, letters.Width());
}

INSTANTIATE_TEST_SUITE_P(Units, WindowGaugeUnits,
                         ::testing::Values(GaugeUnitCase{"window_race.txt", "km/h", 4},
                                           GaugeUnitCase{"window_race_mph.txt", "mph", 3}));

// The stage page by its committed window script: its panel shows the highlighted stage's
// length and, below it, its picture (320 x 160 from (560, 300)) over the whole of its plain
// rectangle: the first stage's green climb, then the super special stage's brick red loop,
// each with its road, the sand band of rows 20 to 25 of the 32 of the picture, across it
// from y 400 to 430; the loop with its lap's length, as long a text as the first stage's.
TEST_F(WindowMenuPages, TheStagePageShowsEachStagesLengthAndPicture)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    Picture first, special;
    ASSERT_NO_FATAL_FAILURE(Shoot("window_stage_page.txt", {{"StageSel+20", &first}, {"StageSel+70", &special}}));
    const auto near = [](int r, int g, int b) {
        return [=](const uint8_t* p) { return std::abs(p[0] - r) <= 12 && std::abs(p[1] - g) <= 12 && std::abs(p[2] - b) <= 12; };
    };
    const auto sand = near(200, 190, 170);
    EXPECT_GE(Share(first, 570, 310, 870, 395, near(60, 110, 60)), 95.0) << "the first stage's picture";
    EXPECT_GE(Share(first, 570, 404, 870, 426, sand), 95.0) << "the first stage's road";
    EXPECT_GE(Share(first, 570, 435, 870, 455, near(60, 110, 60)), 95.0) << "the first stage's picture below its road";
    EXPECT_GE(Share(special, 570, 310, 870, 395, near(150, 80, 60)), 95.0) << "the super special stage's picture";
    EXPECT_GE(Share(special, 570, 404, 870, 426, sand), 95.0) << "the super special stage's road";
    // The length under the name (its text box 600 x 40 at (560, 248)): "10113 m" (the hill
    // stage), then "714 m", two digits fewer: narrower, yet more than half as wide.
    const Ink firstLength = InkOf(first, 560, 248, 1160, 288), specialLength = InkOf(special, 560, 248, 1160, 288);
    ASSERT_GE(firstLength.pixels, 100u) << "the first stage's length";
    EXPECT_LT(specialLength.Width(), firstLength.Width()) << "the super special stage's shorter length as wide";
    EXPECT_GE(specialLength.Width() * 10, firstLength.Width() * 5) << "the super special stage's length";
    EXPECT_GE(specialLength.pixels * 10, firstLength.pixels * 4) << "the super special stage's length's ink";
    std::printf("the stage page's lengths: %u and %u columns wide\n", firstLength.Width(), specialLength.Width());
}

// The finish replay behind the end-race page is filmed by the replay's cameras: where the
// race's gauge stands beside the page, none of its red needle nor its read-out's ink.
TEST_F(WindowRaceEnd, TheEndRacePageShowsTheFinishReplayWithoutTheGauge)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    Picture picture;
    ASSERT_NO_FATAL_FAILURE(Shoot("", "EndRace+20", picture));
    // The gauge's panel (980, 420) to (1260, 700): its needle and the gear's and speed's ink.
    const auto needle = [](const uint8_t* p) { return p[0] >= 180 && p[1] <= 90 && p[2] <= 60; };
    uint32_t red = 0, ink = 0;
    for (uint32_t y = 420; y < 700; ++y)
        for (uint32_t x = 980; x < 1260; ++x) {
            red += needle(picture.At(x, y)) ? 1 : 0;
            ink += IsHudInk(picture.At(x, y)) ? 1 : 0;
        }
    EXPECT_EQ(0u, red) << "the gauge's needle beside the end-race page";
    EXPECT_EQ(0u, ink) << "the gauge's read-out beside the end-race page";
    std::printf("the gauge's place beside the end-race page: %u pixels of the needle's red, %u of ink\n", red, ink);
}

// The track map (its window 200 x 240 at (90, 460)) shows the test stage's road up its middle
// on the map's ground, the player's marker at its centre; the rally panel its stage's acronym.
TEST_F(WindowRace, TheTrackMapShowsTheRoadAndThePlayersMarkerAndTheRallyPanelTheStage)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    std::string said;
    Picture picture;
    ShootTheRace(picture, said);
    if (HasFatalFailure()) return;
    const auto near = [](int r, int g, int b, int tolerance) {
        return [=](const uint8_t* p) {
            return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance;
        };
    };
    // The map picture's road (200, 196, 180) and ground (60, 90, 60); the player's marker in
    // the sample's "TRACK_MAP_PLAYER_COLOR" (255, 96, 32).
    const auto road = near(200, 196, 180, 24), ground = near(60, 90, 60, 12), marker = near(255, 96, 32, 40);
    // Each row of the window's inside (the 20-unit fading border left out), but those the
    // marker crosses: a band of road some 8 wide (the road's 12 m at 0.6375 map units a
    // metre) near the window's middle, (190, 580), and only there.
    uint32_t rows = 0, banded = 0;
    for (uint32_t y = 484; y < 676; ++y) {
        if (y >= 570 && y < 590) continue;
        ++rows;
        uint32_t inBand = 0, outside = 0;
        for (uint32_t x = 114; x < 266; ++x)
            if (road(picture.At(x, y))) (x >= 180 && x < 200 ? inBand : outside) += 1;
        banded += inBand >= 5 && inBand <= 11 && outside == 0 ? 1 : 0;
    }
    EXPECT_GE(banded * 100, rows * 95) << "rows of the window crossed by the road's band at its middle";
    // The map's ground either side of it.
    const double left = Share(picture, 114, 484, 176, 676, ground), right = Share(picture, 204, 484, 266, 676, ground);
    EXPECT_GE(left, 95.0) << "the map's ground left of the road";
    EXPECT_GE(right, 95.0) << "the map's ground right of the road";
    // The player's marker: 8 x 8 at the window's centre, on the road.
    uint32_t dots = 0, dotLeft = 1280, dotRight = 0, dotTop = 720, dotBottom = 0;
    for (uint32_t y = 484; y < 676; ++y)
        for (uint32_t x = 114; x < 266; ++x)
            if (marker(picture.At(x, y))) {
                ++dots;
                dotLeft = std::min(dotLeft, x), dotRight = std::max(dotRight, x);
                dotTop = std::min(dotTop, y), dotBottom = std::max(dotBottom, y);
            }
    EXPECT_GE(dots, 36u) << "the player's marker";
    EXPECT_LE(dots, 100u) << "the player's marker, a dot";
    EXPECT_NEAR((dotLeft + dotRight) / 2.0, 190.0, 2.0) << "the marker across";
    EXPECT_NEAR((dotTop + dotBottom) / 2.0, 580.0, 2.0) << "the marker down";
    // The rally panel (240 x 48 at (32, 34)), darker than the sky beside it, holds the stage's
    // acronym "SS1": one word, inside the panel's text box (160 x 36 at (40, 40)).
    const int skyBlue = picture.At(300, 58)[2];
    uint32_t panel = 0, panelPixels = 0;
    for (uint32_t y = 34; y < 82; ++y)
        for (uint32_t x = 32; x < 272; ++x) {
            const bool text = x >= 40 && x < 200 && y >= 40 && y < 76, flag = x >= 216 && x < 264 && y >= 42 && y < 74;
            if (text || flag) continue;
            ++panelPixels;
            panel += int(picture.At(x, y)[2]) <= skyBlue - 40 ? 1 : 0;
        }
    EXPECT_GE(panel * 100, panelPixels * 95) << "the rally panel's dark over the sky";
    const Ink stage = InkOf(picture, 32, 34, 272, 82);
    EXPECT_GE(stage.pixels, 100u) << "the stage's acronym";
    EXPECT_EQ(stage.wordGaps, 0u) << "\"SS1\": one word";
    EXPECT_GE(stage.left, 40u);
    EXPECT_LT(stage.right, 200u) << "inside the panel's text box";
    std::printf("the track map: %u of %u rows crossed by the road, ground %.1f %% and %.1f %% either side, the "
                "marker %u pixels at (%.1f, %.1f); the rally panel %u of %u pixels dark, its stage's acronym %u "
                "pixels from %u to %u\n",
                banded, rows, left, right, dots, (dotLeft + dotRight) / 2.0, (dotTop + dotBottom) / 2.0, panel,
                panelPixels, stage.pixels, stage.left, stage.right);
}

// The career calendar's content beside its menu bar (the committed career calendar script):
// the current entry's month, event and rally each written on its own line in the panel.
TEST_F(WindowCalendarNavBars, TheCareerCalendarsContentShowsTheEntrysMonthEventAndRally)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    Picture picture;
    ASSERT_NO_FATAL_FAILURE(Shoot("career_calendar.txt", "CareerCalendar+11", picture));
    // The texts' boxes, 520 x 36 from x 620 in the panel (560 x 420 from (600, 130)): the month
    // "January", the event and the rally "First Steps Rally".
    const struct {
        const char* name;
        uint32_t top, words;
    } lines[] = {{"month", 140, 1}, {"event", 190, 3}, {"rally", 240, 3}};
    for (const auto& line : lines) {
        const Ink ink = InkOf(picture, 610, line.top, 1150, line.top + 36, kSmallWordGap);
        EXPECT_GE(ink.pixels, 150u) << "the " << line.name << "'s ink";
        EXPECT_EQ(line.words - 1, ink.wordGaps) << "the " << line.name << "'s words";
        EXPECT_GE(ink.left, 618u) << "the " << line.name << " starts in its box";
        std::printf("the calendar's %s: %u pixels of ink over %u columns, %u gaps\n", line.name, ink.pixels, ink.Width(),
                    ink.wordGaps);
    }
    EXPECT_TRUE(Inkless(picture, 610, 290, 1150, 540)) << "nothing under the rally's line";
}

// After the stage, the stage results panel shows no square where the rally's logo stands (the
// sample's rallies have none), and beside the end-race page the gap bar is hidden, its last
// split's time gone with it: the race's end hid it and the finish replay does not bring it back.
TEST_F(WindowRaceEnd, TheResultsPanelShowsNoLogoSquareAndTheGapBarIsHidden)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    Picture endRace, stageResults;
    ASSERT_NO_FATAL_FAILURE(Shoot("", {{"EndRace+20", &endRace}, {"Results+20", &stageResults}}));
    // The logo's place in the panel's top right corner, (1040, 90) to (1064, 114): none of
    // the movie's own yellow stand-in.
    const auto yellow = [](const uint8_t* p) { return p[0] >= 200 && p[1] >= 150 && p[2] <= 100; };
    const double logo = Share(stageResults, 1036, 86, 1068, 118, yellow);
    EXPECT_EQ(logo, 0.0) << "the logo's stand-in square on the stage results panel";
    // The gap bar's place (900, 200) to (1240, 232) beside the end-race panel (its right edge
    // at 960): no ink of a time or a position there (the daylight sky's pale blue by the
    // horizon is no ink), and the sky where the bar's panel stood.
    const Ink ink = InkWhere(endRace, 962, 202, 1240, 230, kSmallWordGap,
                             [](const uint8_t* p) { return IsHudInk(p) && !IsSky(p); });
    const double sky = Share(endRace, 962, 202, 1240, 230, IsSky);
    EXPECT_EQ(ink.pixels, 0u) << "ink in the gap bar's place, from column " << ink.left;
    EXPECT_GE(sky, 98.0) << "the sky where the gap bar stood";
    std::printf("the logo's place %.1f %% yellow; %u pixels of ink in the gap bar's place, %.1f %% sky\n", logo,
                ink.pixels, sky);
}

// The single stage with the pace-note arrows (scripts/window_race_arrows.txt): the stage's curve
// signs come in as the car nears them, beside the race's rewinds left and damage indicator.
TEST_F(WindowRace, TheHudShowsThePaceNoteArrowsTheRewindsLeftAndTheDamageIndicator)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    Picture first, second;
    ASSERT_NO_FATAL_FAILURE(Shoot("window_race_arrows.txt", {{"Game+150", &first}, {"Game+220", &second}}));
    // The strip's slots (64 x 64 from (532, 260), 76 apart): a sign's yellow arrow on its dark
    // disc, its head at the side it points to (8 to 16 texels in from that edge).
    const auto yellow = [](const uint8_t* p) { return p[0] >= 190 && p[1] >= 150 && p[2] <= 110; };
    const auto arrowIn = [&](const Picture& picture, uint32_t slot, uint32_t from, uint32_t to) {
        const uint32_t left = 532 + 76 * slot;
        return InkWhere(picture, left + from, 262, left + to, 322, kWordGap, yellow).pixels;
    };
    EXPECT_GE(arrowIn(first, 0, 0, 64), 300u) << "the first curve's sign in the first slot\n" << m_said;
    EXPECT_GE(arrowIn(first, 0, 8, 16), 40u) << "its head on the left";
    EXPECT_EQ(arrowIn(first, 0, 54, 64), 0u) << "and nothing on its right";
    EXPECT_EQ(arrowIn(first, 1, 0, 64), 0u) << "the second curve is not near yet";
    EXPECT_EQ(arrowIn(second, 0, 0, 64), 0u) << "past the first curve its sign has gone";
    EXPECT_GE(arrowIn(second, 1, 0, 64), 300u) << "the second curve's sign in the second slot";
    EXPECT_GE(arrowIn(second, 1, 48, 56), 40u) << "its head on the right";
    EXPECT_EQ(arrowIn(second, 1, 0, 10), 0u) << "and nothing on its left";
    // The rewinds' panel (220 x 56 at (1020, 260)): its title "Rewinds" from (1030, 272) and
    // the count, one digit, from (1186, 268); light ink on the panel, dimmed with it while no
    // rewind can be used.
    const auto light = [](const uint8_t* p) { return p[0] >= 170 && p[1] >= 170 && p[2] >= 170; };
    const Ink title = InkWhere(first, 1024, 264, 1180, 312, kWordGap, light);
    const Ink count = InkWhere(first, 1180, 264, 1236, 312, kWordGap, light);
    EXPECT_GE(title.Width(), 60u) << "the rewinds' title";
    EXPECT_EQ(title.wordGaps, 0u) << "one word";
    EXPECT_GE(count.pixels, 30u) << "the count";
    EXPECT_LE(count.Width(), 30u) << "one digit";
    // Readable over the stage behind the panel: the title's and the count's ink stand out from
    // the panel around them as large text must (a contrast of 3 at least).
    const double titleContrast = InkContrast(first, 1024, 264, 1180, 312, light);
    const double countContrast = InkContrast(first, 1180, 264, 1236, 312, light);
    EXPECT_GE(titleContrast, 3.0) << "the rewinds' title on its panel";
    EXPECT_GE(countContrast, 3.0) << "the rewinds' count on its panel";
    // The damage indicator (100 x 150 at (300, 530)): the car's grey body down its middle and
    // its light wheels at the four corners, on the panel.
    const auto body = [](const uint8_t* p) {
        return p[0] >= 140 && p[1] >= 140 && p[2] >= 140 && std::abs(p[0] - p[2]) <= 20;
    };
    EXPECT_GE(Share(first, 338, 580, 362, 640, body), 80.0) << "the body of the car";
    for (const auto& [x, y] : std::vector<std::pair<uint32_t, uint32_t>>{{312, 554}, {376, 554}, {312, 628}, {376, 628}})
        EXPECT_GE(Share(first, x + 2, y + 4, x + 10, y + 22, light), 80.0) << "the wheel at " << x << ", " << y;
    EXPECT_LE(Share(first, 302, 532, 310, 548, light), 5.0) << "the panel's corner, no part";
    std::printf("the curve signs: %u and %u yellow texels; the rewinds' title %u columns wide (contrast %.1f), the "
                "count %u (contrast %.1f)\n",
                arrowIn(first, 0, 0, 64), arrowIn(second, 1, 0, 64), title.Width(), titleContrast, count.Width(),
                countContrast);
}

// The sample rally's big logo (64 x 32 texels) spread over a page's logo box: the blue bar
// over its top quarter, white, the red band from a little under its middle, white again,
// each band over its whole width; beside the box, none of the logo's blue or red.
void ExpectTheSampleRallysLogo(const Picture& picture, uint32_t left, uint32_t top, uint32_t width, uint32_t height,
                               const char* page)
{
    const auto near = [](int r, int g, int b) {
        return [=](const uint8_t* p) { return std::abs(p[0] - r) <= 24 && std::abs(p[1] - g) <= 24 && std::abs(p[2] - b) <= 24; };
    };
    // Each band between its first and last texel rows, 2 px kept off its edges.
    const struct {
        const char* band;
        uint32_t from, to;
        int r, g, b;
    } bands[] = {{"blue bar", 0, 8, 20, 40, 160},
                 {"white under the bar", 8, 14, 235, 235, 235},
                 {"red band", 14, 24, 200, 30, 30},
                 {"white at the bottom", 24, 32, 235, 235, 235}};
    for (const auto& band : bands) {
        const uint32_t y0 = top + band.from * height / 32 + 2, y1 = top + band.to * height / 32 - 2;
        const double share = Share(picture, left + 2, y0, left + width - 2, y1, near(band.r, band.g, band.b));
        EXPECT_GE(share, 95.0) << page << ": the logo's " << band.band;
        std::printf("%s's logo: %.1f %% of its %s\n", page, share, band.band);
    }
    const uint32_t middle = top + 19 * height / 32;
    EXPECT_EQ(0.0, Share(picture, left + width + 2, middle - 4, left + width + 40, middle + 4, near(200, 30, 30)))
        << page << ": red right of the logo";
    EXPECT_EQ(0.0, Share(picture, left - 40, middle - 4, left - 2, middle + 4, near(200, 30, 30)))
        << page << ": red left of the logo";
}

// The time attack's pause page (its committed script): the pause bar's big logo of the rally
// run, the sample rally's picture spread over the logo's whole box (120 x 60 from (1100, 2)).
TEST_F(WindowTimeAttackPause, ThePauseBarShowsTheRallysBigLogoOverItsBox)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    Picture picture;
    ASSERT_TRUE(Shot("pause.png", picture));
    ExpectTheSampleRallysLogo(picture, 1100, 2, 120, 60, "the pause bar");
}

// The time attack's race menu (its committed pause script): the stage panel's big logo of the
// rally run, the sample rally's picture over the logo's whole box (64 x 64 from (500, 280)).
TEST_F(WindowTimeAttackPause, TheRaceMenuShowsTheRallysBigLogoOverItsBox)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    Picture picture;
    ASSERT_TRUE(Shot("menu.png", picture));
    ExpectTheSampleRallysLogo(picture, 500, 280, 64, 64, "the race menu");
}

// The championship calendar (its committed script): the focused rally's big logo beside its
// name, the sample rally's picture over the logo's whole box (160 x 80 from (1020, 410)).
TEST_F(WindowChampionship, TheCalendarShowsTheFocusedRallysBigLogoOverItsBox)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    Picture picture;
    ASSERT_NO_FATAL_FAILURE(Shoot("championship_calendar.txt", "Calendar+11", picture));
    ExpectTheSampleRallysLogo(picture, 1020, 410, 160, 80, "the calendar");
}

// Photo mode in the single stage (its committed window script), aiming: the page's big logo
// of the stage's rally, the sample rally's picture over its whole box (160 x 80 from (1080, 20)).
TEST_F(WindowPhoto, PhotoModeShowsTheRallysBigLogoOverItsBox)
{
    if (!HasDisplay()) GTEST_SKIP() << "no display to open the game's window on (run under Xvfb)";
    Picture aiming;
    ASSERT_NO_FATAL_FAILURE(Shoot("", {{"PhotoMode+25", &aiming}}));
    ExpectTheSampleRallysLogo(aiming, 1080, 20, 160, 80, "photo mode");
}
