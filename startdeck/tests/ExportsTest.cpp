// The library as the game sees it: only the C exports are visible, the getters refuse until
// "play", then answer from the files; the host checks of modules and files.
#include "startdeck/Startdeck.h"

#include "StartdeckTestSupport.h"

#include <gtest/gtest.h>

#include "platform/engine/SystemInfo.h"

#include <cstdio>
#include <set>
#include <stdexcept>

namespace {

std::vector<std::string> g_messages;

void Record(int, const char*, const char* text, void*)
{
    g_messages.push_back(text);
}

bool Seen(const std::string& part)
{
    for (const std::string& m : g_messages)
        if (m.find(part) != std::string::npos) return true;
    return false;
}

const char* const kExports[] = {
    "ShowConfigurationDialog", "GetGameSettingsStruct",      "GetLanguageID",           "GetVideoDeviceID",
    "GetVideoVSyncState",      "GetVideoWindowedState",      "GetVideoWideScreenState", "GetVideoMultiSampleQuality",
    "GetVideoDeviceResolution", "GetVideoDeviceRefreshRate", "GetAudioHWAcceleration",  "GetAudioMute",
    "GetAudioReverb",          "GetAudioFast3D",             "GetAudioVoices",          "GetSpeakersConfiguration",
    "GetApplicationDataPath",  "CheckForLoadedModules",      "CheckForModulePresence",  "StartdeckSetMessageHandler",
    "StartdeckSetArguments",   "StartdeckSetStringTableFile"};

} // namespace

TEST(Exports, OnlyTheCFunctionsAreVisible)
{
    const std::string library = std::string(QEL_BINARY_DIR) + "/lib/libStartdeck.so";
    FILE* nm = ::popen(("nm -D --defined-only '" + library + "' 2>/dev/null").c_str(), "r");
    if (!nm) GTEST_SKIP() << "nm is not available";
    std::set<std::string> defined;
    char line[1024];
    while (std::fgets(line, sizeof line, nm)) {
        std::string s(line);
        size_t space = s.rfind(' ');
        std::string name = s.substr(space + 1);
        while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
        if (!name.empty()) defined.insert(name);
    }
    if (::pclose(nm) != 0 || defined.empty()) GTEST_SKIP() << "nm could not read " << library;
    EXPECT_EQ(defined, std::set<std::string>(std::begin(kExports), std::end(kExports)));
}

TEST(Exports, GettersRefuseBeforePlayThenAnswer)
{
    StartdeckTest::ScratchFolder scratch;
    g_messages.clear();
    StartdeckSetMessageHandler(Record, nullptr);

    // "Play" is the process's for good: the getters before it are asked in a process of its own,
    // where nothing has ended with "play" whichever tests ran before in this one.
    const auto beforePlay = [] {
        int v = 4242, w = 4343;
        char* none = nullptr;
        EXPECT_EQ(GetGameSettingsStruct(), nullptr);
        EXPECT_FALSE(GetVideoDeviceResolution(&v, &w));
        EXPECT_FALSE(GetAudioVoices(&v));
        EXPECT_FALSE(GetApplicationDataPath(&none, &w));
        EXPECT_EQ(v, 4242);
        EXPECT_EQ(w, 4343);
        EXPECT_TRUE(Seen("You need to call ShowConfigurationDialog before calling GetGameSettingsStruct!"));

        const char* quit[] = {"--quit"};
        StartdeckSetArguments(1, quit);
        ZUN::DevicesInfo devices = StartdeckTest::MakeDevices();
        EXPECT_EQ(ShowConfigurationDialog(0, &devices), 2);
        EXPECT_FALSE(GetAudioVoices(&v)) << "quit does not make the getters ready";
    };
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            beforePlay();
            std::exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");

    int v = 4242, w = 4343;
    const char* quit[] = {"--quit"};
    ZUN::DevicesInfo devices = StartdeckTest::MakeDevices();

    const char* args[] = {"--no-window", "--language=it", "--resolution", "1280x720"};
    StartdeckSetArguments(4, args);
    ASSERT_EQ(ShowConfigurationDialog(0, &devices), 1);
    const struct {
        bool (*getter)(int*);
        int value;
    } getters[] = {{GetLanguageID, 1},          {GetVideoDeviceID, 0},       {GetVideoVSyncState, 1},
                   {GetVideoWindowedState, 0},  {GetVideoWideScreenState, 1}, {GetVideoMultiSampleQuality, 0},
                   {GetVideoDeviceRefreshRate, 60}, {GetAudioHWAcceleration, 1}, {GetAudioMute, 0},
                   {GetAudioReverb, 1},         {GetAudioFast3D, 0},         {GetAudioVoices, 64},
                   {GetSpeakersConfiguration, 1}};
    for (const auto& g : getters) {
        int out = -7;
        EXPECT_TRUE(g.getter(&out));
        EXPECT_EQ(out, g.value);
    }
    EXPECT_TRUE(GetVideoDeviceResolution(&v, &w));
    EXPECT_EQ(v, 1280);
    EXPECT_EQ(w, 720);
    const LauncherSettings* s = GetGameSettingsStruct();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->hiResTextures, 1);
    EXPECT_EQ(s->voice.microphoneVolume, 90);

    int length = -1;
    ASSERT_TRUE(GetApplicationDataPath(nullptr, &length));
    std::string path(size_t(length), '\0');
    char* p = path.data();
    ASSERT_TRUE(GetApplicationDataPath(&p, &length));
    EXPECT_EQ(path, scratch.Folder());

    // A later "quit" keeps the library ready and the kept record as it was.
    StartdeckSetArguments(1, quit);
    EXPECT_EQ(ShowConfigurationDialog(0, &devices), 2);
    EXPECT_EQ(GetGameSettingsStruct(), s);
    EXPECT_TRUE(GetAudioVoices(&v));
    StartdeckSetMessageHandler(nullptr, nullptr);
}

TEST(Exports, ModuleAndFileChecks)
{
    StartdeckTest::ScratchFolder scratch;
    g_messages.clear();
    StartdeckSetMessageHandler(Record, nullptr);

    char loaded[] = "LIBSTARTDECK.so;libc.so.6";
    EXPECT_TRUE(CheckForLoadedModules(unsigned(ZUN::GetCurrentProcessId()), loaded));
    EXPECT_STREQ(loaded, "LIBSTARTDECK.so") << "the list is split in place";
    char missing[] = "libStartdeck.so;libNotLoaded.so";
    EXPECT_FALSE(CheckForLoadedModules(unsigned(ZUN::GetCurrentProcessId()), missing));
    EXPECT_TRUE(Seen("Error Module : libNotLoaded.so not loaded!"));
    char empty[] = "";
    EXPECT_TRUE(CheckForLoadedModules(unsigned(ZUN::GetCurrentProcessId()), empty));
    EXPECT_FALSE(CheckForLoadedModules(unsigned(ZUN::GetCurrentProcessId()), nullptr));

    const std::string here = std::filesystem::current_path().string();
    std::filesystem::current_path(scratch.Root());
    scratch.Write(scratch.Root() + "/present.txt", "x");
    EXPECT_TRUE(CheckForModulePresence("present.txt"));
    EXPECT_FALSE(CheckForModulePresence("absent.txt"));
    EXPECT_TRUE(Seen("Filename [absent.txt] not found at path [" + scratch.Root() + "/]!"));
    std::filesystem::current_path(here);
    StartdeckSetMessageHandler(nullptr, nullptr);
}

TEST(Exports, GettersGiveTheirDefaultsForKeysTheFileLacks)
{
    StartdeckTest::ScratchFolder scratch;
    StartdeckSetMessageHandler(Record, nullptr);
    const char* none[] = {"--no-window", "--fullscreen"};
    StartdeckSetArguments(2, none);
    ZUN::DevicesInfo devices = StartdeckTest::MakeDevices();
    ASSERT_EQ(ShowConfigurationDialog(0, &devices), 1);

    // Each getter's section, key and default as the game relies on them, and a value to
    // store that no default equals.
    const struct {
        bool (*getter)(int*);
        const char* section;
        const char* key;
        int defaultValue;
        const char* stored;
        int storedValue;
    } getters[] = {
        {GetLanguageID, "Language", "LanguageID", 0, "16", 1},
        {GetVideoDeviceID, "Video Configuration", "DeviceID", 0, "3", 3},
        {GetVideoVSyncState, "Video Configuration", "VSync", 1, "0", 0},
        {GetVideoWindowedState, "Video Configuration", "Windowed", 1, "0", 0},
        {GetVideoWideScreenState, "Video Configuration", "WideScreen", 1, "0", 0},
        {GetVideoMultiSampleQuality, "Video Configuration", "MultisampleQuality", 0, "4", 4},
        {GetVideoDeviceRefreshRate, "Video Configuration", "RefreshRate", 60, "75", 75},
        {GetAudioHWAcceleration, "Audio Configuration", "HardwareAcceleration", 1, "0", 0},
        {GetAudioMute, "Audio Configuration", "Mute", 0, "1", 1},
        {GetAudioReverb, "Audio Configuration", "Reverb", 1, "0", 0},
        {GetAudioFast3D, "Audio Configuration", "Fast3d", 0, "1", 1},
        {GetAudioVoices, "Audio Configuration", "Voices", 32, "16", 16},
        {GetSpeakersConfiguration, "Audio Configuration", "Speakers", 1, "7.1", 5},
    };
    auto expectAll = [&](bool stored, const char* what) {
        for (const auto& g : getters) {
            int out = -7;
            EXPECT_TRUE(g.getter(&out)) << g.key;
            EXPECT_EQ(out, stored ? g.storedValue : g.defaultValue) << g.key << " " << what;
        }
        int width = -7, height = -7;
        EXPECT_TRUE(GetVideoDeviceResolution(&width, &height));
        EXPECT_EQ(width, stored ? 800 : 640) << what;
        EXPECT_EQ(height, stored ? 600 : 480) << what;
    };

    scratch.Write(scratch.Ini(), "[Language]\n");
    expectAll(false, "a file with only the language section");
    std::filesystem::remove(scratch.Ini());
    expectAll(false, "no file");

    std::string ini;
    for (const std::string section : {"Language", "Video Configuration", "Audio Configuration"}) {
        ini += "[" + section + "]\n";
        if (section == "Video Configuration") ini += "Width=800\nHeight=600\n";
        for (const auto& g : getters)
            if (g.section == section) ini += std::string(g.key) + "=" + g.stored + "\n";
    }
    ini += "[Video Configuration]\nWidth=1\n"; // a second section of the name is never read
    scratch.Write(scratch.Ini(), ini);
    expectAll(true, "every key stored");
    StartdeckSetMessageHandler(nullptr, nullptr);
}

namespace {

void Throw(int, const char*, const char*, void*)
{
    throw std::runtime_error("handler failed");
}

} // namespace

TEST(Exports, NoExceptionLeavesTheLibrary)
{
    StartdeckTest::ScratchFolder scratch;
    // A host handler that throws makes every message an exception inside the library.
    StartdeckSetMessageHandler(Throw, nullptr);
    ZUN::DevicesInfo noAdapter;
    int v = 5, w = 6;
    char* buffer = nullptr;
    char list[] = "libNotLoaded.so";
    EXPECT_EQ(ShowConfigurationDialog(0, nullptr), 2);
    EXPECT_EQ(ShowConfigurationDialog(0, &noAdapter), 2);
    const char* bad[] = {"--quit=1"};
    StartdeckSetArguments(1, bad);
    ZUN::DevicesInfo devices = StartdeckTest::MakeDevices();
    EXPECT_EQ(ShowConfigurationDialog(0, &devices), 2);
    EXPECT_FALSE(CheckForLoadedModules(unsigned(ZUN::GetCurrentProcessId()), list));
    EXPECT_FALSE(CheckForModulePresence("no-such-file.dat"));
    if (!GetGameSettingsStruct()) {
        // Nothing has played yet in this process when this test runs alone.
        EXPECT_FALSE(GetAudioVoices(&v));
        EXPECT_FALSE(GetVideoDeviceResolution(&v, &w));
        EXPECT_FALSE(GetApplicationDataPath(&buffer, &w));
        EXPECT_EQ(v, 5);
    }
    StartdeckSetMessageHandler(nullptr, nullptr);
}

TEST(Exports, ModulePresenceSaysWhyTheCurrentFolderIsUnknown)
{
    StartdeckTest::ScratchFolder scratch;
    g_messages.clear();
    StartdeckSetMessageHandler(Record, nullptr);
    const std::string here = std::filesystem::current_path().string();
    const std::string gone = scratch.Root() + "/gone";
    std::filesystem::create_directories(gone);
    std::filesystem::current_path(gone);
    std::filesystem::remove(gone);
    EXPECT_FALSE(CheckForModulePresence("present.txt"));
    std::filesystem::current_path(here);
    EXPECT_FALSE(Seen("Allocation error!"));
    EXPECT_TRUE(Seen("Cannot look for [present.txt]: cannot read the current folder: No such file or directory!"))
        << (g_messages.empty() ? "" : g_messages.back());
    StartdeckSetMessageHandler(nullptr, nullptr);
}
