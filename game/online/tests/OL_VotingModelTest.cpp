// The voting page's list against a host's running vote: a row per option with its vote
// count, the check following the local player's own vote, the winner's look on the marked
// row, and quiet failures without a vote.
#include "game/online/models/OL_VotingModel.h"

#include <gtest/gtest.h>

#include <string>

#include "libs/genericlib/PerformanceClock.h"
#include "libs/network/messages/MessageDispatcher.h"
#include "libs/onlinelib/OnlineManagerBase.h"
#include "libs/onlinelib/OnlineSessionBase.h"
#include "libs/onlinelib/SessionMessages.h"
#include "libs/onlinelib/VotingTask.h"
#include "libs/onlinelib/tests/SessionTestSupport.h"
#include "libs/text/TextEntry.h"

// Named: the test sources share one unity file.
namespace VotingModelTest {

constexpr uint64_t kLocal = 0x41, kRival = 0x42;

// A hosted two-seat match whose stage vote is open on three options.
struct OpenVote {
    // Leaves the vote in its open phase. The options are set before the vote is announced, and the
    // announced vote opens only when the session is updated after the clock has moved on, so both
    // the 3000 ms and the Update are needed.
    OpenVote()
    {
        mm.host = true;
        mm.AddPlayer(kLocal, true, true);
        mm.AddPlayer(kRival);
        vote = session.StartVote(ONLINE::VotingTask::kKeyStageVote);
        vote->SetOptions({11, 12, 13});
        vote->Announce();
        clock.AdvanceMs(3000);
        session.Update(0.0f);
    }
    void RivalVotes(int32_t option)
    {
        // Hands the cast straight to the vote's message handler as if it had come from the rival's
        // machine, so nothing goes through the dispatcher. The key names the vote the cast is
        // meant for and the voter id must be that of a seated player.
        ONLINE::MsgVotingCast cast;
        cast.m_uiVoterId = kRival;
        cast.m_iVoteKey = ONLINE::VotingTask::kKeyStageVote;
        cast.m_iOption = option;
        vote->OnMsgVotingCast(cast);
    }
    // The clock comes first so that it is in place before the session is built and stays until the
    // session is gone. The manager and the session refer to members above them, so this order must
    // be kept.
    ScopedManualClock clock;
    NET::MessageDispatcher dispatcher;
    SessionTest::ScriptedMatchMaker mm;
    ONLINE::OnlineManagerBase manager{&mm};
    ONLINE::OnlineSessionBase session{&manager, dispatcher};
    // Handed out by the session and not deleted here; it must not be used once the session is
    // gone.
    ONLINE::VotingTask* vote = nullptr;
};

// Column 1 holds the vote count. A refused query comes back as "none", which keeps a row that does
// not exist apart from a row with the count "0".
std::u16string Count(OL_VotingModel& model, int32_t row)
{
    TextLib::TextEntry text;
    if (!model.GetTextAt(row, 1, &text)) return u"none";
    return std::u16string(text.GetLiteralText());
}

TEST(OL_VotingModel, RowsShowTheOptionsWithTheirCountsAndTheCheckOnTheOwnVote)
{
    OpenVote m;
    ASSERT_EQ(m.vote->GetPhase(), ONLINE::VotingTask::kPhaseOpen);
    OL_VotingModel model(&m.session);
    // Three options give rows 0 to 2.
    EXPECT_EQ(model.GetLast(), 2);
    // The local and the rival vote both go to option 1, so its count is 2 and option 0 stays at 0.
    m.vote->CastLocalVote(1);
    m.RivalVotes(1);
    EXPECT_EQ(Count(model, 0), u"0");
    EXPECT_EQ(Count(model, 1), u"2");
    EXPECT_EQ(Count(model, 3), u"none") << "no row past the options";
    ZUN::CObjectId image;
    EXPECT_FALSE(model.GetImage(0, 0, &image));
    ASSERT_TRUE(model.GetImage(1, 0, &image));
    EXPECT_EQ(image, ZUN::CObjectId("select"));
    // A second cast moves the local vote instead of adding one, and the model shows it without
    // being told to refresh.
    m.vote->CastLocalVote(2);
    EXPECT_FALSE(model.GetImage(1, 0, &image)) << "the check follows the latest vote";
    EXPECT_TRUE(model.GetImage(2, 0, &image));
    // The local vote still stands on option 2; only the flag hides its check.
    model.SetShowMyVote(false);
    EXPECT_FALSE(model.GetImage(2, 0, &image)) << "gone once the winner is shown";
    EXPECT_FALSE(model.GetImage(0, 1, &image)) << "no stage number while the match's rally is unknown";
}

TEST(OL_VotingModel, TheMarkedRowTakesTheWinnersLook)
{
    OpenVote m;
    OL_VotingModel model(&m.session);
    // Before a row is marked, each one has the normal look.
    for (int32_t row : {0, 1, 2}) EXPECT_EQ(model.GetRowState(row), PTK_ListModel::kRowNormal);
    // The vote is still open with nothing cast, so the look follows the marked row alone and not
    // the counts.
    model.SetMarkedRow(2);
    EXPECT_EQ(model.GetRowState(2), PTK_ListModel::kRowAlternative);
    EXPECT_EQ(model.GetRowState(1), PTK_ListModel::kRowNormal);
}

TEST(OL_VotingModel, WithoutAVoteEveryQueryFailsQuietly)
{
    NET::MessageDispatcher dispatcher;
    ONLINE::OnlineManagerBase manager;
    // No vote is started on this session, so the model has no options to read. The dispatcher and
    // the manager are declared first because the session refers to both.
    ONLINE::OnlineSessionBase session{&manager, dispatcher};
    OL_VotingModel model(&session);
    // -1 is the last row of an empty list, so a loop from 0 up to it runs no times.
    EXPECT_EQ(model.GetLast(), -1);
    TextLib::TextEntry text;
    ZUN::CObjectId image;
    // Row 0 is asked for although the list is empty: the model must refuse it by itself and not
    // rely on callers checking GetLast first.
    EXPECT_FALSE(model.GetTextAt(0, 0, &text));
    EXPECT_FALSE(model.GetImage(0, 0, &image));
}

} // namespace VotingModelTest
