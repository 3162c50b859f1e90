// The launcher's main dialog without its window: the start-up checks, the five settings
// pages, the record that OK writes to "Settings.dat", and the run that a window (or the
// command line) drives to "play" or "quit".
#pragma once
#include "startdeck/core/AudioSettingsDlg.h"
#include "startdeck/core/DesktopShell.h"
#include "startdeck/core/DialogSK.h"
#include "startdeck/core/GraphicSettingsDlg.h"
#include "startdeck/core/LanguageSettingsDlg.h"
#include "startdeck/core/LauncherSettings.h"
#include "startdeck/core/Localizator.h"
#include "startdeck/core/NetworkSettingsDlg.h"
#include "startdeck/core/SettingsFile.h"
#include "startdeck/core/UserFolder.h"
#include "startdeck/core/VideoSettingsDlg.h"
#include "startdeck/core/xSkinButton.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

namespace ZUN {
struct DevicesInfo;
}

namespace Startdeck {

struct LaunchOptions;

class CLauncherDialog : public CDialogSK {
public:
    static constexpr int kResultPlay = 1;
    static constexpr int kResultQuit = 2;
    // Another process of the user plays from the same player folder: nothing is started,
    // the player told so ("Another Instance of QEL is already running!").
    static constexpr int kResultAnotherInstance = 3;

    // Control ids of the nine buttons.
    enum ButtonId {
        kPlay = 1001, kExit = 1003, kDefault = 1049, kUpdates = 1064,
        kLanguageButton = 1058, kVideoButton = 1050, kAudioButton = 1048, kGraphicsButton = 1051, kNetworkButton = 1052
    };
    // The page buttons in the order Ctrl+Tab walks them.
    enum PageButton { LanguageTab, VideoTab, GraphicsTab, AudioTab, NetworkTab, kPageButtonCount };
    enum class Key { Shift, Control, Tab, Enter, Space, Escape, Other };

    // Where the window lays its parts out (client pixels).
    static constexpr int kWindowWidth = 845;
    static constexpr int kWindowHeight = 512;
    static constexpr int kPageX = 270;
    static constexpr int kPageY = 109;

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
    // What both runs do first: opens and applies the command-line choices. A result when the
    // run ends here (a switch it cannot use, a page that cannot be set up, --quit).
    std::optional<int> OpenWithOptions(const LaunchOptions& options);

    void OnDefault();
    // The buttons and keys of the window. Each leaves EndResult() set once the dialog ends.
    void OnPageButton(int pageButton);
    void OnPlay();
    void OnExit() { m_iEndResult = kResultQuit; }
    void OnUpdates();
    // A page's Ctrl+Tab: the next page button (the one before with `back`), wrapping round;
    // nothing while every page button is disabled.
    void StepPage(bool back);
    // Key messages reaching the window; true when the key was consumed.
    bool OnKeyDown(Key key);
    bool OnKeyUp(Key key);
    // A click on a button by control id.
    void OnCommand(int controlId);
    int EndResult() const { return m_iEndResult; }

    // A page's choice that the photo record depends on may have changed: both pages publish
    // theirs, then both refresh their warning.
    void OnPhotoStateChanged();

    // Where the window finds the screen and starts programs; the system's unless replaced.
    DesktopShell& Desktop() const { return *m_pDesktop; }
    void SetDesktop(DesktopShell* shell) { m_pDesktop = shell ? shell : &SystemDesktopShell(); }

    // Claims the single-instance name for this process; true when another process holds it.
    bool ClaimSingleInstance(const std::string& name);
    // Every start claims the name first, whichever way it comes (PLAY, Enter, a run without
    // a window): true, the player told, when another process holds it.
    bool AnotherInstanceRuns();

    CxSkinButton& Button(int controlId);
    CxSkinButton& PageButtonAt(int pageButton) { return *m_pageButtons[size_t(pageButton)]; }
    int CurrentPageButton() const { return m_iPageButton; }
    // The page the switcher shows (0 language, 1 video, 2 audio, 3 graphics, 4 network).
    int ShownPage() const { return m_iShownPage; }
    TabDialogTemplate& PageAt(int index) { return *m_pages[size_t(index)]; }
    int PageCount() const { return int(m_pages.size()); }
    const PhotoUploadRequirements& PhotoRecord() const { return m_photo; }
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

    // A text of the string tables in the current language (the id itself when missing).
    std::string Text(const char* stringId) const;

private:
    void SetUpButtons();
    void LocalizeButtons();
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

    PhotoUploadRequirements m_photo;
    DesktopShell* m_pDesktop = &SystemDesktopShell();
    CxSkinButton m_exit, m_play, m_default, m_updates;
    CxSkinButton m_languageButton, m_videoButton, m_audioButton, m_graphicsButton, m_networkButton;
    std::array<CxSkinButton*, kPageButtonCount> m_pageButtons;
    int m_iPageButton = 0;
    int m_iShownPage = -1;
    bool m_bShift = false;
    bool m_bCtrl = false;
    bool m_bWindowReady = false;
    int m_iEndResult = 0;
};

} // namespace Startdeck
