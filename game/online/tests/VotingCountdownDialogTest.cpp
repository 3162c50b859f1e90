// The voting count-down dialog counts three seconds with the voting icon and closes itself
// at zero without an answer.
#include "game/online/dialogs/VotingCountdownDialog.h"

#include <gtest/gtest.h>

#include "libs/widget/DialogInfo.h"

TEST(VotingCountdownDialog, CountsThreeSecondsThenClosesItselfWithoutAnAnswer)
{
    ONLINE::VotingCountdownDialog dialog;
    dialog.Show(DialogInfo(), {}, nullptr, 0);
    EXPECT_EQ(dialog.GetCountdown().GetRemaining(), 3u);
    EXPECT_EQ(dialog.GetTimer().GetTimeFormat(), "TIME_FORMAT_4");
    dialog.Update(1.5f);
    EXPECT_EQ(dialog.GetCountdown().GetRemaining(), 2u);
    EXPECT_FALSE(dialog.HasResponded());
    dialog.Update(1.0f);
    EXPECT_FALSE(dialog.HasResponded()) << "one second is still left";
    dialog.Update(1.0f);
    EXPECT_TRUE(dialog.HasResponded()) << "closed at zero";
    EXPECT_EQ(dialog.GetResponseId(), Widgets::kNoResponse) << "without an answer";
}
