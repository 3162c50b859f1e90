// The launcher's main dialog: start-up checks, pages, OK and the run without a window.
#include "startdeck/core/LauncherDialog.h"

#include "startdeck/core/LaunchOptions.h"
#include "startdeck/core/MessageBox.h"
#include "startdeck/core/SettingsFile.h"

#include "platform/engine/DevicesInfo.h"

#include <algorithm>

namespace Startdeck {

namespace {

// "line 3" or "lines 2, 5 and 9" (the first ten).
std::string LineList(const std::vector<size_t>& lines)
{
    std::string text = lines.size() == 1 ? "line " : "lines ";
    const size_t shown = std::min<size_t>(lines.size(), 10);
    for (size_t i = 0; i < shown; ++i) {
        if (i > 0) text += i + 1 == lines.size() ? " and " : ", ";
        text += std::to_string(lines[i]);
    }
    if (shown < lines.size()) text += " and " + std::to_string(lines.size() - shown) + " more";
    return text;
}

} // namespace

CLauncherDialog::CLauncherDialog()
    : m_pages{&m_languagePage, &m_videoPage, &m_audioPage, &m_graphicsPage, &m_networkPage}
{
    MakeFreshSettings(m_settings);
}

CLauncherDialog::~CLauncherDialog()
{
    for (InvertedText* field : {&m_settings.accountNick, &m_settings.accountEmail, &m_settings.accountPassword})
        ClearInvertedText(*field);
}

std::string CLauncherDialog::Text(const char* stringId) const
{
    return m_pLocalizator ? m_pLocalizator->GetText(stringId) : std::string(stringId);
}

bool CLauncherDialog::RunStartup(const ZUN::DevicesInfo* devices)
{
    if (!LocateUserFolder(m_paths)) {
        ShowMessageBox("Cannot load Configuration files");
        return false;
    }
    if (!m_pLocalizator) m_pLocalizator = std::make_unique<CXR_Localizator>();
    if (!m_pLocalizator->Load()) {
        ShowMessageBox("String table: " + m_pLocalizator->LastError(), MessageKind::Warning);
        ShowMessageBox("Cannot load string tables");
        return false;
    }
    if (!devices) {
        ShowMessageBox(Text("DXMODULEINIT_FAILED"), MessageKind::Error);
        return false;
    }
    m_pDevices = devices;
    if (devices->m_vVideoAdapters.empty()) {
        ShowMessageBox(Text("DXMODULEINIT_FAILED"), MessageKind::Error);
        return false;
    }
    bool usable = false;
    for (const ZUN::VideoAdapterInfo& a : devices->m_vVideoAdapters) usable = usable || !a.m_bUnusable;
    if (!usable) {
        ShowMessageBox(Text("DXSHADERVERSION_FAILED"), MessageKind::Error);
        return false;
    }
    return true;
}

bool CLauncherDialog::OnInitDialog()
{
    std::vector<std::string> notes;
    m_recordState = LoadSettingsFile(m_paths.recordPath, m_settings, notes);
    for (const std::string& note : notes) ShowMessageBox("Settings.dat: " + note, MessageKind::Warning);
    ReportConfigFile();

    for (TabDialogTemplate* page : m_pages) page->Create(this);
    for (TabDialogTemplate* page : m_pages) {
        if (!page->InitPage()) {
            ShowMessageBox(Text("DXMODULEINIT_FAILED"), MessageKind::Error);
            return false;
        }
    }
    m_szTitle = Text("MAINDLG_CAPTION");
    m_languagePage.SelectCurrentLanguage();
    return true;
}

void CLauncherDialog::ReportConfigFile() const
{
    IniFile ini;
    std::string error;
    switch (LoadProfileFile(m_paths.iniPath, ini, &error)) {
    case ProfileFileState::Missing:
        return;
    case ProfileFileState::Unreadable:
        ShowMessageBox(error + "; the file is left alone and the pages keep their defaults", MessageKind::Warning);
        return;
    case ProfileFileState::Loaded:
        break;
    }
    const std::vector<size_t>& lines = ini.UnreadableLines();
    if (lines.empty()) return;
    const char* encoding = ini.Encoding() == IniEncoding::Utf16Le ? "UTF-16" : "UTF-8";
    ShowMessageBox("Config.ini: " + LineList(lines) + (lines.size() == 1 ? " is" : " are") + " not " + encoding +
                       " text; kept as " + (lines.size() == 1 ? "it is" : "they are") + " and not read",
                   MessageKind::Warning);
}

int CLauncherDialog::RunWindowless(const LaunchOptions& options)
{
    // A switch the launcher cannot use stops it before anything is read or saved: playing
    // with some other choice than the one asked for would be a surprise.
    if (!options.problems.empty()) {
        for (const std::string& problem : options.problems) ShowMessageBox(problem, MessageKind::Error);
        return kResultQuit;
    }
    if (!OnInitDialog()) return kResultQuit;
    if (options.defaults) OnDefault();
    if (options.languageId) m_languagePage.SelectLanguage(*options.languageId);
    if (options.windowed) m_videoPage.SetWindowed(*options.windowed);
    if (options.width && options.height && !m_videoPage.SelectResolution(*options.width, *options.height)) {
        ShowMessageBox("--resolution=" + std::to_string(*options.width) + "x" + std::to_string(*options.height) +
                           " is not offered; " + std::to_string(m_videoPage.Width()) + "x" +
                           std::to_string(m_videoPage.Height()) + " is used",
                       MessageKind::Warning);
    }
    if (options.quit) return kResultQuit;
    return OnOK();
}

void CLauncherDialog::OnDefault()
{
    for (TabDialogTemplate* page : m_pages) page->ResetDefaults();
}

int CLauncherDialog::OnOK()
{
    for (TabDialogTemplate* page : m_pages) {
        if (!page->SaveToIni()) ShowMessageBox(Text("CANNOTSAVECONFIG") + " (" + page->LastError() + ")");
        if (!page->SaveToSettings()) ShowMessageBox(Text("CANNOTSAVECONFIG") + " (" + page->LastError() + ")");
    }
    // A file that is there but could not be read may hold an account: it is never replaced
    // by a record that did not come from it.
    std::string error;
    if (m_recordState != SettingsFileState::Unreadable && !SaveSettingsFile(m_paths.recordPath, m_settings, &error))
        ShowMessageBox("Cannot save Settings.dat (" + error + ")", MessageKind::Error);

    switch (m_videoPage.CheckVideoMemory()) {
    case -3:
        ShowMessageBox(Text("DXVIDEOCARDMEMORY_WARNING_B"), MessageKind::Warning);
        break;
    case -2:
    case -1:
        ShowMessageBox(Text("DXVIDEOCARDMEMORY_WARNING_A"), MessageKind::Warning);
        break;
    default:
        break;
    }
    return kResultPlay;
}

void CLauncherDialog::OnChangeLanguage(uint32_t languageId)
{
    if (!m_pLocalizator) return;
    if (!m_pLocalizator->SetLanguage(languageId)) ShowMessageBox("Wrong language ID!!!");
    for (TabDialogTemplate* page : m_pages) page->Localize();
    m_szTitle = Text("MAINDLG_CAPTION");
}

} // namespace Startdeck
