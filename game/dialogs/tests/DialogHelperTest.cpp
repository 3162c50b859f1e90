// A view state's dialogs: triggers found by page event, one dialog posted at a time with
// its parameters read from the asker's registry, answers mapped to events or labels (an
// unmapped answer ends the wait without outcome), and a withdrawn dialog giving nothing.
#include "game/dialogs/DialogHelper.h"

#include <gtest/gtest.h>

#include "game/dialogs/DialogResponseIds.h"
#include "game/dialogs/ScriptedMessageDispatcher.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/MetadataRegistryContext.h"

namespace {

struct Asker {
    ZUN::TString m_szName;
    ZUN_METADATA_DECLARE(Asker);
};
ZUN_METADATA_DEFINE(Asker, "DialogHelperTest::Asker")
{
    c.Member("Name", &Asker::m_szName);
}

struct Dispatcher {
    ScriptedMessageDispatcher scripted;
    IMessageDispatcher* saved = GetMessageDispatcher();
    Dispatcher() { SetMessageDispatcher(&scripted); }
    ~Dispatcher() { SetMessageDispatcher(saved); }
};

DialogHelper& Configured(DialogHelper& helper)
{
    helper.SetDialog("ASK", "DLG_ASK");
    helper.SetTriggerEvent("PAGE_ASK", "ASK");
    helper.SetParam("ASK", "Who", "Asker/Name", false);
    helper.SetParam("ASK", "WhoWide", "Asker/Name", true);
    helper.SetParam("ASK", "Nothing", "Asker/Missing", false);
    helper.AddAnswer("ASK.YES", DialogHelper::kSendEvent, "SAID_YES", true);
    helper.AddAnswer("ASK.NO", DialogHelper::kFireLabel, "GO_NO", false);
    helper.AddAnswer("ASK", DialogHelper::kFireLabel, "NO_RESPONSE", false);
    helper.AddAnswer("ASK.NO.EXTRA", DialogHelper::kFireLabel, "GO_NO_AGAIN", false);
    return helper;
}

} // namespace

TEST(DialogHelper, ATriggerPostsItsDialogWithParametersReadFromTheAsker)
{
    Dispatcher dispatcher;
    DialogHelper helper;
    Configured(helper);
    ZUN::CObjectId trigger;
    EXPECT_TRUE(helper.FindTriggerByEvent("PAGE_ASK", trigger));
    EXPECT_TRUE(trigger.IsEqual(ZUN::CObjectId("ASK")));
    EXPECT_FALSE(helper.FindTriggerByEvent("page_ask", trigger)) << "events compare exactly";
    EXPECT_FALSE(helper.OpenTrigger(ZUN::CObjectId("OTHER"), nullptr, nullptr, nullptr));

    ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry();
    ASSERT_NE(registry, nullptr);
    Asker asker{"Lena"};
    registry->InsertObject("Asker", &asker);
    EXPECT_TRUE(helper.OpenTrigger(trigger, nullptr, registry, nullptr));
    registry->Unregister("Asker");
    ASSERT_EQ(dispatcher.scripted.GetRequests().size(), 1u);
    EXPECT_TRUE(dispatcher.scripted.GetRequests()[0].dialog.IsEqual(ZUN::CObjectId("DLG_ASK")));
    EXPECT_TRUE(helper.IsWaiting());
    const DialogManager::DialogParams& params = helper.GetParams();
    ASSERT_NE(params.Find("Who"), nullptr);
    EXPECT_EQ(std::string(params.Find("Who")->GetString().c_str()), "Lena");
    ASSERT_NE(params.Find("WhoWide"), nullptr);
    EXPECT_EQ(params.Find("WhoWide")->GetWString(), ZUN::Utf8ToUtf16("Lena"));
    ASSERT_NE(params.Find("Nothing"), nullptr);
    EXPECT_EQ(std::string(params.Find("Nothing")->GetString().c_str()), "") << "a path reaching nothing: empty";
    EXPECT_FALSE(helper.OpenTrigger(trigger, nullptr, registry, nullptr)) << "one dialog at a time";

    DialogOutcome outcome;
    EXPECT_FALSE(helper.Poll(outcome)) << "still waiting";
    dispatcher.scripted.SetAnswer("YES");
    dispatcher.scripted.ProcessQueue();
    dispatcher.scripted.ProcessQueue();
    ASSERT_TRUE(helper.Poll(outcome));
    EXPECT_EQ(outcome.kind, uint32_t(DialogHelper::kSendEvent));
    EXPECT_EQ(outcome.text, "SAID_YES");
    EXPECT_TRUE(outcome.flag);
    EXPECT_FALSE(helper.IsWaiting());
    EXPECT_FALSE(helper.Poll(outcome)) << "once";

    // Without a registry the parameters are left out.
    EXPECT_TRUE(helper.OpenTrigger(trigger, nullptr, nullptr, nullptr));
    EXPECT_EQ(helper.GetParams().Count(), 0u);
    dispatcher.scripted.SetAnswer("NO");
    dispatcher.scripted.ProcessQueue();
    dispatcher.scripted.ProcessQueue();
    ASSERT_TRUE(helper.Poll(outcome));
    EXPECT_EQ(outcome.kind, uint32_t(DialogHelper::kFireLabel));
    EXPECT_EQ(outcome.text, "GO_NO_AGAIN") << "\"ASK.NO.EXTRA\" is the answer to NO again: it replaced the first";
}

TEST(DialogHelper, AnUnmappedOrWithdrawnAnswerEndsTheWaitWithoutOutcome)
{
    Dispatcher dispatcher;
    DialogHelper helper;
    Configured(helper);
    const ZUN::CObjectId trigger("ASK");
    DialogOutcome outcome;
    ASSERT_TRUE(helper.OpenTrigger(trigger, nullptr, nullptr, nullptr));
    dispatcher.scripted.SetAnswer("CANCEL");
    dispatcher.scripted.ProcessQueue();
    dispatcher.scripted.ProcessQueue();
    EXPECT_FALSE(helper.Poll(outcome));
    EXPECT_FALSE(helper.IsWaiting());

    dispatcher.scripted.SetAnswer("");
    ASSERT_TRUE(helper.OpenTrigger(trigger, nullptr, nullptr, nullptr));
    helper.Close();
    EXPECT_FALSE(helper.IsWaiting());
    EXPECT_EQ(dispatcher.scripted.GetOpenCount(), 0u) << "withdrawn";
    EXPECT_FALSE(helper.Poll(outcome));
}
