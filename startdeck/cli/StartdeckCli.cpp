// Runs the launcher's start-up as the game would (in its window where a display is, unless
// --no-window), and prints what the game will receive. Launcher switches (--language=,
// --resolution=WxH, --windowed, --fullscreen, --defaults, --quit, --no-window) are handed to
// the launcher; --skip-dialog passes the skip flag;
// --no-sound offers no sound device. The account texts are never printed.
#include "startdeck/Startdeck.h"

#include "platform/engine/DevicesInfo.h"
#include "platform/engine/String.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// What a headless engine reports: one adapter with the usual desktop modes.
ZUN::DevicesInfo StandInDevices(bool withSound)
{
    ZUN::DevicesInfo devices;
    ZUN::VideoAdapterInfo adapter;
    adapter.m_szDescription = "Headless display adapter";
    adapter.m_uiDedicatedVideoMemory = adapter.m_uiAvailableTextureMemory = adapter.m_uiSharedSystemMemory =
        uint64_t(1) << 30;
    const unsigned sizes[][2] = {{640, 480},   {800, 600},   {1024, 768},  {1152, 864}, {1280, 720},
                                 {1280, 800},  {1280, 960},  {1280, 1024}, {1366, 768}, {1600, 900},
                                 {1680, 1050}, {1920, 1080}, {1920, 1200}, {2560, 1440}};
    for (const auto& s : sizes)
        for (unsigned rate : {60u, 75u}) adapter.m_vModes.push_back({s[0], s[1], rate});
    devices.m_vVideoAdapters.push_back(adapter);
    if (withSound) devices.m_vAudioDevices.push_back({"Default sound device"});
    return devices;
}

const char* LanguageName(int index)
{
    static const char* const kNames[] = {"English", "Italian",    "French", "German", "Spanish",
                                         "?",       "?",          "?",      "Portuguese", "Japanese",
                                         "Polish",  "Russian",    "Czech"};
    return index >= 0 && index <= 12 ? kNames[index] : "?";
}

const char* SpeakersName(int index)
{
    static const char* const kNames[] = {"Mono", "Stereo", "Headphones", "Surround", "5.1", "7.1"};
    return index >= 0 && index <= 5 ? kNames[index] : "unknown";
}

bool FieldHoldsText(const InvertedText& f)
{
    if (f.bytes[0] == 0) return false;
    // An empty text saved by the launcher is 51 complemented NULs.
    return f.encoded ? f.bytes[0] != 0xFF : true;
}

void PrintMessage(int kind, const char* title, const char* text, void*)
{
    std::fprintf(stderr, "%s: %s%s\n", title, kind == 2 ? "error: " : kind == 1 ? "warning: " : "", text);
}

} // namespace

int main(int argc, char** argv)
{
    bool skip = false;
    bool sound = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--skip-dialog") == 0) skip = true;
        else if (std::strcmp(argv[i], "--no-sound") == 0) sound = false;
        else if (std::strcmp(argv[i], "--help") == 0) {
            std::printf("usage: startdeck [--language=en|fr|it|de|es] [--resolution=WxH] [--windowed|--fullscreen]\n"
                        "                 [--vsync=0|1] [--defaults] [--quit] [--no-window] [--skip-dialog] [--no-sound]\n"
                        "The settings folder is $QEL_APPDATA, else $XDG_CONFIG_HOME/Greyfen/Qel2.\n");
            return 0;
        }
    }
    StartdeckSetMessageHandler(PrintMessage, nullptr);
    StartdeckSetArguments(argc - 1, argv + 1);

    const ZUN::DevicesInfo devices = StandInDevices(sound);
    const int result = ShowConfigurationDialog(skip ? 1 : 0, &devices);
    std::printf("result: %d (%s)\n", result, result == 1 ? "play" : "quit");
    if (result != 1) return 0;

    int length = 0;
    GetApplicationDataPath(nullptr, &length);
    std::vector<char> path(size_t(length) + 1, '\0');
    char* buffer = path.data();
    GetApplicationDataPath(&buffer, &length);
    std::printf("folder: %s\n", path.data());

    int language = 0, device = 0, width = 0, height = 0, rate = 0, windowed = 0, vsync = 0, wide = 0, msaa = 0;
    GetLanguageID(&language);
    GetVideoDeviceID(&device);
    GetVideoDeviceResolution(&width, &height);
    GetVideoDeviceRefreshRate(&rate);
    GetVideoWindowedState(&windowed);
    GetVideoVSyncState(&vsync);
    GetVideoWideScreenState(&wide);
    GetVideoMultiSampleQuality(&msaa);
    std::printf("language: game index %d (%s)\n", language, LanguageName(language));
    std::printf("video: adapter %d, %dx%d at %d Hz, windowed %d, vsync %d, wide screen %d, multisample %d\n",
                device, width, height, rate, windowed, vsync, wide, msaa);

    int voices = 0, mute = 0, speakers = 0, hw = 0, reverb = 0, fast3d = 0;
    GetAudioVoices(&voices);
    GetAudioMute(&mute);
    GetSpeakersConfiguration(&speakers);
    GetAudioHWAcceleration(&hw);
    GetAudioReverb(&reverb);
    GetAudioFast3D(&fast3d);
    std::printf("audio: %d voices, mute %d, speakers %d (%s), hardware acceleration %d, reverb %d, fast 3D %d\n",
                voices, mute, speakers, SpeakersName(speakers), hw, reverb, fast3d);

    if (const LauncherSettings* s = GetGameSettingsStruct()) {
        std::printf("graphics: fog %d, depth of field %d, wet effects %d, bloom %d, shadows %d, particles %d, "
                    "motion blur %d, hi-res textures %d\n",
                    s->fog, s->depthOfField, s->wetEffects, s->bloom, s->dynamicShadows, s->particles,
                    s->motionBlur, s->hiResTextures);
        std::printf("account: nick %s, e-mail %s, password %s\n", FieldHoldsText(s->accountNick) ? "set" : "empty",
                    FieldHoldsText(s->accountEmail) ? "set" : "empty",
                    FieldHoldsText(s->accountPassword) ? "set" : "empty");
        auto name = [](const char16_t* n) {
            return ZUN::Utf16ToUtf8(std::u16string_view(n, ZUN::WideLengthN(n, VoiceSettings::kNameUnits - 1)));
        };
        std::printf("voice: capture \"%s\", playback \"%s\", microphone %d%%, receive %d%%\n",
                    name(s->voice.captureDeviceName).c_str(), name(s->voice.playbackDeviceName).c_str(),
                    s->voice.microphoneVolume, s->voice.receiveVolume);
    }
    return 0;
}
