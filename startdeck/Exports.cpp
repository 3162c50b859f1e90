// The launcher library's exported C functions, over its process-wide state.
#include "startdeck/Startdeck.h"

#include "startdeck/core/Localizator.h"
#include "startdeck/core/MessageBox.h"
#include "startdeck/core/ModuleChecks.h"
#include "startdeck/core/StartdeckApp.h"

using Startdeck::CStartdeckApp;

namespace {

bool IniInt(const char* section, const char* key, int defaultValue, int* out)
{
    return CStartdeckApp::Instance().ReadIniInt(section, key, defaultValue, out);
}

} // namespace

int ShowConfigurationDialog(int skipFlag, const ZUN::DevicesInfo* devices)
{
    return CStartdeckApp::Instance().ShowConfigurationDialog(skipFlag, devices);
}

const LauncherSettings* GetGameSettingsStruct()
{
    return CStartdeckApp::Instance().GameSettings();
}

bool GetLanguageID(int* languageIndex) { return CStartdeckApp::Instance().GetLanguageID(languageIndex); }
bool GetVideoDeviceID(int* v) { return IniInt("Video Configuration", "DeviceID", 0, v); }
bool GetVideoVSyncState(int* v) { return IniInt("Video Configuration", "VSync", 1, v); }
bool GetVideoWindowedState(int* v) { return IniInt("Video Configuration", "Windowed", 1, v); }
bool GetVideoWideScreenState(int* v) { return IniInt("Video Configuration", "WideScreen", 1, v); }
bool GetVideoMultiSampleQuality(int* v) { return IniInt("Video Configuration", "MultisampleQuality", 0, v); }
bool GetVideoDeviceResolution(int* width, int* height)
{
    return CStartdeckApp::Instance().GetVideoDeviceResolution(width, height);
}
bool GetVideoDeviceRefreshRate(int* v) { return IniInt("Video Configuration", "RefreshRate", 60, v); }
bool GetAudioHWAcceleration(int* v) { return IniInt("Audio Configuration", "HardwareAcceleration", 1, v); }
bool GetAudioMute(int* v) { return IniInt("Audio Configuration", "Mute", 0, v); }
bool GetAudioReverb(int* v) { return IniInt("Audio Configuration", "Reverb", 1, v); }
bool GetAudioFast3D(int* v) { return IniInt("Audio Configuration", "Fast3d", 0, v); }
bool GetAudioVoices(int* v) { return IniInt("Audio Configuration", "Voices", 32, v); }
bool GetSpeakersConfiguration(int* v) { return CStartdeckApp::Instance().GetSpeakersConfiguration(v); }
bool GetApplicationDataPath(char** buffer, int* length)
{
    return CStartdeckApp::Instance().GetApplicationDataPath(buffer, length);
}

bool CheckForLoadedModules(unsigned processId, char* moduleList)
{
    return Startdeck::CheckForLoadedModules(processId, moduleList);
}

bool CheckForModulePresence(const char* fileName)
{
    return Startdeck::CheckForModulePresence(fileName);
}

void StartdeckSetMessageHandler(StartdeckMessageFn handler, void* context)
{
    if (!handler) {
        Startdeck::SetMessageHandler(nullptr);
        return;
    }
    Startdeck::SetMessageHandler(
        [handler, context](Startdeck::MessageKind kind, const std::string& title, const std::string& text) {
            handler(int(kind), title.c_str(), text.c_str(), context);
        });
}

void StartdeckSetArguments(int argc, const char* const* argv)
{
    std::vector<std::string> args;
    for (int i = 0; argv && i < argc; ++i)
        if (argv[i]) args.emplace_back(argv[i]);
    CStartdeckApp::Instance().SetArguments(std::move(args));
}

void StartdeckSetStringTableFile(const char* path)
{
    Startdeck::SetStringTableFile(path ? path : "");
}
