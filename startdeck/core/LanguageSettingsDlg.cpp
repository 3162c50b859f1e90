// The language page: which language the launcher shows and the game plays in.
#include "startdeck/core/LanguageSettingsDlg.h"

#include "startdeck/core/LauncherDialog.h"

#include <algorithm>

namespace Startdeck {

// 0 is not in the list, so LoadFromIni can use it to stand for a missing or non-numeric entry.
bool CLanguageSettingsDlg::IsOffered(int languageId)
{
    for (int id : kLanguageIds)
        if (id == languageId) return true;
    return false;
}

// The order matters: the buttons come first because SkinFlags does nothing without them, and
// LoadFromIni comes after ResetDefaults, which would put the stored id back to 9. The id read is
// not selected here; OnInitDialog does that later through SelectCurrentLanguage.
bool CLanguageSettingsDlg::InitPage()
{
    BuildFlagButtons();
    ResetDefaults();
    if (!AttachToLauncher()) return false;
    LoadFromIni();
    Localize();
    return true;
}

bool CLanguageSettingsDlg::LoadFromIni()
{
    std::optional<std::string> text = ReadProfileValue(m_iniPath, "Language", "LanguageID");
    // A missing key becomes 0 and falls back to English silently. "fr" also reads as 0 but is
    // warned about, while "12abc" reads as 12 and is accepted as French.
    int id = text ? ProfileTextToInt(*text) : 0;
    if (!IsOffered(id)) {
        if (text) WarnIniValue("LanguageID \"" + *text + "\" is not one of the offered languages; English (9) is used");
        id = 9;
    }
    m_iLanguageId = id;
    return true;
}

bool CLanguageSettingsDlg::SaveToIni()
{
    // The selection is what counts on saving; m_iLanguageId only catches up with it here.
    m_iLanguageId = SelectedLanguageId();
    return WriteIni("Language", {{"LanguageID", m_iLanguageId}});
}

bool CLanguageSettingsDlg::Localize()
{
    LocalizeCaption("LANGUAGESETTINGSDLG_CAPTION");
    return true;
}

// The -1 lasts only until SelectCurrentLanguage selects English, which also switches the launcher
// to English when one is attached.
void CLanguageSettingsDlg::ResetDefaults()
{
    m_iSelected = -1;
    m_iLanguageId = 9;
    SelectCurrentLanguage();
}

void CLanguageSettingsDlg::SelectCurrentLanguage() { SelectLanguage(m_iLanguageId); }

void CLanguageSettingsDlg::OnLanguageClicked(int controlId)
{
    // Radio ids start at 20500 and flag ids at 20505, so the remainder by 5 gives the same index
    // for both: 20502 and 20507 both give 2, Italian. An id below 20500 leaves a negative
    // remainder, which the next line lifts into range: 20499 gives -1, then 4.
    int index = (controlId - kFirstControlId) % kLanguageCount;
    if (index < 0) index += kLanguageCount;
    m_iSelected = index;
    SkinFlags();
    if (m_pLauncher) m_pLauncher->OnChangeLanguage(uint32_t(kLanguageIds[index]));
}

void CLanguageSettingsDlg::SelectLanguage(int languageId)
{
    // Index 0, English, stays when no id matches.
    int index = 0;
    for (int i = 0; i < kLanguageCount; ++i)
        if (kLanguageIds[i] == languageId) index = i;
    OnLanguageClicked(kFirstControlId + index);
}

namespace {

// Row origin of the index's control: x from 4, wrapping to a new row (x back to 0) after as
// many as fit the page.
void ControlOrigin(int index, int pageWidth, int maskWidth, int maskHeight, int& x, int& y)
{
    // An unknown mask has width 0 and must not be divided by; a mask wider than the page still
    // gets one column.
    const int columns = maskWidth > 0 ? std::max(pageWidth / maskWidth, 1) : 1;
    x = 4;
    y = 156;
    // With a 575 wide page and a 200 x 100 mask there are 2 columns, so index 2 steps x to 204,
    // then 404, and wraps to x 0, y 156 + 100 + 147 = 403.
    for (int i = 0; i < index; ++i) {
        x += maskWidth;
        if ((i + 1) % columns == 0) {
            x = 0;
            y += maskHeight + 147;
        }
    }
}

} // namespace

CLanguageSettingsDlg::Rect CLanguageSettingsDlg::FlagRect(int index, int pageWidth, int maskWidth, int maskHeight)
{
    int x = 0, y = 0;
    ControlOrigin(index, pageWidth, maskWidth, maskHeight, x, y);
    // A mask-sized flag whose bottom sits 136 pixels below the row origin.
    return {x, y + 136 - maskHeight, x + maskWidth, y + 136};
}

CLanguageSettingsDlg::Rect CLanguageSettingsDlg::RadioRect(int index, int pageWidth, int maskWidth, int maskHeight)
{
    int x = 0, y = 0;
    ControlOrigin(index, pageWidth, maskWidth, maskHeight, x, y);
    return {x + maskWidth / 2, y + 644, x + maskWidth / 2 + 25, y + 669};
}

int CLanguageSettingsDlg::FlagBitmap(int index) const
{
    // Guards both tables; an index outside them gives bitmap 0.
    if (index < 0 || index >= kLanguageCount) return 0;
    return index == m_iSelected ? kSelectedFlagBitmaps[index] : kFlagBitmaps[index];
}

void CLanguageSettingsDlg::BuildFlagButtons()
{
    // A second call must not add the radio buttons again.
    if (m_bControls) return;
    const BitmapSize mask = LauncherBitmapSize(kFlagMaskBitmap).value_or(BitmapSize{});
    for (int i = 0; i < kLanguageCount; ++i) {
        CxSkinButton& flag = m_flags[size_t(i)];
        const Rect r = FlagRect(i, kPageWidth, mask.width, mask.height);
        flag.Subclass(0); // a plain picture button
        flag.Move(r.left, r.top, r.right - r.left, r.bottom - r.top);
        flag.SetTextColor(0);
        flag.SetHoverTextColor(0);
        flag.SetTextOffsetX(0);
        flag.SetTextOffsetY(0);
    }
    // The radio buttons hold the choice, each tagged with its LanguageID, out of sight
    // below the page.
    for (int i = 0; i < kLanguageCount; ++i) {
        const Rect r = RadioRect(i, kPageWidth, mask.width, mask.height);
        AddCheckBox(kFirstControlId + i, {r.left, r.top, r.right, r.bottom}, "").SetTag(kLanguageIds[i]);
    }
    // Must be set before SkinFlags, which returns at once while it is false.
    m_bControls = true;
    SkinFlags();
}

void CLanguageSettingsDlg::SkinFlags()
{
    if (!m_bControls) return;
    for (int i = 0; i < kLanguageCount; ++i) CheckBox(kFirstControlId + i)->SetCheck(i == m_iSelected);
    // Normal and down alike; draw mode 0 sizes each flag to the mask.
    for (int i = 0; i < kLanguageCount; ++i)
        m_flags[size_t(i)].SetSkin(FlagBitmap(i), FlagBitmap(i), 0, 0, 0, kFlagMaskBitmap, 0, false, 0,
                                   CxSkinButton::kTextCenter);
}

// The id returned can go straight to OnLanguageClicked. Where flags overlap, the lowest index
// wins.
int CLanguageSettingsDlg::FlagAt(int x, int y) const
{
    if (!m_bControls) return 0;
    for (int i = 0; i < kLanguageCount; ++i)
        if (m_flags[size_t(i)].HitTest(x, y)) return kFirstFlagId + i;
    return 0;
}

int CLanguageSettingsDlg::SelectedLanguageId() const
{
    // The test keeps -1 from being used as an index.
    return m_iSelected < 0 ? 9 : kLanguageIds[m_iSelected];
}

} // namespace Startdeck
