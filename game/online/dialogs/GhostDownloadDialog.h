// The dialog shown while a leaderboard ghost comes down: a progress bar that follows the
// clip transfer's reports and a back button that cancels. The button goes once the
// transfer has ended (finished or failed): from then on the page decides.
#pragma once
#include <cstdint>

#include "libs/genericlib/Functor.h"
#include "libs/network/files/GameClipData.h"
#include "libs/widget/Button.h"
#include "libs/widget/ClippedImage.h"
#include "libs/widget/DialogView.h"
#include "libs/widget/Widget.h"

namespace NET {
class GameClipHelper;
}

namespace ONLINE {

class GhostDownloadDialog : public Widgets::DialogView {
public:
    // The answer of the back button.
    static constexpr const char* kCanceled = "CANCELED";

    // `clips`: the transfer whose reports move the bar (not owned; none: the bar stays).
    explicit GhostDownloadDialog(CXR_ZFlashFile* movie = nullptr, NET::GameClipHelper* clips = nullptr);
    // The listener leaves the transfer before the members go.
    ~GhostDownloadDialog() override;
    GhostDownloadDialog(const GhostDownloadDialog&) = delete;
    GhostDownloadDialog& operator=(const GhostDownloadDialog&) = delete;

    bool OnObjectEvent(CXR_ZPlacedObj* object) override;
    int32_t OnTransition(CXR_ZTransitionSlot& slot) override;

    // A transfer report: running (1) and finished (0) move the bar to the percentage; any
    // report but "running" takes the back button away.
    void OnProgress(NET::GameClipHelperResult result);
    // The back button: the dialog closes with "CANCELED".
    void Cancel();

    Widgets::Button& GetBack() { return m_back; }
    Widgets::ClippedImage& GetBar() { return m_bar; }
    bool IsListening() const { return m_bListening; }

protected:
    void OnShow(const Widgets::DialogTextParams& params, int32_t option) override;

private:
    NET::GameClipHelper* m_pClips;
    Widgets::Button m_back;
    Widgets::Widget m_barClip;
    Widgets::ClippedImage m_bar;
    ZUN::GFunctor1C<GhostDownloadDialog, NET::GameClipHelperResult> m_progressListener{this,
                                                                                      &GhostDownloadDialog::OnProgress};
    bool m_bListening = false;
};

} // namespace ONLINE
