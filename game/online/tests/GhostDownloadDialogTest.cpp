// The ghost download dialog: its back button, the progress bar following the transfer's
// reports, the back button going once the transfer ended, and its listener on the transfer
// for as long as it lives.
#include "game/online/dialogs/GhostDownloadDialog.h"

#include <gtest/gtest.h>

#include <string>

#include "libs/network/files/GameClipHelper.h"

namespace ghost_download_dialog_test {

using ONLINE::GhostDownloadDialog;

NET::GameClipHelperResult Report(int32_t state, int32_t progress)
{
    NET::GameClipHelperResult r;
    r.state = state;
    r.progress = progress;
    return r;
}

TEST(GhostDownloadDialog, ItListensOnceFromItsShowingUntilItGoesAndStartsTheBarAtZero)
{
    NET::GameClipHelper clips;
    {
        GhostDownloadDialog dialog(nullptr, &clips);
        EXPECT_EQ(clips.GetListenerCount(), 0u) << "not before it is shown";
        EXPECT_STREQ(dialog.GetBack().GetName(), "PCBTN_back");
        EXPECT_FALSE(dialog.GetBack().IsSelectable());
        EXPECT_FALSE(dialog.GetBar().IsDirectionY());
        EXPECT_EQ(dialog.GetBar().GetStretchDirections(), Widgets::ClippedImage::kHorizontal);
        dialog.Show(DialogInfo(), {}, nullptr, 0);
        dialog.Show(DialogInfo(), {}, nullptr, 0);
        EXPECT_EQ(clips.GetListenerCount(), 1u) << "added once";
        EXPECT_FLOAT_EQ(dialog.GetBar().GetShownHorizontal(), 0.0f);
        clips.Notify(Report(1, 40));
        EXPECT_FLOAT_EQ(dialog.GetBar().GetShownHorizontal(), 0.4f) << "the transfer's reports reach it";
    }
    EXPECT_EQ(clips.GetListenerCount(), 0u) << "gone with the dialog";
}

TEST(GhostDownloadDialog, RunningAndFinishedReportsMoveTheBarAndOnlyARunningOneKeepsTheBackButton)
{
    struct Case {
        int32_t state;
        int32_t progress;
        float bar;       // the bar after the report (it started at 0.25)
        bool backStays;
    };
    const Case cases[] = {
        {1, 60, 0.6f, true},
        {0, 100, 1.0f, false},
        {2, 80, 0.25f, false}, // cancelled: the bar stays
        {19, 70, 0.25f, false}, // an error: the bar stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        GhostDownloadDialog dialog;
        dialog.Show(DialogInfo(), {}, nullptr, 0);
        dialog.OnProgress(Report(1, 25));
        EXPECT_FALSE(dialog.GetBack().IsDeactivated());
        dialog.OnProgress(Report(c.state, c.progress));
        EXPECT_FLOAT_EQ(dialog.GetBar().GetShownHorizontal(), c.bar);
        EXPECT_EQ(dialog.GetBack().IsDeactivated(), !c.backStays);
    }
}

TEST(GhostDownloadDialog, TheBackButtonClosesItWithCanceled)
{
    GhostDownloadDialog dialog;
    dialog.Show(DialogInfo(), {}, nullptr, 0);
    EXPECT_FALSE(dialog.HasResponded());
    dialog.Cancel();
    EXPECT_TRUE(dialog.HasResponded());
    EXPECT_TRUE(dialog.GetResponseId().EqualsName("CANCELED"));
}

} // namespace ghost_download_dialog_test
