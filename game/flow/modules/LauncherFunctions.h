// The launcher library's exports as the game calls them: one table of functions, bound to
// Startdeck, that tests replace with their own.
#pragma once

struct LauncherSettings;
namespace ZUN {
struct DevicesInfo;
}

struct LauncherFunctions {
    int (*ShowConfigurationDialog)(int skipFlag, const ZUN::DevicesInfo* devices);
    const LauncherSettings* (*GetGameSettingsStruct)();
    bool (*GetVideoDeviceResolution)(int* width, int* height);
    bool (*GetVideoVSyncState)(int* vsync);
    bool (*GetVideoWindowedState)(int* windowed);
    bool (*GetVideoDeviceRefreshRate)(int* refreshRate);
    bool (*GetVideoMultiSampleQuality)(int* quality);
    bool (*GetAudioVoices)(int* voices);
    bool (*GetAudioMute)(int* mute);
    bool (*GetApplicationDataPath)(char** buffer, int* length);
    // The command line the dialog reads its start-up switches from.
    void (*SetArguments)(int argc, const char* const* argv);
    // The language chosen (0 to 4) and the speaker set-up (0 mono ... 5 "7.1").
    bool (*GetLanguageID)(int* language);
    bool (*GetSpeakersConfiguration)(int* speakers);
};

// The table in force: Startdeck's exports unless a test installed another.
const LauncherFunctions& GetLauncherFunctions();
// Null restores Startdeck's exports. The table must outlive its use.
void SetLauncherFunctions(const LauncherFunctions* table);
