// The program's start as the player meets it: the launcher's answers become the engine's
// parameters and device description, a quit in the dialog starts nothing, a failed step is
// named and ends the program with code 1, and the command line is checked before anything.
#include <cmath>
#include <cstdio>

#include "game/flow/program/Launcher.h"
#include "game/flow/program/ProgramEntry.h"
#include "game/flow/program/ProgramOptions.h"
#include "game/flow/program/SoundBackendChoice.h"
#include "libs/iolib/DataIntegrity.h"
#include "libs/iolib/MixerRTLib.h"
#include "platform/engine/MessageBox.h"
#include "game/flow/tests/ProgramTestSupport.h"
#include "cmake/TestTempFolder.h"

namespace {

// What the engine held when the program asked for its end.
struct EngineSnapshot {
    // Set on the hook's first call that finds an engine. Later calls still record their code but
    // leave these values alone, so the snapshot shows the engine as it was at the first end
    // request.
    bool taken = false;
    bool initialized = false;
    ZUN::SEngineParams params;
    ZUN::SDeviceCreation creation;
    ZUN::SAudioParams audio;
    size_t behaviours = 0;
    int multiThread = 0;
    bool logo = false;
};
EngineSnapshot g_snapshot;

// Stands in for EndRecorder::Hook, so it has to record the code itself. It copies the values while
// the engine is still there, because the tests read them after RunProgram has returned.
void SnapshotHook(int code, void*)
{
    EndRecorder::codes.push_back(code);
    // The code is recorded above this return, so an end asked for with no engine, or a second one,
    // still shows up in EndRecorder::codes.
    if (g_snapshot.taken || !EngineInstance) return;
    g_snapshot.taken = true;
    g_snapshot.initialized = EngineInstance->IsInitialized();
    EngineInstance->GetEngineParameters(&g_snapshot.params);
    g_snapshot.creation = EngineInstance->GetDeviceCreation();
    g_snapshot.audio = EngineInstance->GetAudioParams();
    g_snapshot.behaviours = EngineInstance->GetEntityManager()->GetBehaviourCount();
    g_snapshot.multiThread = EngineInstance->GetMultiThreadStatus();
    g_snapshot.logo = EngineInstance->IsLogoShown();
}

class ProgramStart : public ProgramTest {
protected:
    void SetUp() override
    {
        // The base SetUp installs EndRecorder::Hook, so it must run before SnapshotHook is
        // installed below. The other way round no snapshot would be taken.
        ProgramTest::SetUp();
        g_snapshot = EngineSnapshot();
        ZUN::SetProcessEndHook(&SnapshotHook, nullptr);
        // The pointer is global and may be left over from an earlier test. If it stayed set, the
        // hook could read an old engine, and the tests that expect no engine could not tell
        // whether this run had made one.
        EngineInstance = nullptr;
    }
    // Runs the whole program on the sample installation with the extra switches after it. A test
    // that needs another folder, or no folder, calls RunProgram directly.
    int Run(std::vector<std::string> extra)
    {
        std::vector<std::string> args = {"Qel2", "--installation=" + Installation()};
        args.insert(args.end(), extra.begin(), extra.end());
        // The pointers are taken once args has its final size. A string added later could move the
        // others, and the text of a short string moves with it.
        std::vector<const char*> argv;
        for (const std::string& a : args) argv.push_back(a.c_str());
        return RunProgram(int(argv.size()), argv.data());
    }
};

TEST_F(ProgramStart, TheLaunchersAnswersBecomeTheEnginesParametersAndDevice)
{
    // One set of launcher answers and what the engine must hold afterwards. The members starting
    // with "e" are the expected values, and the rows below fill the members in this order.
    struct Case {
        const char* name;
        int dialog;
        bool gettersFail;
        int width, height, windowed, quality;
        // Expected:
        uint32_t eWidth, eHeight;
        int eVSync;
        uint8_t eFullScreen;
        int eVoices;
        uint8_t eMute;
        uint8_t eAspect;
        uint32_t eRefresh;
        uint32_t eSamples;
    };
    // With failing getters the answers 1280 x 720, windowed, quality 4 are ignored: the engine
    // gets 1024 x 768, vertical sync on, full screen, no voices and a refresh rate of 0. When the
    // getters work, full screen carries the launcher's refresh rate of 75 and a window carries 0.
    // Quality 4 and 2 pass through as sample counts, while 99 becomes 0.
    const Case cases[] = {
        {"dialog 0, getters failing", 0, true, 1280, 720, 1, 4, 1024, 768, 1, 1, 0, 0, 0, 0, 0},
        {"dialog -1, getters failing", -1, true, 1280, 720, 1, 4, 1024, 768, 1, 1, 0, 0, 0, 0, 0},
        {"1280 x 720 windowed", 1, false, 1280, 720, 1, 4, 1280, 720, 0, 0, 32, 0, 0, 0, 4},
        {"1920 x 1080 full screen", 1, false, 1920, 1080, 0, 0, 1920, 1080, 0, 1, 32, 0, 0, 75, 0},
        {"853 x 480 full screen", 1, false, 853, 480, 0, 2, 853, 480, 0, 1, 32, 0, 1, 75, 2},
        {"multisampling out of range", 1, false, 1280, 720, 1, 99, 1280, 720, 0, 0, 32, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset comes before the assignments because it puts back the default answers, among them
        // the refresh rate of 75 and the 32 voices that the expected values count on.
        FakeLauncher::Reset();
        FakeLauncher::dialogResult = c.dialog;
        FakeLauncher::gettersFail = c.gettersFail;
        FakeLauncher::width = c.width;
        FakeLauncher::height = c.height;
        FakeLauncher::windowed = c.windowed;
        FakeLauncher::quality = c.quality;
        // Without a new snapshot the taken flag of the previous case would stay set, and this case
        // would be checked against the engine of the one before.
        g_snapshot = EngineSnapshot();
        EndRecorder::codes.clear();
        // With zero frames the run goes through the start and straight to its end, where the hook
        // takes the snapshot. The code 0 is both returned and handed to the hook, once.
        EXPECT_EQ(Run({"--frames=0"}), 0);
        ASSERT_TRUE(g_snapshot.taken);
        EXPECT_EQ(EndRecorder::codes, std::vector<int>{0});
        EXPECT_TRUE(g_snapshot.initialized);
        const ZUN::SEngineParams& p = g_snapshot.params;
        EXPECT_EQ(p.m_uiDisplayWidth, c.eWidth);
        EXPECT_EQ(p.m_uiDisplayHeight, c.eHeight);
        EXPECT_EQ(p.m_iVSync, c.eVSync);
        EXPECT_EQ(p.m_bFullScreen, c.eFullScreen);
        EXPECT_EQ(p.m_bAspect1777, c.eAspect);
        EXPECT_EQ(p.m_uiMultisample, c.eSamples);
        EXPECT_EQ(g_snapshot.audio.m_iVoices, c.eVoices);
        EXPECT_EQ(g_snapshot.audio.m_bMute, c.eMute);
        EXPECT_EQ(g_snapshot.audio.m_uiKind, 4u);
        EXPECT_STREQ(g_snapshot.audio.m_szSettingsFile, "Media\\Audio\\XACTGlobalSettings.xgs");
        // The rest of the record is the program's own.
        EXPECT_EQ(p.m_szTitle.view(), "Qel 2");
        EXPECT_EQ(p.m_uiColourBits, 32u);
        EXPECT_EQ(p.m_uiDepthBits, 24u);
        EXPECT_EQ(p.m_iActivityWait, -1);
        EXPECT_EQ(p.m_iSetting2, 0x8000);
        EXPECT_EQ(p.m_szLogConfiguration.view(), "LogManagerConfig.tml");
        EXPECT_EQ(p.m_uiEngineFlagsWord, 0x1007Cu);
        EXPECT_EQ(p.m_iSetting4, 512);
        EXPECT_EQ(p.m_iSetting5, 128);
        const uint8_t colour[4] = {242, 242, 242, 255};
        EXPECT_EQ(std::memcmp(p.m_aClearColour, colour, 4), 0);
        // The device: multithreaded, A8R8G8B8 with D24S8 depth, the refresh rate only in full
        // screen.
        const ZUN::SDeviceCreation& d = g_snapshot.creation;
        // Masked, so the test asks for this one bit and leaves the other creation flags free.
        EXPECT_NE(d.m_uiCreationFlags & 4u, 0u);
        EXPECT_EQ(d.m_uiBackBufferFormat, 21u);
        EXPECT_EQ(d.m_bEnableAutoDepthStencil, 1);
        // This 75 is the Direct3D number of the D24S8 format. It has nothing to do with the 75 of
        // the launcher's refresh rate, which is checked on the next line.
        EXPECT_EQ(d.m_uiAutoDepthStencilFormat, 75u);
        EXPECT_EQ(d.m_uiFullScreenRefreshRate, c.eRefresh);
        EXPECT_EQ(g_snapshot.behaviours, 1u);
        EXPECT_EQ(g_snapshot.multiThread, 2);
        EXPECT_TRUE(g_snapshot.logo);
    }
}

// A dialog result of 2 is the quit. The results 0 and -1 in the table above also come without
// answers, yet there the program starts with its fallback values.
TEST_F(ProgramStart, QuittingTheDialogStartsNothing)
{
    FakeLauncher::dialogResult = 2;
    EXPECT_EQ(Run({}), 0);
    EXPECT_EQ(FakeLauncher::dialogCalls, 1);
    // Nothing mounted, no engine brought up, no end asked for: the entry just returns.
    EXPECT_EQ(EngineInstance, nullptr);
    // SetUp cleared the report, so a step found here could only come from this run.
    EXPECT_EQ(StartReport::Get().Find("archives"), nullptr);
    EXPECT_TRUE(EndRecorder::codes.empty());
}

// 853 / 480 is about 1.77708 and matches, while 1280 / 720 and 1920 / 1080 are about 1.77778 and
// do not, so the tolerance must stay below that difference of roughly 0.0007. A height of 0 has to
// give false as well.
TEST_F(ProgramStart, AspectTestTakesSingleFloatAgainst1777)
{
    EXPECT_FALSE(MatchesAspect1777(1280, 720));
    EXPECT_FALSE(MatchesAspect1777(1920, 1080));
    EXPECT_TRUE(MatchesAspect1777(853, 480));
    EXPECT_FALSE(MatchesAspect1777(1024, 768));
    EXPECT_FALSE(MatchesAspect1777(1024, 0));
}

TEST_F(ProgramStart, AFailedStartStepIsNamedAndEndsWithCodeOne)
{
    // An installation without "mixfiles.lst".
    const std::string empty = m_folder + "/empty-installation";
    // The folder lies inside m_folder, so TearDown removes it along with the rest.
    std::filesystem::create_directories(empty);
    // Run would put the sample installation on the line, so the arguments are built by hand. The
    // string arg is a named variable because argv keeps a pointer into it until RunProgram
    // returns.
    std::vector<const char*> argv = {"Qel2", nullptr};
    const std::string arg = "--installation=" + empty;
    argv[1] = arg.c_str();
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunProgram(2, argv.data()), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("the start-up failed at: archives listed in mixfiles.lst"), std::string::npos) << err;
    EXPECT_EQ(EndRecorder::codes, std::vector<int>{1});
    // Nothing of the engine was brought up.
    ASSERT_TRUE(g_snapshot.taken);
    EXPECT_FALSE(g_snapshot.initialized);
}

TEST_F(ProgramStart, EngineStepsThatFailAreNamedButAFailedAudioDeviceIsNot)
{
    // No command line is parsed here, so the test sets the installation folder itself. TearDown
    // takes it back.
    ASSERT_TRUE(ZUN::SetInstallRoot(Installation().c_str()));
    struct Case {
        // Given to the engine's SetFailures, which makes the chosen step fail.
        uint32_t failures;
        const char* failedStep; // null: the start goes on
    };
    const Case cases[] = {{ZUN::CEngine::kFailInitialize, "engine initialisation"},
                          {ZUN::CEngine::kFailRenderDevice, "render device"},
                          {ZUN::CEngine::kFailAudioDevice, nullptr}};
    for (const Case& c : cases) {
        CLauncher launcher;
        ASSERT_TRUE(launcher.Init());
        // The failures go in between Init and Start: GetEngine needs the engine that exists after
        // Init, and Start runs the steps that are to fail.
        launcher.GetEngine()->SetFailures(c.failures);
        const int started = launcher.Start();
        if (c.failedStep) {
            EXPECT_EQ(started, CLauncher::kNotStarted);
            EXPECT_EQ(launcher.GetFailedStep(), c.failedStep);
        } else {
            EXPECT_EQ(started, CLauncher::kStarted);
            // A missing audio device does not stop the start. Code that runs after it must
            // therefore cope with GetAudioDevice returning null.
            EXPECT_EQ(launcher.GetEngine()->GetAudioDevice(), nullptr);
        }
        // Each case has its own launcher and engine, so this one goes before the next is made,
        // whether its start succeeded or not.
        launcher.DestroyEngine();
    }
}

TEST_F(ProgramStart, TheCommandLineIsCheckedBeforeAnythingStarts)
{
    // In a row that must fail, the malformed switch stands first, because the error text is
    // searched for args[0].
    struct Case {
        std::vector<const char*> args;
        bool ok;
    };
    // The rows sit on the edges of what is accepted. Port 0 passes and 65536 does not; a
    // screenshot at frame 0 is refused, as is a file that is not a PNG, though "b.PNG" passes in
    // capitals. After "wait:" a phase name is required, and a "+" needs a number above 0 behind
    // it.
    const Case cases[] = {
        {{"--frames=x"}, false},
        {{"--frames=-3"}, false},
        {{"--frame-time=0"}, false},
        {{"--frame-time=nan"}, false},
        {{"--close-at-frame="}, false},
        {{"--installation="}, false},
        {{"--frames"}, false},
        {{"--data-mix-digest=12"}, false},
        {{"--input-script="}, false},
        {{"--input-script"}, false},
        {{"--wait-seconds=0"}, false},
        {{"--wait-seconds=-5"}, false},
        {{"--wait-seconds"}, false},
        {{"--input-script=a.txt", "--wait-seconds=300"}, true},
        {{"--hosting-port=65536"}, false},
        {{"--hosting-port=-1"}, false},
        {{"--hosting-port="}, false},
        {{"--hosting-port"}, false},
        {{"--hosting-port=0"}, true},
        {{"--hosting-port=33766"}, true},
        {{"--screenshot=0:start.png"}, false},
        {{"--screenshot=12:start.bmp"}, false},
        {{"--screenshot=start.png"}, false},
        {{"--screenshot=wait::start.png"}, false},
        {{"--screenshot=wait:Start"}, false},
        {{"--screenshot=wait:Game+0:a.png"}, false},
        {{"--screenshot=wait:Game+:a.png"}, false},
        {{"--screenshot=wait:+5:a.png"}, false},
        {{"--screenshot=wait:Game+x:a.png"}, false},
        {{"--screenshot"}, false},
        {{"--game-window", "--headless", "--screenshot=12:a.png", "--screenshot=wait:Start:b.PNG"}, true},
        {{"--frames=10", "--frame-time=0.04", "--close-at-frame=5", "--report"}, true},
        {{"--sound=alsa"}, false},
        {{"--sound="}, false},
        {{"--sound"}, false},
        {{"--sound-capture="}, false},
        {{"--sound-trace"}, false},
        {{"--sound=record", "--sound-trace=t.csv"}, true},
        {{"--stage-stand-in="}, false},
        {{"--stage-stand-in"}, false},
        {{"--stage-stand-in=TestStage"}, true},
        {{"--draw-for-screenshots"}, false},
        {{"--draw-for-screenshots=0"}, false},
        {{"--draw-for-screenshots=-2"}, false},
        {{"--draw-for-screenshots=2"}, true},
        // The launcher's own switches pass through.
        {{"--language=fr", "--windowed", "--no-window"}, true},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv = {"Qel2"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        // New options and a new error text for each row, so that a message from an earlier row
        // cannot satisfy the check below.
        ProgramOptions options;
        std::string error;
        EXPECT_EQ(ParseProgramOptions(int(argv.size()), argv.data(), options, error), c.ok) << c.args[0];
        if (!c.ok) {
            EXPECT_NE(error.find(c.args[0]), std::string::npos) << error;
        }
    }
    const char* good[] = {"Qel2", "--frames=10", "--frame-time=0.04", "--close-at-frame=5", "--windowed"};
    ProgramOptions options;
    std::string error;
    ASSERT_TRUE(ParseProgramOptions(5, good, options, error));
    EXPECT_EQ(options.run.frames, 10);
    EXPECT_FLOAT_EQ(options.run.frameTime, 0.04f);
    EXPECT_EQ(options.run.closeAtFrame, 5);
    // Five entries less the program's name. The program's own switches are kept in the list next
    // to "--windowed", which belongs to the launcher.
    EXPECT_EQ(options.arguments.size(), 4u);
    EXPECT_EQ(options.inputScript, "");
    const char* scripted[] = {"Qel2", "--input-script=inputs.txt"};
    // The same options object is parsed into again and again from here on. The checks for defaults
    // therefore also show that a parse leaves nothing behind from the line before.
    ASSERT_TRUE(ParseProgramOptions(2, scripted, options, error));
    EXPECT_EQ(options.inputScript, "inputs.txt");
    EXPECT_FALSE(options.gameWindow);
    EXPECT_FALSE(options.headless);
    EXPECT_FALSE(options.computerDrivesPlayer);
    const char* driven[] = {"Qel2", "--computer-drives-player"};
    ASSERT_TRUE(ParseProgramOptions(2, driven, options, error));
    EXPECT_TRUE(options.computerDrivesPlayer);
    EXPECT_EQ(options.stageStandIn, "");
    const char* standIn[] = {"Qel2", "--stage-stand-in=TestStage"};
    ASSERT_TRUE(ParseProgramOptions(2, standIn, options, error));
    EXPECT_EQ(options.stageStandIn, "TestStage");
    EXPECT_EQ(options.drawForScreenshots, 0);
    const char* drawn[] = {"Qel2", "--draw-for-screenshots=3"};
    ASSERT_TRUE(ParseProgramOptions(2, drawn, options, error));
    EXPECT_EQ(options.drawForScreenshots, 3);
    const char* shots[] = {"Qel2", "--game-window", "--screenshot=12:shots/a.png", "--screenshot=wait:Start:b.png"};
    ASSERT_TRUE(ParseProgramOptions(4, shots, options, error));
    EXPECT_TRUE(options.gameWindow);
    ASSERT_EQ(options.screenshots.size(), 2u);
    EXPECT_EQ(options.screenshots[0].frame, 12);
    EXPECT_EQ(options.screenshots[0].file, "shots/a.png");
    // Frame 0 cannot be asked for on the command line, so in a parsed entry it marks a screenshot
    // that waits for a phase. "wait:Start:b.png" gives the phase "Start", no frames after it and
    // the file "b.png".
    EXPECT_EQ(options.screenshots[1].frame, 0);
    EXPECT_EQ(options.screenshots[1].phase, "Start");
    EXPECT_EQ(options.screenshots[1].file, "b.png");
    EXPECT_EQ(options.screenshots[1].after, 0);
    const char* later[] = {"Qel2", "--screenshot=wait:Game+50:c.png"};
    ASSERT_TRUE(ParseProgramOptions(2, later, options, error));
    // The line parsed before this one left two screenshots in options. One entry now means the
    // list was started anew and not added to.
    ASSERT_EQ(options.screenshots.size(), 1u);
    EXPECT_EQ(options.screenshots[0].phase, "Game");
    EXPECT_EQ(options.screenshots[0].after, 50);
    EXPECT_EQ(options.screenshots[0].file, "c.png");

    // The sound's choice: the switch overrides the mode; a capture or a trace asks for OpenAL.
    const struct {
        // The window flag is the mode the program runs in. With no switch it decides alone: a
        // window gives OpenAL, no window does not. In the last row "--sound=record" wins over the
        // capture, which by itself would ask for OpenAL.
        std::vector<const char*> args;
        bool window, openal;
    } sounds[] = {
        {{}, false, false},
        {{}, true, true},
        {{"--sound=record"}, true, false},
        {{"--sound=openal"}, false, true},
        {{"--sound-capture=menu.wav"}, false, true},
        {{"--sound-trace=voices.csv"}, false, true},
        {{"--sound=record", "--sound-capture=menu.wav"}, false, false},
    };
    for (const auto& c : sounds) {
        std::vector<const char*> argv = {"Qel2"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        ASSERT_TRUE(ParseProgramOptions(int(argv.size()), argv.data(), options, error)) << error;
        EXPECT_EQ(WantsOpenAlSound(options, c.window), c.openal) << argv.size() << " " << c.window;
    }
    // The options still hold the last row of the table.
    EXPECT_EQ(options.sound, "record");
    EXPECT_EQ(options.soundCapture, "menu.wav");

    // A malformed switch or a missing folder stops the program with a message naming it.
    const char* bad[] = {"Qel2", "--frames=x"};
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunProgram(2, bad), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("--frames=x"), std::string::npos);
    const char* missing[] = {"Qel2", "--installation=/nonexistent/qel2-installation"};
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunProgram(2, missing), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("/nonexistent/qel2-installation"), std::string::npos);
    // Covers both runs above: the malformed switch and the missing folder each ended the program
    // before the dialog.
    EXPECT_EQ(FakeLauncher::dialogCalls, 0);
}

// Asking for help prints the usage and ends with 0 before anything is read or started,
// whatever else the line holds (a malformed switch, the launcher's own).
TEST_F(ProgramStart, HelpPrintsTheUsageAndStartsNothing)
{
    // In the third line help stands behind a switch that is refused when it comes alone, so the
    // parser must look for help before it judges the others.
    const std::vector<std::vector<const char*>> lines = {
        {"Qel2", "--help"}, {"Qel2", "-h"}, {"Qel2", "--frames=x", "--help"}, {"Qel2", "--language=fr", "--help"}};
    for (const auto& line : lines) {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_EQ(RunProgram(int(line.size()), line.data()), 0) << line.back();
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << line.back();
        for (const char* expected : {"usage: Qel2", "--installation=DIR", "--input-script=FILE", "--game-window",
                                     "--headless", "--computer-drives-player", "--stage-stand-in=KEY", "--draw-for-screenshots=N", "--screenshot=FRAME:FILE.png", "--screenshot=wait:PHASE:FILE.png",
                                     "--language=", "--quit"})
            EXPECT_NE(out.find(expected), std::string::npos) << expected << " in:\n" << out;
        ProgramOptions options;
        std::string error;
        ASSERT_TRUE(ParseProgramOptions(int(line.size()), line.data(), options, error));
        EXPECT_TRUE(options.help);
        // A line with help hands nothing on, not even "--language=fr", which otherwise passes
        // through to the launcher.
        EXPECT_TRUE(options.arguments.empty());
    }
    EXPECT_EQ(FakeLauncher::dialogCalls, 0);
    EXPECT_EQ(EngineInstance, nullptr);
}

TEST_F(ProgramStart, ABadInputScriptStartsNothingAndEachBadLineIsNamed)
{
    const std::string path = QelTest::TempFolder() + "bad_inputs.txt";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        // The first line is well formed. The second uses a word that is no input, and the third
        // has a widget without the ":EVENT" part.
        std::fputs("0 confirm BTN_Start\n3 press BTN_Start\n4 event Slot\n", f);
        std::fclose(f);
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(Run({"--frames=0", "--input-script=" + path}), 1);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("Qel2: " + path + ": line 2: unknown input 'press'"), std::string::npos) << said;
    EXPECT_NE(said.find("Qel2: " + path + ": line 3: an event is 'widget:EVENT'"), std::string::npos) << said;
    // Reading goes on after the first bad line, so both are reported in one run, while the good
    // line is not mentioned.
    EXPECT_EQ(said.find("line 1"), std::string::npos) << said;
    EXPECT_EQ(FakeLauncher::dialogCalls, 0);

    testing::internal::CaptureStderr();
    EXPECT_EQ(Run({"--frames=0", "--input-script=" + QelTest::TempFolder() + "no_such_inputs.txt"}), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot open the input script"), std::string::npos);
    // The count was last reset in SetUp, so this covers the unreadable script as well as the
    // missing one.
    EXPECT_EQ(FakeLauncher::dialogCalls, 0);
}

TEST_F(ProgramStart, AModifiedDataArchiveStillLoadsButMarksTheGameData)
{
    // The mark belongs to the whole process and not to a run, so it is cleared first; otherwise an
    // older mark could make the test pass.
    ClearDataIntegrityMark();
    // Earlier runs of this process left the archive open: it is proved again when reopened.
    CMixerRTLib::CloseAll();
    // The expected digest is given with its full 40 digits, as a short one such as "12" is refused
    // by the parser. A mismatch is no failed step: the run returns 0, and the difference shows in
    // the mark and in the note of the "data.mix" step.
    EXPECT_EQ(Run({"--frames=0", "--data-mix-digest=0000000000000000000000000000000000000000"}), 0);
    EXPECT_TRUE(GetDataIntegrityMark());
    const StartReport::Step* step = StartReport::Get().Find("data.mix");
    ASSERT_NE(step, nullptr);
    EXPECT_NE(step->note.find("modified"), std::string::npos);
    ClearDataIntegrityMark();
}

} // namespace
