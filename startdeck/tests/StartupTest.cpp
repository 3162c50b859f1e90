// The launcher's start-up without a window: the checks, loading and repairing both files,
// the command-line choices, what "play" and "quit" write, and the getters' answers.
#include "startdeck/core/IniFile.h"
#include "startdeck/core/LaunchOptions.h"
#include "startdeck/core/LauncherDialog.h"
#include "startdeck/core/SettingsFile.h"
#include "startdeck/core/StartdeckApp.h"

#include "StartdeckTestSupport.h"

#include <gtest/gtest.h>

using namespace Startdeck;
using StartdeckTest::MakeDevices;
using StartdeckTest::MessageRecorder;
using StartdeckTest::OpenDialog;
using StartdeckTest::Mode;
using StartdeckTest::ScopedEnvironment;
using StartdeckTest::ScratchFolder;
using StartdeckTest::SetMode;

namespace {

// Runs the launcher without a window, as no window runner is set here: 1 means play and 2 means
// quit. Mode 0 goes through the dialog, so both files are loaded, repaired and saved.
int Play(CStartdeckApp& app, const ZUN::DevicesInfo& devices, std::vector<std::string> args = {})
{
    // Sets the list on every run, even an empty one, so switches from an earlier run of the same
    // app do not carry over.
    app.SetArguments(std::move(args));
    return app.ShowConfigurationDialog(0, &devices);
}

// Reads a key through the app's own getter, as the game does. When the key is absent the getter
// succeeds and gives `def`, so tests pass a value such as -1 that cannot be mistaken for the
// expected one.
int Int(const CStartdeckApp& app, const char* section, const char* key, int def)
{
    // A value no test expects. If the getter fails and leaves `v` alone, the comparison in the
    // caller fails too.
    int v = -12345;
    EXPECT_TRUE(app.ReadIniInt(section, key, def, &v));
    return v;
}

} // namespace

TEST(Startup, GettersBeforePlayWriteNothing)
{
    ScratchFolder scratch;
    MessageRecorder messages;
    CStartdeckApp app;
    // Marker values: a getter that refuses must leave the caller's variables and buffer exactly as
    // they were.
    int a = 111, b = 222;
    char buffer[8] = "unset";
    char* p = buffer;
    EXPECT_FALSE(app.ReadIniInt("Video Configuration", "VSync", 1, &a));
    EXPECT_FALSE(app.GetLanguageID(&a));
    EXPECT_FALSE(app.GetSpeakersConfiguration(&a));
    EXPECT_FALSE(app.GetVideoDeviceResolution(&a, &b));
    EXPECT_FALSE(app.GetApplicationDataPath(&p, &b));
    EXPECT_EQ(app.GameSettings(), nullptr);
    EXPECT_EQ(a, 111);
    EXPECT_EQ(b, 222);
    EXPECT_STREQ(buffer, "unset");
    // One message for each of the six calls above, GameSettings() included. All six share the same
    // text, whichever getter was called.
    ASSERT_EQ(messages.messages.size(), 6u);
    for (const auto& m : messages.messages) {
        EXPECT_EQ(m.text, "You need to call ShowConfigurationDialog before calling GetGameSettingsStruct!");
        EXPECT_EQ(m.title, "Qel 2");
    }
}

TEST(Startup, FailedChecksQuitWithTheirMessage)
{
    ScratchFolder scratch;
    ZUN::DevicesInfo noAdapter = MakeDevices();
    noAdapter.m_vVideoAdapters.clear();
    ZUN::DevicesInfo unusable = MakeDevices();
    unusable.m_vVideoAdapters[0].m_bUnusable = true;
    // A null device list and a list without adapters give the same message, while an adapter that
    // is present but unusable gives a different one.
    const struct {
        const ZUN::DevicesInfo* devices;
        const char* message;
    } cases[] = {{nullptr, "Failed to initialize Direct X"},
                 {&noAdapter, "Failed to initialize Direct X"},
                 {&unusable, "Qel 2 requires a graphic card that supports Shader Model 3.0"}};
    for (const auto& c : cases) {
        // A new recorder for each case, so a message from the case before cannot satisfy the
        // check.
        MessageRecorder messages;
        CStartdeckApp app;
        app.SetArguments({});
        // Calls the app directly, because Play takes a reference and could not pass the null
        // device list.
        EXPECT_EQ(app.ShowConfigurationDialog(0, c.devices), 2);
        EXPECT_TRUE(messages.Contains(c.message)) << messages.All();
        EXPECT_FALSE(app.IsReady());
    }

    MessageRecorder messages;
    // The path is set through a free function and belongs to no app, so it has to be in place
    // before the run and would outlast this test if it were not set again afterwards.
    SetStringTableFile(scratch.Root() + "/Broken.xml");
    // The elements are left unclosed, so the table cannot be parsed as XML.
    scratch.Write(scratch.Root() + "/Broken.xml", "<T><L LangID=\"9\">");
    CStartdeckApp app;
    ZUN::DevicesInfo devices = MakeDevices();
    EXPECT_EQ(Play(app, devices), 2);
    SetStringTableFile("");
    EXPECT_TRUE(messages.Contains("Cannot load string tables")) << messages.All();
}

TEST(Startup, SkipFlagPlaysWithAFreshRecordAndWritesNothing)
{
    ScratchFolder scratch;
    LauncherSettings stored;
    MakeFreshSettings(stored);
    // Fresh settings have particles on. Storing 0 makes it visible later whether this record or a
    // fresh one is in use.
    stored.particles = 0;
    // SaveSettingsFile does not create the folder, so it must exist first.
    std::filesystem::create_directories(scratch.Folder());
    ASSERT_TRUE(SaveSettingsFile(scratch.Record(), stored, nullptr));

    CStartdeckApp app;
    ZUN::DevicesInfo devices = MakeDevices();
    // The low byte of the mode is 1, which skips the dialog, and the higher bit 0x100 makes no
    // difference. The result is still 1, play.
    EXPECT_EQ(app.ShowConfigurationDialog(0x100 | 1, &devices), 1);
    ASSERT_NE(app.GameSettings(), nullptr);
    EXPECT_EQ(app.GameSettings()->particles, 1) << "the record is not loaded without the dialog";
    EXPECT_FALSE(std::filesystem::exists(scratch.Ini()));
    // No ini exists, so the getter hands back the default of the call: 640 here, not the page's
    // own 1024.
    EXPECT_EQ(Int(app, "Video Configuration", "Width", 640), 640);
    EXPECT_EQ(Int(app, "Video Configuration", "Windowed", 1), 1);

    CStartdeckApp other;
    other.SetArguments({});
    // The low byte of 0x100 is 0, which means that the dialog runs. Saving then creates the ini
    // that the first app left out.
    EXPECT_EQ(other.ShowConfigurationDialog(0x100, &devices), 1);
    EXPECT_TRUE(std::filesystem::exists(scratch.Ini())) << "only the low byte counts: the dialog ran and saved";
}

TEST(Startup, FirstPlayWritesBothFilesOwnerOnly)
{
    ScratchFolder scratch;
    MessageRecorder messages;
    CStartdeckApp app;
    ZUN::DevicesInfo devices = MakeDevices();
    ASSERT_EQ(Play(app, devices), 1);
    EXPECT_TRUE(messages.messages.empty()) << messages.All();

    // The folder and the record hold account data, hence no access for the group or for others.
    EXPECT_EQ(Mode(scratch.Folder()), 0700u);
    EXPECT_EQ(Mode(scratch.Record()), 0600u);
    LauncherSettings fresh;
    MakeFreshSettings(fresh);
    // A saved account field is encoded even when it is empty, so the expected record must be
    // encoded likewise. A plain fresh record would differ from the file in all three fields.
    EncodeInvertedText(fresh.accountNick, "");
    EncodeInvertedText(fresh.accountEmail, "");
    EncodeInvertedText(fresh.accountPassword, "");
    // Compares the complete file byte by byte, which covers every field of the record and not just
    // those named in this test.
    const std::vector<uint8_t> expected = SerializeSettings(fresh);
    EXPECT_EQ(scratch.Read(scratch.Record()), std::string(expected.begin(), expected.end()))
        << "saving an empty account stores 51 complemented NULs";

    // The page defaults, as the game reads them back.
    const struct {
        const char* section;
        const char* key;
        int value;
    } keys[] = {{"Language", "LanguageID", 9},           {"Video Configuration", "DeviceID", 0},
                {"Video Configuration", "Width", 1024},      {"Video Configuration", "Height", 768},
                {"Video Configuration", "RefreshRate", 60},  {"Video Configuration", "Windowed", 0},
                {"Video Configuration", "VSync", 1},         {"Video Configuration", "WideScreen", 1},
                {"Video Configuration", "MultisampleQuality", 0}, {"Audio Configuration", "DeviceID", 0},
                {"Audio Configuration", "Voices", 64},       {"Audio Configuration", "Mute", 0}};
    // The default of -1 differs from every expected value, so a key that was not written cannot
    // pass by accident.
    for (const auto& k : keys) EXPECT_EQ(Int(app, k.section, k.key, -1), k.value) << k.key;
    int speakers = -9;
    EXPECT_TRUE(app.GetSpeakersConfiguration(&speakers));
    // 1 is the index of "Stereo" in the speaker table. The getter turns the stored text into this
    // number.
    EXPECT_EQ(speakers, 1);
    // Keys no page writes keep the getters' defaults.
    EXPECT_EQ(Int(app, "Audio Configuration", "HardwareAcceleration", 1), 1);
    EXPECT_EQ(Int(app, "Audio Configuration", "Fast3d", 0), 0);
    // Looks in the file itself, because a getter would hide a missing key behind its default.
    EXPECT_FALSE(ReadProfileValue(scratch.Ini(), "Audio Configuration", "Reverb"));
}

TEST(Startup, QuitSavesNothing)
{
    ScratchFolder scratch;
    scratch.Write(scratch.Ini(), "[Language]\nLanguageID=12\n");
    CStartdeckApp app;
    ZUN::DevicesInfo devices = MakeDevices();
    // The first two switches would change the settings if they were saved. --quit after them ends
    // the run with 2 and drops both.
    EXPECT_EQ(Play(app, devices, {"--defaults", "--language=de", "--quit"}), 2);
    EXPECT_FALSE(app.IsReady());
    // The old text is still there byte for byte, without the keys that a normal run would have
    // added.
    EXPECT_EQ(scratch.Read(scratch.Ini()), "[Language]\nLanguageID=12\n");
    EXPECT_FALSE(std::filesystem::exists(scratch.Record()));
}

TEST(Startup, CommandLineChoicesAreSaved)
{
    ScratchFolder scratch;
    MessageRecorder messages;
    CStartdeckApp app;
    ZUN::DevicesInfo devices = MakeDevices();
    // Covers both ways of giving a value, as the next argument and after an equals sign, and a
    // language code in capitals. The last switch is unknown to the launcher and must pass without
    // a message.
    ASSERT_EQ(Play(app, devices, {"--language", "FR", "--resolution=1366x768", "--windowed", "--game-switch"}), 1);
    int language = -1, width = 0, height = 0;
    EXPECT_TRUE(app.GetLanguageID(&language));
    // GetLanguageID gives the game's own index and not the stored id: French is stored as 12 and
    // comes back as 2.
    EXPECT_EQ(language, 2);
    EXPECT_TRUE(app.GetVideoDeviceResolution(&width, &height));
    EXPECT_EQ(width, 1366);
    EXPECT_EQ(height, 768);
    EXPECT_EQ(Int(app, "Video Configuration", "Windowed", -1), 1);
    EXPECT_TRUE(messages.messages.empty()) << messages.All();

    // A size the adapter does not offer gives the nearest one, and says so.
    ASSERT_EQ(Play(app, devices, {"--resolution=1280x1024", "--fullscreen"}), 1);
    EXPECT_TRUE(app.GetVideoDeviceResolution(&width, &height));
    EXPECT_EQ(width, 1366);
    EXPECT_EQ(height, 768);
    // The first run stored 1, so the 0 shows that --fullscreen undoes a saved choice.
    EXPECT_EQ(Int(app, "Video Configuration", "Windowed", -1), 0);
    EXPECT_TRUE(messages.Contains("--resolution=1280x1024 is not offered; 1366x768 is used")) << messages.All();
}

TEST(Startup, SwitchesItCannotUseQuitWithoutSaving)
{
    // An empty value still counts as a value, so "--defaults=" is refused, yet it does not satisfy
    // "--language=". A following switch is not taken as a value either. Language 25 has a place in
    // the game's index table and is refused all the same, as the launcher does not offer it.
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--quit=1"}, "--quit takes no value (\"--quit=1\" was given)"},
        {{"--windowed=yes"}, "--windowed takes no value"},
        {{"--defaults=", "--fullscreen"}, "--defaults takes no value"},
        {{"--language", "--windowed"}, "--language needs a value"},
        {{"--resolution"}, "--resolution needs a value"},
        {{"--language="}, "--language needs a value"},
        {{"--language=25"}, "--language=25 is not offered"},
        {{"--language", "klingon"}, "--language=klingon is not offered"},
        {{"--resolution=big"}, "--resolution=big is not of the form WIDTHxHEIGHT"},
        {{"--resolution=0x600"}, "--resolution=0x600 is not of the form"},
        {{"--windowed", "--resolution=1280x"}, "--resolution=1280x is not of the form"},
        {{"--vsync=2"}, "--vsync=2 is 0 or 1"},
        {{"--vsync"}, "--vsync needs a value"},
    };
    const std::string ini = "[Language]\nLanguageID=12\n";
    for (const auto& c : cases) {
        ScratchFolder scratch;
        // Each case starts from an existing ini, so the check below can tell a file left alone
        // from one written again with the same choices.
        scratch.Write(scratch.Ini(), ini);
        MessageRecorder messages;
        CStartdeckApp app;
        ZUN::DevicesInfo devices = MakeDevices();
        EXPECT_EQ(Play(app, devices, c.args), 2) << c.message;
        EXPECT_FALSE(app.IsReady());
        EXPECT_TRUE(messages.Contains(c.message)) << messages.All();
        // An unusable switch is an error that stops the run, unlike a damaged stored value, which
        // gives a warning and is repaired.
        for (const auto& m : messages.messages) EXPECT_EQ(m.kind, MessageKind::Error) << m.text;
        // Holds also for the cases where a good switch stands beside the bad one, such as
        // --windowed before a broken --resolution: nothing is applied in part.
        EXPECT_EQ(scratch.Read(scratch.Ini()), ini) << c.message;
        EXPECT_FALSE(std::filesystem::exists(scratch.Record())) << c.message;
    }

    // Switches of the game program, which shares the command line, are not the launcher's.
    ScratchFolder scratch;
    MessageRecorder messages;
    CStartdeckApp app;
    ZUN::DevicesInfo devices = MakeDevices();
    // Names must match in full and with two dashes: "--windowedx" merely starts like a known
    // switch, and "--quit" as the value of another switch does not quit. Of the five arguments
    // just --fullscreen is the launcher's.
    EXPECT_EQ(Play(app, devices, {"--windowedx=1", "--game=--quit", "-quit", "quit", "--fullscreen"}), 1);
    EXPECT_TRUE(messages.messages.empty()) << messages.All();
    EXPECT_EQ(Int(app, "Video Configuration", "Windowed", -1), 0);

    // The game's wait for the display's refresh, switched off and on again.
    for (const char* vsync : {"0", "1"}) {
        // New folder, recorder and app for each value, so the second round does not start from the
        // VSync saved by the first.
        ScratchFolder again;
        MessageRecorder said;
        CStartdeckApp player;
        ZUN::DevicesInfo offered = MakeDevices();
        EXPECT_EQ(Play(player, offered, {std::string("--vsync=") + vsync}), 1) << said.All();
        // Turns the digit into its number: '0' gives 0 and '1' gives 1.
        EXPECT_EQ(Int(player, "Video Configuration", "VSync", -1), vsync[0] - '0');
    }
}

TEST(Startup, DamagedConfigValuesAreRepairedAndSaidSo)
{
    ScratchFolder scratch;
    // Nearly every key holds something not offered. VSync=0 and the size 1024x768 are valid and
    // must come through unchanged.
    scratch.Write(scratch.Ini(), "[Language]\nLanguageID=25\n"
                                 "[Video Configuration]\nDeviceID=7\nWindowed=2\nVSync=0\nMultisampleQuality=6\n"
                                 "Width=1024\nHeight=768\nRefreshRate=70\n"
                                 "[Audio Configuration]\nDeviceID=300\nVoices=48\nMute=5\nSpeakers=stereo\n");
    MessageRecorder messages;
    CStartdeckApp app;
    // Three sound devices have the indices 0 to 2. The stored 300 names none of them and ends up
    // as 2, the last.
    ZUN::DevicesInfo devices = MakeDevices(3);
    ASSERT_EQ(Play(app, devices), 1);
    // Lists the value each key must have after the run and the text that reports the repair. A
    // null message means that no text is looked for, as with the refresh rate, where 70 becomes
    // 60.
    const struct {
        const char* section;
        const char* key;
        int value;
        const char* message;
    } cases[] = {
        {"Language", "LanguageID", 9, "LanguageID \"25\" is not one of the offered languages"},
        {"Video Configuration", "DeviceID", 0, "video DeviceID 7 names no usable adapter"},
        {"Video Configuration", "Windowed", 1, "Windowed 2 taken as 1"},
        {"Video Configuration", "VSync", 0, nullptr},
        {"Video Configuration", "MultisampleQuality", 2, "MultisampleQuality 6 is not offered"},
        {"Video Configuration", "RefreshRate", 60, nullptr},
        {"Audio Configuration", "DeviceID", 2, "audio DeviceID 300 names no sound device"},
        {"Audio Configuration", "Voices", 16, "Voices 48 is not offered; 16 is used"},
        {"Audio Configuration", "Mute", 1, "Mute 5 taken as 1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Int(app, c.section, c.key, -1), c.value) << c.key;
        if (c.message) {
            EXPECT_TRUE(messages.Contains(c.message)) << c.message << "\n" << messages.All();
        }
    }
    // The lower-case spelling would give the game no speaker index, since the lookup is exact.
    // Storing the proper spelling lets the getter find it.
    EXPECT_EQ(ReadProfileString(scratch.Ini(), "Audio Configuration", "Speakers", ""), "Stereo");
    EXPECT_TRUE(messages.Contains("Speakers \"stereo\" taken as \"Stereo\""));
    // Repairs are reported as warnings without exception, and the run still ends in play.
    for (const auto& m : messages.messages) EXPECT_EQ(m.kind, MessageKind::Warning) << m.text;
}

TEST(Startup, VoicesAreMatchedByPrefixAsTheListDoes)
{
    ScratchFolder scratch;
    // 6 is not an offered count, but "64" begins with it and is chosen. Compare 48 in the test
    // above, which begins none of the offered counts and falls back to 16.
    scratch.Write(scratch.Ini(), "[Audio Configuration]\nVoices=6\n");
    MessageRecorder messages;
    CStartdeckApp app;
    ZUN::DevicesInfo devices = MakeDevices();
    ASSERT_EQ(Play(app, devices), 1);
    EXPECT_EQ(Int(app, "Audio Configuration", "Voices", -1), 64);
    EXPECT_TRUE(messages.Contains("Voices 6 is not offered; 64 is used")) << messages.All();
}

TEST(Startup, NoSoundDeviceMutesTheGame)
{
    ScratchFolder scratch;
    // The ini asks for sound on device 2, but the machine has none. Mute is forced to 1 although 0
    // was stored, and the device index goes back to 0.
    scratch.Write(scratch.Ini(), "[Audio Configuration]\nDeviceID=2\nMute=0\n");
    CStartdeckApp app;
    ZUN::DevicesInfo devices = MakeDevices(0);
    ASSERT_EQ(Play(app, devices), 1);
    EXPECT_EQ(Int(app, "Audio Configuration", "Mute", -1), 1);
    EXPECT_EQ(Int(app, "Audio Configuration", "DeviceID", -1), 0);
}

TEST(Startup, DamagedSettingsFileIsRepairedAndTheAccountKept)
{
    ScratchFolder scratch;
    LauncherSettings stored;
    MakeFreshSettings(stored);
    stored.motionBlur = 0;
    // SaveSettingsFile writes these out-of-range values as they are. The repair belongs to
    // loading, which is what this test is about.
    stored.fog = 2;
    stored.reserved = 77;
    stored.voice.microphoneVolume = 500;
    EncodeInvertedText(stored.accountNick, "RallyAce");
    EncodeInvertedText(stored.accountEmail, "ace@example.org");
    EncodeInvertedText(stored.accountPassword, "hunter2secret");
    std::filesystem::create_directories(scratch.Folder());
    ASSERT_TRUE(SaveSettingsFile(scratch.Record(), stored, nullptr));

    MessageRecorder messages;
    CStartdeckApp app;
    ZUN::DevicesInfo devices = MakeDevices();
    ASSERT_EQ(Play(app, devices), 1);
    const LauncherSettings* kept = app.GameSettings();
    ASSERT_NE(kept, nullptr);
    // 0 is a valid value for a switch and differs from the fresh 1, so it shows that the record
    // was kept and not replaced as a whole.
    EXPECT_EQ(kept->motionBlur, 0);
    EXPECT_EQ(kept->fog, 1);
    EXPECT_EQ(kept->reserved, 77) << "nothing touches the reserved field";
    // 500 is cut to the nearest end of the range 0 to 100.
    EXPECT_EQ(kept->voice.microphoneVolume, 100);
    EXPECT_EQ(DecodeInvertedText(kept->accountNick).View(), "RallyAce");
    EXPECT_EQ(DecodeInvertedText(kept->accountPassword).View(), "hunter2secret");
    EXPECT_TRUE(messages.Contains("Settings.dat: graphics switch \"fog\" holds 2; taken as 1"));
    EXPECT_TRUE(messages.Contains("Settings.dat: microphone volume 500 is outside 0 to 100; taken as 100"));

    LauncherSettings onDisc;
    // Reads the saved file a second time. No notes means that the repaired values went to disc, so
    // the next start has nothing left to report.
    MakeFreshSettings(onDisc);
    std::vector<std::string> notes;
    LoadSettingsFile(scratch.Record(), onDisc, notes);
    EXPECT_TRUE(notes.empty());
    // Compares the serialized bytes, so each stored field has to agree between the file and the
    // record handed to the game.
    EXPECT_EQ(SerializeSettings(onDisc), SerializeSettings(*kept));

    // The account never reaches a message or "Config.ini", in clear or inverted.
    std::string ini = scratch.Read(scratch.Ini());
    // The record does hold the account, but with its bytes complemented, so a search for the clear
    // text finds nothing.
    std::string disc = scratch.Read(scratch.Record());
    for (const char* secret : {"RallyAce", "ace@example.org", "hunter2secret"}) {
        EXPECT_FALSE(messages.Contains(secret));
        EXPECT_EQ(ini.find(secret), std::string::npos);
        EXPECT_EQ(disc.find(secret), std::string::npos);
    }
}

TEST(Startup, ShortSettingsFileHoldsNoHalfAccount)
{
    ScratchFolder scratch;
    LauncherSettings stored;
    MakeFreshSettings(stored);
    stored.motionBlur = 0;
    EncodeInvertedText(stored.accountNick, "RallyAce");
    EncodeInvertedText(stored.accountEmail, "someone@example.org");
    const std::vector<uint8_t> image = SerializeSettings(stored);
    // The file ends 12 bytes into the e-mail field: its flag is not in the file.
    scratch.Write(scratch.Record(), std::string(image.begin(), image.begin() + 100));

    MessageRecorder messages;
    CStartdeckApp app;
    ZUN::DevicesInfo devices = MakeDevices();
    ASSERT_EQ(Play(app, devices), 1);
    const LauncherSettings* kept = app.GameSettings();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->motionBlur, 0);
    EXPECT_EQ(DecodeInvertedText(kept->accountNick).View(), "RallyAce");
    // Without the flag the 12 bytes cannot be told apart as encoded or clear, so the field is
    // emptied instead of being guessed at.
    EXPECT_EQ(DecodeInvertedText(kept->accountEmail).View(), "") << "no half-decoded address reaches the game";
    EXPECT_TRUE(messages.Contains("Settings.dat: account e-mail field is cut short by the end of the file; left empty"))
        << messages.All();

    const std::string disc = scratch.Read(scratch.Record());
    // Saving writes the record at its full length again, whatever the length of the file that was
    // read. The check also keeps the index 139 below inside the string.
    ASSERT_EQ(disc.size(), 436u);
    // These are the 12 characters that were within the cut file. Taken for clear text and decoded,
    // or saved as they were, they could have ended up readable on disc.
    EXPECT_EQ(disc.find("someone@exam"), std::string::npos) << "the address must not be saved in clear";
    EXPECT_EQ(uint8_t(disc[88 + 51]), 1) << "the e-mail field is saved encoded";
    LauncherSettings onDisc;
    MakeFreshSettings(onDisc);
    std::vector<std::string> notes;
    LoadSettingsFile(scratch.Record(), onDisc, notes);
    // The text after << is evaluated on failure, when there is at least one note, so front() is
    // not called on an empty list.
    EXPECT_TRUE(notes.empty()) << notes.front();
    EXPECT_EQ(DecodeInvertedText(onDisc.accountEmail).View(), "");
}

TEST(Startup, ConfigLinesThatAreNotUtf8AreKeptAndReported)
{
    ScratchFolder scratch;
    const std::string before = "[Audio Configuration]\r\n"
                               "; H\xC3\xB6rer am Kopf\r\n"
                               "Voices=32\r\n"
                               "; Lautst\xE4rke\r\n"
                               "[Language]\r\n"
                               "LanguageID=7\r\n";
    scratch.Write(scratch.Ini(), before);
    MessageRecorder messages;
    CStartdeckApp app;
    ZUN::DevicesInfo devices = MakeDevices();
    ASSERT_EQ(Play(app, devices), 1);
    EXPECT_TRUE(messages.Contains("Config.ini: line 4 is not UTF-8 text; kept as it is and not read"))
        << messages.All();
    const std::string after = scratch.Read(scratch.Ini());
    // rfind with position 0 tests whether the text begins with the given part. The compared part
    // runs up to "[Language]", so it includes the invalid line and the CRLF line ends.
    EXPECT_EQ(after.rfind(before.substr(0, before.find("[Language]")), 0), 0u)
        << "the section keeps its lines byte for byte up to the added keys:\n" << after;
    // New keys go after the last line of their section and take over the CRLF ends of the file.
    EXPECT_NE(after.find("; Lautst\xE4rke\r\nDeviceID=0\r\n"), std::string::npos) << after;
    // C3 83 is what the byte C3 becomes when UTF-8 text is taken for Latin-1 and converted once
    // more.
    EXPECT_EQ(after.find("\xC3\x83"), std::string::npos) << "nothing converted twice";
    // The value stands before the invalid line, in the same section. It is read as usual, so one
    // bad line does not spoil the section.
    EXPECT_EQ(Int(app, "Audio Configuration", "Voices", -1), 32);
    int language = -1;
    EXPECT_TRUE(app.GetLanguageID(&language));
    // The section after the invalid line is read too: the stored 7, German, comes back as the
    // game's index 3.
    EXPECT_EQ(language, 3);
}

TEST(Startup, StoredVideoModeThatIsNotOfferedIsReplacedWithAWarning)
{
    // 99999x768 falls back to 1024x768 and not to the widest mode. A rate of 4294967295 is held at
    // 2147483647, the largest int, before it is reported. These huge rates give 60 Hz although 75
    // is offered, and the size beside them is kept.
    const struct {
        const char* ini;
        const char* warning;
        int width, height, rate;
    } cases[] = {
        {"Width=99999\nHeight=768\nRefreshRate=60\n", "video mode 99999x768 at 60 Hz is not offered; 1024x768 at 60 Hz is used",
         1024, 768, 60},
        {"Width=1280\nHeight=720\nRefreshRate=4294967295\n", "video mode 1280x720 at 2147483647 Hz is not offered; "
                                                           "1280x720 at 60 Hz is used",
         1280, 720, 60},
        {"Width=1280\nHeight=720\nRefreshRate=99999\n", "1280x720 at 99999 Hz is not offered; 1280x720 at 60 Hz", 1280,
         720, 60},
        {"Width=1280\nHeight=720\nRefreshRate=75\n", nullptr, 1280, 720, 75},
    };
    for (const auto& c : cases) {
        ScratchFolder scratch;
        scratch.Write(scratch.Ini(), std::string("[Video Configuration]\n") + c.ini);
        MessageRecorder messages;
        CStartdeckApp app;
        ZUN::DevicesInfo devices = MakeDevices();
        ASSERT_EQ(Play(app, devices), 1);
        if (c.warning) {
            EXPECT_TRUE(messages.Contains(c.warning)) << messages.All();
        } else {
            // A mode that is offered must cause no message of any kind, so the list as a whole has
            // to be empty.
            EXPECT_TRUE(messages.messages.empty()) << messages.All();
        }
        int width = 0, height = 0;
        EXPECT_TRUE(app.GetVideoDeviceResolution(&width, &height));
        EXPECT_EQ(width, c.width) << c.ini;
        EXPECT_EQ(height, c.height) << c.ini;
        EXPECT_EQ(Int(app, "Video Configuration", "RefreshRate", -1), c.rate) << c.ini;
    }
}

TEST(Startup, DefaultsResetEveryPage)
{
    ScratchFolder scratch;
    // The stored values differ from the defaults on the language, video and audio pages, so each
    // check below sees a real change. Write also makes the folder that SaveSettingsFile needs.
    scratch.Write(scratch.Ini(), "[Language]\nLanguageID=7\n[Video Configuration]\nWindowed=1\nMultisampleQuality=4\n"
                                 "[Audio Configuration]\nVoices=16\nMute=1\nSpeakers=5.1\n");
    LauncherSettings stored;
    MakeFreshSettings(stored);
    stored.particles = stored.dynamicShadows = 0;
    stored.voice.receiveVolume = 10;
    EncodeInvertedText(stored.accountNick, "someone");
    ASSERT_TRUE(SaveSettingsFile(scratch.Record(), stored, nullptr));

    CStartdeckApp app;
    ZUN::DevicesInfo devices = MakeDevices();
    ASSERT_EQ(Play(app, devices, {"--defaults"}), 1);
    // Starts at -1 because the expected index is 0, which a variable left untouched at zero would
    // also show.
    int language = -1;
    EXPECT_TRUE(app.GetLanguageID(&language));
    EXPECT_EQ(language, 0);
    EXPECT_EQ(Int(app, "Video Configuration", "Windowed", -1), 0);
    EXPECT_EQ(Int(app, "Video Configuration", "MultisampleQuality", -1), 0);
    EXPECT_EQ(Int(app, "Audio Configuration", "Voices", -1), 64);
    EXPECT_EQ(Int(app, "Audio Configuration", "Mute", -1), 0);
    const LauncherSettings* kept = app.GameSettings();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->particles, 1);
    EXPECT_EQ(kept->dynamicShadows, 1);
    EXPECT_EQ(kept->voice.receiveVolume, 90);
    // Defaults empty the account as well, while a repair of a damaged record keeps it.
    EXPECT_EQ(DecodeInvertedText(kept->accountNick).View(), "");
}

TEST(Startup, GameLanguageAndSpeakerTables)
{
    // Maps the stored id to the game's own index. Index 0 is shared by 9, which is English, and by
    // ids outside the table such as 101 and 0, so the function has no separate answer for an
    // unknown id.
    const std::pair<int, int> languages[] = {{5, 12}, {7, 3},  {10, 4}, {12, 2}, {16, 1},  {17, 9},
                                             {21, 10}, {22, 8}, {25, 11}, {9, 0}, {101, 0}, {0, 0}};
    for (auto [stored, index] : languages) EXPECT_EQ(GameLanguageIndex(stored), index) << stored;

    // The match is exact: another case, a trailing blank or an empty text gives -1. Unknown
    // speakers can therefore be told from index 0, "Mono", unlike unknown languages.
    const std::pair<const char*, int> speakers[] = {{"Mono", 0},     {"Stereo", 1}, {"Headphones", 2},
                                                    {"Surround", 3}, {"5.1", 4},    {"7.1", 5},
                                                    {"stereo", -1},  {"", -1},      {"Stereo ", -1}};
    for (auto [text, index] : speakers) EXPECT_EQ(SpeakerConfigurationIndex(text), index) << text;

    // The getters read "Config.ini" on every call.
    ScratchFolder scratch;
    CStartdeckApp app;
    ZUN::DevicesInfo devices = MakeDevices();
    ASSERT_EQ(Play(app, devices), 1);
    int v = -1;
    // Changes the file after the run and behind the app's back. Had the getter kept the value from
    // start-up, it would still give 0 for English and not 1.
    WriteProfileString(scratch.Ini(), "Language", "LanguageID", "16", nullptr);
    EXPECT_TRUE(app.GetLanguageID(&v));
    EXPECT_EQ(v, 1);
    WriteProfileString(scratch.Ini(), "Audio Configuration", "Speakers", "7.1", nullptr);
    EXPECT_TRUE(app.GetSpeakersConfiguration(&v));
    EXPECT_EQ(v, 5);
}

TEST(Startup, ApplicationDataPathKeepsMultiByteCharacters)
{
    ScratchFolder scratch;
    // The literal is split after \xA9 because a hex escape takes in all hex digits that follow,
    // and the "e" of the next part is one. The folder's own name has 13 characters in 19 bytes.
    const std::string folder = scratch.Root() + "/Donn\xC3\xA9" "es \xD0\xA0\xD0\xB0\xD0\xBB\xD0\xBB\xD0\xB8";
    ::setenv("QEL_APPDATA", folder.c_str(), 1);
    CStartdeckApp app;
    ZUN::DevicesInfo devices = MakeDevices();
    ASSERT_EQ(Play(app, devices), 1);
    int length = -1;
    // With a null buffer the call gives just the length, so the caller can make room before the
    // second call.
    ASSERT_TRUE(app.GetApplicationDataPath(nullptr, &length));
    ASSERT_EQ(length, int(folder.size())) << "the length counts bytes, not characters";
    // One byte more than needed, filled with '#', so that a terminator written past the path would
    // be seen.
    std::vector<char> buffer(size_t(length) + 1, '#');
    char* p = buffer.data();
    // Takes the address of a pointer to the buffer, not the buffer itself. The text has no
    // terminator, so the string below is built from an explicit length.
    ASSERT_TRUE(app.GetApplicationDataPath(&p, &length));
    EXPECT_EQ(std::string(buffer.data(), size_t(length)), folder);
    EXPECT_EQ(buffer[size_t(length)], '#') << "no terminator is written";
    EXPECT_TRUE(std::filesystem::exists(folder + "/Settings.dat"));
}

TEST(Startup, XdgConfigFolderAndSubPath)
{
    ScratchFolder scratch;
    // ScratchFolder has set QEL_APPDATA, which would decide the folder before XDG_CONFIG_HOME is
    // looked at. This object goes before `scratch` does, so the variable is put back first and
    // then removed for good.
    ScopedEnvironment noAppData("QEL_APPDATA", nullptr);
    ScopedEnvironment xdg("XDG_CONFIG_HOME", (scratch.Root() + "/config").c_str());
    LauncherPaths paths;
    EXPECT_TRUE(LocateUserFolder(paths));
    // "Greyfen/Qel2" is added below the XDG folder, whereas a folder named in QEL_APPDATA is used
    // without any addition.
    EXPECT_EQ(paths.folder, scratch.Root() + "/config/Greyfen/Qel2");
    EXPECT_EQ(paths.iniPath, paths.folder + "/Config.ini");
    EXPECT_EQ(paths.recordPath, paths.folder + "/Settings.dat");
    // LocateUserFolder makes the missing levels itself: neither "config" nor anything below it
    // existed before the call.
    EXPECT_TRUE(std::filesystem::is_directory(paths.folder));
    EXPECT_EQ(Mode(paths.folder), 0700u);
    EXPECT_EQ(Mode(scratch.Root() + "/config/Greyfen"), 0700u) << "levels the launcher makes are owner-only";
}

TEST(Startup, OnlyTheLaunchersOwnFolderIsTightened)
{
    ScratchFolder scratch;
    // The launcher's own folder left open by an earlier version or by hand.
    ScopedEnvironment noAppData("QEL_APPDATA", nullptr);
    ScopedEnvironment xdg("XDG_CONFIG_HOME", (scratch.Root() + "/config").c_str());
    const std::string own = scratch.Root() + "/config/Greyfen/Qel2";
    std::filesystem::create_directories(own);
    // The modes are set explicitly so that the test does not depend on the umask of whoever runs
    // it.
    SetMode(scratch.Root() + "/config", 0755);
    SetMode(scratch.Root() + "/config/Greyfen", 0755);
    SetMode(own, 0755);
    LauncherPaths paths;
    ASSERT_TRUE(LocateUserFolder(paths));
    EXPECT_EQ(Mode(own), 0700u);
    // Nothing but the last level changes. The levels above existed already, unlike in the test
    // before, where the launcher made them and closed them too.
    EXPECT_EQ(Mode(scratch.Root() + "/config"), 0755u) << "the folders above are the user's";
    EXPECT_EQ(Mode(scratch.Root() + "/config/Greyfen"), 0755u);

    // A folder the user names (the home folder, say) is used as it is...
    const std::string named = scratch.Root() + "/home";
    std::filesystem::create_directories(named);
    SetMode(named, 0755);
    // The third object for this kind of variable in one scope. They are destroyed in reverse
    // order, so each puts back what it found and the nesting unwinds correctly.
    ScopedEnvironment appData("QEL_APPDATA", named.c_str());
    ASSERT_TRUE(LocateUserFolder(paths));
    EXPECT_EQ(paths.folder, named);
    EXPECT_EQ(Mode(named), 0755u);
    // ...and made owner-only only when the launcher creates it.
    const std::string fresh = scratch.Root() + "/elsewhere/settings";
    // Neither "elsewhere" nor "settings" exists yet, so the launcher creates this folder and may
    // choose its mode.
    ScopedEnvironment freshAppData("QEL_APPDATA", fresh.c_str());
    ASSERT_TRUE(LocateUserFolder(paths));
    EXPECT_EQ(Mode(fresh), 0700u);
}

TEST(Startup, FolderThatCannotBeMadeGivesItsOwnReason)
{
    ScratchFolder scratch;
    std::string error;
    // A file standing where a level should be.
    scratch.Write(scratch.Root() + "/file", "x");
    EXPECT_FALSE(CreateFolderPath(scratch.Root() + "/file/Greyfen/Qel2", true, &error));
    // The reason names the level that is in the way, not the full path that was asked for.
    EXPECT_NE(error.find("\"" + scratch.Root() + "/file\" is not a folder"), std::string::npos) << error;

    // A parent the user may not write to: the reason is that, not the missing level below.
    const std::string locked = scratch.Root() + "/locked";
    std::filesystem::create_directories(locked);
    SetMode(locked, 0500);
    std::error_code ec;
    // Finds out whether the mode has any effect on the current user; for root it usually has none,
    // and the folder is made. The error_code overload keeps the expected refusal from throwing.
    const bool binds = !std::filesystem::create_directory(locked + "/probe", ec);
    error.clear();
    const bool made = CreateFolderPath(locked + "/Greyfen/Qel2", true, &error);
    // Gives write access back before any check or skip can leave the test, so that the scratch
    // folder can be removed. The outcome was stored in `made` for this reason.
    SetMode(locked, 0700);
    if (!binds) GTEST_SKIP() << "permissions do not bind this user";
    EXPECT_FALSE(made);
    // The text must name "Greyfen", the first level that could not be made. Going on to "Qel2"
    // would report a missing folder and hide the real reason.
    EXPECT_NE(error.find("cannot create \"" + locked + "/Greyfen\": Permission denied"), std::string::npos) << error;
}

TEST(Startup, FilesThatCannotBeReadAreLeftAloneAndPlayGoesOn)
{
    ScratchFolder scratch;
    // Folders standing where the two files should be: neither can be read.
    std::filesystem::create_directories(scratch.Ini());
    std::filesystem::create_directories(scratch.Record());
    MessageRecorder messages;
    CStartdeckApp app;
    ZUN::DevicesInfo devices = MakeDevices();
    EXPECT_EQ(Play(app, devices), 1);
    int saveConfig = 0;
    // Adds 1 for each message that begins with this text, as the comparison yields 0 or 1.
    for (const auto& m : messages.messages) saveConfig += m.text.rfind("Cannot save Config.ini", 0) == 0;
    // The graphics page is not among the three, since its switches are kept in the record and not
    // in the ini.
    EXPECT_EQ(saveConfig, 3) << "one per page that keeps keys: language, video, audio\n" << messages.All();
    EXPECT_TRUE(messages.Contains("Config.ini is a folder, not a file; the file is left alone")) << messages.All();
    EXPECT_TRUE(messages.Contains("Settings.dat: is a folder, not a file; the file is left alone")) << messages.All();
    // A record that could not be read is not written back either, so whatever stands in its place
    // is kept.
    EXPECT_FALSE(messages.Contains("Cannot save Settings.dat")) << "not even tried\n" << messages.All();
    EXPECT_NE(app.GameSettings(), nullptr);
}

TEST(Startup, UnreadableSettingsFileIsNeverReplaced)
{
    // A link that leads to itself cannot be opened, whoever runs the test.
    {
        ScratchFolder scratch;
        std::filesystem::create_directories(scratch.Folder());
        // The target is relative and is the link's own name, so opening it runs in a circle. This
        // fails for root too, which the permission test further down cannot offer.
        std::filesystem::create_symlink("Settings.dat", scratch.Record());
        MessageRecorder messages;
        CStartdeckApp app;
        ZUN::DevicesInfo devices = MakeDevices();
        ASSERT_EQ(Play(app, devices), 1);
        // Saving by replacement would put a plain file where the link was, so a link that is still
        // there shows that no save took place.
        EXPECT_TRUE(std::filesystem::is_symlink(scratch.Record())) << messages.All();
        EXPECT_EQ(std::filesystem::read_symlink(scratch.Record()), "Settings.dat");
        EXPECT_TRUE(messages.Contains("the file is left alone and the settings keep their fresh values"))
            << messages.All();
        ASSERT_NE(app.GameSettings(), nullptr);
        EXPECT_EQ(app.GameSettings()->particles, 1) << "the game plays with the fresh record";
    }

    // A file its owner cannot read (only when permissions bind whoever runs the test).
    ScratchFolder scratch;
    LauncherSettings stored;
    MakeFreshSettings(stored);
    stored.particles = 0;
    EncodeInvertedText(stored.accountNick, "RallyAce");
    std::filesystem::create_directories(scratch.Folder());
    ASSERT_TRUE(SaveSettingsFile(scratch.Record(), stored, nullptr));
    // Takes the expected bytes while the record is known, before it is made unreadable.
    const std::vector<uint8_t> image = SerializeSettings(stored);
    SetMode(scratch.Record(), 0);
    std::vector<uint8_t> probe;
    // Tries to read the file with all its permissions removed. If that works, the condition under
    // test cannot be set up for this user, so the mode is put back and the rest is skipped.
    if (ZUN::ReadLocalFile(scratch.Record(), probe, 1024, nullptr, nullptr) == ZUN::LocalReadStatus::Read) {
        SetMode(scratch.Record(), 0600);
        GTEST_SKIP() << "permissions do not bind this user";
    }
    MessageRecorder messages;
    CStartdeckApp app;
    ZUN::DevicesInfo devices = MakeDevices();
    ASSERT_EQ(Play(app, devices), 1);
    EXPECT_TRUE(messages.Contains("Permission denied; the file is left alone")) << messages.All();
    // The test itself has to read the file for the comparison, which needs the permission back.
    SetMode(scratch.Record(), 0600);
    EXPECT_EQ(scratch.Read(scratch.Record()), std::string(image.begin(), image.end()));
}

TEST(Startup, FailedSaveOfTheRecordIsReported)
{
    OpenDialog open;
    ASSERT_TRUE(open.Open());
    // The folder goes away while the dialog is open.
    std::filesystem::remove_all(open.scratch.Folder());
    // A failed save does not hold up the game: the result is still play, and the failure is told
    // in a message.
    EXPECT_EQ(open.dialog.OnOK(), CLauncherDialog::kResultPlay);
    EXPECT_TRUE(
        open.messages.Contains("Cannot save Settings.dat (cannot create a new file: No such file or directory)"))
        << open.messages.All();
}

TEST(Startup, VideoModesOfferedAndNearestChoice)
{
    using Aspect = CVideoSettingsDlg::Aspect;
    // 1024x768 is 4:3 and 1280x720 is 16:9, while 1280x1024 is 5:4 and counts as neither. 1366x768
    // is not exactly 16:9 but is offered, so the shape is judged with some tolerance.
    EXPECT_EQ(CVideoSettingsDlg::ClassifyAspect(1024, 768), Aspect::Standard);
    EXPECT_EQ(CVideoSettingsDlg::ClassifyAspect(1280, 720), Aspect::Wide);
    EXPECT_EQ(CVideoSettingsDlg::ClassifyAspect(1280, 1024), Aspect::Other);
    EXPECT_FALSE(CVideoSettingsDlg::IsModeOffered(1280, 1024));
    EXPECT_TRUE(CVideoSettingsDlg::IsModeOffered(1366, 768));
    EXPECT_TRUE(CVideoSettingsDlg::IsModeOffered(1680, 1050));
    // 2560x1440 has the same shape as 1280x720 and is still refused, so the right shape alone does
    // not get a mode offered.
    EXPECT_FALSE(CVideoSettingsDlg::IsModeOffered(2560, 1440));
    EXPECT_FALSE(CVideoSettingsDlg::IsModeOffered(640, 400));

    ScratchFolder scratch;
    scratch.Write(scratch.Ini(), "[Video Configuration]\nWidth=1024\nHeight=768\nRefreshRate=70\n");
    ZUN::DevicesInfo devices = MakeDevices();
    // Leaves out the stored 1024x768, so another size must be chosen. 1152x864 has three rates,
    // which lets the same run show how the rate is picked.
    devices.m_vVideoAdapters[0].m_vModes = {{800, 600, 60}, {1152, 864, 60}, {1152, 864, 75}, {1152, 864, 85}};
    CStartdeckApp app;
    ASSERT_EQ(Play(app, devices), 1);
    int width = 0, height = 0;
    app.GetVideoDeviceResolution(&width, &height);
    // Straight-line distance from 1024x768: 1152x864 differs by 128 and 96, which gives 160;
    // 800x600 differs by 224 and 168, which gives 280.
    EXPECT_EQ(width, 1152) << "distance 160 beats 280";
    EXPECT_EQ(height, 864);
    EXPECT_EQ(Int(app, "Video Configuration", "RefreshRate", -1), 60) << "the last rate not above 70";
}

TEST(Startup, LowVideoMemoryWarns)
{
    // Amounts in megabytes for the dedicated, available texture and shared memory, in that order.
    // Too little of the first two gives the 256 MB text, too little shared memory the other one.
    const struct {
        uint64_t first, second, third;
        const char* warning;
    } cases[] = {{1024, 128, 1024, "at least 256 MB"},
                 {128, 0, 1024, "at least 256 MB"},
                 {1024, 1024, 200, "requires more free video memory"},
                 {1024, 1024, 1024, nullptr}};
    for (const auto& c : cases) {
        ScratchFolder scratch;
        ZUN::DevicesInfo devices = MakeDevices();
        auto& a = devices.m_vVideoAdapters[0];
        // Shifting by 20 bits turns megabytes into bytes; the 64-bit type leaves ample room for
        // 1024 MB.
        a.m_uiDedicatedVideoMemory = c.first << 20;
        a.m_uiAvailableTextureMemory = c.second << 20;
        a.m_uiSharedSystemMemory = c.third << 20;
        MessageRecorder messages;
        CStartdeckApp app;
        // Low memory gives a warning and nothing more, so the run ends in play in all four cases.
        EXPECT_EQ(Play(app, devices), 1);
        if (c.warning) {
            EXPECT_TRUE(messages.Contains(c.warning)) << messages.All();
        } else {
            EXPECT_TRUE(messages.messages.empty()) << messages.All();
        }
    }
}

TEST(Startup, LanguageChangeToAMissingLanguageSaysSo)
{
    OpenDialog open;
    ASSERT_TRUE(open.Open());
    CLauncherDialog& dialog = open.dialog;
    const MessageRecorder& messages = open.messages;
    dialog.OnChangeLanguage(7);
    EXPECT_EQ(dialog.Localizator()->Language(), 7u);
    EXPECT_EQ(dialog.VideoPage().Caption(), "Videoeinstellungen");
    // Language 17 has a place in the game's index table but no texts here. The change is refused
    // with a message, and the dialog stays in German instead of losing its texts.
    dialog.OnChangeLanguage(17);
    EXPECT_TRUE(messages.Contains("Wrong language ID!!!"));
    EXPECT_EQ(dialog.Localizator()->Language(), 7u);
    EXPECT_EQ(dialog.Title(), "Qel 2");

    // Takes the route of a flag click, which must update both the page's choice and the tables in
    // use.
    dialog.LanguagePage().OnLanguageClicked(20510);
    EXPECT_EQ(dialog.LanguagePage().SelectedLanguageId(), 9) << "20510 is English again";
    EXPECT_EQ(dialog.Localizator()->Language(), 9u);
}

TEST(Startup, WindowRunsUnlessAskedNotToOrQuitting)
{
    ScratchFolder scratch;
    MessageRecorder messages;
    // A plain --no-window sets the option. Given with a value it is listed as a problem, like the
    // other switches that take none.
    EXPECT_TRUE(ParseLaunchOptions({"--no-window"}).noWindow);
    EXPECT_FALSE(ParseLaunchOptions({"--no-window=1"}).problems.empty());

    const ZUN::DevicesInfo devices = MakeDevices();
    // Each case names what the window would return, whether it should be asked at all, and the
    // final result. In the last three rows the window's answer differs from the expected result,
    // so it would show if it were used.
    const struct {
        std::vector<std::string> args;
        std::optional<int> windowResult;
        bool windowAsked;
        int result;
    } cases[] = {
        {{}, 2, true, 2},                      // the user closed the window
        {{}, std::nullopt, true, 1},           // no display: the run without a window plays
        {{"--no-window"}, 2, false, 1},
        {{"--quit"}, 1, false, 2},             // ends at once
        {{"--language=xx"}, 1, false, 2},      // a switch it cannot use
    };
    for (const auto& c : cases) {
        // A new app for each case, while the scratch folder is shared, so later cases start from
        // files that earlier ones saved.
        CStartdeckApp app;
        bool asked = false;
        // Stands in for the real window and notes that it was called. An empty optional means that
        // no window could be shown, and the app then goes on without one.
        app.SetWindowRunner([&](CLauncherDialog&, const LaunchOptions&) {
            asked = true;
            return c.windowResult;
        });
        EXPECT_EQ(Play(app, devices, c.args), c.result) << c.args.size();
        EXPECT_EQ(asked, c.windowAsked) << c.args.size();
    }
}
