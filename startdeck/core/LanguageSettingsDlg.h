// The language page: the five languages the launcher and the game can be switched to, kept
// as "LanguageID" (a Windows primary language id) in "Config.ini".
#pragma once
#include "startdeck/core/TabDialogTemplate.h"
#include "startdeck/core/xSkinButton.h"

#include <array>
#include <cstdint>

namespace Startdeck {

class CLanguageSettingsDlg : public TabDialogTemplate {
public:
    static constexpr int kLanguageCount = 5;
    static constexpr int kFirstControlId = 20500;
    static constexpr int kFirstFlagId = 20505;
    // Page order: English, French, Italian, German, Spanish.
    static constexpr int kLanguageIds[kLanguageCount] = {9, 12, 16, 7, 10};
    // The flags' bitmaps, not selected and selected, and the mask all of them share.
    static constexpr int kFlagBitmaps[kLanguageCount] = {168, 172, 169, 170, 171};
    static constexpr int kSelectedFlagBitmaps[kLanguageCount] = {173, 177, 174, 175, 176};
    static constexpr int kFlagMaskBitmap = 167;

    struct Rect {
        int left = 0, top = 0, right = 0, bottom = 0;
    };
    // Where the flags and the radio buttons holding the selection stand on a page of the
    // given client width, for a flag mask of w x h: one row while they fit, the radios kept
    // out of sight below the page.
    static Rect FlagRect(int index, int pageWidth, int maskWidth, int maskHeight);
    static Rect RadioRect(int index, int pageWidth, int maskWidth, int maskHeight);

    bool InitPage() override;
    bool SaveToIni() override;
    bool LoadFromIni() override;
    bool SaveToSettings() override { return true; }
    bool LoadFromSettings() override { return true; }
    bool Localize() override;
    void ResetDefaults() override;

    // Selects the language read from "Config.ini" and tells the launcher.
    void SelectCurrentLanguage();
    // A click on a language's flag or radio button (ids from 20500 on, taken modulo 5).
    void OnLanguageClicked(int controlId);
    // Selects a language by id; an id the page does not offer selects English.
    void SelectLanguage(int languageId);

    // The LanguageID of the selected language, 9 when none is selected.
    int SelectedLanguageId() const;
    int CurrentLanguageId() const { return m_iLanguageId; }
    bool IsRadioChecked(int index) const { return index == m_iSelected; }
    // The bitmap flag `index` shows now.
    int FlagBitmap(int index) const;
    static bool IsOffered(int languageId);

    // The flag buttons the user sees and clicks (page coordinates); they exist once the page
    // is set up.
    bool HasFlagButtons() const { return m_bControls; }
    CxSkinButton& FlagButton(int index) { return m_flags[size_t(index)]; }
    // The control id of the flag under a point of the page, 0 for none.
    int FlagAt(int x, int y) const;

    // The page's client width, which decides how many flags share a row.
    static constexpr int kPageWidth = 575;

private:
    void BuildFlagButtons();
    void SkinFlags();

    std::array<CxSkinButton, kLanguageCount> m_flags;
    bool m_bControls = false;
    int m_iLanguageId = 9;
    int m_iSelected = -1;
};

} // namespace Startdeck
