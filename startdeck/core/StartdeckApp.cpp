// The launcher library's process-wide state and the answers to the game's questions.
#include "startdeck/core/StartdeckApp.h"

#include "startdeck/core/AudioSettingsDlg.h"
#include "startdeck/core/IniFile.h"
#include "startdeck/core/LaunchOptions.h"
#include "startdeck/core/LauncherDialog.h"
#include "startdeck/core/MessageBox.h"

#include "platform/engine/ProcessQueries.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>

namespace Startdeck {

// One process-wide object runs the settings dialog and, once it ends with "play", keeps a copy of
// its record and paths. The game's questions are answered from that copy or from the INI file at
// the kept path, so ShowConfigurationDialog has to come first; before that the questions show a
// message and fail. The two free functions turn a language id and a speaker name into the game's
// own indices.
int GameLanguageIndex(int windowsLanguageId)
{
    switch (windowsLanguageId) {
    case 5: return 12;  // Czech
    case 7: return 3;   // German
    case 10: return 4;  // Spanish
    case 12: return 2;  // French
    case 16: return 1;  // Italian
    case 17: return 9;  // Japanese
    case 21: return 10; // Polish
    case 22: return 8;  // Portuguese
    case 25: return 11; // Russian
    default: return 0;  // English and everything else
    }
}

int SpeakerConfigurationIndex(std::string_view text)
{
    // The game compared at most 32 characters of its wide buffer; its index is the position
    // in the audio page's list.
    text = text.substr(0, 32);
    // The match is exact, including case: "Stereo" gives 1, "stereo" gives -1.
    const auto& names = CAudioSettingsDlg::kSpeakers;
    const auto found = std::find(std::begin(names), std::end(names), text);
    return found == std::end(names) ? -1 : int(found - std::begin(names));
}

CStartdeckApp::CStartdeckApp()
{
    MakeFreshSettings(m_kept);
}

CStartdeckApp& CStartdeckApp::Instance()
{
    // Created on the first call; the language guarantees a single construction even if several
    // threads arrive together.
    static CStartdeckApp app;
    return app;
}

int CStartdeckApp::ShowConfigurationDialog(int skipFlag, const ZUN::DevicesInfo* devices)
{
    // Quit is the answer when startup fails, before any choice could be made.
    int result = CLauncherDialog::kResultQuit;
    {
        CLauncherDialog dialog;
        if (!dialog.RunStartup(devices)) return result;
        // Only the low byte counts: 1 skips the dialog, while 0x100 still runs it. A skipped
        // dialog still reports another running instance.
        if ((skipFlag & 0xFF) != 0)
            result = dialog.AnotherInstanceRuns() ? CLauncherDialog::kResultAnotherInstance : CLauncherDialog::kResultPlay;
        else {
            const LaunchOptions options = ParseLaunchOptions(m_args ? *m_args : ZUN::ProcessArguments());
            std::optional<int> shown;
            // The window is tried only with a runner installed and with options that are free of
            // problems and ask for neither quitting nor a windowless run. If it is not tried, or
            // the runner returns nothing, RunWindowless decides.
            if (m_windowRunner && !options.noWindow && !options.quit && options.problems.empty())
                shown = m_windowRunner(dialog, options);
            result = shown ? *shown : dialog.RunWindowless(options);
        }
        // The dialog is destroyed at the end of this block, so what the game needs later is copied
        // out now. Any other result leaves the data of an earlier "play" in place and still ready.
        if (result == CLauncherDialog::kResultPlay) {
            m_bReady = true;
            CopySettings(m_kept, dialog.Settings());
            m_iniPath = dialog.Paths().iniPath;
            m_folderPath = dialog.Paths().folder;
        }
    }
    return result;
}

bool CStartdeckApp::CheckReady() const
{
    if (m_bReady && !m_iniPath.empty()) return true;
    ShowMessageBox("You need to call ShowConfigurationDialog before calling GetGameSettingsStruct!");
    return false;
}

const LauncherSettings* CStartdeckApp::GameSettings() const
{
    // The pointer refers to the kept record itself, so a later "play" changes what the caller sees
    // through it.
    if (m_bReady) return &m_kept;
    ShowMessageBox("You need to call ShowConfigurationDialog before calling GetGameSettingsStruct!");
    return nullptr;
}

bool CStartdeckApp::ReadIniInt(const char* section, const char* key, int defaultValue, int* out) const
{
    // CheckReady comes first, so its message appears even when out is null. On false, *out is not
    // written.
    if (!CheckReady() || !out) return false;
    *out = ReadProfileInt(m_iniPath, section, key, defaultValue);
    return true;
}

bool CStartdeckApp::GetLanguageID(int* out) const
{
    // A missing key reads as 0, which maps to English (0); a stored 7 gives 3, German.
    if (!CheckReady() || !out) return false;
    *out = GameLanguageIndex(ReadProfileInt(m_iniPath, "Language", "LanguageID", 0));
    return true;
}

bool CStartdeckApp::GetVideoDeviceResolution(int* width, int* height) const
{
    if (!CheckReady() || !width || !height) return false;
    // One read serves both values, so they come from the same state of the file. Each has its own
    // default: with only Width=1280 present the answer is 1280x480.
    const IniFile ini = ReadProfileFile(m_iniPath);
    *width = ini.GetInt("Video Configuration", "Width", 640);
    *height = ini.GetInt("Video Configuration", "Height", 480);
    return true;
}

bool CStartdeckApp::GetSpeakersConfiguration(int* out) const
{
    // A missing key gives "Stereo", index 1. An unknown name stores -1 and still returns true.
    if (!CheckReady() || !out) return false;
    *out = SpeakerConfigurationIndex(ReadProfileString(m_iniPath, "Audio Configuration", "Speakers", "Stereo"));
    return true;
}

bool CStartdeckApp::GetApplicationDataPath(char** buffer, int* length) const
{
    if (!CheckReady() || !length) return false;
    // The length is the path's byte count: a path with multi-byte characters is copied whole.
    const size_t bytes = std::min(m_folderPath.size(), size_t(std::numeric_limits<int>::max()));
    // The buffer must already have room for the whole path, because *length is only written and
    // never read as a capacity. A first call without a buffer gives the size needed.
    if (buffer && *buffer) std::memcpy(*buffer, m_folderPath.data(), bytes);
    *length = int(bytes);
    return true;
}

} // namespace Startdeck
