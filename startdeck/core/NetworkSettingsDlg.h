// The network page: the online account (nick, e-mail address, password), kept only in the
// settings record and only in inverted form. Its texts are never logged or shown.
#pragma once
#include "startdeck/core/TabDialogTemplate.h"

#include <string>
#include <string_view>

namespace Startdeck {

class CNetworkSettingsDlg : public TabDialogTemplate {
public:
    ~CNetworkSettingsDlg() override;

    bool InitPage() override;
    bool SaveToIni() override { return true; }
    bool LoadFromIni() override { return true; }
    bool SaveToSettings() override;
    bool LoadFromSettings() override;
    bool Localize() override;
    void ResetDefaults() override;

    // What the three edits would hold (UTF-8, at most 50 bytes each when saved).
    void SetAccount(std::string_view nick, std::string_view email, std::string_view password);
    bool HasNick() const { return !m_szNick.empty(); }
    bool HasEmail() const { return !m_szEmail.empty(); }
    bool HasPassword() const { return !m_szPassword.empty(); }

private:
    void Wipe();

    std::string m_szNick;
    std::string m_szEmail;
    std::string m_szPassword;
};

} // namespace Startdeck
