// The settings pages' shared protocol.
#include "startdeck/core/TabDialogTemplate.h"

#include "startdeck/core/LauncherDialog.h"
#include "startdeck/core/Localizator.h"
#include "startdeck/core/MessageBox.h"

namespace Startdeck {

bool TabDialogTemplate::AttachToLauncher()
{
    if (!m_pParent) return false;
    m_pLauncher = m_pParent;
    m_pLocalizator = m_pLauncher->Localizator();
    m_pDevices = m_pLauncher->Devices();
    m_iniPath = m_pLauncher->Paths().iniPath;
    LoadFromSettings();
    Localize();
    return true;
}

bool TabDialogTemplate::PreTranslateTab(bool ctrlHeld, bool shiftHeld, bool altHeld)
{
    if (!ctrlHeld || altHeld || !m_pLauncher) return false;
    m_pLauncher->StepPage(shiftHeld);
    return true;
}

void TabDialogTemplate::WarnIniValue(const std::string& text) const
{
    ShowMessageBox("Config.ini: " + text, MessageKind::Warning);
}

bool TabDialogTemplate::WriteIni(const char* section, std::initializer_list<ProfileEntry> entries)
{
    std::string error;
    if (WriteProfileStrings(m_iniPath, section, entries, &error)) return true;
    m_lastError = error;
    return false;
}

void TabDialogTemplate::LocalizeCaption(const char* stringId)
{
    if (m_pLocalizator) m_szCaption = m_pLocalizator->GetText(stringId);
}

} // namespace Startdeck
