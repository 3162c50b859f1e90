// The office over the fixture career: what can be negotiated and for how long, the research
// slots, hiring and its price through the year, the "New" marks a level change moves, and
// the wages paid or settled by letting people go.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "CareerFixture.h"
#include "game/gamedata/reflection/NamedIds.h"
#include "libs/db/CareerQueries.h"

namespace careertest {
namespace {

using GameData::CareerIds::kEvent;
using GameData::CareerIds::kGarage;
using GameData::CareerIds::kOffice;
using GameData::CareerIds::kSponsor;
using GameData::CareerIds::kUpgrade;
using ZUN::CObjectId;

// Exercises the office module against the career record it works on: a test changes standing,
// staff or research, then reads the outcome back through the module's answers, the player's money
// and the state flags. SetUp gives no money and reputation 5000, so tests that involve payment set
// their own standing first. People are seated either by Hire, which writes to the staff record
// directly, or by office->HireMember, which also takes the price and moves the "New" marks. Skill
// totals link the tests: the first decides what can be researched, the second shortens it, the
// third opens research slots.
class CareerOffice : public CareerModules {
protected:
    void SetUp() override
    {
        CareerModules::SetUp();
        // Every member slot open, the first day of the career year.
        SetStanding(0, 5000);
        // Contract prices fall as the year passes, so the hiring tests rely on this day: Dupont
        // then costs the full 1200.
        career->CurrentDate.Set(1, 1, 2011);
    }
    // The flag is stored under the event's index in the database, not under its id, hence the
    // lookup.
    bool EventIsNew(const char* event) const
    {
        return career->EventsState.Get(GameData::CareerIds::kNew, int32_t(DB::GetCareerEventIndex(CObjectId(event))));
    }
    // Goes past HireMember and its payment, so a test can raise the skill totals with the 0 money
    // SetUp leaves. The member has to belong to the department given as category.
    void Hire(const CObjectId& category, int32_t slot, const char* member)
    {
        career->m_CareerOffice.Staffs.Hire(category, CObjectId(member), size_t(slot));
    }
};

TEST_F(CareerOffice, ANewCareerHasFourMemberSlotsPerDepartmentAndTheHeadsSkills)
{
    EXPECT_EQ(office->GetMemberSlotCount(kOffice), 4);
    EXPECT_EQ(office->GetMemberSlotCount(kGarage), 4);
    // A department the career does not know answers 0, here for slots and further down for skills,
    // rather than failing.
    EXPECT_EQ(office->GetMemberSlotCount(CObjectId("KITCHEN")), 0);
    EXPECT_TRUE(office->IsMemberSlotEmpty(kOffice, 0));
    EXPECT_FALSE(office->HasAnyStaffMember());
    // The team manager (3, 2, 1) and the chief engineer (3, 2, 2).
    EXPECT_EQ(office->GetSkillTotal1(kOffice), 3);
    EXPECT_EQ(office->GetSkillTotal2(kOffice), 2);
    EXPECT_EQ(office->GetSkillTotal3(kOffice), 1);
    // The overall skill is the sum of the three: 3 + 2 + 2 = 7.
    EXPECT_EQ(office->GetOverallSkill(kGarage), 7);
    // The bonus counters raise both departments at once.
    office->IncreaseSkillBonus2();
    EXPECT_EQ(office->GetSkillTotal2(kOffice), 3);
    EXPECT_EQ(office->GetSkillTotal2(kGarage), 3);
    EXPECT_EQ(office->GetSkillTotal1(CObjectId("KITCHEN")), 0);
    // The same 52 steps divide the year when a contract is priced.
    EXPECT_EQ(office->GetStepsPerYear(), 52u);
}

TEST_F(CareerOffice, WhatIsUnlockedAndNegotiableByKind)
{
    struct Case {
        const char* what;
        CObjectId kind;
        const char* item;
        bool unlocked;
        bool negotiable;
    };
    // The office at PR 5 (manager 3 + Dupont 2).
    Hire(kOffice, 0, "STAFF_DUPONT");
    // Unlocked and negotiable are separate answers: the event behind a reputation is unlocked yet
    // cannot be negotiated, while no row is negotiable without being unlocked. The last row shows
    // that the kind counts too, since SPONSOR_FUEL is known only as a sponsor.
    const Case cases[] = {
        {"a sponsor without tokens", kSponsor, "SPONSOR_FUEL", true, true},
        {"a sponsor behind a locked token", kSponsor, "SPONSOR_TYRES", false, false},
        {"an event asking PR 5", kEvent, "EVENT_NEGOTIATED", true, true},
        {"an event asking PR 3 and no reputation", kEvent, "EVENT_QEL_CHAMP", true, true},
        {"an event asking reputation, whatever the PR", kEvent, "EVENT_BEHIND_REPUTATION", true, false},
        {"an event asking no PR", kEvent, "EVENT_SAMPLE_RALLY", false, false},
        {"an unknown sponsor", kSponsor, "SPONSOR_NONE", false, false},
        {"another kind", CObjectId("Livery"), "SPONSOR_FUEL", false, false},
    };
    for (const Case& c : cases) {
        // The third id is the car. Sponsors and events have none, so it stays empty; an upgrade
        // would be refused without it.
        EXPECT_EQ(office->IsItemUnlocked(c.kind, CObjectId(c.item), CObjectId()), c.unlocked) << c.what;
        EXPECT_EQ(office->CanStartResearch(c.kind, CObjectId(c.item), CObjectId()), c.negotiable) << c.what;
    }
    // Unlocking the token opens the sponsor; its PR 3 is reached.
    career->UnlockableTokensStatus.Set(GameData::CareerIds::kUnlocked,
                                       int32_t(DB::GetCareerTokenIndex(CObjectId("TOKEN_ROOKIE_DONE"))), true);
    EXPECT_TRUE(office->CanStartResearch(kSponsor, CObjectId("SPONSOR_TYRES"), CObjectId()));
    // Once researched, nothing more to negotiate.
    career->SponsorsState.Set(GameData::CareerIds::kResearched, int32_t(DB::GetCareerSponsorIndex(CObjectId("SPONSOR_FUEL"))),
                              true);
    // Obtained is read from the researched flag just set; no negotiation has to have run.
    EXPECT_TRUE(office->IsItemObtained(kSponsor, CObjectId("SPONSOR_FUEL"), CObjectId()));
    EXPECT_FALSE(office->CanStartResearch(kSponsor, CObjectId("SPONSOR_FUEL"), CObjectId()));
}

// The sample's championship asks PR alone: a new career's office (its manager's PR 3)
// negotiates it, and the event opens in the calendar once the negotiation's last week has run,
// not a week before.
TEST_F(CareerOffice, TheChampionshipOpensOnceItsNegotiationHasRunItsWeeks)
{
    const CObjectId event("EVENT_QEL_CHAMP"), none;
    // Guards the fixture data: if this event asked reputation as well, the test would no longer
    // show that PR alone is enough.
    ASSERT_EQ(DB::FindCareerEvent(event)->m_iMinimumReputation, 0);
    EXPECT_FALSE(unlocks.IsEventUnlocked(event));
    ASSERT_TRUE(office->CanStartResearch(kEvent, event, none));
    office->StartResearch(kOffice, kEvent, event, none);
    ASSERT_TRUE(office->IsInResearch(kEvent, event, none));
    const int32_t weeks = office->GetResearchDuration(kOffice, kEvent, event, none);
    // With a single week the first advance would be of 0 weeks, and the check made a week before
    // the end would prove nothing.
    ASSERT_GT(weeks, 1);
    // Time passes on the record itself; the office and the unlocks then both see the result
    // without being told.
    career->m_CareerOffice.AdvanceAllResearch(weeks - 1);
    EXPECT_FALSE(unlocks.IsEventUnlocked(event)) << "a week to go";
    career->m_CareerOffice.AdvanceAllResearch(1);
    EXPECT_FALSE(office->IsInResearch(kEvent, event, none));
    EXPECT_TRUE(office->IsItemObtained(kEvent, event, none));
    EXPECT_TRUE(unlocks.IsEventUnlocked(event));
    EXPECT_FALSE(office->CanStartResearch(kEvent, event, none)) << "nothing more to negotiate";
}

TEST_F(CareerOffice, ANegotiationLastsItsResearchTimeLessTheNegotiationTotalAndAtLeastAWeek)
{
    Hire(kOffice, 0, "STAFF_DUPONT"); // negotiation 2 + 3
    ASSERT_EQ(office->GetSkillTotal2(kOffice), 5);
    // The floor of one week applies here: the total of 5 would leave less than one or exactly one.
    EXPECT_EQ(office->GetResearchDuration(kOffice, kEvent, CObjectId("EVENT_NEGOTIATED"), CObjectId()), 1);
    // 8 weeks of research time less the negotiation total of 5 leaves 3.
    EXPECT_EQ(office->GetResearchDuration(kOffice, kEvent, CObjectId("EVENT_LONG_TALKS"), CObjectId()), 3);
    // An event the database lacks gets the one-week minimum, so a duration alone does not show
    // that the event exists.
    EXPECT_EQ(office->GetResearchDuration(kOffice, kEvent, CObjectId("EVENT_NONE"), CObjectId()), 1);

    // A negotiation costs nothing and fills the first free slot.
    SetStanding(100, 5000);
    // The 100 put in beforehand would reveal a charge, which a balance of 0 could not show as
    // clearly.
    office->StartResearch(kOffice, kEvent, CObjectId("EVENT_LONG_TALKS"), CObjectId());
    EXPECT_EQ(career->PlayerState.Money, 100);
    EXPECT_TRUE(office->IsResearchSlotBusy(kOffice, 0));
    EXPECT_TRUE(office->IsInResearch(kEvent, CObjectId("EVENT_LONG_TALKS"), CObjectId()));
    CareerResearchSlotInfo info;
    ASSERT_TRUE(office->FindResearch(kOffice, CObjectId("EVENT_LONG_TALKS"), CObjectId(), info));
    EXPECT_EQ(info.TotalWeek, 3);
    // No week has been advanced since the start, so the weeks left still equal the total.
    EXPECT_EQ(info.WeeksLeft, 3);
    EXPECT_EQ(info.ItemType, kEvent);
}

TEST_F(CareerOffice, ResearchSlotsOpenWithTheThirdSkillTotal)
{
    // Office efficiency 1 opens one slot of four; 10 opens two.
    EXPECT_EQ(office->GetResearchSlotCount(kOffice), 4);
    EXPECT_FALSE(office->IsResearchSlotLocked(kOffice, 0));
    EXPECT_TRUE(office->IsResearchSlotLocked(kOffice, 1));
    // The slot count includes locked slots; the free count takes only those both unlocked and
    // idle, so 4 slots give 1 free.
    EXPECT_EQ(office->GetFreeResearchSlotCount(kOffice), 1);
    // Nine single steps raise the efficiency from 1 to 10.
    for (int i = 0; i < 9; ++i) office->IncreaseSkillBonus3();
    EXPECT_FALSE(office->IsResearchSlotLocked(kOffice, 1));
    EXPECT_TRUE(office->IsResearchSlotLocked(kOffice, 2)) << "the table's entries grant two slots at most";
    EXPECT_EQ(office->GetFreeResearchSlotCount(kOffice), 2);

    // With every open slot busy a start does nothing.
    office->StartResearch(kOffice, kSponsor, CObjectId("SPONSOR_FUEL"), CObjectId());
    // StartResearch does not repeat CanStartResearch's PR check for a negotiation: the office is
    // at PR 3 here and this event asks 5, yet it takes the second open slot. The event after it is
    // dropped for want of a slot, without any return value to tell.
    office->StartResearch(kOffice, kEvent, CObjectId("EVENT_NEGOTIATED"), CObjectId());
    office->StartResearch(kOffice, kEvent, CObjectId("EVENT_LONG_TALKS"), CObjectId());
    EXPECT_EQ(office->GetFreeResearchSlotCount(kOffice), 0);
    EXPECT_FALSE(office->IsInResearch(kEvent, CObjectId("EVENT_LONG_TALKS"), CObjectId()));
}

TEST_F(CareerOffice, AnUpgradeInResearchForAnotherCarDoesNotHideItsResearchForThisOne)
{
    GameData::CareerOffice& record = career->m_CareerOffice;
    const CObjectId engine("UPGRADE_ENGINE");
    // Written straight to the record, with the 4 weeks given by hand, so neither the price nor the
    // level's required points come into play.
    record.StartDepartmentResearch(kGarage, kUpgrade, engine, 4, CObjectId("CAREER_CAR_A1"));
    record.StartDepartmentResearch(kGarage, kUpgrade, engine, 4, CObjectId("CAREER_CAR_B4"));
    // An empty car id means research of this upgrade for whichever car.
    EXPECT_TRUE(office->IsInResearch(kUpgrade, engine, CObjectId()));
    EXPECT_TRUE(office->IsInResearch(kUpgrade, engine, CObjectId("CAREER_CAR_A1")));
    // The slot for the other car comes first and must not end the search, or this second research
    // would go unseen.
    EXPECT_TRUE(office->IsInResearch(kUpgrade, engine, CObjectId("CAREER_CAR_B4")));
    EXPECT_FALSE(office->IsInResearch(kUpgrade, engine, CObjectId("CAREER_FIX_1")));
    // Leaving the car open does not loosen the item: it still has to match.
    EXPECT_FALSE(office->IsInResearch(kUpgrade, CObjectId("UPGRADE_BRAKES"), CObjectId()));
}

TEST_F(CareerOffice, AnUpgradeLevelIsPaidWhenItsResearchStartsAndNeverWithoutTheMoney)
{
    const CObjectId engine("UPGRADE_ENGINE");
    const CObjectId car("CAREER_CAR_A1");
    // The car starts at level 1 of 3; level 2 costs 5000, takes 14 weeks less development 2.
    ASSERT_EQ(cars.GetUpgradeLevel(car, engine), 1);
    EXPECT_TRUE(office->IsItemUnlocked(kUpgrade, engine, car));
    EXPECT_TRUE(office->HasNextUpgradeLevel(kUpgrade, engine, car));
    EXPECT_FALSE(office->CanStartResearch(kUpgrade, engine, car)) << "research 3 of the 5 points level 2 asks";
    // Two steps bring the garage's research from 3 to the 5 points asked. The development skill is
    // a separate total and stays at 2, which the duration below depends on.
    office->IncreaseSkillBonus1();
    office->IncreaseSkillBonus1();
    EXPECT_TRUE(office->CanStartResearch(kUpgrade, engine, car));
    // One short of the price of 5000. The refusal has to leave both the slot and the money
    // untouched.
    SetStanding(4999, 5000);
    office->StartResearch(kGarage, kUpgrade, engine, car);
    EXPECT_FALSE(office->IsResearchSlotBusy(kGarage, 0));
    EXPECT_EQ(career->PlayerState.Money, 4999);
    SetStanding(6000, 5000);
    office->StartResearch(kGarage, kUpgrade, engine, car);
    EXPECT_EQ(career->PlayerState.Money, 1000);
    CareerResearchSlotInfo info;
    ASSERT_TRUE(office->FindResearch(kGarage, engine, car, info));
    // 14 weeks less the development total of 2.
    EXPECT_EQ(info.TotalWeek, 12);
    EXPECT_FALSE(office->IsItemUnlocked(kUpgrade, engine, CObjectId())) << "an upgrade needs its car";
}

TEST_F(CareerOffice, AContractCostsTheShareOfTheYearLeft)
{
    const CObjectId dupont("STAFF_DUPONT"); // 1200 a year
    struct Case {
        uint8_t day, month;
        uint16_t year;
        int32_t cost;
    };
    // The price is the yearly wage times the steps left over 52: on 1 July 1200 * 26 / 52 = 600.
    // The year is compared as well as the day, so 2 March 2012 costs nothing although it falls
    // early in its own year.
    const Case cases[] = {
        {1, 1, 2011, 1200},  // the first day: the whole price
        {1, 7, 2011, 600},   // day 182: 26 of 52 steps gone
        {31, 12, 2011, 0},   // day 365: past the last step
        {15, 8, 2010, 1200}, // before the career year: the whole price
        {2, 3, 2012, 0},     // after it: nothing
    };
    for (const Case& c : cases) {
        career->CurrentDate.Set(c.day, c.month, c.year);
        // The casts to int make the failure message print numbers, since a uint8_t is streamed as
        // a character.
        EXPECT_EQ(office->GetHireCost(kOffice, dupont), c.cost) << int(c.day) << "/" << int(c.month) << "/" << c.year;
    }
    EXPECT_EQ(office->GetHireCost(kGarage, dupont), 0) << "not a mechanic";
}

TEST_F(CareerOffice, HiringTakesTheExactPriceAndAnOccupantCountsAsFired)
{
    SetStanding(1200, 5000);
    // Refused before payment: the next hire still finds the whole 1200.
    EXPECT_FALSE(office->HireMember(kOffice, 2, CObjectId("STAFF_DUPONT"))) << "no slot of number 3";
    EXPECT_TRUE(office->HireMember(kOffice, 0, CObjectId("STAFF_DUPONT")));
    EXPECT_EQ(career->PlayerState.Money, 0);
    EXPECT_TRUE(office->IsMemberHired(kOffice, CObjectId("STAFF_DUPONT")));
    EXPECT_TRUE(office->HasAnyStaffMember());
    EXPECT_FALSE(office->HireMember(kOffice, 1, CObjectId("STAFF_THIRTY"))) << "no money left";
    SetStanding(30, 5000);
    // The slot is still Dupont's. The newcomer takes it over for exactly 30, and Dupont leaves as
    // if fired.
    EXPECT_TRUE(office->HireMember(kOffice, 0, CObjectId("STAFF_THIRTY")));
    EXPECT_EQ(office->GetFiredMemberCount(), 1);
    EXPECT_FALSE(office->IsMemberHired(kOffice, CObjectId("STAFF_DUPONT")));
    // The second slot needs reputation 1000.
    SetStanding(5000, 999);
    // 999 is one below the limit, so with 5000 in hand the lock alone is what refuses the hire.
    EXPECT_TRUE(office->IsMemberSlotLocked(kOffice, 1));
    EXPECT_FALSE(office->HireMember(kOffice, 1, CObjectId("STAFF_FIFTY")));
    EXPECT_FALSE(office->FireMember(kOffice, 1));
}

TEST_F(CareerOffice, TheNextContractsReputationIsTheLowestAboveThePlayers)
{
    // A value no contract asks, so that an untouched output can be told from a written one.
    int32_t reputation = -7;
    SetStanding(0, 0);
    EXPECT_TRUE(office->GetNextMemberReputation(kOffice, reputation));
    EXPECT_EQ(reputation, 900);
    EXPECT_TRUE(office->GetNextMemberReputation(kGarage, reputation));
    EXPECT_EQ(reputation, 1200);
    ZUN::CGrowableArray<CObjectId> hireable;
    EXPECT_EQ(office->GetHireableMembers(kGarage, hireable), 3);
    SetStanding(0, 5000);
    reputation = -7;
    EXPECT_FALSE(office->GetNextMemberReputation(kOffice, reputation));
    EXPECT_EQ(reputation, -7) << "left as it was";
    // One more than at reputation 0: the mechanic behind the 1200 reported above.
    EXPECT_EQ(office->GetHireableMembers(kGarage, hireable), 4);
}

TEST_F(CareerOffice, FiringBelowAnEventsPrClearsItsNewMarkAndHiringBackSetsIt)
{
    SetStanding(5000, 5000);
    ASSERT_FALSE(EventIsNew("EVENT_NEGOTIATED"));
    // A mark is set when the PR asked lies above the old total and within the new one. Going from
    // 3 to 5 therefore marks the events asking more than 3, not the one asking exactly 3.
    ASSERT_TRUE(office->HireMember(kOffice, 0, CObjectId("STAFF_DUPONT"))); // PR 3 -> 5
    EXPECT_TRUE(EventIsNew("EVENT_NEGOTIATED"));
    EXPECT_TRUE(EventIsNew("EVENT_LONG_TALKS"));
    EXPECT_FALSE(EventIsNew("EVENT_QEL_CHAMP")) << "its PR 3 was reached before";
    ASSERT_TRUE(office->FireMember(kOffice, 0));
    EXPECT_FALSE(EventIsNew("EVENT_NEGOTIATED"));
    // An event in negotiation is left alone.
    office->StartResearch(kOffice, kEvent, CObjectId("EVENT_LONG_TALKS"), CObjectId());
    ASSERT_TRUE(office->HireMember(kOffice, 0, CObjectId("STAFF_DUPONT")));
    EXPECT_TRUE(EventIsNew("EVENT_NEGOTIATED"));
    EXPECT_FALSE(EventIsNew("EVENT_LONG_TALKS"));
    // Dismissal by id, not by slot, has the same effects as firing: the mark goes and the count
    // rises to 2.
    office->DismissMember(kOffice, CObjectId("STAFF_DUPONT"));
    EXPECT_FALSE(EventIsNew("EVENT_NEGOTIATED"));
    EXPECT_EQ(office->GetFiredMemberCount(), 2);
    EXPECT_EQ(stats->TeamEfficiencyLevel, 1) << "the statistics are refreshed";
}

TEST_F(CareerOffice, ShortWagesLetTheDearestGoThenTheRestIsPaid)
{
    struct Case {
        const char* what;
        std::vector<std::pair<CObjectId, const char*>> people;
        int32_t money;
        std::vector<const char*> gone;
        int32_t moneyLeft;
        bool someoneStays;
    };
    // People go one at a time until the money covers the remaining wages. In the second row 100 is
    // owed against 60; without the 50 it is 50, leaving 10. In the last, 100 falls to 50, then 20,
    // still above 10, so the last one goes too and the 10 is kept.
    const Case cases[] = {
        {"enough money: everyone paid", {{kGarage, "MECHANIC_FIFTY"}, {kOffice, "STAFF_THIRTY"}}, 100, {}, 20, true},
        {"50, 30, 20 against 60: the 50 goes",
         {{kGarage, "MECHANIC_FIFTY"}, {kOffice, "STAFF_THIRTY"}, {kGarage, "MECHANIC_TWENTY"}},
         60,
         {"MECHANIC_FIFTY"},
         10,
         true},
        {"equal wages: the office's first, though its skills are higher",
         {{kGarage, "MECHANIC_FIFTY"}, {kOffice, "STAFF_FIFTY"}},
         50,
         {"STAFF_FIFTY"},
         0,
         true},
        {"too little for anyone: everybody goes and nothing is owed",
         {{kOffice, "STAFF_FIFTY"}, {kOffice, "STAFF_THIRTY"}, {kGarage, "MECHANIC_TWENTY"}},
         10,
         {"STAFF_FIFTY", "STAFF_THIRTY", "MECHANIC_TWENTY"},
         10,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rows share one test body, so the career is rebuilt by hand; otherwise staff and the
        // fired count would carry over.
        TearDown();
        SetUp();
        int32_t slot[2] = {0, 0};
        // The comparison picks the counter, 0 for the office and 1 for the garage, so each
        // department fills its own slots from 0.
        for (const auto& [category, member] : c.people) Hire(category, slot[category.IsEqual(kGarage)]++, member);
        SetStanding(c.money, 5000);
        // Asked before paying, because it must work out the dismissals without carrying them out.
        EXPECT_EQ(office->CanPaySalariesAfterDismissals(), c.someoneStays);
        EXPECT_EQ(career->PlayerState.Money, c.money) << "asking changes nothing";
        office->PaySalaries();
        for (const auto& [category, member] : c.people) {
            // The capture names member anew because C++17 does not let a lambda capture a
            // structured binding directly.
            const bool gone = std::find_if(c.gone.begin(), c.gone.end(), [&member = member](const char* g) {
                                  return CObjectId(g).IsEqual(CObjectId(member));
                              }) != c.gone.end();
            EXPECT_EQ(office->IsMemberHired(category, CObjectId(member)), !gone) << member;
        }
        EXPECT_EQ(career->PlayerState.Money, c.moneyLeft);
        EXPECT_EQ(office->GetFiredMemberCount(), int32_t(c.gone.size()));
    }
}

TEST(CareerDismissalCandidates, EachNarrowingStepWorksOnTheSelectedOnly)
{
    CareerDismissalCandidates list;
    EXPECT_EQ(list.SelectNext(), -1);
    EXPECT_EQ(list.GetEntry(0), nullptr);
    list.Add({CObjectId("A"), kGarage, 50, 3, true});
    list.Add({CObjectId("B"), kOffice, 40, 1, true});
    list.Add({CObjectId("C"), kGarage, 50, 3, true});
    // Office people elsewhere in the list must not empty a garage-only selection.
    EXPECT_EQ(list.SelectNext(), 2) << "equal wage and skills: the last";
    // SelectNext narrows the selection as it works, so everything is selected again before the
    // steps are run one by one.
    list.SetAllSelected(true);
    list.KeepHighestSalary();
    // B is the only office member but lost its selection to the higher wages, so the preference
    // finds nobody and leaves A and C selected.
    list.PreferOfficeStaff();
    EXPECT_EQ(list.CountSelected(), 2u);
    list.RemoveAt(2);
    // With C gone, A at 50 still outranks B at 40.
    EXPECT_EQ(list.SelectNext(), 0);
    EXPECT_EQ(list.FindFirstSelected()->Member, CObjectId("A"));
}

} // namespace
} // namespace careertest

namespace careertest {

// Nothing is hired or researched here: the flags are those a fresh career starts with. The local
// sponsor therefore counts as obtained from the first day and leaves nothing to negotiate.
TEST_F(CareerModules, ANewCareerHasTheSponsorsItsOfficeWinsWithoutResearchAlreadyResearched)
{
    // The team manager's PR 3 alone: the local sponsor asks 2 and no research; the tyre
    // maker asks 3, which is not below it; the fuel maker needs weeks of research.
    ASSERT_EQ(career->GetOfficePR(), 3);
    const struct {
        const char* sponsor;
        bool researched;
    } cases[] = {{"SPONSOR_LOCAL", true}, {"SPONSOR_TYRES", false}, {"SPONSOR_FUEL", false}};
    for (const auto& c : cases)
        EXPECT_EQ(career->SponsorsState.Get(GameData::CareerIds::kResearched,
                                            int32_t(DB::GetCareerSponsorIndex(CObjectId(c.sponsor)))),
                  c.researched)
            << c.sponsor;
    EXPECT_TRUE(office->IsItemObtained(kSponsor, CObjectId("SPONSOR_LOCAL"), CObjectId()));
}

} // namespace careertest
