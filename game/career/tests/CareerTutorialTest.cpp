// The tutorial's steps, hints and queries on the fixture career's four steps.
#include <gtest/gtest.h>

#include "CareerFixture.h"
#include "libs/db/CareerRecords.h"

namespace careertest {

using ZUN::CObjectId;

// What the menus' state machine tells its observers.
void ChangeState(PublisherHelper<FSMMenuStateEventsObserver>& publisher, const char* from, const char* to)
{
    // One empty tag array serves both tag arguments, so the state names are all that a step can
    // react to in these tests.
    FSMTagArray tags;
    publisher.NotifyAll(&FSMMenuStateEventsObserver::OnStateChanged, "Career", from, to, tags, tags);
}

// Step_00 leaves on any menu change, while Step_01 waits for OFFICE to SHOP.
TEST_F(CareerModules, AnyStateStepsMoveOnAtEveryMenuChangeOthersOnlyBetweenTheirStates)
{
    ASSERT_TRUE(tutorial->GetCurrentStepId().IsEqual(CObjectId("Step_00")));
    EXPECT_TRUE(tutorial->GetMainMenuButtonList().IsEqual(CObjectId("LIST_MAIN")));
    EXPECT_TRUE(tutorial->ShowTeamName());
    EXPECT_STREQ(tutorial->GetFsmLabel(), "CAREER_HUB");
    ChangeState(menuStates, "MAIN", "OPTIONS");
    ASSERT_TRUE(tutorial->GetCurrentStepId().IsEqual(CObjectId("Step_01")));
    EXPECT_TRUE(tutorial->GetDialog().IsEqual(CObjectId("DIALOG_01")));
    EXPECT_TRUE(tutorial->IsShopLiveryColorAvailable());
    // These two changes each match only half of the pair: the first has the right target but the
    // wrong source, the second the right source but the wrong target. Neither may move the step.
    ChangeState(menuStates, "MAIN", "SHOP");
    ChangeState(menuStates, "OFFICE", "GARAGE");
    EXPECT_TRUE(tutorial->GetCurrentStepId().IsEqual(CObjectId("Step_01")));
    ChangeState(menuStates, "OFFICE", "SHOP");
    EXPECT_TRUE(tutorial->GetCurrentStepId().IsEqual(CObjectId("Step_02")));
    // Leaving Step_01 is what marks the first event as completed, so the step change also alters
    // the career.
    EXPECT_TRUE(career->IsFirstEventCompleted);
}

// Step_00 can be left by its tag as well as by a menu change. The same tag is refused afterwards
// because Step_01 does not wait for it.
TEST_F(CareerModules, ATagMovesOnOnlyTheStepWaitingForIt)
{
    EXPECT_FALSE(tutorial->OnTag(CObjectId("TAG_OTHER")));
    EXPECT_TRUE(tutorial->OnTag(CObjectId("TAG_GO")));
    EXPECT_TRUE(tutorial->GetCurrentStepId().IsEqual(CObjectId("Step_01")));
    EXPECT_FALSE(tutorial->OnTag(CObjectId("TAG_GO")));
}

// Only a running step that the menus finish (the shop step) holds the next event back.
TEST_F(CareerModules, OnlyAStepFinishedInTheMenusBlocksTheNextEvent)
{
    EXPECT_FALSE(tutorial->IsBlocking()) << "the first step moves on with an event";
    // AdvanceStep moves on without any menu change or tag, which lets the test reach a step
    // directly.
    tutorial->AdvanceStep();
    ASSERT_TRUE(tutorial->GetCurrentStepId().IsEqual(CObjectId("Step_01")));
    EXPECT_TRUE(tutorial->IsBlocking());
    tutorial->AdvanceStep();
    EXPECT_FALSE(tutorial->IsBlocking());
    // The step is put back to the one that blocked a moment ago, so the false answer below can
    // only come from the completed flag.
    career->CurrentTutorialStep = CObjectId("Step_01");
    career->IsFirstStepsProgramCompleted = true;
    EXPECT_FALSE(tutorial->IsBlocking()) << "a finished tutorial blocks nothing";
}

TEST_F(CareerModules, TheStepBeforeTheEndCompletesTheFirstSteps)
{
    EXPECT_TRUE(tutorial->IsTutorialActive());
    // The first event completes on the second advance, into Step_02. The tutorial itself ends on
    // the third, into Step_03, although that step still exists and is returned.
    tutorial->AdvanceStep();
    EXPECT_FALSE(career->IsFirstEventCompleted);
    tutorial->AdvanceStep();
    EXPECT_TRUE(career->IsFirstEventCompleted);
    EXPECT_TRUE(tutorial->IsTutorialActive());
    const DB::CareerTutorialStep* last = tutorial->AdvanceStep();
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(last->GetId().IsEqual(CObjectId("Step_03")));
    EXPECT_FALSE(tutorial->IsTutorialActive());
    tutorial->AdvanceStep();
    EXPECT_TRUE(career->IsFirstEventCompleted);
    // Past the last step there is no step: the pages get the empty answers.
    EXPECT_TRUE(tutorial->GetShopButtonList().IsEqual(CObjectId("NONE")));
    // The empty answers differ by type: the button list gives the id NONE, the dialog an empty id
    // and the label a null pointer. A caller has to test each in its own way.
    EXPECT_TRUE(tutorial->GetDialog().IsEmpty());
    EXPECT_EQ(tutorial->GetFsmLabel(), nullptr);
    // HasCurrentStep stays true here, so it does not tell whether a step record is behind the
    // current id. Marking the step as shown fails for want of one.
    EXPECT_TRUE(tutorial->HasCurrentStep());
    EXPECT_FALSE(tutorial->MarkCurrentStepShown());
}

TEST_F(CareerModules, AFirstTimeHintFiresOnceAndOnlyForTheTenHints)
{
    // Asking also records the hint as fired, so the call is not a plain query: the same question
    // gets false the second time.
    EXPECT_TRUE(tutorial->IsFirstTime(CObjectId("FirstTimeShop")));
    EXPECT_FALSE(tutorial->IsFirstTime(CObjectId("FirstTimeShop")));
    EXPECT_TRUE(tutorial->IsFirstTime(CObjectId("FirstTimeQelChampion")));
    EXPECT_FALSE(tutorial->IsFirstTime(CObjectId("DIALOG_00")));
    // An id that is no hint is refused and leaves no trace in the career's list of fired dialogs.
    EXPECT_FALSE(career->IsTutorialDialogFired(CObjectId("DIALOG_00")));
}

TEST_F(CareerModules, AHintShownInTheCareerStaysShownForTheNextModule)
{
    // What a saved career brings back: its list of fired dialogs.
    career->MarkTutorialDialogFired(CObjectId("FirstTimePaintCar"));
    // A second module on the same career finds the hint already fired, because the record lives in
    // the career and not in the module.
    CareerTutorialModule next(career.get(), nullptr);
    EXPECT_FALSE(next.IsFirstTime(CObjectId("FirstTimePaintCar")));
    EXPECT_TRUE(next.IsFirstTime(CObjectId("FirstTimeEvent")));
}

TEST_F(CareerModules, AStepIsShownOnceAndNotAfterTheTutorialEnd)
{
    EXPECT_FALSE(tutorial->IsCurrentStepShown());
    EXPECT_TRUE(tutorial->MarkCurrentStepShown());
    // The result tells whether this call made the change, so a caller can show the step on true
    // and skip it on false.
    EXPECT_FALSE(tutorial->MarkCurrentStepShown());
    EXPECT_TRUE(tutorial->IsCurrentStepShown());
    EXPECT_FALSE(tutorial->IsTutorialOver());
    tutorial->MarkTutorialEnd();
    // Marking the end twice has the same outcome as marking it once.
    tutorial->MarkTutorialEnd();
    EXPECT_TRUE(tutorial->IsTutorialOver());
    // The step was marked as shown above, but once the tutorial is over the answer is false
    // regardless.
    EXPECT_FALSE(tutorial->IsCurrentStepShown());
}

TEST_F(CareerModules, TheQueryAnswersTheDriversAndTeamsNamesExactly)
{
    characters.SetName(ICareerCustomCharactersModule::kDriver, u"Anna");
    team.SetTeamName(u"Blue Comets");
    std::u16string answer;
    ASSERT_TRUE(tutorial->Query("DRIVER_NAME", answer));
    EXPECT_EQ(answer, u"Anna");
    ASSERT_TRUE(tutorial->Query("TEAM_NAME", answer));
    EXPECT_EQ(answer, u"Blue Comets");
    // The keys are case-sensitive.
    EXPECT_FALSE(tutorial->Query("driver_name", answer));
    // The names are held by other modules, which this one cannot reach without a controller, so a
    // known key fails too.
    CareerTutorialModule unowned(career.get(), nullptr);
    EXPECT_FALSE(unowned.Query("DRIVER_NAME", answer));
}

TEST_F(CareerModules, AModuleGoneLeavesTheMenuStatesAlone)
{
    // The publisher outlives the module, so the module must leave it on destruction or the next
    // notification would reach a dead observer. Step_00 would move on any change, so its staying
    // put shows that nobody listened.
    tutorial.reset();
    ChangeState(menuStates, "MAIN", "OPTIONS");
    EXPECT_TRUE(career->CurrentTutorialStep.IsEqual(CObjectId("Step_00")));
}

} // namespace careertest

namespace careertest {

TEST_F(CareerModules, TheTutorialAnswersTheMenusQuestionsThroughTheDataQueryModuleUntilItGoes)
{
    std::u16string answer;
    EXPECT_FALSE(queries.Query("TEAM_NAME", answer)) << "not joined yet";
    // Without a macro controller there is no data-query module to join.
    CareerTutorialModule alone(career.get(), nullptr);
    alone.RegisterAsQueryProvider();
    EXPECT_EQ(queries.GetProviderCount(), 0u);

    tutorial->RegisterAsQueryProvider();
    // Registering again must not add a second entry, or one departure would leave a stale provider
    // behind.
    tutorial->RegisterAsQueryProvider();
    EXPECT_EQ(queries.GetProviderCount(), 1u) << "joined once";
    team.SetTeamName(u"Blue Comets");
    ASSERT_TRUE(queries.Query("TEAM_NAME", answer));
    EXPECT_EQ(answer, u"Blue Comets");
    tutorial.reset();
    EXPECT_EQ(queries.GetProviderCount(), 0u) << "left with the tutorial";
    // The text is preset to show that a failed query leaves the caller's string untouched.
    answer = u"kept";
    EXPECT_FALSE(queries.Query("TEAM_NAME", answer));
    EXPECT_EQ(answer, u"kept");
}

} // namespace careertest
