// The network page: the online account (nick, e-mail address, password), kept only in the
// settings record and only in inverted form, and the check of that account against the
// online service on a worker thread. Its texts are never logged or shown.
#pragma once
#include "startdeck/core/AccountText.h"
#include "startdeck/core/TabDialogTemplate.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <string_view>
#include <thread>

namespace Startdeck {

class CNetworkSettingsDlg : public TabDialogTemplate {
public:
    enum Control {
        kStatusLine = 1073,
        kValidateButton = 1086,
        kNickLabel = 1005,
        kNickEdit = 1006,
        kEmailLabel = 1009,
        kEmailEdit = 1008,
        kPasswordLabel = 1004,
        kPasswordEdit = 1007,
    };
    // Status colour codes.
    enum StatusColour { kBlack = 0, kGreen = 1, kRed = 2 };
    // The account check's outcome codes of the service; a check whose answer never came
    // keeps kNoAnswer.
    static constexpr int32_t kNoAnswer = -1;
    static constexpr int32_t kBadEmail = 3585;
    static constexpr int32_t kBadNick = 3586;
    static constexpr int32_t kBadPassword = 3587;

    // Runs on the worker: true when the service was contacted; the result code is set by
    // the service's answer only.
    using AccountCheck = std::function<bool(const AccountText& nick, const AccountText& email,
                                            const AccountText& password, int32_t& result)>;

    CNetworkSettingsDlg();
    ~CNetworkSettingsDlg() override;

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

    // The validate button: a missing text shows its red status; otherwise the check starts
    // on a worker with its own copies of the texts. One check at a time: false while one
    // runs or when a text is missing.
    bool OnValidateLogin();
    // The validate button.
    void OnButtonClicked(int id) override;
    // The three edits hold the account texts: what is typed becomes the page's text.
    void OnEditChanged(int id) override;
    void UpdateControls() override;
    // Takes a finished check's outcome on the dialog's thread; true when one was shown.
    bool PumpAccountCheck();
    bool IsCheckRunning() const;
    // Waits for a running check and shows its outcome.
    void WaitForAccountCheck();
    void OnAccountChecked(bool contacted, int32_t result);
    void ShowStatus(const char* stringId, int colourCode, bool show);
    // The status line as shown: its text id, colour code and visibility.
    const char* StatusId() const { return m_szStatusId; }
    int StatusColourCode() const { return m_iStatusColour; }
    bool IsStatusShown() const;

    // Tests replace the service check.
    void SetAccountCheck(AccountCheck check) { m_check = std::move(check); }
    // The check against the online service at the environment's address: availability of
    // "qelpc", then a presence connection (product 12443, namespace 1, partner 0).
    static bool CheckWithOnlineService(const AccountText& nick, const AccountText& email, const AccountText& password,
                                       int32_t& result);

private:
    void Wipe();
    // The account text an edit holds; null for another id.
    AccountText* TextOfEdit(int id);
    void Join();

    // Wiped when replaced and when the page goes away.
    AccountText m_szNick;
    AccountText m_szEmail;
    AccountText m_szPassword;

    AccountCheck m_check;
    std::thread m_worker;
    mutable std::mutex m_lock;
    bool m_bRunning = false;
    bool m_bOutcomeReady = false;
    bool m_bContacted = false;
    int32_t m_iResult = kNoAnswer;
    const char* m_szStatusId = "GAMESPY_VALIDATING";
    int m_iStatusColour = kBlack;
};

} // namespace Startdeck
