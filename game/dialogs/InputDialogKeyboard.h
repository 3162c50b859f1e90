// The on-screen keyboard dialog ("VIRTUAL_KEYBOARD"): a text field ("TXT_text_input") the
// player fills with the pad or the keyboard, a back button ("PCBTN_back") and the confirm
// button of the input dialogs; "PCBTN_EXTRA1" empties the text. Its parameters come from
// the dialog manager: "MinLength", "MaxLength" (63 at most), "InputText", "Title",
// "IsTextMasked" (one X a character), "CaseSensitive" and "LangSpecific" (accented letters).
#pragma once
#include "game/dialogs/InputDialogBase.h"
#include "libs/genericlib/IObject.h"
#include "libs/widget/TextEdit.h"

class InputDialogKeyboard : public InputDialogBase, public IObject {
public:
    // The longest text the keyboard takes; a longer "InputText" is cut.
    static constexpr uint8_t kMaxTextLength = 63;
    static constexpr char16_t kMask = u'X';

    explicit InputDialogKeyboard(CXR_ZFlashFile* movie = nullptr);
    ~InputDialogKeyboard() override;

    void Update(float dt) override;
    bool OnObjectEvent(CXR_ZPlacedObj* object) override;
    int32_t OnTransition(CXR_ZTransitionSlot& slot) override;

    void SetText(const std::u16string& text) override;
    std::u16string GetText() const override { return m_oField.GetText(); }
    void ClearText() override;
    bool CanConfirm() const override;
    uint8_t GetMinLength() const override { return m_uiMinLength; }
    uint8_t GetMaxLength() const override { return m_uiMaxLength; }

    bool IsMasked() const { return m_bMasked; }
    bool IsCaseSensitive() const { return m_bCaseSensitive; }
    Widgets::Utils::TextEdit& GetField() { return m_oField; }
    Widgets::Button& GetBackButton() { return m_oBack; }

protected:
    void OnShow(const Widgets::DialogTextParams& params, int32_t option) override;

private:
    bool m_bMasked = false;
    bool m_bCaseSensitive = false;
    uint8_t m_uiMinLength = 0;
    uint8_t m_uiMaxLength = 0; // 0: no maximum
    Widgets::Utils::TextEdit m_oField;
    Widgets::Button m_oBack;
};
