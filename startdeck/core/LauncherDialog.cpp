// The launcher's main dialog: start-up checks, pages, OK and the run without a window.
#include "startdeck/core/LauncherDialog.h"

#include "startdeck/core/BrowserLauncher.h"
#include "startdeck/core/LaunchOptions.h"
#include "startdeck/core/MessageBox.h"
#include "startdeck/core/SettingsFile.h"

#include "platform/engine/DevicesInfo.h"
#include "platform/engine/InstanceLock.h"

#include <algorithm>

namespace Startdeck {

namespace {

// "line 3" or "lines 2, 5 and 9" (the first ten).
std::string LineList(const std::vector<size_t>& lines)
{
    // Expects at least one line number; the caller returns early on an empty list.
    std::string text = lines.size() == 1 ? "line " : "lines ";
    const size_t shown = std::min<size_t>(lines.size(), 10);
    for (size_t i = 0; i < shown; ++i) {
        // " and " goes only before the true last number: 2, 5, 9 gives "2, 5 and 9". With 12 lines
        // the ten shown are joined by commas and the tail adds " and 2 more".
        if (i > 0) text += i + 1 == lines.size() ? " and " : ", ";
        text += std::to_string(lines[i]);
    }
    if (shown < lines.size()) text += " and " + std::to_string(lines.size() - shown) + " more";
    return text;
}

} // namespace

// The two arrays differ in order: audio comes before graphics among the pages and after it among
// the buttons. OnPageButton translates from one to the other.
CLauncherDialog::CLauncherDialog()
    : m_pages{&m_languagePage, &m_videoPage, &m_audioPage, &m_graphicsPage, &m_networkPage},
      m_pageButtons{&m_languageButton, &m_videoButton, &m_graphicsButton, &m_audioButton, &m_networkButton}
{
    MakeFreshSettings(m_settings);
}

CLauncherDialog::~CLauncherDialog()
{
    // Another account field of this type in m_settings has to be added to this list to be cleared
    // as well.
    for (InvertedText* field : {&m_settings.accountNick, &m_settings.accountEmail, &m_settings.accountPassword})
        ClearInvertedText(*field);
}

std::string CLauncherDialog::Text(const char* stringId) const
{
    // Before RunStartup has created the string table, the id itself is returned, so callers always
    // get some text.
    return m_pLocalizator ? m_pLocalizator->GetText(stringId) : std::string(stringId);
}

// Stops at the first check that fails. The folder and string table failures are reported in fixed
// English because no translated text can be relied on yet; the later ones go through Text.
// OnInitDialog needs the paths found here, so this has to succeed first.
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
    // Only the pointer is kept, so the device information must outlive its use by the dialog;
    // SetUpButtons and OnPageButton read it again.
    m_pDevices = devices;
    if (devices->m_vVideoAdapters.empty()) {
        ShowMessageBox(Text("DXMODULEINIT_FAILED"), MessageKind::Error);
        return false;
    }
    // One usable adapter is enough; the start is refused only when every adapter is marked
    // unusable.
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
    // The state is remembered because OnOK must not overwrite a record that could not be read.
    m_recordState = LoadSettingsFile(m_paths.recordPath, m_settings, notes);
    for (const std::string& note : notes) ShowMessageBox("Settings.dat: " + note, MessageKind::Warning);
    ReportConfigFile();

    SetWindowSize(kWindowWidth, kWindowHeight);
    // All pages are created before the first is initialised, since selecting a language during
    // set-up can come back through OnChangeLanguage, which localizes every page.
    for (TabDialogTemplate* page : m_pages) page->Create(this);
    // Both pages work on the same photo record and get it before their InitPage runs.
    m_videoPage.SetPhotoRecord(&m_photo);
    m_graphicsPage.SetPhotoRecord(&m_photo);
    for (TabDialogTemplate* page : m_pages) {
        if (!page->InitPage()) {
            // A half-built window would offer pages that were never set up: the dialog ends
            // as EXIT does, saving nothing.
            ShowMessageBox(Text("DXMODULEINIT_FAILED"), MessageKind::Error);
            m_iEndResult = kResultQuit;
            return false;
        }
    }
    OnPhotoStateChanged();
    // The language page has only read its stored id so far. Selecting it here switches the string
    // table, so the title and the button captions below come out in that language.
    m_languagePage.SelectCurrentLanguage();
    m_szTitle = Text("MAINDLG_CAPTION");

    SetBackgroundStyle(SizedToBitmap);
    SetTransparentColor(kColourKey, true);
    SetUpButtons();
    // Set only after SetUpButtons has captioned the buttons; from here on OnChangeLanguage
    // captions them again itself.
    m_bWindowReady = true;
    OnPageButton(LanguageTab);
    return true;
}

void CLauncherDialog::SetUpButtons()
{
    struct Setup {
        CxSkinButton* button;
        int normal, pressed, hover, mask;
        int x, y, width, height;
    };
    // Also false when no device information has been set.
    const bool sound = m_pDevices && !m_pDevices->m_vAudioDevices.empty();
    // The bottom row steps by its width of 212 and the page buttons by their height of 66 from y
    // 109, so they touch without gaps. Resizing one means moving those after it.
    const Setup setups[] = {
        {&m_exit, 154, 155, 155, 136, 0, 442, 212, 70},
        {&m_default, 156, 157, 157, 136, 212, 442, 212, 70},
        {&m_play, 158, 159, 159, 136, 424, 442, 212, 70},
        {&m_updates, 160, 161, 161, 136, 636, 442, 212, 70},
        {&m_languageButton, 138, 139, 140, 153, 0, 109, 270, 66},
        {&m_videoButton, 141, 142, 143, 153, 0, 175, 270, 66},
        {&m_graphicsButton, 144, 145, 146, 153, 0, 241, 270, 66},
        {&m_audioButton, sound ? 148 : 1091, sound ? 147 : 1091, sound ? 149 : 1091, 153, 0, 307, 270, 66},
        {&m_networkButton, 150, 151, 152, 153, 0, 373, 270, 66},
    };
    for (const Setup& s : setups) {
        // The width alone tells page buttons from the bottom row, so changing 270 in the table
        // must be matched here.
        const bool pageButton = s.width == 270;
        s.button->Move(s.x, s.y, s.width, s.height);
        s.button->SetTextColor(0);
        s.button->SetHoverTextColor(0);
        s.button->SetTextOffsetY(pageButton ? 5 : 0);
        s.button->SetTextOffsetX(pageButton ? 100 : 0);
        s.button->SetSkin(s.normal, s.pressed, s.hover, 0, 0, s.mask, 1, false, 0,
                          pageButton ? CxSkinButton::kTextLeft : CxSkinButton::kTextCenter);
        s.button->Show(true);
    }
    // Only the colours change: the audio button is not disabled here, and OnPageButton still opens
    // its page.
    if (!sound) {
        const uint32_t grey = Rgb(128, 128, 128);
        m_audioButton.SetTextColor(grey);
        m_audioButton.SetDisabledTextColor(grey);
        m_audioButton.SetHoverTextColor(grey);
    }
    LocalizeButtons();
}

void CLauncherDialog::LocalizeButtons()
{
    m_languageButton.SetCaption(Text("LANGUAGESETTINGSDLG_CAPTION"));
    m_videoButton.SetCaption(Text("VIDEOSETTINGSDLG_CAPTION"));
    m_graphicsButton.SetCaption(Text("GFXSETTINGSDLG_CAPTION"));
    m_audioButton.SetCaption(Text("AUDIOSETTINGSDLG_CAPTION"));
    m_networkButton.SetCaption(Text("NETWORKSETTINGSDLG_CAPTION"));
    m_exit.SetCaption(Text("EXIT"));
    m_default.SetCaption(Text("DEFAULT"));
    m_play.SetCaption(Text("PLAY"));
    m_updates.SetCaption(Text("PATCH"));
}

// An unknown id gives the network button, so the reference returned is always valid.
CxSkinButton& CLauncherDialog::Button(int controlId)
{
    switch (controlId) {
    case kPlay: return m_play;
    case kExit: return m_exit;
    case kDefault: return m_default;
    case kUpdates: return m_updates;
    case kLanguageButton: return m_languageButton;
    case kVideoButton: return m_videoButton;
    case kAudioButton: return m_audioButton;
    case kGraphicsButton: return m_graphicsButton;
    default: return m_networkButton;
    }
}

void CLauncherDialog::OnPageButton(int pageButton)
{
    // Switcher positions follow the page list (language, video, audio, graphics, network);
    // the buttons stand in another order.
    static constexpr int kShownPage[kPageButtonCount] = {0, 1, 3, 2, 4};
    // Indexed by button, not by page: button 2, graphics, shows page 3 but takes background 164.
    static constexpr int kBackground[kPageButtonCount] = {162, 163, 164, 165, 166};
    if (pageButton < 0 || pageButton >= kPageButtonCount) return;
    m_iShownPage = kShownPage[pageButton];
    m_iPageButton = pageButton;
    const bool sound = m_pDevices && !m_pDevices->m_vAudioDevices.empty();
    for (int k = 0; k < kPageButtonCount; ++k) {
        CxSkinButton& b = *m_pageButtons[size_t(k)];
        b.SetState(k == pageButton);
        // The colour is set again on each switch, so the grey of an audio button without sound has
        // to be repeated here.
        b.SetTextColor(k == AudioTab && !sound ? Rgb(128, 128, 128) : 0);
        // Replaces the offset of 5 that SetUpButtons gave the page buttons.
        b.SetTextOffsetY(0);
    }
    SetBitmap(kBackground[pageButton]);
}

void CLauncherDialog::StepPage(bool back)
{
    // With no page button enabled there is nowhere to step to. Otherwise the step does not skip
    // disabled buttons.
    if (std::none_of(m_pageButtons.begin(), m_pageButtons.end(), [](const CxSkinButton* b) { return b->IsEnabled(); }))
        return;
    const int count = int(m_pages.size());
    // Adding count - 1 steps back without going negative: from button 0 of 5 it gives 4.
    OnPageButton(back ? (m_iPageButton + count - 1) % count : (m_iPageButton + 1) % count);
}

// Returns true only when another holder has the lock. The lock file lies in the player folder, so
// copies using different folders do not block each other; without a folder the current directory
// is used.
bool CLauncherDialog::ClaimSingleInstance(const std::string& name)
{
    // Held until the library unloads; a claim this process already holds is kept.
    static ZUN::InstanceLock lock;
    std::string error;
    const std::string path = (m_paths.folder.empty() ? std::string(".") : m_paths.folder) + "/" + name + ".lock";
    switch (lock.Claim(path, &error)) {
    case ZUN::InstanceLock::Result::Claimed:
        return false;
    case ZUN::InstanceLock::Result::HeldElsewhere:
        return true;
    case ZUN::InstanceLock::Result::Failed:
        // Without a lock file there is no telling; playing beats refusing on a guess.
        ShowMessageBox("Cannot check for another instance (" + error + ")", MessageKind::Warning);
        return false;
    }
    return false;
}

// Asking also claims: when this returns false without a warning, this process holds the lock from
// then on. Asking again is harmless, as the claim is kept.
bool CLauncherDialog::AnotherInstanceRuns()
{
    if (!ClaimSingleInstance("QEL")) return false;
    ShowMessageBox("Another Instance of QEL is already running!", MessageKind::Information, "Error");
    return true;
}

void CLauncherDialog::OnPlay()
{
    // Two games on one player folder would each save over the other's progress.
    if (AnotherInstanceRuns()) return;
    m_iEndResult = OnOK();
}

void CLauncherDialog::OnUpdates()
{
    BrowserLauncher browser(*m_pDesktop);
    browser.OpenUrl(ProductWebSite(), true);
}

void CLauncherDialog::OnCommand(int controlId)
{
    switch (controlId) {
    case kPlay: OnPlay(); break;
    case kExit: OnExit(); break;
    case kDefault: OnDefault(); break;
    case kUpdates: OnUpdates(); break;
    case kLanguageButton: OnPageButton(LanguageTab); break;
    case kVideoButton: OnPageButton(VideoTab); break;
    case kGraphicsButton: OnPageButton(GraphicsTab); break;
    case kAudioButton: OnPageButton(AudioTab); break;
    case kNetworkButton: OnPageButton(NetworkTab); break;
    default: break;
    }
}

// Returns true when the key is used up. Shift and Control are only remembered and passed on, and
// OnKeyUp clears them.
bool CLauncherDialog::OnKeyDown(Key key)
{
    switch (key) {
    case Key::Shift:
        m_bShift = true;
        return false;
    case Key::Control:
        m_bCtrl = true;
        return false;
    case Key::Tab:
        if (!m_bCtrl) return false;
        // Ctrl+Tab walks the buttons in their order on screen and wraps; with Shift, button 0 goes
        // to 4.
        m_iPageButton = m_bShift ? (m_iPageButton + kPageButtonCount - 1) % kPageButtonCount
                                 : (m_iPageButton + 1) % kPageButtonCount;
        OnPageButton(m_iPageButton);
        return true;
    case Key::Enter:
        OnPlay();
        return true;
    // Space is swallowed without doing anything.
    case Key::Space:
        return true;
    case Key::Escape:
        OnExit();
        return true;
    case Key::Other:
        return false;
    }
    return false;
}

bool CLauncherDialog::OnKeyUp(Key key)
{
    if (key == Key::Shift) m_bShift = false;
    if (key == Key::Control) m_bCtrl = false;
    return false;
}

// Both pages publish before either refreshes, because they share one photo record and a notice
// refreshed in between could miss the other page's requirements.
void CLauncherDialog::OnPhotoStateChanged()
{
    m_videoPage.PublishPhotoRequirements();
    m_graphicsPage.PublishPhotoRequirements();
    m_videoPage.RefreshPhotoNotice();
    m_graphicsPage.RefreshPhotoNotice();
}

// The parsed file is used for this report only and then dropped; the language page, for one, reads
// the file again itself. A missing file is normal and is not reported.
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
    // UTF-8 with and without a byte-order mark are reported alike.
    const char* encoding = ini.Encoding() == IniEncoding::Utf16Le ? "UTF-16" : "UTF-8";
    ShowMessageBox("Config.ini: " + LineList(lines) + (lines.size() == 1 ? " is" : " are") + " not " + encoding +
                       " text; kept as " + (lines.size() == 1 ? "it is" : "they are") + " and not read",
                   MessageKind::Warning);
}

// Returns a result when the run ends here, and nullopt when the dialog is ready to go on to the
// window or to OnOK.
std::optional<int> CLauncherDialog::OpenWithOptions(const LaunchOptions& options)
{
    // A switch the launcher cannot use stops it before anything is read or saved: playing
    // with some other choice than the one asked for would be a surprise.
    if (!options.problems.empty()) {
        for (const std::string& problem : options.problems) ShowMessageBox(problem, MessageKind::Error);
        return kResultQuit;
    }
    if (!OnInitDialog()) return kResultQuit;
    // Defaults go first so that the other switches win: "--defaults --language fr" resets to
    // English and then selects French.
    if (options.defaults) OnDefault();
    if (options.languageId) m_languagePage.SelectLanguage(*options.languageId);
    if (options.windowed) m_videoPage.SetWindowed(*options.windowed);
    if (options.vsync) m_videoPage.SetVSync(*options.vsync);
    // The page is asked only when both numbers are present. A refusal is just a warning, and the
    // run goes on with the size the page reports.
    if (options.width && options.height && !m_videoPage.SelectResolution(*options.width, *options.height)) {
        ShowMessageBox("--resolution=" + std::to_string(*options.width) + "x" + std::to_string(*options.height) +
                           " is not offered; " + std::to_string(m_videoPage.Width()) + "x" +
                           std::to_string(m_videoPage.Height()) + " is used",
                       MessageKind::Warning);
    }
    // Tested last, so warnings about the other switches still appear. Nothing is saved, because
    // saving happens in OnOK.
    if (options.quit) return kResultQuit;
    return std::nullopt;
}

// RunStartup must have succeeded before this, as the paths come from there. The instance check
// stands before OnOK because OnOK writes the player's files.
int CLauncherDialog::RunWindowless(const LaunchOptions& options)
{
    if (const std::optional<int> ended = OpenWithOptions(options)) return *ended;
    if (AnotherInstanceRuns()) return kResultAnotherInstance;
    return OnOK();
}

// Writes nothing itself; the defaults reach the files only if OnOK follows. Resetting the language
// page also switches the shown language back to English.
void CLauncherDialog::OnDefault()
{
    for (TabDialogTemplate* page : m_pages) page->ResetDefaults();
}

// A failed save is reported but never keeps the player from the game: the result is kResultPlay in
// every case.
int CLauncherDialog::OnOK()
{
    for (TabDialogTemplate* page : m_pages) {
        if (!page->SaveToIni()) ShowMessageBox(Text("CANNOTSAVECONFIG") + " (" + page->LastError() + ")");
        if (!page->SaveToSettings()) ShowMessageBox(Text("CANNOTSAVECONFIG") + " (" + page->LastError() + ")");
    }
    // A file that is there but could not be read may hold an account: it is never replaced
    // by a record that did not come from it.
    std::string error;
    // Runs after the loop so that whatever the pages put into m_settings is in the record. For an
    // unreadable record the first test fails and the save is skipped without a message.
    if (m_recordState != SettingsFileState::Unreadable && !SaveSettingsFile(m_paths.recordPath, m_settings, &error))
        ShowMessageBox("Cannot save Settings.dat (" + error + ")", MessageKind::Error);

    // The result only picks a warning: -3 shows text B, -2 and -1 show text A, and any other value
    // shows none.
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
    // After a refused id the pages, title and buttons are still refreshed, with whatever texts the
    // string table then gives.
    if (!m_pLocalizator->SetLanguage(languageId)) ShowMessageBox("Wrong language ID!!!");
    for (TabDialogTemplate* page : m_pages) page->Localize();
    m_szTitle = Text("MAINDLG_CAPTION");
    // During OnInitDialog the buttons are not set up yet; SetUpButtons captions them itself.
    if (m_bWindowReady) LocalizeButtons();
}

} // namespace Startdeck
