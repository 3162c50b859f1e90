// The online wait dialog ("ONLINE_PLEASE_WAIT"): a title and an information text while an
// online operation runs, and optionally a back button, the player's only way to give the
// operation up. The dialog waits for nothing itself: the view helper closes it when the
// operation ends, or the back button aborts it (the helper then tells the online pages).
#pragma once

#include "libs/widget/Button.h"
#include "libs/widget/DialogView.h"
#include "libs/widget/Label.h"
#include "libs/widget/Widget.h"

class CXR_OLBaseViewHelper;

class CXR_ZVOLWaitDialog : public Widgets::DialogView {
public:
    static constexpr const char* kTitleText = "OL_PLEASE_WAIT";
    // Text ids given by "InfoText" are cut to this many characters.
    static constexpr size_t kMaxInfoTextLength = 64;

    // `helper`: whose wait the dialog stands for (none: the online manager's at each call).
    explicit CXR_ZVOLWaitDialog(CXR_ZFlashFile* movie = nullptr, CXR_OLBaseViewHelper* helper = nullptr);
    ~CXR_ZVOLWaitDialog() override;

    int32_t OnFrameLabel(const char* label) override;
    void Update(float dt) override;
    bool OnObjectEvent(CXR_ZPlacedObj* object) override;
    // "PCBTN_BACK" aborts the wait.
    int32_t OnTransition(CXR_ZTransitionSlot& slot) override;
    // The pad's back aborts too, but only while the back button is offered.
    bool OnInputRelease(const SInputMessage& message) override;
    // The parameters of a dialog already on screen, applied again ("IsBackEnabled",
    // "InfoText"); the dialog stays.
    void ShowAgain(const Widgets::DialogTextParams& params);
    // The helper's wait answer becomes "ABORTED", the dialog closes and the helper counts
    // it gone. Once only.
    void Abort();

    bool IsBackEnabled() const { return m_bBackEnabled; }
    bool IsAborted() const { return m_bAborted; }
    Widgets::Button& GetBackButton() { return m_oBackButton; }
    Widgets::Label& GetLargeTitle() { return m_oLargeTitle; }
    Widgets::Label& GetSmallTitle() { return m_oSmallTitle; }
    Widgets::Label& GetInfo() { return m_oInfo; }
    Widgets::Widget& GetLargeFrame() { return m_oLargeFrame; }
    Widgets::Widget& GetSmallFrame() { return m_oSmallFrame; }

protected:
    void OnShow(const Widgets::DialogTextParams& params, int32_t option) override;

private:
    CXR_OLBaseViewHelper* Helper() const;
    void ApplyParams(const Widgets::DialogTextParams& params);

    CXR_OLBaseViewHelper* m_pHelper;
    bool m_bBackEnabled = false;
    bool m_bAborted = false;
    Widgets::Button m_oBackButton;
    Widgets::Label m_oLargeTitle;
    Widgets::Label m_oSmallTitle;
    Widgets::Label m_oInfo;
    Widgets::Widget m_oLargeFrame;
    Widgets::Widget m_oSmallFrame;
};
