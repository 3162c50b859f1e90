// Questions to the player from the caller's side: the response waits, then carries the
// answer; the scripted dispatcher answers only with what a request accepts; the yes/no/cancel
// state posts the answer to its machine on every tick and nothing for no answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/dialogs/AsyncMessageResponse.h"
#include "game/dialogs/DialogManager.h"
#include "game/dialogs/DialogResponseIds.h"
#include "game/dialogs/ScriptedMessageDispatcher.h"
#include "game/dialogs/YesNoCancelDialog.h"
#include "game/flow/machine/FSMMachine.h"

namespace {

// Counts notifications only. What changed has to be read from the response itself.
struct Listener : DialogEventsObserver {
    int calls = 0;
    void OnDialogEvent() override { ++calls; }
};

// Follows a response through its states: empty when new, waiting after the post, final after the
// answer, and empty again after a reset.
TEST(DialogResponse, WaitsThenCarriesTheAnswerAndTellsItsListeners)
{
    AsyncMessageResponse response;
    EXPECT_TRUE(response.GetResponseId().IsEmpty());
    Listener a, b;
    EXPECT_TRUE(response.Subscribe(&a));
    // The same listener is refused a second time, so it is told once per change and its count
    // below matches that of the other listener.
    EXPECT_FALSE(response.Subscribe(&a));
    EXPECT_TRUE(response.Subscribe(&b));
    ScriptedMessageDispatcher dispatcher;
    const DialogManager::ExpectedResponses expected{"YES", "NO"};
    const uint64_t id = dispatcher.PostMessage(ZUN::CObjectId("QuitDialog"), &response, &expected, nullptr, 0);
    EXPECT_NE(id, IMessageDispatcher::kNoRequest);
    EXPECT_TRUE(response.GetResponseId().IsEqual(kWaitingResponseId));
    EXPECT_FALSE(IsFinalResponse(response.GetResponseId()));
    // No answer scripted: it keeps waiting.
    dispatcher.ProcessQueue();
    // Two frames are more than the default delay of one, so the request is now waiting for lack of
    // an answer and not because of the delay.
    dispatcher.ProcessQueue();
    EXPECT_TRUE(response.GetResponseId().IsEqual(kWaitingResponseId));
    dispatcher.SetAnswer("NO");
    // An answer set after the post still reaches the open request, in the next frame processed.
    dispatcher.ProcessQueue();
    EXPECT_TRUE(response.GetResponseId().IsEqual(ZUN::CObjectId("NO")));
    EXPECT_TRUE(IsFinalResponse(response.GetResponseId()));
    // One call for the change to waiting and one for "NO". The frames without an answer notify
    // nobody.
    EXPECT_EQ(a.calls, 2);
    EXPECT_EQ(b.calls, 2);
    EXPECT_EQ(dispatcher.GetOpenCount(), 0u);
    response.Unsubscribe(&a);
    response.Reset();
    EXPECT_TRUE(response.GetResponseId().IsEmpty());
}

TEST(DialogResponse, AnAnswerTheRequestDoesNotAcceptIsNotGivenAndAClosedRequestEnds)
{
    ScriptedMessageDispatcher dispatcher;
    dispatcher.SetAnswer("MAYBE");
    // Without a delay, the refusal of "MAYBE" is the only reason left for the request to stay
    // open.
    dispatcher.SetAnswerDelay(0);
    AsyncMessageResponse response;
    const DialogManager::ExpectedResponses expected{"YES", "NO", "CANCEL"};
    const uint64_t id = dispatcher.PostMessage(ZUN::CObjectId("QuitDialog"), &response, &expected, nullptr, 0);
    dispatcher.ProcessQueue();
    EXPECT_TRUE(response.GetResponseId().IsEqual(kWaitingResponseId));
    // The asker's own response is passed to the close, and it receives the closed id although the
    // last argument is true.
    dispatcher.CloseMessage(id, &response, true);
    EXPECT_TRUE(response.GetResponseId().IsEqual(kClosedResponseId));
    EXPECT_EQ(dispatcher.GetOpenCount(), 0u);
}

TEST(DialogParams, NamesAreKeptInOrderAndBounded)
{
    DialogManager::DialogParams params;
    EXPECT_TRUE(params.Set("PLAYER", ZUN::GVariant()));
    EXPECT_TRUE(params.Set("COUNT", ZUN::GVariant()));
    // Setting a known name again succeeds but adds no entry, so the count stays at 2. An empty
    // name and one of 17 characters are refused.
    EXPECT_TRUE(params.Set("PLAYER", ZUN::GVariant()));
    EXPECT_FALSE(params.Set("", ZUN::GVariant()));
    EXPECT_FALSE(params.Set(std::string(17, 'X'), ZUN::GVariant()));
    EXPECT_EQ(params.Count(), 2u);
    EXPECT_NE(params.Find("COUNT"), nullptr);
    EXPECT_EQ(params.Find("NONE"), nullptr);
}

// A machine with a question state and two states its answers lead to.
struct Named : CFSMState {
    // Only the pointer is kept, so the text must outlive the state. The names used here are string
    // literals.
    const char* name;
    int entries = 0;
    explicit Named(const char* n) : name(n) {}
    const char* GetName() const override { return name; }
    void OnEnter(const char*, ZUN::Metadata::DataPackageClass*) override { ++entries; }
};

// Runs the question state in a real machine, once per answer, with the scripted dispatcher in the
// player's place. The name of the state reached shows which event was posted.
TEST(YesNoCancel, TheAnswerBecomesTheMachinesEventAndNoAnswerPostsNothing)
{
    ScriptedMessageDispatcher dispatcher;
    // The dialog finds its dispatcher through this global setting, so it has to be in place before
    // the machine enters the question.
    SetMessageDispatcher(&dispatcher);
    for (const char* answer : {"YES", "NO", "CANCEL", ""}) {
        // The machine and its states are new for each answer, but the dispatcher is shared and
        // keeps its old requests, so the current one is at the back of its list.
        CFSMMachine machine;
        YesNoCancelDialog question;
        question.SetDialogName("QuitDialog");
        Named yes("Yes"), no("No"), cancel("Cancel");
        machine.AddState(&question);
        machine.AddState(&yes);
        machine.AddState(&no);
        machine.AddState(&cancel);
        question.AddTransition("YES", nullptr, &yes);
        question.AddTransition("NO", nullptr, &no);
        question.AddTransition("CANCEL", nullptr, &cancel);
        machine.SetInitialState(&question);
        machine.Init();
        dispatcher.SetAnswer(answer);
        for (int i = 0; i < 6; ++i) {
            // The dispatcher goes first, so an answer given in this frame can be read by the
            // machine's update in the same frame.
            dispatcher.ProcessQueue();
            while (machine.Update(0.04f)) {
            }
        }
        ASSERT_FALSE(dispatcher.GetRequests().empty());
        EXPECT_TRUE(dispatcher.GetRequests().back().dialog.IsEqual(ZUN::CObjectId("QuitDialog")));
        const std::string expected = answer[0] ? answer : "";
        const std::string now = machine.GetCurrentState() ? machine.GetCurrentState()->GetName() : "";
        if (expected == "YES") EXPECT_EQ(now, "Yes");
        if (expected == "NO") EXPECT_EQ(now, "No");
        if (expected == "CANCEL") EXPECT_EQ(now, "Cancel");
        // With no answer the machine must still be in the question state itself, so the pointers
        // are compared.
        if (expected.empty()) EXPECT_EQ(&question, machine.GetCurrentState());
        machine.GetRootState();
    }
    // The dispatcher is a local object, so the global pointer to it is cleared before it is
    // destroyed.
    SetMessageDispatcher(nullptr);
}

} // namespace
