// The standard message dialog: a title, a subtitle, a main text and up to 16 choice buttons
// ("TXT_TITLE", "TXT_SUBTITLE", "TXT_MAIN", "BTN_CHOICE00" to "BTN_CHOICE15", each button's
// text "TXT_menu"), filled from the description; pressing a button answers with its choice.
#pragma once
#include "libs/widget/Button.h"
#include "libs/widget/DialogViewBase.h"
#include "libs/widget/Label.h"

namespace Widgets {

class DialogView : public DialogViewBase {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kDialogViewTypeDescriptor;
    static constexpr int kButtonCount = 16;

    explicit DialogView(CXR_ZFlashFile* movie = nullptr);

    bool OnObjectEvent(CXR_ZPlacedObj* object) override;
    int32_t OnTransition(CXR_ZTransitionSlot& slot) override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    // Names the labels and buttons after their movie objects.
    virtual void BindWidgets();
    // Answers with choice `index` (of the description; past its choices nothing happens).
    virtual void OnChoice(int32_t index);

    Button& GetButton(int i) { return m_aButtons[i]; }
    Label& GetMainText() { return m_oMainText; }
    Label& GetSubtitle() { return m_oSubtitle; }
    Label& GetTitle() { return m_oTitle; }

    // "BTN_CHOICE" and the index in two digits.
    static std::string ChoiceButtonName(int index);

protected:
    void OnShow(const DialogTextParams& params, int32_t option) override;
    // The text shown, or the label hidden for an entry without id and literal text.
    static void ShowText(Label& label, const TextLib::TextEntry& text);

    Button m_aButtons[kButtonCount];
    Label m_oMainText;
    Label m_oSubtitle;
    Label m_oTitle;
};

} // namespace Widgets
