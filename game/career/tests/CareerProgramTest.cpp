// The season over the fixture career: the two event slots, what comes next in the calendar,
// the programme's choice and its start reward, and the show room's event entry.
#include <gtest/gtest.h>

#include "CareerFixture.h"
#include "game/gamedata/containers/CareerEventContainer.h"
#include "game/gamedata/reflection/NamedIds.h"
#include "game/gamedata/reflection/TypeDescriptors.h"

namespace careertest {
namespace {

using ZUN::CObjectId;

class CareerProgram : public CareerModules {
protected:
    // The event in the slot, its container taken but not yet stepped into.
    void Take(int32_t slot, const char* event)
    {
        GameData::CareerEventEvolution& evolution = career->GetEventEvolution(slot == 1);
        evolution.EventId = CObjectId(event);
        ASSERT_NE(evolution.TakeContainer(), nullptr);
    }
};

TEST_F(CareerProgram, EventsFillThePrimaryThenTheSecondarySlotAndAThirdStartAnswersOne)
{
    EXPECT_EQ(program.GetCurrentEventId(), CObjectId());
    EXPECT_GE(program.StartEvent(CObjectId("EVENT_SAMPLE_RALLY")), GameData::EventContainer::kNoRace);
    EXPECT_TRUE(program.IsEventRunning(CObjectId("EVENT_SAMPLE_RALLY")));
    EXPECT_EQ(program.GetCurrentEventId(), CObjectId("EVENT_SAMPLE_RALLY"));
    EXPECT_TRUE(program.IsCurrentContainerOfKind(GameData::kCareerEventContainerType.GetId()));
    EXPECT_FALSE(program.IsCurrentContainerOfKind(CObjectId("Garage")));

    EXPECT_GE(program.StartEvent(CObjectId("EVENT_EARLY_RALLY")), GameData::EventContainer::kNoRace);
    EXPECT_EQ(career->SecondaryEventEvolution.EventId, CObjectId("EVENT_EARLY_RALLY"));
    EXPECT_EQ(program.GetCurrentEventId(), CObjectId("EVENT_EARLY_RALLY")) << "the secondary event is the current one";
    const int32_t index = career->GetCurrentEventIndex();

    EXPECT_EQ(program.StartEvent(CObjectId("EVENT_LATE_RALLY")), 1);
    EXPECT_FALSE(program.IsEventRunning(CObjectId("EVENT_LATE_RALLY")));
    EXPECT_EQ(career->PrimaryEventEvolution.EventId, CObjectId("EVENT_SAMPLE_RALLY"));
    EXPECT_EQ(career->SecondaryEventEvolution.EventId, CObjectId("EVENT_EARLY_RALLY"));
    EXPECT_EQ(career->GetCurrentEventIndex(), index);
    EXPECT_EQ(program.StartNextRace(CObjectId("EVENT_LATE_RALLY")), -1) << "in neither slot";
}

TEST_F(CareerProgram, TheNextEventIsTheOneWhoseRallyComesFirstAndTiesGoToThePrimary)
{
    struct Case {
        const char* what;
        const char* primary;
        const char* secondary;
        const char* next;
    };
    // The sample rally runs on 21 January; the early one a week before, the late one after.
    const Case cases[] = {
        {"the secondary earlier", "EVENT_SAMPLE_RALLY", "EVENT_EARLY_RALLY", "EVENT_EARLY_RALLY"},
        {"the secondary later", "EVENT_SAMPLE_RALLY", "EVENT_LATE_RALLY", "EVENT_SAMPLE_RALLY"},
        {"the same day", "EVENT_SAMPLE_RALLY", "EVENT_NEGOTIATED", "EVENT_SAMPLE_RALLY"},
        {"the programme's first event earlier than the primary", "EVENT_LATE_RALLY", nullptr, "EVENT_SAMPLE_RALLY"},
        {"the primary earlier than the programme's", "EVENT_EARLY_RALLY", nullptr, "EVENT_EARLY_RALLY"},
        {"nothing running: the programme's", nullptr, nullptr, "EVENT_SAMPLE_RALLY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        program.SelectProgram(CObjectId("PROGRAM_ROOKIE"));
        if (c.primary) Take(0, c.primary);
        if (c.secondary) Take(1, c.secondary);
        CObjectId event, race;
        program.GetNextEvent(event, race);
        EXPECT_EQ(event, CObjectId(c.next));
        const DB::CareerEvent* record = DB::FindCareerEvent(event);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(race, record->m_oRallyId);
    }
}

TEST_F(CareerProgram, ChoosingAProgrammeStartsBeforeItsFirstEventAndGrantsItsStartReward)
{
    SetStanding(0, 0);
    career->CurrentEventIndex = 4;
    program.SelectProgram(CObjectId("PROGRAM_ROOKIE"));
    EXPECT_EQ(program.GetSelectedProgram(), CObjectId("PROGRAM_ROOKIE"));
    EXPECT_EQ(career->GetCurrentEventIndex(), -1);
    EXPECT_EQ(career->PlayerState.Money, 1000);
    EXPECT_EQ(career->PlayerState.Reputation, 10);
    GameData::DynamicDate date;
    ASSERT_TRUE(program.GetNextEventDate(date));
    EXPECT_EQ(date.m_ucDay, 21);
    EXPECT_EQ(date.m_ucMonth, 1);
    EXPECT_EQ(date.m_usYear, 2011);
    EXPECT_TRUE(program.IsNextEventQel());
    EXPECT_FALSE(program.IsSeasonOver());

    // Moving on to the second event, the rookie season's championship, which starts on the
    // sample rally's date, then to the third, the QEL cars' championship, which starts on the
    // coast rally's.
    career->CurrentDate.Set(1, 1, 2011);
    EXPECT_TRUE(program.AdvanceToNextEvent());
    EXPECT_EQ(career->GetCurrentEventIndex(), 0);
    EXPECT_EQ(program.GetCurrentDate().m_ucDay, 21);
    EXPECT_EQ(program.GetCurrentDate().m_ucMonth, 1);
    career->CurrentDate.Set(1, 1, 2011);
    EXPECT_TRUE(program.AdvanceToNextEvent());
    EXPECT_EQ(career->GetCurrentEventIndex(), 1);
    EXPECT_EQ(program.GetCurrentDate().m_ucDay, 11);
    EXPECT_EQ(program.GetCurrentDate().m_ucMonth, 3);
    // Past the last event nothing comes next and the season is over.
    EXPECT_FALSE(program.AdvanceToNextEvent());
    EXPECT_TRUE(program.IsSeasonOver());
}

TEST_F(CareerProgram, GivingUpARunningEventFreesItsSlotAndKeepsTheProgrammesNextEvent)
{
    // The programme's first event started: it is the current one and holds its place.
    program.SelectProgram(CObjectId("PROGRAM_ROOKIE"));
    ASSERT_GE(program.StartEvent(CObjectId("EVENT_SAMPLE_RALLY")), GameData::EventContainer::kNoRace);
    ASSERT_EQ(career->GetCurrentEventIndex(), 0);
    CObjectId event, race;
    program.GetNextEvent(event, race);
    ASSERT_EQ(event, CObjectId("EVENT_SAMPLE_RALLY"));

    // Given up, its slot is free and the programme's second event comes next, not its third.
    EXPECT_TRUE(program.AdvanceToNextEvent());
    EXPECT_FALSE(program.IsEventRunning(CObjectId("EVENT_SAMPLE_RALLY")));
    EXPECT_EQ(career->PrimaryEventEvolution.EventContainer, nullptr);
    EXPECT_EQ(career->GetCurrentEventIndex(), 0);
    program.GetNextEvent(event, race);
    const DB::CareerRaceProgram* rookie = DB::FindCareerRaceProgram(CObjectId("PROGRAM_ROOKIE"));
    ASSERT_NE(rookie, nullptr);
    ASSERT_GE(rookie->m_aCareerEvent.Count(), 2u);
    EXPECT_EQ(event, rookie->m_aCareerEvent[1]);
    EXPECT_NE(event, CObjectId("EVENT_SAMPLE_RALLY"));

    // The next give-up, of an event not yet started, moves the programme on.
    EXPECT_TRUE(program.AdvanceToNextEvent());
    EXPECT_EQ(career->GetCurrentEventIndex(), 1);
}

TEST_F(CareerProgram, SponsorsAndTheCarBelongToTheCurrentSlotOrThePrimaryOne)
{
    const CObjectId tyres("SPONSOR_TYRES");
    program.SetPrimarySponsor(tyres, false);
    EXPECT_EQ(career->PrimaryEventEvolution.PrimarySponsor, tyres) << "no event: the primary slot";
    EXPECT_EQ(program.GetPrimarySponsor(), tyres);
    EXPECT_NE(career->SelectedPrimarySponsor, tyres);
    Take(0, "EVENT_SAMPLE_RALLY");
    Take(1, "EVENT_EARLY_RALLY");
    program.SetSecondarySponsor(tyres, true);
    EXPECT_EQ(career->SecondaryEventEvolution.SecondarySponsor, tyres);
    EXPECT_EQ(career->SelectedSecondarySponsor, tyres);
    program.SetEventEntry(CObjectId("CAREER_CAR_B4"));
    EXPECT_EQ(career->SecondaryEventEvolution.SelectedCar, CObjectId("CAREER_CAR_B4"));
    EXPECT_EQ(program.GetEventEntry(), CObjectId("CAREER_CAR_B4"));

    // The show room's pre-race step shows the car the event is entered with.
    cars.SetCarProvider(GameData::CareerIds::kPreRaceStep);
    EXPECT_EQ(cars.GetProviderCar(), CObjectId("CAR_BOREAL_B4"));
}

} // namespace
} // namespace careertest
