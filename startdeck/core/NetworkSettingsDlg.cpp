// The network page: the online account in the settings record and its check.
#include "startdeck/core/NetworkSettingsDlg.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>

#include "platform/onlinekit/OnlineKit.h"
#include "platform/onlineservice/ServiceFrame.h"
#include "startdeck/core/LauncherDialog.h"

namespace Startdeck {

namespace {

// Keeps three account texts that are decoded from the settings record, edited on the page and
// encoded back into it, and has them checked on one worker thread. OnValidateLogin starts the
// worker, which leaves its outcome in members guarded by m_lock. PumpAccountCheck, called on the
// dialog's thread, collects that outcome, joins the worker and turns the result into a status text
// and colour. The worker never touches the controls.
uint32_t StatusRgb(int code)
{
    switch (code) {
    case CNetworkSettingsDlg::kGreen: return Rgb(0, 128, 0);
    case CNetworkSettingsDlg::kRed: return Rgb(255, 0, 0);
    default: return Rgb(0, 0, 0);
    }
}

void WipeString(std::string& s)
{
    std::fill(s.begin(), s.end(), '\0');
    s.clear();
}

} // namespace

CNetworkSettingsDlg::CNetworkSettingsDlg() : m_check(&CNetworkSettingsDlg::CheckWithOnlineService) {}

// The worker uses this object's lock and outcome members, so it must end before they are
// destroyed; destroying a joinable std::thread would also end the process. Closing the page
// therefore waits for a running check.
CNetworkSettingsDlg::~CNetworkSettingsDlg() { Join(); }

void CNetworkSettingsDlg::Join()
{
    if (m_worker.joinable()) m_worker.join();
}

void CNetworkSettingsDlg::Wipe()
{
    // The account exists twice, in the page's texts and in the edits. Clearing just one would let
    // UpdateControls or OnEditChanged bring it back from the other.
    for (AccountText* text : {&m_szNick, &m_szEmail, &m_szPassword}) text->Clear();
    for (PageEdit& e : m_edits) {
        std::fill(e.text.begin(), e.text.end(), '\0');
        e.text.clear();
    }
}

AccountText* CNetworkSettingsDlg::TextOfEdit(int id)
{
    switch (id) {
    case kNickEdit: return &m_szNick;
    case kEmailEdit: return &m_szEmail;
    case kPasswordEdit: return &m_szPassword;
    default: return nullptr;
    }
}

void CNetworkSettingsDlg::OnEditChanged(int id)
{
    const PageEdit* edit = Edit(id);
    AccountText* text = TextOfEdit(id);
    // An edit that does not exist yet, or an id that holds no account text, is ignored.
    if (edit && text) text->Assign(edit->text);
}

void CNetworkSettingsDlg::UpdateControls()
{
    for (PageEdit& e : m_edits)
        if (const AccountText* text = TextOfEdit(e.id)) e.text.assign(text->View());
}

bool CNetworkSettingsDlg::InitPage()
{
    // Each group of controls is added only if it is not there yet, so a repeated InitPage does not
    // create duplicates.
    if (!Static(kStatusLine)) AddStatic(kStatusLine, {20, 250, 555, 270}, CTransparentStatic::kStyleCenter, false);
    if (!Button(kValidateButton)) {
        static constexpr int kValidateSkin[6] = {205, 207, 205, 0, 208, 206};
        AddButton(kValidateButton, {330, 200, 555, 230}, kValidateSkin);
        const struct {
            int label, edit, top;
            bool hidden;
        } rows[] = {{kNickLabel, kNickEdit, 50, false},
                    {kEmailLabel, kEmailEdit, 95, false},
                    {kPasswordLabel, kPasswordEdit, 140, true}};
        // Label and edit share a row 24 units high: the nick row starts at 50 and ends at 74.
        for (const auto& r : rows) {
            AddStatic(r.label, {20, r.top, 150, r.top + 24}, CTransparentStatic::kStyleCenterImage, true);
            AddEdit(r.edit, {160, r.top, 555, r.top + 24}, AccountText::kMaxLength, r.hidden);
        }
    }
    m_bControls = true;
    if (!AttachToLauncher()) return false;
    ShowStatus("GAMESPY_VALIDATING", kBlack, false);
    return true;
}

void CNetworkSettingsDlg::OnButtonClicked(int id)
{
    if (id == kValidateButton) OnValidateLogin();
}

bool CNetworkSettingsDlg::LoadFromSettings()
{
    // A page without a launcher has no record to read; that counts as success and leaves the texts
    // unchanged.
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
    // The status text was looked up when it was last set and is not translated again here, so the
    // line is hidden until the next ShowStatus.
    if (CTransparentStatic* status = Static(kStatusLine)) status->Show(false);
    LocalizeCaption("NETWORKSETTINGSDLG_CAPTION");
    if (CxSkinButton* validate = Button(kValidateButton)) validate->SetCaption(Text("GAMESPY_VALIDATE"));
    const std::pair<int, const char*> labels[] = {
        {kNickLabel, "GAMESPYID"}, {kEmailLabel, "GAMESPYEMAIL"}, {kPasswordLabel, "GAMESPYPASSWORD"}};
    for (const auto& [id, textId] : labels)
        if (CTransparentStatic* label = Static(id)) label->SetWindowText(Text(textId));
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

void CNetworkSettingsDlg::ShowStatus(const char* stringId, int colourCode, bool show)
{
    // Only the pointer is kept, and StatusId returns it later, so callers must pass a string that
    // outlives the page, such as a literal. Id and colour are recorded even when the status
    // control does not exist.
    m_szStatusId = stringId;
    m_iStatusColour = colourCode;
    if (CTransparentStatic* status = Static(kStatusLine)) {
        status->SetTextColor(StatusRgb(colourCode));
        status->SetWindowText(Text(stringId));
        status->Show(show);
    }
}

bool CNetworkSettingsDlg::IsStatusShown() const
{
    const CTransparentStatic* status = const_cast<CNetworkSettingsDlg*>(this)->Static(kStatusLine);
    return status && status->IsVisible();
}

bool CNetworkSettingsDlg::IsCheckRunning() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_bRunning;
}

bool CNetworkSettingsDlg::OnValidateLogin()
{
    // m_bRunning stays set until PumpAccountCheck takes the outcome, so a check that has finished
    // but was not collected still blocks a new one.
    if (IsCheckRunning()) return false;
    // The texts are tested in page order and only the first missing one is reported: with nick and
    // password both empty, the status names the nick.
    if (m_szNick.empty()) {
        ShowStatus("GAMESPY_NO_NICK", kRed, true);
        return false;
    }
    if (m_szEmail.empty()) {
        ShowStatus("GAMESPY_NO_EMAIL", kRed, true);
        return false;
    }
    if (m_szPassword.empty()) {
        ShowStatus("GAMESPY_NO_PASSWORD", kRed, true);
        return false;
    }
    ShowStatus("GAMESPY_VALIDATING", kBlack, true);
    Join(); // a finished worker whose outcome was taken
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // The state is reset before the thread starts; otherwise a later reset could erase the
        // outcome of a fast worker.
        m_bRunning = true;
        m_bOutcomeReady = false;
        m_bContacted = false;
        m_iResult = kNoAnswer;
    }
    // The worker checks copies: the edits may change while it runs.
    m_worker = std::thread([this, nick = m_szNick, email = m_szEmail, password = m_szPassword, check = m_check] {
        // If the service is contacted but never answers, this value survives and OnAccountChecked
        // shows the general error. An empty check function counts as not contacted.
        int32_t result = kNoAnswer;
        const bool contacted = check && check(nick, email, password, result);
        // The lock is taken only once the check is over, so IsCheckRunning and PumpAccountCheck do
        // not wait for the service.
        std::lock_guard<std::mutex> guard(m_lock);
        m_bContacted = contacted;
        m_iResult = result;
        m_bOutcomeReady = true;
    });
    return true;
}

bool CNetworkSettingsDlg::PumpAccountCheck()
{
    bool contacted = false;
    int32_t result = kNoAnswer;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Returns at once while the check is still running or when none was started, so this can
        // be called repeatedly from the dialog's loop.
        if (!m_bOutcomeReady) return false;
        // Clearing the flag makes each outcome show once; a second call returns false.
        m_bOutcomeReady = false;
        m_bRunning = false;
        contacted = m_bContacted;
        result = m_iResult;
    }
    // Storing the outcome was the worker's last step, so this wait is short.
    Join();
    OnAccountChecked(contacted, result);
    return true;
}

void CNetworkSettingsDlg::WaitForAccountCheck()
{
    // Joining first guarantees that the outcome is stored before it is collected. With no check
    // started, both calls do nothing.
    Join();
    PumpAccountCheck();
}

void CNetworkSettingsDlg::OnAccountChecked(bool contacted, int32_t result)
{
    // Without contact the result code means nothing, so it is not looked at.
    if (!contacted) {
        ShowStatus("GAMESPY_FAILED", kRed, true);
        return;
    }
    switch (result) {
    case 0: ShowStatus("GAMESPY_SUCCESS", kGreen, true); break;
    case kBadEmail: ShowStatus("GAMESPY_INVALID_EMAIL", kRed, true); break;
    case kBadNick: ShowStatus("GAMESPY_INVALID_NICK", kRed, true); break;
    case kBadPassword: ShowStatus("GAMESPY_INVALID_PASSWORD", kRed, true); break;
    // Takes kNoAnswer (-1) and every service code not listed above.
    default: ShowStatus("GAMESPY_ERROR", kRed, true); break;
    }
}

bool CNetworkSettingsDlg::CheckWithOnlineService(const AccountText& nick, const AccountText& email,
                                                 const AccountText& password, int32_t& result)
{
    OnlineKit::ServiceEndpoint endpoint;
    std::string error;
    // Each false return in this function means "not contacted" and ends as GAMESPY_FAILED,
    // whatever the reason; the error text is dropped.
    if (!OnlineKit::ServiceEndpointFromEnvironment(endpoint, error)) return false;
    OnlineKit::OnlineKit kit(endpoint);
    kit.AvailabilityStart("qelpc");
    int availability = OnlineKit::kAvailabilityWaiting;
    // Availability is polled, with a 5 ms pause between calls so that the worker does not keep a
    // processor busy.
    while ((availability = kit.AvailabilityThink()) == OnlineKit::kAvailabilityWaiting)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (availability == OnlineKit::kUnavailable || availability == OnlineKit::kTemporarilyUnavailable) return false;
    if (kit.PresenceInitialise(12443, 1, 0) != 0) return false;
    std::string n(nick.View()), e(email.View()), p(password.View());
    // Only the callback writes the result. If it does not run, the caller's initial value stays
    // and the function still returns true.
    kit.PresenceCheckUser(n, e, p, [&](int32_t code) { result = code; });
    WipeString(n);
    WipeString(e);
    WipeString(p);
    // Closes the presence connection that PresenceInitialise opened; the failure return above
    // comes before there is one to close.
    kit.PresenceDestroy();
    return true;
}

} // namespace Startdeck
