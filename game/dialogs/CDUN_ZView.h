// The plain dialog background ("Menu\sfondo_dialog." movies): a title "TXT_title", an
// information text "TXT_info" (both empty until the dialog gives them) and six PC buttons,
// each with its label: "PCBTN_CONFIRM"/"TXT_confirm", "PCBTN_BACK"/"TXT_back" and
// "PCBTN_EXTRA1" to "PCBTN_EXTRA4"/"TXT_extra1" to "TXT_extra4". The
// dialog's choices go to the buttons in that order (a button past the choices is hidden);
// pressing a button, or releasing the pad's confirm, answers with its choice. It is a
// message dialog's view, so that the dialog slot shows it as it shows every question.
#pragma once
#include <array>
#include <cstdint>

#include "libs/genericlib/IObject.h"
#include "libs/widget/Button.h"
#include "libs/widget/DialogView.h"
#include "libs/widget/Label.h"

inline constexpr ZUN::TypeDescriptor kCDUN_ZViewTypeDescriptor{"CDUN_ZView", &Widgets::DialogView::kType};

class CDUN_ZView : public Widgets::DialogView, public IObject {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kCDUN_ZViewTypeDescriptor;
    static constexpr int32_t kButtonCount = 6;
    static constexpr int32_t kConfirmCode = 22;

    // The second movie the factory names with the background (the default menu bar); kept
    // by name for the buttons' bar.
    explicit CDUN_ZView(CXR_ZFlashFile* movie = nullptr, const char* barMovie = nullptr);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The six buttons in their order, then "TXT_info" and "TXT_title": the first whose name
    // matches binds.
    bool OnObjectEvent(CXR_ZPlacedObj* object) override;
    // A bound button pressed answers with its choice.
    int32_t OnTransition(CXR_ZTransitionSlot& slot) override;
    // The pad's confirm presses the confirm button (its choice).
    bool OnInputRelease(const SInputMessage& message) override;

    Widgets::Button& GetPcButton(int32_t i) { return m_aButtons[size_t(i)]; }
    Widgets::Label& GetInfoLabel() { return m_oInfo; }
    Widgets::Label& GetTitleLabel() { return m_oTitleLabel; }
    const char* GetBarMovie() const { return m_pBarMovie; }
    // The button order's names.
    static const char* ButtonName(int32_t i);

protected:
    void OnShow(const Widgets::DialogTextParams& params, int32_t option) override;

private:
    std::array<Widgets::Button, kButtonCount> m_aButtons;
    Widgets::Label m_oInfo;
    Widgets::Label m_oTitleLabel;
    const char* m_pBarMovie = nullptr;
};
