// The network page: the online account (nick, e-mail address, password), kept only in the
// settings record and only in inverted form. Its texts are never logged or shown.
#pragma once
#include "startdeck/core/AccountText.h"
#include "startdeck/core/TabDialogTemplate.h"

#include <string_view>

namespace Startdeck {

class CNetworkSettingsDlg : public TabDialogTemplate {
public:
    bool InitPage() override;
    bool SaveToIni() override { return true; }
    bool LoadFromIni() override { return true; }
    bool SaveToSettings() override;
    bool LoadFromSettings() override;
    bool Localize() override;
    void ResetDefaults() override;

    // What the three edits would hold (UTF-8, cut to 50 bytes each).
    void SetAccount(std::string_view nick, std::string_view email, std::string_view password);
    bool HasNick() const { return !m_szNick.empty(); }
    bool HasEmail() const { return !m_szEmail.empty(); }
    bool HasPassword() const { return !m_szPassword.empty(); }

private:
    void Wipe();

    // Wiped when replaced and when the page goes away.
    AccountText m_szNick;
    AccountText m_szEmail;
    AccountText m_szPassword;
};

} // namespace Startdeck
