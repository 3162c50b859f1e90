// The launcher's main dialog without its window: the start-up checks, the five settings
// pages, the record that OK writes to "Settings.dat", and the run that a window (or the
// command line) drives to "play" or "quit".
#pragma once
#include "startdeck/core/AudioSettingsDlg.h"
#include "startdeck/core/GraphicSettingsDlg.h"
#include "startdeck/core/LanguageSettingsDlg.h"
#include "startdeck/core/LauncherSettings.h"
#include "startdeck/core/Localizator.h"
#include "startdeck/core/NetworkSettingsDlg.h"
#include "startdeck/core/SettingsFile.h"
#include "startdeck/core/UserFolder.h"
#include "startdeck/core/VideoSettingsDlg.h"

#include <array>
#include <memory>
#include <string>

namespace ZUN {
struct DevicesInfo;
}

namespace Startdeck {

struct LaunchOptions;

class CLauncherDialog {
public:
    static constexpr int kResultPlay = 1;
    static constexpr int kResultQuit = 2;

    CLauncherDialog();
    ~CLauncherDialog();
    CLauncherDialog(const CLauncherDialog&) = delete;
    CLauncherDialog& operator=(const CLauncherDialog&) = delete;

    // Locates the user folder, loads the string tables and checks the devices list; each
    // failure shows its message and means the game must not start.
    bool RunStartup(const ZUN::DevicesInfo* devices);

    // What the window does when it opens: loads "Settings.dat" over the fresh record, says
    // what "Config.ini" holds that cannot be read, and sets every page up. False when a page
    // cannot be set up.
    bool OnInitDialog();
    // The run without a window: opens, applies the command-line choices, and ends as PLAY
    // (saving everything, result 1) or, with --quit or a switch it cannot use, as EXIT
    // (nothing saved, result 2).
    int RunWindowless(const LaunchOptions& options);

    void OnDefault();
    // Saves every page and "Settings.dat" (unless it was there but unreadable), then checks
    // the video memory; always ends with 1.
    int OnOK();
    // The language page's choice: switches the string tables and re-localizes every page.
    void OnChangeLanguage(uint32_t languageId);

    LauncherSettings& Settings() { return m_settings; }
    const LauncherSettings& Settings() const { return m_settings; }
    const LauncherPaths& Paths() const { return m_paths; }
    const CXR_Localizator* Localizator() const { return m_pLocalizator.get(); }
    const ZUN::DevicesInfo* Devices() const { return m_pDevices; }
    const std::string& Title() const { return m_szTitle; }

    CLanguageSettingsDlg& LanguagePage() { return m_languagePage; }
    CVideoSettingsDlg& VideoPage() { return m_videoPage; }
    CAudioSettingsDlg& AudioPage() { return m_audioPage; }
    CGraphicSettingsDlg& GraphicsPage() { return m_graphicsPage; }
    CNetworkSettingsDlg& NetworkPage() { return m_networkPage; }

private:
    std::string Text(const char* stringId) const;
    void ReportConfigFile() const;

    CLanguageSettingsDlg m_languagePage;
    CVideoSettingsDlg m_videoPage;
    CAudioSettingsDlg m_audioPage;
    CGraphicSettingsDlg m_graphicsPage;
    CNetworkSettingsDlg m_networkPage;
    // Every walk over the pages goes in this order.
    std::array<TabDialogTemplate*, 5> m_pages;

    LauncherPaths m_paths;
    std::unique_ptr<CXR_Localizator> m_pLocalizator;
    const ZUN::DevicesInfo* m_pDevices = nullptr;
    LauncherSettings m_settings; // its account fields are wiped when the dialog goes away
    SettingsFileState m_recordState = SettingsFileState::Missing;
    std::string m_szTitle;
};

} // namespace Startdeck
