// The launcher library's exported functions: the game shows the configuration once before
// the engine starts, then reads every launcher choice through the getters. C names, no
// decoration; everything else in the library is hidden. No exception leaves them: a failure
// inside answers false, null or 2 (quit) and is reported as an error message.
#pragma once
#include "startdeck/core/LauncherSettings.h"

namespace ZUN {
struct DevicesInfo;
}

#define STARTDECK_API extern "C" __attribute__((visibility("default")))

// 1 play, 2 quit. The low byte of `skipFlag` set: no dialog, result 1, a fresh record.
STARTDECK_API int ShowConfigurationDialog(int skipFlag, const ZUN::DevicesInfo* devices);
// The settings kept from the last "play", valid while the library is loaded; null before.
STARTDECK_API const LauncherSettings* GetGameSettingsStruct();

// Each getter fails (false, output untouched) until a dialog has ended with "play", and
// reads "Config.ini" afresh on every call.
STARTDECK_API bool GetLanguageID(int* languageIndex);
STARTDECK_API bool GetVideoDeviceID(int* deviceId);
STARTDECK_API bool GetVideoVSyncState(int* vsync);
STARTDECK_API bool GetVideoWindowedState(int* windowed);
STARTDECK_API bool GetVideoWideScreenState(int* wideScreen);
STARTDECK_API bool GetVideoMultiSampleQuality(int* quality);
STARTDECK_API bool GetVideoDeviceResolution(int* width, int* height);
STARTDECK_API bool GetVideoDeviceRefreshRate(int* refreshRate);
STARTDECK_API bool GetAudioHWAcceleration(int* on);
STARTDECK_API bool GetAudioMute(int* mute);
STARTDECK_API bool GetAudioReverb(int* on);
STARTDECK_API bool GetAudioFast3D(int* on);
STARTDECK_API bool GetAudioVoices(int* voices);
STARTDECK_API bool GetSpeakersConfiguration(int* speakers);
// Call once with a null buffer for the length in bytes, then with a buffer of length + 1
// bytes; the path is copied without its terminator.
STARTDECK_API bool GetApplicationDataPath(char** buffer, int* length);

STARTDECK_API bool CheckForLoadedModules(unsigned processId, char* moduleList);
STARTDECK_API bool CheckForModulePresence(const char* fileName);

// Where the launcher's messages go when it has no window: kind 0 information, 1 warning,
// 2 error. Null restores printing on the error stream.
typedef void (*StartdeckMessageFn)(int kind, const char* title, const char* text, void* context);
STARTDECK_API void StartdeckSetMessageHandler(StartdeckMessageFn handler, void* context);
// The start-up switches for the next ShowConfigurationDialog (see LaunchOptions.h); until
// called, the process's own command line is read.
STARTDECK_API void StartdeckSetArguments(int argc, const char* const* argv);
// Reads the string tables from this XML file instead of the library's own; null or empty
// returns to the library's own.
STARTDECK_API void StartdeckSetStringTableFile(const char* path);
