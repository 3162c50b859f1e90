// The dialog helper: descriptor keys, a trigger event opening its dialog through the
// manager with parameters the query module answers, answers mapped to labels or events, an
// unmapped answer ending without outcome, one dialog at a time, and the withdrawal on exit.
#include "game/dialogs/DialogHelper.h"

#include "game/dialogs/tests/ManagerFixture.h"
#include "game/flow/machine/DataQueryModule.h"
#include "game/flow/machine/MacroController.h"

using namespace DialogTest;

namespace {

// Answers "current.player" and nothing else.
constexpr ZUN::TypeDescriptor kQuestionsType{"Questions", &ZUN::kIDataQueryModuleTypeDescriptor};
class Questions : public IDataQueryModule {
public:
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kQuestionsType; }
    bool Query(const char* question, std::u16string& answer) override
    {
        if (std::string_view(question) != "current.player") return false;
        answer = u"P1";
        return true;
    }
};

// Adds to the manager fixture a helper with one trigger, "Quit", which opens "QuitDialog". "YES"
// is mapped to a label and "NO" to an event, and of its two parameters only "WHO" asks a question
// that the stub module can answer.
struct Helper : Manager {
    DialogHelper helper;
    void SetUp() override
    {
        Manager::SetUp();
        helper.SetDispatcher(&manager);
        helper.SetDialog("Quit", "QuitDialog");
        helper.SetTriggerEvent("ASK_QUIT", "Quit");
        helper.SetParam("Quit", "WHO", "current.player", true);
        helper.SetParam("Quit", "WHERE", "nowhere.known", false);
        EXPECT_TRUE(helper.AddAnswer("Quit.YES", DialogHelper::kFireLabel, "EXIT_GAME", true));
        // The part after the second dot is not kept: the next test finds this answer under the
        // response "NO".
        EXPECT_TRUE(helper.AddAnswer("Quit.NO.ignored", DialogHelper::kSendEvent, "STAY", true));
    }
};

// "Quit" has no dot and "Quit." has nothing after it, so both are refused and the trigger keeps
// the two answers added in SetUp.
TEST_F(Helper, KeysWithoutAResponseAddNothingAndATransitionCarriesNoFlag)
{
    EXPECT_FALSE(helper.AddAnswer("Quit", DialogHelper::kFireLabel, "X", false));
    EXPECT_FALSE(helper.AddAnswer("Quit.", DialogHelper::kFireLabel, "X", false));
    const DialogHelper::DialogTrigger* entry = helper.FindTrigger(ZUN::CObjectId("Quit"));
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->answers.size(), 2u);
    for (const auto& [id, answer] : entry->answers) {
        // Both answers were added with the flag true, but only the one that sends an event keeps
        // it.
        if (answer.response == "YES") EXPECT_FALSE(answer.flag) << "a transition has no flag";
        if (answer.response == "NO") EXPECT_TRUE(answer.flag);
    }
    ZUN::CObjectId found;
    EXPECT_TRUE(helper.FindTriggerByEvent("ASK_QUIT", &found));
    EXPECT_TRUE(found.IsEqual(ZUN::CObjectId("Quit")));
    EXPECT_FALSE(helper.FindTriggerByEvent("ask_quit", &found)) << "events match exactly";
}

TEST_F(Helper, TheMappedAnswerFiresItsLabelAndTheParametersAreAnswered)
{
    Questions questions;
    CMacroController owner;
    // The module is registered with the controller passed to OpenTrigger, which is how the
    // question for "WHO" reaches it.
    ASSERT_TRUE(owner.RegisterModule(&questions));
    ZUN::CObjectId trigger;
    ASSERT_TRUE(helper.FindTriggerByEvent("ASK_QUIT", &trigger));
    ASSERT_TRUE(helper.OpenTrigger(trigger, nullptr, nullptr, &owner));
    // "WHO" becomes "P1", while the module returns false for "nowhere.known", so one parameter
    // remains of the two.
    EXPECT_EQ(helper.GetParams().Count(), 1u) << "no path context: the unanswered parameter is skipped";
    EXPECT_EQ(helper.GetParams().Get("WHO").GetWString(), u"P1");
    EXPECT_FALSE(helper.OpenTrigger(trigger, nullptr, nullptr, &owner)) << "one dialog at a time";
    DialogHelper::DialogOutcome outcome;
    Frame(5);
    EXPECT_FALSE(helper.Poll(&outcome)) << "still waiting";
    EXPECT_TRUE(helper.IsWaiting());
    // The answer is scripted only after the dialog has waited, so the failed poll above cannot be
    // due to a late result.
    manager.SetScriptedAnswer("YES");
    Frame(8);
    ASSERT_TRUE(helper.Poll(&outcome));
    EXPECT_EQ(outcome.kind, DialogHelper::kFireLabel);
    EXPECT_EQ(outcome.outcome, "EXIT_GAME");
    // The outcome has been collected, so the helper no longer counts as waiting.
    EXPECT_FALSE(helper.IsWaiting());
}

TEST_F(Helper, AnotherButtonEndsTheDialogWithoutOutcome)
{
    helper.SetDialog("Other", "QuitDialog");
    EXPECT_TRUE(helper.AddAnswer("Other.YES", DialogHelper::kFireLabel, "EXIT_GAME", false));
    ASSERT_TRUE(helper.OpenTrigger(ZUN::CObjectId("Other"), nullptr, nullptr, nullptr));
    Frame(5);
    ui.Press(); // "NO", the default button: "Other" maps only "YES"
    Frame(8);
    DialogHelper::DialogOutcome outcome;
    // Poll returns false both while a dialog is open and when it ended on an unmapped answer.
    // IsWaiting tells the two apart.
    EXPECT_FALSE(helper.Poll(&outcome));
    EXPECT_FALSE(helper.IsWaiting()) << "ended all the same";
    EXPECT_FALSE(helper.OpenTrigger(ZUN::CObjectId("Unknown"), nullptr, nullptr, nullptr));
}

TEST_F(Helper, CloseAtTheStatesExitDetachesSoNoOutcomeFollows)
{
    ASSERT_TRUE(helper.OpenTrigger(ZUN::CObjectId("Quit"), nullptr, nullptr, nullptr));
    Frame(5);
    // The id is read before Close, to prove that the dialog was really on screen when the helper
    // let go of it.
    const uint64_t request = helper.GetPendingRequest();
    ASSERT_NE(manager.FindShownSlot(request), nullptr);
    helper.Close();
    EXPECT_FALSE(helper.IsWaiting());
    // "YES" is mapped to "EXIT_GAME", so a helper still attached to the request could report that
    // outcome here.
    manager.SetScriptedAnswer("YES");
    Frame(10);
    EXPECT_EQ(manager.GetShownCount(), 0u) << "the dialog went";
    DialogHelper::DialogOutcome outcome;
    EXPECT_FALSE(helper.Poll(&outcome));
    // Open again: a fresh request, answered this time.
    ASSERT_TRUE(helper.OpenTrigger(ZUN::CObjectId("Quit"), nullptr, nullptr, nullptr));
    // The script still says "YES", so the new request is answered without setting it again.
    Frame(10);
    EXPECT_TRUE(helper.Poll(&outcome));
}

} // namespace
