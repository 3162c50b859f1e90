// The network page: the online account in the settings record.
#include "startdeck/core/NetworkSettingsDlg.h"

#include "startdeck/core/LauncherDialog.h"

#include <algorithm>

namespace Startdeck {

CNetworkSettingsDlg::~CNetworkSettingsDlg()
{
    Wipe();
}

void CNetworkSettingsDlg::Wipe()
{
    for (std::string* s : {&m_szNick, &m_szEmail, &m_szPassword}) {
        std::fill(s->begin(), s->end(), '\0');
        s->clear();
    }
}

bool CNetworkSettingsDlg::InitPage()
{
    return AttachToLauncher();
}

bool CNetworkSettingsDlg::LoadFromSettings()
{
    if (!m_pLauncher) return true;
    const LauncherSettings& r = m_pLauncher->Settings();
    Wipe();
    m_szNick = DecodeInvertedText(r.accountNick);
    m_szEmail = DecodeInvertedText(r.accountEmail);
    m_szPassword = DecodeInvertedText(r.accountPassword);
    return true;
}

bool CNetworkSettingsDlg::SaveToSettings()
{
    if (!m_pLauncher) return true;
    LauncherSettings& r = m_pLauncher->Settings();
    EncodeInvertedText(r.accountNick, m_szNick);
    EncodeInvertedText(r.accountEmail, m_szEmail);
    EncodeInvertedText(r.accountPassword, m_szPassword);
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
    Wipe();
    m_szNick = nick;
    m_szEmail = email;
    m_szPassword = password;
}

} // namespace Startdeck
