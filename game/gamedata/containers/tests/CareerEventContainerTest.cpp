// Career events on the sample game with career records the test supplies: each kind of
// record starts its own child with the record's roster and keys, a record the look-ups do
// not know ends the event at once, and the event ends once its child has, with the
// player's place kept.
#include "game/gamedata/containers/CareerEventContainer.h"

#include <gtest/gtest.h>

#include "ContainerTestSupport.h"
#include "game/gamedata/containers/ChampionshipContainer.h"
#include "game/gamedata/containers/RallyContainer.h"
#include "game/gamedata/containers/TournamentContainer.h"
#include "game/gamedata/history/EventHistoryItem.h"
#include "game/gamedata/results/CareerEventItemResults.h"
#include "libs/db/CareerRecords.h"
#include "libs/db/Queries.h"
#include "libs/db/Roster.h"
#include "libs/db/SpecialIds.h"
#include "platform/engine/Threads.h"

using namespace containerstest;
using GameData::CareerEventContainer;
using GameData::EventContainer;
using GameData::RaceEvent;

namespace {

// Stands in for the real performance counter with a constant reading, so the random seed the
// container takes from the clock has a value a test can work out.
bool CareerCounter(int64_t* count)
{
    *count = 5150;
    return true;
}

// Each Record names this roster, and EachRecordTypeStartsItsChild looks it up with DB::FindRoster
// to learn which driver comes first.
const ZUN::CObjectId kRoster("ROSTER_QEL");
const ZUN::CObjectId kCup("CAREER_CUP");

// A career event record owns its lists, so it is filled in place rather than copied.
struct Record : DB::CareerEvent {
    // Fills in a championship, a rally and a tournament id whatever the type, so apart from its
    // own id a record differs from the others in m_oType alone. A child of the wrong kind would
    // therefore still find a plausible key, which is why the tests compare the child's type as
    // well.
    Record(const char* id, const ZUN::CObjectId& type)
    {
        m_oId = ZUN::CObjectId(id);
        m_oType = type;
        m_oChampionshipId = ZUN::CObjectId("QEL_CHAMP");
        m_oRallyId = ZUN::CObjectId("RALLY_SAMPLE");
        m_oTournamentId = kCup;
        m_oRoster = kRoster;
    }
};

// The career records the look-ups answer with while the test runs.
const Record kChampionshipEvent("CAREER_CHAMP", DB::kChampionshipId);
const Record kRallyEvent("CAREER_RALLY", DB::kRallyId);
const Record kTournamentEvent("CAREER_TOURNAMENT", DB::kTournamentId);

// Matches on the record's id alone. A Record built inside a test is not in this list, so the
// look-up answers null for it even when its type and keys are those of kRallyEvent.
const DB::CareerEvent* FindEvent(const ZUN::CObjectId& id)
{
    for (const DB::CareerEvent* record : {&kChampionshipEvent, &kRallyEvent, &kTournamentEvent})
        if (record->GetId().IsEqual(id)) return record;
    return nullptr;
}

// The cup is built on the first call and kept in a function-local static, so the pointer handed
// out stays valid after the return. Two entrants make the tournament a single final, which lets a
// test play it through with one race.
const DB::CareerTournament* FindTournament(const ZUN::CObjectId& id)
{
    static const DB::CareerTournament cup = [] {
        DB::CareerTournament t;
        t.m_oId = kCup;
        t.m_oTrack = kLapTrack;
        t.m_iMaxNumOfPartecipants = 2;
        return t;
    }();
    return id.IsEqual(cup.GetId()) ? &cup : nullptr;
}

// The address of this table is what SetCareerRecordSource receives, so it needs static storage
// rather than a place on a test's stack.
const DB::CareerRecordSource kRecords{&FindEvent, &FindTournament};

class CareerGame : public SampleGame {
protected:
    // If an ASSERT here fails, GoogleTest skips the test body but still runs TearDown, so TearDown
    // has to cope with a half-finished setup.
    void SetUp() override
    {
        SampleGame::SetUp();
        ZUN::SetPerformanceCounterSource(&CareerCounter);
        DB::SetCareerRecordSource(&kRecords);
        // One container per type: the three possible children of a career event, then the stage
        // containers used further down the chain.
        for (const ZUN::TypeDescriptor* type :
             {&GameData::kChampionshipContainerType, &GameData::kRallyContainerType,
              &GameData::kTournamentContainerType, &GameData::kSingleStageContainerType,
              &GameData::kPowerStageContainerType, &GameData::kSuperSingleStageContainerType})
            pool.AddContainers(type->GetId(), 1);
        ASSERT_TRUE(careerResults.CreateCareerEventItems(21));
        // The player's entry is made before the event starts;
        // TheEventEndsWithItsChildAndKeepsThePlayersPlace later reads his place from it.
        ASSERT_TRUE(careerResults.AddResult(Player(0), kAubert));
        // An empty roster and a driver outside the roster are starting values no known record
        // leaves in place, so a test can tell whether SetCareerEvent has replaced them.
        choice.m_oCurrentRosterKey = ZUN::CObjectId();
        choice.m_aoPilotKey[0] = ZUN::CObjectId("NOT_ON_THE_ROSTER");
        Wire(career, &careerResults);
        career.SetPool(&pool);
    }
    // Undoes SetUp from the top down: the event is reset while its pool and record source are
    // still in place, and the base fixture goes last. Both sources are set through free functions,
    // not through the fixture, so they are cleared here rather than carried into the next test.
    void TearDown() override
    {
        career.Reset();
        DB::SetCareerRecordSource(nullptr);
        ZUN::SetPerformanceCounterSource(nullptr);
        SampleGame::TearDown();
    }

    // Declared before career, so C++ destroys it after career.
    GameData::EventPool pool;
    CareerEventContainer career;
    // The career event's own result, separate from the one in its history slot that the child
    // fills.
    GameData::EventResult careerResults;
    RaceEvent* race = nullptr;
};

} // namespace

TEST_F(CareerGame, EachRecordTypeStartsItsChild)
{
    struct Case {
        const DB::CareerEvent* record;
        const ZUN::TypeDescriptor* child;
        // The choice's key the child reads, and what the record puts there.
        ZUN::CObjectId GameData::PlayerChoice::*key;
        ZUN::CObjectId expected;
    };
    // Three records give four cases: the tournament is run twice, once for the track taken from
    // FindTournament and once for the rally key, which must hold the cup's own id.
    const Case cases[] = {
        {&kChampionshipEvent, &GameData::kChampionshipContainerType, &GameData::PlayerChoice::m_oChampionshipKey,
         ZUN::CObjectId("QEL_CHAMP")},
        {&kRallyEvent, &GameData::kRallyContainerType, &GameData::PlayerChoice::m_oRallyKey,
         ZUN::CObjectId("RALLY_SAMPLE")},
        {&kTournamentEvent, &GameData::kTournamentContainerType, &GameData::PlayerChoice::m_oTrackKey, kLapTrack},
        // The tournament stands for the rally its duels belong to (no rally an earlier event
        // chose is left named).
        {&kTournamentEvent, &GameData::kTournamentContainerType, &GameData::PlayerChoice::m_oRallyKey, kCup},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record->GetId().Get64());
        // The same container serves each case, so it is reset and then wired and given its pool
        // again before the next record is set.
        career.Reset();
        Wire(career, &careerResults);
        career.SetPool(&pool);
        choice.m_oCurrentRosterKey = ZUN::CObjectId();
        choice.m_aoPilotKey[0] = ZUN::CObjectId("NOT_ON_THE_ROSTER");
        // Without this, a key left by one case could satisfy the next: the third case already puts
        // CAREER_CUP in the rally key, which is what the fourth expects to find.
        choice.m_oChampionshipKey = choice.m_oRallyKey = choice.m_oTrackKey = ZUN::CObjectId();

        career.SetCareerEvent(*c.record);
        EXPECT_TRUE(career.Event.IsEqual(c.record->GetId()));
        // The checks up to the history slot come before any StartNextRace, so they show what
        // SetCareerEvent does by itself.
        EXPECT_EQ(career.GetNextEvent(), 0);
        EXPECT_TRUE(choice.m_oCurrentRosterKey.IsEqual(kRoster)) << "the record's roster";
        EXPECT_TRUE(choice.m_aoPilotKey[0].IsEqual(DB::FindRoster(kRoster)->GetAt(0).m_oDriver))
            << "a driver off the roster gives way to its first";
        ASSERT_NE(career.GetHistory().GetSlot(0), nullptr);

        // It takes both calls to get a child in progress; the choice's key is read only after the
        // second.
        career.StartNextRace(&race);
        career.StartNextRace(&race);
        EventContainer* child = career.GetEventInProgress();
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(&child->GetTypeDescriptor(), c.child);
        // Compares addresses, not contents: the child writes straight into the career event's
        // history slot, so its outcome needs no copying back.
        EXPECT_EQ(child->GetResults(), &career.GetHistory().GetSlot(0)->GetResults());
        EXPECT_TRUE((choice.*c.key).IsEqual(c.expected));
        EXPECT_FALSE(career.IsLastEvent());
    }
}

TEST_F(CareerGame, ChampionshipsAndRalliesStartWithTheRosterTournamentsWithASeed)
{
    career.SetCareerEvent(kRallyEvent);
    // Read before any StartNextRace, since the roster is entered as soon as the record is set.
    const GameData::EventResult& rally = career.GetHistory().GetSlot(0)->GetResults();
    EXPECT_EQ(rally.GetCount(), 4u) << "the sample roster's four drivers";
    EXPECT_NE(rally.FindResult(Player(0)), nullptr) << "the player's driver under his configuration";
    EXPECT_NE(rally.FindResult(ParticipantId(kLaine)), nullptr);

    career.Reset();
    Wire(career, &careerResults);
    career.SetPool(&pool);
    career.SetCareerEvent(kTournamentEvent);
    const GameData::EventHistoryItem* cup = career.GetHistory().GetSlot(0);
    ASSERT_NE(cup, nullptr);
    EXPECT_EQ(cup->GetResults().GetCount(), 0u) << "the tournament draws its own field";
    // 5150 counts at the counter's rate, in microseconds.
    int64_t frequency = 0;
    ZUN::QueryPerformanceFrequency(&frequency);
    // Multiplying in 64 bits before dividing keeps the precision: at 10,000,000 counts a second,
    // 5150 gives 515, while dividing first would give 0.
    EXPECT_EQ(cup->GetRandomSeed(), int32_t(int64_t(5150) * 1000000 / frequency));
    career.StartNextRace(&race);
    career.StartNextRace(&race);
    EXPECT_EQ(choice.GetMaxNumParticipants(), 2) << "the tournament record's entrants";
}

TEST_F(CareerGame, AnUnknownRecordStartsNothingAndEndsAtTheNextEndRace)
{
    // Type and keys equal those of kRallyEvent, so the id that FindEvent cannot match is the sole
    // reason no rally starts.
    const Record stray("NOT_A_CAREER_EVENT", DB::kRallyId);
    career.SetCareerEvent(stray);
    // The id is stored even though the look-up fails.
    EXPECT_TRUE(career.Event.IsEqual(stray.GetId()));
    EXPECT_EQ(career.GetNextEvent(), 0);
    EXPECT_TRUE(choice.m_oCurrentRosterKey.IsEmpty()) << "the roster stays";
    EXPECT_EQ(career.StartNextRace(&race), EventContainer::kNoRace);
    EXPECT_EQ(career.StartNextRace(&race), EventContainer::kNoRace) << "no child to start";
    EXPECT_EQ(career.GetEventInProgress(), nullptr);
    EXPECT_EQ(career.EndRace(), EventContainer::kRaceEndProcessed);
    EXPECT_TRUE(career.IsEnded());
}

TEST_F(CareerGame, TheEventEndsWithItsChildAndKeepsThePlayersPlace)
{
    career.SetCareerEvent(kTournamentEvent);
    career.StartNextRace(&race);
    career.StartNextRace(&race); // the tournament draws its field
    // The third call is the first to yield a race: the first two bring up the tournament and let
    // it draw its field.
    ASSERT_EQ(career.StartNextRace(&race), EventContainer::kRaceReady) << "a final of two with the player";
    auto* cup = static_cast<GameData::TournamentContainer*>(career.FindInChain(GameData::kTournamentContainerType));
    ASSERT_NE(cup, nullptr);
    ASSERT_EQ(cup->GetEventCount(), 1u);
    GameData::EventResult& final = cup->GetHistory().GetSlot(0)->GetResults();
    ASSERT_EQ(final.GetCount(), 2u);
    for (uint32_t i = 0; i < 2; ++i) {
        // The participant is read from the entry, so the test does not depend on which of the two
        // the draw put first.
        const ParticipantId who = final.GetResult(i)->GetParticipant();
        CAbsVehicleResults v;
        v.fRaceTime = who.IsEqual(Player(0)) ? 70.0f : 60.0f; // the player loses
        v.bFinish = true;
        final.SetResult(who, final.GetResult(i)->GetGameObjHash(), v, false);
    }
    // At most nine EndRace calls are made, so an event that fails to end shows up as a failed
    // check below instead of a test that hangs.
    int32_t calls = 0;
    while (!career.IsEnded() && ++calls < 10) career.EndRace();
    EXPECT_TRUE(career.IsEnded());
    EXPECT_TRUE(career.Ended);
    // The cast holds because SetUp filled careerResults through CreateCareerEventItems.
    const auto* place = static_cast<const GameData::CareerEventItemResults*>(careerResults.FindResult(Player(0)));
    ASSERT_NE(place, nullptr);
    EXPECT_TRUE(place->GetHasPosition());
    // Places count from zero: 70 seconds against 60 makes the player second, stored as 1.
    EXPECT_EQ(place->GetPosition(), 1) << "second of the final";

    // TearDown resets the event once more, so Reset must also work on an event that is already
    // reset.
    career.Reset();
    EXPECT_FALSE(career.Ended);
    EXPECT_TRUE(career.Event.IsEmpty());
}

TEST_F(CareerGame, TheFactoryMakesCareerEvents)
{
    GameData::EventFactory* factory = GameData::EventFactory::GetInstance();
    // A pool of its own, because the fixture's pool is given no career event containers.
    GameData::EventPool made;
    made.AddContainers(GameData::kCareerEventContainerType.GetId(), 1);
    EventContainer* event = made.Acquire(GameData::kCareerEventContainerType);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(&event->GetTypeDescriptor(), &GameData::kCareerEventContainerType);
    // The single history slot is there from creation, before a record is set.
    EXPECT_EQ(event->GetHistory().GetSlotCount(), 1u);
    made.Release(event);
    EventContainer* direct = factory->Create(GameData::StructIdOf(GameData::kCareerEventContainerType));
    ASSERT_NE(direct, nullptr);
    // An object from Create belongs to the caller and is deleted here, whereas the one from
    // Acquire went back to its pool through Release.
    MemDeleteObject(direct);
}
