// The progress dialog of a transfer: a title, the step's text, a progress bar ("IMG_barra",
// cut to the transferred fraction) in its frame, a loading clip and a back button that gives
// the transfer up. The dialog closes with "ABORTED" when given up; the transfer's owner
// closes it with its own answer otherwise.
#pragma once
#include <cstdint>

#include "libs/widget/Button.h"
#include "libs/widget/ClippedImage.h"
#include "libs/widget/DialogView.h"
#include "libs/widget/Label.h"
#include "libs/widget/Widget.h"

class TransmissionDialog : public Widgets::DialogView {
public:
    static constexpr const char* kAborted = "ABORTED";

    // Loads the navigation icons into the movie (when there is one) for the back button.
    explicit TransmissionDialog(CXR_ZFlashFile* movie = nullptr);
    ~TransmissionDialog() override;

    // Each object goes to the bar, its frame, the back button, the title, the step text and
    // the loading clip in that order; the first that takes it wins, else the dialog's own.
    bool OnObjectEvent(CXR_ZPlacedObj* object) override;
    int32_t OnTransition(CXR_ZTransitionSlot& slot) override;

    // Answers "ABORTED" and closes; a dialog that answered already stays as it is.
    void Abort();
    // Answers `answer` and closes (once: a later answer is not taken).
    void CloseWith(const char* answer);
    // The bar's horizontal fill, 0 to 1 (clamped).
    void SetProgress(float fraction);
    float GetProgress() const { return m_fProgress; }

    Widgets::ClippedImage& GetBar() { return m_oBar; }
    Widgets::Widget& GetLevelBar() { return m_oLevelBar; }
    Widgets::Widget& GetLoading() { return m_oLoading; }
    Widgets::Button& GetBackButton() { return m_oBack; }
    Widgets::Label& GetTitleLabel() { return m_oTitleText; }
    Widgets::Label& GetInfoLabel() { return m_oInfo; }

protected:
    // Whether the transition is the back button's.
    bool IsBackTransition(CXR_ZTransitionSlot& slot);

    Widgets::ClippedImage m_oBar;
    Widgets::Widget m_oLevelBar;
    Widgets::Widget m_oLoading;
    Widgets::Button m_oBack;
    Widgets::Label m_oTitleText;
    Widgets::Label m_oInfo;
    float m_fProgress = 0.0f;
};
