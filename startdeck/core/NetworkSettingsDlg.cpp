// The network page: the online account in the settings record.
#include "startdeck/core/NetworkSettingsDlg.h"

#include "startdeck/core/LauncherDialog.h"

namespace Startdeck {

void CNetworkSettingsDlg::Wipe()
{
    for (AccountText* text : {&m_szNick, &m_szEmail, &m_szPassword}) text->Clear();
}

bool CNetworkSettingsDlg::InitPage()
{
    return AttachToLauncher();
}

bool CNetworkSettingsDlg::LoadFromSettings()
{
    if (!m_pLauncher) return true;
    const LauncherSettings& r = m_pLauncher->Settings();
    m_szNick = DecodeInvertedText(r.accountNick);
    m_szEmail = DecodeInvertedText(r.accountEmail);
    m_szPassword = DecodeInvertedText(r.accountPassword);
    return true;
}

bool CNetworkSettingsDlg::SaveToSettings()
{
    if (!m_pLauncher) return true;
    LauncherSettings& r = m_pLauncher->Settings();
    EncodeInvertedText(r.accountNick, m_szNick.View());
    EncodeInvertedText(r.accountEmail, m_szEmail.View());
    EncodeInvertedText(r.accountPassword, m_szPassword.View());
    return true;
}

bool CNetworkSettingsDlg::Localize()
{
    LocalizeCaption("NETWORKSETTINGSDLG_CAPTION");
    return true;
}

void CNetworkSettingsDlg::ResetDefaults()
{
    Wipe();
}

void CNetworkSettingsDlg::SetAccount(std::string_view nick, std::string_view email, std::string_view password)
{
    m_szNick.Assign(nick);
    m_szEmail.Assign(email);
    m_szPassword.Assign(password);
}

} // namespace Startdeck
