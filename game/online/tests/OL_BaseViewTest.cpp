// The online page's own dialog: its answer holder reads closed until the page asks, the
// answer reaches it, one question at a time, and a page that goes leaves no dialog that
// would answer into it.
#include "game/online/OL_BaseView.h"

#include <gtest/gtest.h>

#include <memory>

#include "game/dialogs/DialogManager.h"
#include "game/dialogs/DialogResponseIds.h"
#include "game/dialogs/ScriptedMessageDispatcher.h"

TEST(OLBaseViewDialog, ANewPageHoldsTheClosedAnswerWithTheNumberZero)
{
    OL_BaseView page(nullptr, "Page", nullptr);
    EXPECT_TRUE(page.GetPageResponse().GetResponseId().IsEqual(kClosedResponseId));
    EXPECT_EQ(page.GetPageResponse().GetResponseValue().GetType(), ZUN::GVariant::kInt);
    EXPECT_EQ(page.GetPageResponse().GetResponseValue().GetInt(), 0);
    EXPECT_FALSE(page.IsPageDialogOpen());
}

TEST(OLBaseViewDialog, ThePlayersAnswerReachesThePagesHolder)
{
    ScriptedMessageDispatcher dialogs;
    OL_BaseView page(nullptr, "Page", nullptr);
    page.SetDialogDispatcher(&dialogs);
    dialogs.SetAnswerDelay(0);
    DialogManager::ExpectedResponses answers{"YES", "NO"};
    const uint64_t request = page.PostPageDialog(ZUN::CObjectId("OL_DIALOG_QUESTION"), &answers, nullptr);
    ASSERT_EQ(dialogs.GetRequests().size(), 1u);
    EXPECT_EQ(dialogs.GetRequests()[0].id, request);
    EXPECT_EQ(dialogs.GetRequests()[0].response, &page.GetPageResponse());
    EXPECT_EQ(dialogs.GetRequests()[0].expected.size(), 2u);
    EXPECT_TRUE(page.IsPageDialogOpen());
    EXPECT_TRUE(page.GetPageResponse().GetResponseId().IsEqual(kWaitingResponseId));

    dialogs.SetAnswer("NO");
    dialogs.ProcessQueue();
    EXPECT_TRUE(page.GetPageResponse().GetResponseId().EqualsName("NO"));
    EXPECT_FALSE(page.IsPageDialogOpen());
}

TEST(OLBaseViewDialog, ASecondQuestionClosesTheFirstWhoseAnswerNeverComes)
{
    ScriptedMessageDispatcher dialogs;
    OL_BaseView page(nullptr, "Page", nullptr);
    page.SetDialogDispatcher(&dialogs);
    page.PostPageDialog(ZUN::CObjectId("OL_DIALOG_FIRST"), nullptr, nullptr);
    const uint64_t second = page.PostPageDialog(ZUN::CObjectId("OL_DIALOG_SECOND"), nullptr, nullptr);
    ASSERT_EQ(dialogs.GetRequests().size(), 2u);
    EXPECT_FALSE(dialogs.GetRequests()[0].open);
    EXPECT_TRUE(dialogs.GetRequests()[1].open);
    EXPECT_EQ(page.GetPageDialogRequest(), second);
    EXPECT_TRUE(page.GetPageResponse().GetResponseId().IsEqual(kWaitingResponseId)) << "the second still waits";

    page.ClosePageDialog();
    EXPECT_FALSE(dialogs.GetRequests()[1].open);
    EXPECT_FALSE(page.IsPageDialogOpen());
    EXPECT_TRUE(page.GetPageResponse().GetResponseId().IsEqual(kClosedResponseId));
}

TEST(OLBaseViewDialog, APageThatGoesWithItsDialogOpenClosesIt)
{
    ScriptedMessageDispatcher dialogs;
    dialogs.SetAnswerDelay(0);
    auto page = std::make_unique<OL_BaseView>(nullptr, "Page", nullptr);
    page->SetDialogDispatcher(&dialogs);
    page->PostPageDialog(ZUN::CObjectId("OL_DIALOG_QUESTION"), nullptr, nullptr);
    page.reset();
    ASSERT_EQ(dialogs.GetRequests().size(), 1u);
    EXPECT_FALSE(dialogs.GetRequests()[0].open);
    // An answer now would go to a holder that is gone: none is given.
    dialogs.SetAnswer("OK");
    dialogs.ProcessQueue();
    EXPECT_EQ(dialogs.GetOpenCount(), 0u);
}

TEST(OLBaseViewDialog, WithoutADispatcherNothingIsAskedAndTheHolderStaysClosed)
{
    IMessageDispatcher* program = GetMessageDispatcher();
    SetMessageDispatcher(nullptr);
    OL_BaseView page(nullptr, "Page", nullptr);
    EXPECT_EQ(page.PostPageDialog(ZUN::CObjectId("OL_DIALOG_QUESTION"), nullptr, nullptr), IMessageDispatcher::kNoRequest);
    EXPECT_FALSE(page.IsPageDialogOpen());
    EXPECT_TRUE(page.GetPageResponse().GetResponseId().IsEqual(kClosedResponseId));
    SetMessageDispatcher(program);
}
