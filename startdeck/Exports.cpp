// The launcher library's exported C functions, over its process-wide state. The caller is C:
// nothing thrown inside may reach it. A failure answers what the function answers when it
// cannot help (false, null, 2 for quit) and is reported.
#include "startdeck/Startdeck.h"

#include "startdeck/core/Localizator.h"
#include "startdeck/core/MessageBox.h"
#include "startdeck/core/ModuleChecks.h"
#include "startdeck/core/StartdeckApp.h"

#include <cstdio>
#include <exception>

using Startdeck::CStartdeckApp;

namespace {

void ReportFailure(const char* function, const char* what) noexcept
{
    try {
        Startdeck::ShowMessageBox(std::string(function) + " failed: " + what, Startdeck::MessageKind::Error);
    } catch (...) {
        // The message handler itself failed: the error stream is all that is left.
        std::fprintf(stderr, "%s failed: %s\n", function, what);
    }
}

template <typename Result, typename Body>
Result Guarded(const char* function, Result failure, Body&& body) noexcept
{
    try {
        return body();
    } catch (const std::exception& e) {
        ReportFailure(function, e.what());
    } catch (...) {
        ReportFailure(function, "unknown exception");
    }
    return failure;
}

template <typename Body>
void GuardedVoid(const char* function, Body&& body) noexcept
{
    Guarded(function, 0, [&] {
        body();
        return 0;
    });
}

bool IniInt(const char* function, const char* section, const char* key, int defaultValue, int* out) noexcept
{
    return Guarded(function, false,
                   [&] { return CStartdeckApp::Instance().ReadIniInt(section, key, defaultValue, out); });
}

} // namespace

int ShowConfigurationDialog(int skipFlag, const ZUN::DevicesInfo* devices)
{
    return Guarded(__func__, 2, [&] { return CStartdeckApp::Instance().ShowConfigurationDialog(skipFlag, devices); });
}

const LauncherSettings* GetGameSettingsStruct()
{
    return Guarded(__func__, static_cast<const LauncherSettings*>(nullptr),
                   [] { return CStartdeckApp::Instance().GameSettings(); });
}

bool GetLanguageID(int* v)
{
    return Guarded(__func__, false, [&] { return CStartdeckApp::Instance().GetLanguageID(v); });
}
bool GetVideoDeviceID(int* v) { return IniInt(__func__, "Video Configuration", "DeviceID", 0, v); }
bool GetVideoVSyncState(int* v) { return IniInt(__func__, "Video Configuration", "VSync", 1, v); }
bool GetVideoWindowedState(int* v) { return IniInt(__func__, "Video Configuration", "Windowed", 1, v); }
bool GetVideoWideScreenState(int* v) { return IniInt(__func__, "Video Configuration", "WideScreen", 1, v); }
bool GetVideoMultiSampleQuality(int* v)
{
    return IniInt(__func__, "Video Configuration", "MultisampleQuality", 0, v);
}
bool GetVideoDeviceResolution(int* width, int* height)
{
    return Guarded(__func__, false, [&] { return CStartdeckApp::Instance().GetVideoDeviceResolution(width, height); });
}
bool GetVideoDeviceRefreshRate(int* v) { return IniInt(__func__, "Video Configuration", "RefreshRate", 60, v); }
bool GetAudioHWAcceleration(int* v) { return IniInt(__func__, "Audio Configuration", "HardwareAcceleration", 1, v); }
bool GetAudioMute(int* v) { return IniInt(__func__, "Audio Configuration", "Mute", 0, v); }
bool GetAudioReverb(int* v) { return IniInt(__func__, "Audio Configuration", "Reverb", 1, v); }
bool GetAudioFast3D(int* v) { return IniInt(__func__, "Audio Configuration", "Fast3d", 0, v); }
bool GetAudioVoices(int* v) { return IniInt(__func__, "Audio Configuration", "Voices", 32, v); }
bool GetSpeakersConfiguration(int* v)
{
    return Guarded(__func__, false, [&] { return CStartdeckApp::Instance().GetSpeakersConfiguration(v); });
}
bool GetApplicationDataPath(char** buffer, int* length)
{
    return Guarded(__func__, false, [&] { return CStartdeckApp::Instance().GetApplicationDataPath(buffer, length); });
}

bool CheckForLoadedModules(unsigned processId, char* moduleList)
{
    return Guarded(__func__, false, [&] { return Startdeck::CheckForLoadedModules(processId, moduleList); });
}

bool CheckForModulePresence(const char* fileName)
{
    return Guarded(__func__, false, [&] { return Startdeck::CheckForModulePresence(fileName); });
}

void StartdeckSetMessageHandler(StartdeckMessageFn handler, void* context)
{
    GuardedVoid(__func__, [&] {
        if (!handler) {
            Startdeck::SetMessageHandler(nullptr);
            return;
        }
        Startdeck::SetMessageHandler(
            [handler, context](Startdeck::MessageKind kind, const std::string& title, const std::string& text) {
                handler(int(kind), title.c_str(), text.c_str(), context);
            });
    });
}

void StartdeckSetArguments(int argc, const char* const* argv)
{
    GuardedVoid(__func__, [&] {
        std::vector<std::string> args;
        for (int i = 0; argv && i < argc; ++i)
            if (argv[i]) args.emplace_back(argv[i]);
        CStartdeckApp::Instance().SetArguments(std::move(args));
    });
}

void StartdeckSetStringTableFile(const char* path)
{
    GuardedVoid(__func__, [&] { Startdeck::SetStringTableFile(path ? path : ""); });
}
