// The base of the dialogs that ask the player for a text: a confirm button ("PCBTN_CONFIRM")
// shown and enabled only while the text is acceptable; "PCBTN_CONFIRM" answers
// "Text_Entered" with the text, "PCBTN_BACK" answers "Abort".
#pragma once
#include <string>

#include "libs/widget/Button.h"
#include "libs/widget/DialogView.h"

class InputDialogBase : public Widgets::DialogView {
public:
    static constexpr ZUN::CObjectId kAbort{"Abort"};
    static constexpr ZUN::CObjectId kTextEntered{"Text_Entered"};

    explicit InputDialogBase(CXR_ZFlashFile* movie = nullptr);

    void Update(float dt) override;
    bool OnObjectEvent(CXR_ZPlacedObj* object) override;
    int32_t OnTransition(CXR_ZTransitionSlot& slot) override;

    virtual void SetText(const std::u16string& text) = 0;
    virtual std::u16string GetText() const = 0;
    virtual void ClearText() = 0;
    virtual bool CanConfirm() const = 0;
    virtual uint8_t GetMinLength() const = 0;
    virtual uint8_t GetMaxLength() const = 0;

    Widgets::Button& GetConfirmButton() { return m_oConfirm; }

protected:
    Widgets::Button m_oConfirm;
};
