// The academy pages on the sample installation: the academies with their lock and
// description after the saved progress, the challenges' statuses, the academy's label by
// its number, and the challenge picks (a locked one fires nothing).
#include "game/menu/controllers/AcademyController.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "EventSetupTestSupport.h"
#include "game/gamedata/config/AcademyProgress.h"
#include "game/menu/controllers/AcademyChallengesController.h"
#include "game/menu/controllers/AcademyList.h"

namespace {

// The page with a third, open academy after the sample's two.
class ThreeAcademies : public AcademyController {
public:
    using AcademyController::AcademyController;
    // The list is protected, hence the subclass. The new entry lands at position 2, behind the two
    // the page must already hold.
    void AddOpenAcademy() { m_list.Academy.EmplaceBack()->State = DataView::DEFAULT; }
};

} // namespace

using EventSetupTest::EventSetupPages;

// One challenge is run through five saved values, and status, new flag and state are checked for
// each. A saved 0 is the locked case: state 4, status 1 and the lock text in the balloon. A saved
// 2 is open and new, with the same status 0 as a saved 8, so the new flag alone tells those two
// apart.
TEST_F(EventSetupPages, AChallengesStatusFollowsItsSavedProgress)
{
    const DB::Challenge* braking = DB::FindChallenge(ZUN::CObjectId("CHALLENGE_BRAKING"));
    const DB::ChallengeCategory* basics = DB::GetChallengeCategory(0);
    ASSERT_NE(braking, nullptr);
    ASSERT_NE(basics, nullptr);
    const struct {
        int32_t saved;
        int32_t status;
        bool isNew;
        int32_t state;
    } cases[] = {{8, 0, false, 0}, {32, 2, false, 0}, {64, 3, false, 0}, {2, 0, true, 0}, {0, 1, false, 4}};
    for (const auto& c : cases) {
        // Puts the saved value into the failure message, since the same expectations run five
        // times.
        SCOPED_TRACE(c.saved);
        SetProgress(braking->GetId(), c.saved);
        DataView::Challenge card;
        AcademyList::FillChallenge(card, *braking, *basics);
        EXPECT_EQ(card.Status, c.status);
        EXPECT_EQ(card.New, c.isNew);
        EXPECT_EQ(int32_t(card.State), c.state);
        EXPECT_TRUE(card.Name.HasId(ZUN::CObjectId("DB_CHALLENGE_BRAKING"))) << "a locked one keeps its names";
        EXPECT_TRUE(card.BalloonDescription.HasId(ZUN::CObjectId(c.saved == 0 ? "LOCK_TEXT" : "BALLOON_CHALLENGE_SELECTION")));
        EXPECT_TRUE(card.Driver.Key.EqualsName("PILOT_AUBERT"));
        EXPECT_TRUE(card.Stage.Key.EqualsName("TRACK_TEST_UP"));
        EXPECT_TRUE(card.RallyName.HasId(ZUN::CObjectId("DB_RALLY_SAMPLE")));
    }
    // Without saved progress nothing is locked, new or passed.
    GameData::SetCurrentChallengeTable(nullptr);
    DataView::Challenge card;
    AcademyList::FillChallenge(card, *braking, *basics);
    EXPECT_EQ(card.Status, 0);
    EXPECT_EQ(int32_t(card.State), 0);
    EXPECT_FLOAT_EQ(card.TimeToBeat, 0.0f);
}

// An academy has no saved value of its own here: its lock and its new flag follow from its
// challenges. Each sample academy has one challenge, so saving that one value is enough to lock or
// open the whole academy.
TEST_F(EventSetupPages, AnAcademyOfOnlyLockedChallengesIsLockedWithItsLockedDescription)
{
    SetProgress(ZUN::CObjectId("CHALLENGE_BRAKING"), 8);
    SetProgress(ZUN::CObjectId("CHALLENGE_CORNERING"), 0);
    DataView::AcademyList list;
    AcademyList::Fill(list);
    ASSERT_EQ(list.Academy.Count(), 2u);
    EXPECT_EQ(int32_t(list.Academy[0].State), 0);
    EXPECT_TRUE(list.Academy[0].Text.HasId(ZUN::CObjectId("DB_ACADEMY_BASICS")));
    ASSERT_EQ(list.Academy[0].ChallengeList.Challenge.Count(), 1u);
    // Index counts from 1 while the array position counts from 0.
    EXPECT_EQ(list.Academy[0].ChallengeList.Challenge[0].Index, 1);
    EXPECT_EQ(int32_t(list.Academy[1].State), 4);
    EXPECT_TRUE(list.Academy[1].MenuBarDescription.HasId(ZUN::CObjectId("DB_ACADEMY_ADVANCED_LOCKED")));

    SetProgress(ZUN::CObjectId("CHALLENGE_CORNERING"), 2);
    // The same list is filled a second time. Fill must replace the earlier entries: if it
    // appended, position 1 would still be the locked academy and the checks below would fail.
    AcademyList::Fill(list);
    EXPECT_EQ(int32_t(list.Academy[1].State), 0);
    EXPECT_TRUE(list.Academy[1].New);
    EXPECT_TRUE(list.Academy[1].MenuBarDescription.HasId(ZUN::CObjectId("DB_ACADEMY_ADVANCED_DESC")));

    DataView::ChallengeList challenges;
    AcademyList::FillChallengesOf(challenges, 1);
    ASSERT_EQ(challenges.Challenge.Count(), 1u);
    EXPECT_TRUE(challenges.Challenge[0].Key.EqualsName("CHALLENGE_CORNERING"));
    // The list still holds one challenge from the call before, so a number past the last academy
    // must empty it, not leave it as it was.
    AcademyList::FillChallengesOf(challenges, 5);
    EXPECT_EQ(challenges.Challenge.Count(), 0u) << "no such academy";
}

// The events carry positions from 0, the labels numbers from 1: position 2 fires
// "ACADEMY_SELECTED_3". Each confirmation follows a highlight of the same position.
TEST_F(EventSetupPages, ConfirmingAnOpenAcademyFiresItsNumberAndALockedOneNothing)
{
    SetProgress(ZUN::CObjectId("CHALLENGE_BRAKING"), 8);
    SetProgress(ZUN::CObjectId("CHALLENGE_CORNERING"), 0);
    // Built after the progress is saved, since the page's locks come from it.
    ThreeAcademies page(nullptr, &registry, &flow, &owner);
    page.AddOpenAcademy();
    page.HandleEvent("UPDATE_SELECTED_BUTTON", ZUN::GVariant::FromInt(1));
    page.HandleEvent("MenuBarItemSelected", ZUN::GVariant::FromInt(1));
    EXPECT_TRUE(flow.labels.empty()) << "the second academy is locked";
    page.HandleEvent("UPDATE_SELECTED_BUTTON", ZUN::GVariant::FromInt(2));
    page.HandleEvent("MenuBarItemSelected", ZUN::GVariant::FromInt(2));
    page.HandleEvent("UPDATE_SELECTED_BUTTON", ZUN::GVariant::FromInt(0));
    page.HandleEvent("MenuBarItemSelected", ZUN::GVariant::FromInt(0));
    EXPECT_EQ(flow.labels, (std::vector<std::string>{"ACADEMY_SELECTED_3", "ACADEMY_SELECTED_1"}));
    EXPECT_EQ(page.GetAcademySelection(), 0);
}

// Follows one challenge from locked, through new, to picked and then to status 3, on a page that
// reads its academy from the player's choices.
TEST_F(EventSetupPages, TheChallengesPageOpensTheLastChosenAcademyAndPicksOnlyOpenChallenges)
{
    // Player choices that take the challenge.
    struct ChallengeChoices : MenuTestChoices {
        bool SetChallenge(const ZUN::CObjectId& c) override
        {
            challenge = c;
            return true;
        }
        ZUN::CObjectId GetChallengeKey() const override { return challenge; }
        ZUN::CObjectId challenge;
    } picks;
    // The page reaches the choices through this controller instead of the fixture's owner. It
    // holds a pointer to picks, which is declared earlier and so outlives both the controller and
    // the page.
    CMacroController academyMode;
    academyMode.RegisterModule(&picks);
    SetProgress(ZUN::CObjectId("CHALLENGE_BRAKING"), 2);
    SetProgress(ZUN::CObjectId("CHALLENGE_CORNERING"), 0);
    picks.challenge = ZUN::CObjectId("CHALLENGE_CORNERING");

    AcademyChallengesController page(nullptr, &registry, &flow, &academyMode);
    ASSERT_EQ(page.GetChallenges().Challenge.Count(), 1u);
    EXPECT_TRUE(page.GetChallenges().Challenge[0].Key.EqualsName("CHALLENGE_BRAKING")) << "academy 0 at first";
    // A package without a class carries no values, so the academy has to come from the challenge
    // stored in picks: CHALLENGE_CORNERING belongs to academy 1.
    DataPackage none(nullptr);
    page.ReadInputPackage(none);
    EXPECT_EQ(page.GetCurrentAcademy(), 1) << "the academy of the challenge last chosen";
    page.HandleEvent("MenuBarItemSelected", ZUN::GVariant::FromInt(0));
    EXPECT_TRUE(flow.labels.empty()) << "a locked challenge fires nothing";
    EXPECT_TRUE(picks.challenge.EqualsName("CHALLENGE_CORNERING"));

    // The cheats set the highlighted challenge's progress and rebuild the list.
    page.RunCheat(4);
    // Checked in the saved progress and in the page's list, because the cheat has to change both
    // for the next pick to go through.
    EXPECT_TRUE(AcademyProgress::IsChallengeNew(ZUN::CObjectId("CHALLENGE_CORNERING")));
    EXPECT_TRUE(page.GetChallenges().Challenge[0].New);
    page.HandleEvent("MenuBarItemSelected", ZUN::GVariant::FromInt(0));
    ASSERT_EQ(flow.labels.size(), 1u);
    EXPECT_EQ(flow.labels[0], "CHALLENGE_SELECTED");
    EXPECT_FALSE(AcademyProgress::IsChallengeNew(ZUN::CObjectId("CHALLENGE_CORNERING"))) << "seen once picked";
    // Status 3 is what a saved 64 gives in the first test.
    page.RunCheat(6);
    EXPECT_EQ(page.GetChallenges().Challenge[0].Status, 3);
}
