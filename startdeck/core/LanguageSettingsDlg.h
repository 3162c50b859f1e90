// The language page: the five languages the launcher and the game can be switched to, kept
// as "LanguageID" (a Windows primary language id) in "Config.ini".
#pragma once
#include "startdeck/core/TabDialogTemplate.h"

#include <cstdint>

namespace Startdeck {

class CLanguageSettingsDlg : public TabDialogTemplate {
public:
    static constexpr int kLanguageCount = 5;
    static constexpr int kFirstControlId = 20500;
    // Page order: English, French, Italian, German, Spanish.
    static constexpr int kLanguageIds[kLanguageCount] = {9, 12, 16, 7, 10};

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
    static bool IsOffered(int languageId);

private:
    int m_iLanguageId = 9;
    int m_iSelected = -1;
};

} // namespace Startdeck
