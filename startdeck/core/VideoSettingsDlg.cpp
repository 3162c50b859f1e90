// The video page: the adapter's display modes the game supports and the choice kept in
// "Config.ini".
#include "startdeck/core/VideoSettingsDlg.h"

#include "startdeck/core/LauncherDialog.h"

#include "platform/engine/DevicesInfo.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Startdeck {

namespace {

// Offered whatever its shape.
constexpr unsigned kAlwaysOfferedWidth = 1680;
constexpr unsigned kAlwaysOfferedHeight = 1050;

uint16_t ToMode16(int value)
{
    // Clamping keeps an oversized value large: 65537 becomes 65535, where a bare cast would wrap
    // it to 1.
    return uint16_t(std::clamp(value, 0, 0xFFFF));
}

// A stored mode value that a mode cannot have (over 16 bits; a size of 0) gives the page's
// default; a rate of 0 is the adapter's default rate.
uint16_t StoredModeValue(int value, uint16_t fallback, bool zeroAllowed)
{
    // Tested before the cast, since 65536 + 800 would otherwise wrap to a believable 800.
    if (value > 0xFFFF || value < 0 || (value == 0 && !zeroAllowed)) return fallback;
    return uint16_t(value);
}

std::string ModeText(int width, int height, int rate)
{
    return std::to_string(width) + "x" + std::to_string(height) + " at " + std::to_string(rate) + " Hz";
}

} // namespace

// Compares the ratio with a tolerance, because real modes seldom hit it exactly. 1024x768 is
// Standard; 1280x1024 gives 1.25, more than 0.05 away from 4:3, and is Other.
CVideoSettingsDlg::Aspect CVideoSettingsDlg::ClassifyAspect(unsigned width, unsigned height)
{
    if (height == 0) return Aspect::Other;
    float r = float(width) / float(height);
    if (std::fabs(r - 1.3333334f) <= 0.05f) return Aspect::Standard;
    float e = r - 1.6f;
    // One band holds both 16:10 and 16:9: it runs from 1.57 to about 1.808. For 1280x720 the ratio
    // is 1.778, so e is 0.178 and the mode is Wide.
    if (e >= -0.03f && e <= 0.03f + 0.17777778f) return Aspect::Wide;
    return Aspect::Other;
}

bool CVideoSettingsDlg::IsModeOffered(unsigned width, unsigned height)
{
    if (width == kAlwaysOfferedWidth && height == kAlwaysOfferedHeight) return true;
    // The limits are inclusive: 1920x1200 and 640x480 pass, while 1920x1440 fails on its height.
    if (width > 1920 || height > 1200 || width < 640 || height < 480) return false;
    return ClassifyAspect(width, height) != Aspect::Other;
}

// Tells whether an index into the engine's adapter list may be shown and chosen. Callers depend on
// the null and range tests here: after a true result they use m_pDevices and the index without
// checking again.
bool CVideoSettingsDlg::IsListedAdapter(int index) const
{
    if (!m_pDevices || index < 0 || index >= int(m_pDevices->m_vVideoAdapters.size())) return false;
    const ZUN::VideoAdapterInfo& a = m_pDevices->m_vVideoAdapters[size_t(index)];
    return !a.m_bUnusable && !a.m_szDescription.empty();
}

int CVideoSettingsDlg::FirstListedAdapter() const
{
    if (!m_pDevices) return 0;
    for (int i = 0; i < int(m_pDevices->m_vVideoAdapters.size()); ++i)
        if (IsListedAdapter(i)) return i;
    // Also returned when no adapter qualifies, so 0 is not proof of a usable one;
    // RebuildResolutionList tests it again.
    return 0;
}

// Searches from the end, for LoadFromIni to replace a stored index that lies past the list.
int CVideoSettingsDlg::LastListedAdapter() const
{
    if (!m_pDevices) return 0;
    for (int i = int(m_pDevices->m_vVideoAdapters.size()) - 1; i >= 0; --i)
        if (IsListedAdapter(i)) return i;
    return 0;
}

// Gives engine indexes in rising order. The place in the result is the row of the adapter list:
// with adapters 0 and 2 usable, row 1 stands for adapter 2.
std::vector<int> CVideoSettingsDlg::ListedAdapters() const
{
    std::vector<int> listed;
    if (m_pDevices)
        for (int i = 0; i < int(m_pDevices->m_vVideoAdapters.size()); ++i)
            if (IsListedAdapter(i)) listed.push_back(i);
    return listed;
}

void CVideoSettingsDlg::SelectAdapter(int deviceIndex)
{
    // An unusable index leaves the current choice untouched. For a usable one the wanted size is
    // kept, and the rebuild moves it to the nearest size of the new adapter.
    if (!IsListedAdapter(deviceIndex)) return;
    m_iAdapter = deviceIndex;
    RebuildResolutionList();
    NotifyPhotoState();
}

void CVideoSettingsDlg::SelectRate(int position)
{
    if (m_iSelectedEntry < 0) return;
    // `position` counts within the selected size's rates, in the order in which RateTexts lists
    // them.
    const std::vector<uint16_t>& rates = m_entries[size_t(m_iSelectedEntry)].rates;
    if (position >= 0 && position < int(rates.size())) m_uiRefreshRate = rates[size_t(position)];
}

void CVideoSettingsDlg::BuildControls()
{
    // A second call must not add the controls again, as lookups by id would find only the first
    // set.
    if (m_bControls) return;
    using S = CTransparentStatic;
    // The template's place for every control, in page pixels: all within the 575 x 333
    // pixels between the page buttons and above the bottom row.
    const struct {
        int id;
        S::Rect rect;
        uint32_t style;
    } statics[] = {
        {kCaptionText, {20, 0, 555, 36}, S::kStyleCenterImage},
        {kAdapterLabel, {20, 40, 555, 58}, 0},
        {kResolutionLabel, {20, 90, 280, 108}, 0},
        {kRateLabel, {300, 90, 555, 108}, 0},
        {kMinimumNote, {20, 222, 555, 242}, S::kStyleEndEllipsis},
        {kPhotoText, {20, 244, 555, 264}, 0},
        {kPhotoWarning, {20, 270, 555, 294}, S::kStyleCenter | S::kStyleCenterImage},
        {kVersionText, {20, 302, 555, 322}, S::kStyleRight},
    };
    for (const auto& c : statics) AddStatic(c.id, c.rect, c.style);
    // Static gives null for an unknown id, so this relies on the table above having added
    // kPhotoWarning.
    Static(kPhotoWarning)->SetTextColor(Rgb(255, 0, 0));
    const struct {
        int id;
        S::Rect rect;
    } lists[] = {{kAdapterList, {20, 60, 555, 84}},
                 {kResolutionList, {20, 110, 280, 134}},
                 {kRateList, {300, 110, 555, 134}},
                 {kLevelList, {180, 141, 380, 165}}};
    for (const auto& c : lists) AddList(c.id, c.rect);
    // The row order carries meaning: row 0 is level 2 and row 1 is level 4, both in UpdateControls
    // and in OnListSelected.
    List(kLevelList)->AddString("2 x antialias");
    List(kLevelList)->AddString("4 x antialias");
    const struct {
        int id;
        S::Rect rect;
        const char* text; // the template's own text, kept where no string id replaces it
        bool visible;
    } checks[] = {{kAntialiasSwitch, {20, 142, 170, 164}, "FSAA *", true},
                  {kVSyncSwitch, {20, 168, 280, 190}, "Vertical Sync", true},
                  {kWindowedSwitch, {20, 194, 280, 216}, "Windowed", true},
                  {kWideScreenSwitch, {300, 168, 555, 190}, "Widescreen", false}};
    for (const auto& c : checks) AddCheckBox(c.id, c.rect, c.text, c.visible);
    // Set last, because UpdateControls and RefreshPhotoNotice take it as the promise that each
    // control they look up exists.
    m_bControls = true;
}

// Copies the page's state to the controls, never the other way. The handlers change the members
// first and then call this, so lists and checks are refilled from what was actually accepted.
void CVideoSettingsDlg::UpdateControls()
{
    if (!m_bControls) return;
    const std::pair<int, const char*> texts[] = {
        {kCaptionText, "VIDEOSETTINGSDLG_CAPTION"}, {kAdapterLabel, "DEVICESDESCRIPTION"},
        {kResolutionLabel, "RESOLUTIONS"},         {kRateLabel, "REFRESHES"},
        {kMinimumNote, "PHOTO_MIN_RES"},           {kPhotoText, "PHOTO_ISTRUCTIONS"},
        {kPhotoWarning, "PHOTO_DISABLED"},         {kVersionText, "VERSION"}};
    for (const auto& [id, textId] : texts) Static(id)->SetWindowText(Text(textId));
    Static(kPhotoWarning)->Show(m_bPhotoWarning);
    CheckBox(kVSyncSwitch)->SetWindowText(Text("VSYNCH"));
    CheckBox(kWindowedSwitch)->SetWindowText(Text("WINDOWED"));

    CComboBox& adapters = *List(kAdapterList);
    adapters.ResetContent();
    for (int index : ListedAdapters()) {
        const int item = adapters.AddString(m_pDevices->m_vVideoAdapters[size_t(index)].m_szDescription.c_str());
        // The row comes from AddString, since rows and engine indexes part ways as soon as an
        // adapter is left out.
        if (index == m_iAdapter) adapters.SetCurSel(item);
    }
    CComboBox& sizes = *List(kResolutionList);
    sizes.ResetContent();
    for (const ResolutionEntry& e : m_entries) sizes.AddString(std::to_string(e.width) + "x" + std::to_string(e.height));
    // Rows were added in the order of m_entries, so the entry's index is also its row; it is -1
    // when nothing is selected.
    sizes.SetCurSel(m_iSelectedEntry);
    CComboBox& rates = *List(kRateList);
    rates.ResetContent();
    for (std::string& rate : RateTexts()) rates.AddString(std::move(rate));
    rates.SetCurSel(SelectedRateIndex());
    List(kLevelList)->SetCurSel(m_iLevel == 4 ? 1 : 0);
    List(kLevelList)->Enable(m_bAntialias);

    CheckBox(kAntialiasSwitch)->SetCheck(m_bAntialias);
    CheckBox(kVSyncSwitch)->SetCheck(m_iVSync != 0);
    CheckBox(kWindowedSwitch)->SetCheck(m_iWindowed != 0);
    CheckBox(kWideScreenSwitch)->SetCheck(m_iWideScreen != 0);
}

void CVideoSettingsDlg::OnListSelected(int id)
{
    CComboBox* list = List(id);
    // Without a selection there is no row to map, and the page's state stays as it is.
    if (!list || list->GetCurSel() < 0) return;
    const int position = list->GetCurSel();
    switch (id) {
    case kAdapterList: {
        const std::vector<int> listed = ListedAdapters();
        if (position < int(listed.size())) SelectAdapter(listed[size_t(position)]);
        break;
    }
    case kResolutionList: SelectEntry(position); break;
    case kRateList: SelectRate(position); break;
    case kLevelList: SetAntialiasLevel(position == 1 ? 4 : 2); break;
    default: break;
    }
    // One choice can change other controls: a new adapter brings other sizes, and a new size
    // brings other rates.
    UpdateControls();
}

void CVideoSettingsDlg::OnListOpened(int id)
{
    if (id != kResolutionList) return;
    // The sizes are offered afresh each time the list opens, as for a changed adapter.
    RebuildResolutionList();
    NotifyPhotoState();
    NotifyPhotoState();
    UpdateControls();
}

void CVideoSettingsDlg::OnCheckClicked(int id)
{
    CTransparentCheckBox* box = CheckBox(id);
    if (!box) return;
    switch (id) {
    case kAntialiasSwitch: SetAntialias(box->GetCheck()); break;
    case kVSyncSwitch: SetVSync(box->GetCheck()); break;
    case kWindowedSwitch: SetWindowed(box->GetCheck()); break;
    // Only stored for SaveToIni; unlike the windowed switch it does not alter which sizes are
    // offered.
    case kWideScreenSwitch: m_iWideScreen = box->GetCheck() ? 1 : 0; break;
    default: break;
    }
    UpdateControls();
}

bool CVideoSettingsDlg::InitPage()
{
    // Comes before attaching, because that calls Localize, whose UpdateControls does nothing until
    // the controls exist.
    BuildControls();
    if (!AttachToLauncher()) return false;
    m_iAdapter = FirstListedAdapter();
    m_iLevel = 2;
    m_bAntialias = true;
    // Needs the INI path and the devices list, both copied by AttachToLauncher.
    LoadFromIni();
    // The update made while attaching showed the state before the file was read, so the controls
    // are filled once more.
    UpdateControls();
    return true;
}

bool CVideoSettingsDlg::LoadFromIni()
{
    const char* section = "Video Configuration";
    const IniFile ini = ReadProfileFile(m_iniPath);
    // Anything but 0 counts as on: 5 or -1 gives a warning and becomes 1. Only 0 and 1 pass
    // without a warning.
    auto readSwitch = [&](const char* key, int fallback) {
        const int value = ini.GetInt(section, key, fallback);
        if (value != 0 && value != 1)
            WarnIniValue(std::string(key) + " " + std::to_string(value) + " taken as 1 (on)");
        return value != 0 ? 1 : 0;
    };

    // "DeviceID" counts positions in the engine's list, the list the game indexes with it.
    int stored = ini.GetInt(section, "DeviceID", 0);
    // Only the remainder counts: 257 becomes 1, and the difference from the stored value leads to
    // the warning below. A negative value keeps its sign in C++, so -1 stays -1 and falls to the
    // first usable adapter.
    int adapter = stored % 256;
    const int count = m_pDevices ? int(m_pDevices->m_vVideoAdapters.size()) : 0;
    // An index past the end takes the last usable adapter, one inside the list that cannot be used
    // takes the first. Without any adapters the result is 0.
    if (adapter >= count) adapter = LastListedAdapter();
    else if (!IsListedAdapter(adapter)) adapter = FirstListedAdapter();
    // An empty devices list gives no warning, as there is no adapter to name as the replacement.
    if (adapter != stored && count > 0)
        WarnIniValue("video DeviceID " + std::to_string(stored) + " names no usable adapter; adapter " +
                     std::to_string(adapter) + " is used");
    m_iAdapter = adapter;

    // Remembers whether the file named a mode at all. With none of the three keys present, moving
    // the built-in 1024x768 at 60 Hz to an offered mode is no repair worth a warning.
    const bool modeStored = ini.Get(section, "Width") || ini.Get(section, "Height") || ini.Get(section, "RefreshRate");
    const int storedWidth = ini.GetInt(section, "Width", 1024);
    const int storedHeight = ini.GetInt(section, "Height", 768);
    const int storedRate = ini.GetInt(section, "RefreshRate", 60);
    m_uiWidth = StoredModeValue(storedWidth, 1024, false);
    m_uiHeight = StoredModeValue(storedHeight, 768, false);
    m_uiRefreshRate = StoredModeValue(storedRate, 60, true);

    // Must be known before RebuildResolutionList, which adds the window sizes only when
    // m_iWindowed is set.
    m_iWindowed = readSwitch("Windowed", 0);
    m_iVSync = readSwitch("VSync", 1);
    m_iWideScreen = readSwitch("WideScreen", 1);

    int quality = ini.GetInt(section, "MultisampleQuality", 0);
    // The level stays 2 even when the stored quality is 0, so turning antialiasing on later starts
    // from an offered level.
    m_iLevel = 2;
    m_bAntialias = quality != 0;
    if (quality == 4) m_iLevel = 4;
    else if (quality != 0 && quality != 2)
        WarnIniValue("MultisampleQuality " + std::to_string(quality) + " is not offered; 2 is used");

    // Takes the values read above as the wanted mode and overwrites them with the nearest offered
    // one, so the comparison with the stored values has to follow it.
    RebuildResolutionList();
    if (modeStored && (m_uiWidth != storedWidth || m_uiHeight != storedHeight || m_uiRefreshRate != storedRate))
        WarnIniValue("video mode " + ModeText(storedWidth, storedHeight, storedRate) + " is not offered; " +
                     ModeText(m_uiWidth, m_uiHeight, m_uiRefreshRate) + " is used");
    return true;
}

// Writes the state as it stands, in one call. "DeviceID" gets the engine's index, not the row of
// the adapter list, which matches how LoadFromIni reads it.
bool CVideoSettingsDlg::SaveToIni()
{
    return WriteIni("Video Configuration", {{"DeviceID", m_iAdapter},
                                            {"WideScreen", m_iWideScreen},
                                            {"Windowed", m_iWindowed},
                                            {"VSync", m_iVSync},
                                            {"MultisampleQuality", MultisampleQuality()},
                                            {"Width", int(m_uiWidth)},
                                            {"Height", int(m_uiHeight)},
                                            {"RefreshRate", int(m_uiRefreshRate)}});
}

bool CVideoSettingsDlg::Localize()
{
    LocalizeCaption("VIDEOSETTINGSDLG_CAPTION");
    // Brings m_bPhotoWarning up to date before UpdateControls uses it to show or hide the warning.
    RefreshPhotoNotice();
    UpdateControls();
    return true;
}

// Sets the wanted values first and lets the rebuild settle on what the adapter offers, so the size
// may end up other than 1024x768. It calls neither UpdateControls nor SaveToIni itself.
void CVideoSettingsDlg::ResetDefaults()
{
    m_iAdapter = FirstListedAdapter();
    m_uiWidth = 1024;
    m_uiHeight = 768;
    m_uiRefreshRate = 60;
    m_iWindowed = 0;
    m_iVSync = 1;
    m_iWideScreen = 1;
    m_iLevel = 2;
    m_bAntialias = false;
    RebuildResolutionList();
}

// Gathers the adapter's modes into one entry per size, each with its distinct rates, adds window
// sizes, sorts, and selects the size nearest to m_uiWidth x m_uiHeight. References into m_entries
// and old entry indexes are void after a call.
void CVideoSettingsDlg::RebuildResolutionList()
{
    m_entries.clear();
    // The old index would point into the cleared list; -1 makes RateTexts, SelectRate and
    // OnResolutionChanged treat it as no selection.
    m_iSelectedEntry = -1;
    if (!IsListedAdapter(m_iAdapter)) return;
    for (const ZUN::DisplayModeInfo& mode : m_pDevices->m_vVideoAdapters[size_t(m_iAdapter)].m_vModes) {
        // Filtering first also makes the casts below lossless, as no offered size exceeds
        // 1920x1200.
        if (!IsModeOffered(mode.m_uiWidth, mode.m_uiHeight)) continue;
        const uint16_t w = uint16_t(mode.m_uiWidth), h = uint16_t(mode.m_uiHeight);
        const uint16_t rate = uint16_t(std::min<uint32_t>(mode.m_uiRefreshRate, 0xFFFF));
        auto it = std::find_if(m_entries.begin(), m_entries.end(),
                               [&](const ResolutionEntry& e) { return e.width == w && e.height == h; });
        // 1024x768 reported at 60, 75 and again 60 Hz becomes a single entry with the rates 60 and
        // 75, in the order reported.
        if (it == m_entries.end()) m_entries.push_back({w, h, {rate}});
        else if (std::find(it->rates.begin(), it->rates.end(), rate) == it->rates.end()) it->rates.push_back(rate);
    }
    if (m_iWindowed) AddWindowedSizes();
    // Sorted only after the window sizes are appended, so these fall into place by width and then
    // height: 1280x720 comes before 1280x960.
    std::stable_sort(m_entries.begin(), m_entries.end(), [](const ResolutionEntry& a, const ResolutionEntry& b) {
        return a.width != b.width ? a.width < b.width : a.height < b.height;
    });
    if (m_entries.empty()) {
        NotifyPhotoState();
        return;
    }

    int best = 0;
    int bestDistance = -1;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        // Converted to int before subtracting, so a smaller entry gives a negative difference.
        float dw = float(int(m_entries[i].width) - int(m_uiWidth));
        float dh = float(int(m_entries[i].height) - int(m_uiHeight));
        // Distance as on a plane, cut to whole pixels. For a wanted 1024x768, 800x600 differs by
        // 224 and 168, giving 280; 1280x720 differs by 256 and 48, giving 260, and is the nearer.
        int distance = int(std::sqrt(dw * dw + dh * dh));
        // Strictly less, so on a tie the earlier entry stays, which is the narrower one or, at
        // equal width, the lower.
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = int(i);
        }
    }
    // Left until the search is over, because it replaces m_uiWidth and m_uiHeight, against which
    // the loop measures.
    SelectEntry(best);
}

void CVideoSettingsDlg::AddWindowedSizes()
{
    // Packed as the list of window sizes is kept: height high, width low.
    static constexpr uint32_t kWindowSizes[] = {(720u << 16) | 1280, (960u << 16) | 1280, (864u << 16) | 1152,
                                                (480u << 16) | 848};
    if (!m_pLauncher) return;
    // Without a known desktop mode nothing is added, since the sizes could not be checked against
    // the screen.
    const std::optional<ScreenMode> screen = m_pLauncher->Desktop().Screen();
    if (!screen) return;
    const uint16_t rate = uint16_t(std::min(screen->refreshRate, 0xFFFFu));
    for (uint32_t packed : kWindowSizes) {
        const uint16_t w = uint16_t(packed & 0xFFFF), h = uint16_t(packed >> 16);
        // A size equal to the desktop is still allowed; one larger in either direction is left
        // out.
        if (w > screen->width || h > screen->height) continue;
        const bool present = std::any_of(m_entries.begin(), m_entries.end(),
                                         [&](const ResolutionEntry& e) { return e.width == w && e.height == h; });
        // A size the adapter already reported keeps its own rates. An added one has just the
        // desktop's rate.
        if (!present) m_entries.push_back({w, h, {rate}});
    }
}

void CVideoSettingsDlg::NotifyPhotoState()
{
    if (m_pLauncher) m_pLauncher->OnPhotoStateChanged();
}

void CVideoSettingsDlg::SetAntialias(bool on)
{
    m_bAntialias = on;
    NotifyPhotoState();
}

void CVideoSettingsDlg::PublishPhotoRequirements()
{
    // The photo record is optional; without it the video choice is simply not passed on.
    if (!m_pPhoto) return;
    m_pPhoto->width = m_uiWidth;
    m_pPhoto->height = m_uiHeight;
    m_pPhoto->antialias = m_bAntialias ? 1 : 0;
}

void CVideoSettingsDlg::RefreshPhotoNotice()
{
    // Without a photo record the last known state of the warning is kept.
    if (m_pPhoto) m_bPhotoWarning = !IsPhotoUploadAvailable(*m_pPhoto);
    if (m_bControls) Static(kPhotoWarning)->Show(m_bPhotoWarning);
}

// Builds one text per rate of the selected entry, in the same order as its rates, so a row of the
// rate list is directly an index for SelectRate.
std::vector<std::string> CVideoSettingsDlg::RateTexts() const
{
    std::vector<std::string> texts;
    if (m_iSelectedEntry < 0) return texts;
    const std::string hz = m_pLauncher ? m_pLauncher->Text("HZ") : "HZ";
    const std::string adapterDefault = m_pLauncher ? m_pLauncher->Text("DEFAULT_HZ") : "DEFAULT_HZ";
    for (uint16_t rate : m_entries[size_t(m_iSelectedEntry)].rates)
        texts.push_back(rate == 0 ? adapterDefault : std::to_string(rate) + hz);
    return texts;
}

int CVideoSettingsDlg::SelectedRateIndex() const
{
    if (m_iSelectedEntry < 0) return -1;
    const std::vector<uint16_t>& rates = m_entries[size_t(m_iSelectedEntry)].rates;
    const auto it = std::find(rates.begin(), rates.end(), m_uiRefreshRate);
    // A rate the entry does not have gives -1, meaning no row.
    return it == rates.end() ? -1 : int(it - rates.begin());
}

// Makes an entry the choice and copies its size and a fitting rate into the wanted mode. An index
// out of range changes nothing and tells no one.
void CVideoSettingsDlg::SelectEntry(int index)
{
    if (index < 0 || index >= int(m_entries.size())) return;
    m_iSelectedEntry = index;
    OnResolutionChanged();
    NotifyPhotoState();
}

void CVideoSettingsDlg::OnResolutionChanged()
{
    if (m_iSelectedEntry < 0) return;
    const ResolutionEntry& e = m_entries[size_t(m_iSelectedEntry)];
    m_uiWidth = e.width;
    m_uiHeight = e.height;
    // The last rate not above the wanted one (the first when all are above), or the wanted
    // rate itself when the entry has it.
    size_t pick = 0;
    // With the rates 60, 75 and 85, a wanted 70 picks 60; a wanted 50 matches none and keeps index
    // 0, again 60.
    for (size_t i = 0; i < e.rates.size(); ++i)
        if (e.rates[i] <= m_uiRefreshRate) pick = i;
    // Needed when the rates are not in rising order: for 75, 60 and a wanted 75 the first loop
    // ends on 60, and this one returns to 75.
    for (size_t i = 0; i < e.rates.size(); ++i)
        if (e.rates[i] == m_uiRefreshRate) pick = i;
    // The rate found becomes the wanted one, so the next size is matched against it and not
    // against the user's earlier rate.
    if (!e.rates.empty()) m_uiRefreshRate = e.rates[pick];
}

// True means exactly this size was taken. When entries exist, false still leaves a choice behind,
// namely the nearest offered size.
bool CVideoSettingsDlg::SelectResolution(unsigned width, unsigned height)
{
    const unsigned oldWidth = m_uiWidth, oldHeight = m_uiHeight;
    // Capped while still unsigned, so a huge value cannot turn negative in the conversion to int.
    m_uiWidth = ToMode16(int(std::min(width, 0xFFFFu)));
    m_uiHeight = ToMode16(int(std::min(height, 0xFFFFu)));
    if (m_entries.empty()) {
        // Nothing reported to check against: take any size the game supports.
        if (IsModeOffered(width, height)) return true;
        // The wanted size was already overwritten above, so a refusal has to put the former one
        // back.
        m_uiWidth = uint16_t(oldWidth);
        m_uiHeight = uint16_t(oldHeight);
        return false;
    }
    RebuildResolutionList();
    return m_uiWidth == width && m_uiHeight == height;
}

void CVideoSettingsDlg::SetWindowed(bool windowed)
{
    m_iWindowed = windowed ? 1 : 0;
    // The window sizes come and go with the switch, so the choice can move: 848x480, if the
    // adapter does not report it, gives way to the nearest reported size when windowed mode is
    // turned off.
    RebuildResolutionList();
}

// Returns 0 when no limit is undercut or the adapter index is invalid, otherwise the code of the
// first failing test: -1 for texture memory, -2 for dedicated, -3 for shared. The order of the
// tests decides which code is seen when several fail.
int CVideoSettingsDlg::CheckVideoMemory() const
{
    if (!m_pDevices || m_iAdapter < 0 || m_iAdapter >= int(m_pDevices->m_vVideoAdapters.size())) return 0;
    const ZUN::VideoAdapterInfo& a = m_pDevices->m_vVideoAdapters[size_t(m_iAdapter)];
    // Whole mebibytes, rounded down, so one byte less than 256 MiB counts as 255 and fails.
    const uint64_t first = a.m_uiDedicatedVideoMemory / 1024 / 1024;
    const uint64_t second = a.m_uiAvailableTextureMemory / 1024 / 1024;
    const uint64_t third = a.m_uiSharedSystemMemory / 1024 / 1024;
    // An amount of 0 skips this test and the next instead of failing them.
    if (second != 0 && second < 256) return -1;
    if (first != 0 && first < 256) return -2;
    if (third <= 255) return -3;
    return 0;
}

} // namespace Startdeck
