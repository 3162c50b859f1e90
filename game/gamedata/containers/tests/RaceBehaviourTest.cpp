// The race behaviours on the sample game, sent the race's notifications as the race macro
// controller sends them: the simulated computer drivers of a stage, their levelling
// against the player's splits, hot-seat play, and the super special stage's opponent.
#include "game/gamedata/containers/SingleStageRaceBehaviour.h"

#include <gtest/gtest.h>

#include "ContainerTestSupport.h"
#include "TestContainers.h"
#include "game/gamedata/containers/RallyRaceBehaviour.h"
#include "game/gamedata/containers/SingleStageContainer.h"
#include "game/gamedata/results/RallyItemResults.h"
#include "game/gamedata/containers/SuperSingleStageContainer.h"
#include "game/gamedata/results/SingleStageItemResults.h"
#include "libs/db/Queries.h"
#include "libs/gamelib/VehicleCfg.h"

using namespace containerstest;
using GameData::EventContainer;
using GameData::Opponents;
using GameData::RaceEvent;

namespace {

class BehaviourGame : public SampleGame {
protected:
    void SetUp() override
    {
        SampleGame::SetUp();
        // The pool is given one container of each type, which is why the tests that loop release
        // theirs at the end of a pass, before the next pass takes one.
        pool.AddContainers(GameData::kSingleStageContainerType.GetId(), 1);
        pool.AddContainers(GameData::kSuperSingleStageContainerType.GetId(), 1);
    }
    // Hands out a container ready to start: wired to the sample game, tied to its pool and given a
    // fixed seed. The cast is unchecked, so T must be the class that the type descriptor stands
    // for. The tests that draw a reference field pass the same seed, 1234, to compare with it.
    template <typename T>
    T* Take(const ZUN::TypeDescriptor& type)
    {
        auto* c = static_cast<T*>(pool.Acquire(type));
        Wire(*c);
        c->SetPool(&pool);
        c->SetRandomSeed(1234);
        return c;
    }
    // Finds a car by its driver among those that only take part in the simulation, and gives null
    // when he has none. The race must have been started, as the pointer is null before that.
    CVehicleCfg* Simulated(const ZUN::CObjectId& driver) const
    {
        for (CVehicleCfg* car : race->simulatedCars)
            if (car->Pilot.IsEqual(driver)) return car;
        return nullptr;
    }

    GameData::EventPool pool;
    // Filled in by StartNextRace through its address. The tests never delete it; they only release
    // the stage that gave it.
    RaceEvent* race = nullptr;
};

} // namespace

TEST_F(BehaviourGame, AStageAloneSimulatesTheComputerDriversWithoutLevelling)
{
    auto* stage = Take<GameData::SingleStageContainer>(GameData::kSingleStageContainerType);
    ASSERT_EQ(stage->StartNextRace(&race), EventContainer::kRaceReady);
    race->PrepareRaceResults();
    ASSERT_EQ(race->simulatedCars.Count(), 3u) << "the roster drivers without a player's car";
    for (CVehicleCfg* car : race->simulatedCars) {
        // An exact comparison, not a mask: a simulated car may carry no other flag.
        EXPECT_EQ(car->Flags, RaceEvent::kFlagSimulated);
        EXPECT_TRUE(car->ParticipantHash.GetId().IsEqual(car->Pilot));
        EXPECT_FALSE(car->Vehicle.IsEmpty()) << "the roster's car";
    }
    // Three simulated drivers and the player make four.
    EXPECT_EQ(results.GetCount(), 4u) << "every driver has a result item";

    // The same field the generator draws on its own in skill mode: nothing levelled it.
    const ZUN::CObjectId ids[] = {race->simulatedCars[0]->Pilot, race->simulatedCars[1]->Pilot,
                                  race->simulatedCars[2]->Pilot};
    Opponents reference;
    ZUN::TString error;
    ASSERT_TRUE(reference.LoadFile((SampleFiles() + "Data/OpponentsConfig.xml").c_str(), &error)) << error;
    // The draw repeats only with the same input: the seed that Take sets, the same track, and the
    // drivers in the order of the simulated cars.
    reference.Simulate(1234, kPointToPoint, ZUN::CObjectId("QEL"), 0, 3, ids);
    for (CVehicleCfg* car : race->simulatedCars) {
        int32_t p = reference.FindSlot(car->Pilot);
        ASSERT_GE(p, 0);
        // Compared exactly, without a tolerance, because the same calculation on the same input
        // must give the same bits. Any levelling factor, even a slight one, would show here.
        EXPECT_EQ(car->Results.fRaceTime, reference.GetSlot(p).Times[4]);
        EXPECT_EQ(car->Results.bFinish, !reference.GetSlot(p).Retired);
        const GameData::ItemResults* item = results.FindResult(car->ParticipantHash);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->IsStatic()) << "a simulated result stays through the run";
        // A retired driver has his race time and finish flag compared above, but his stored item
        // is not asked for a total.
        if (!reference.GetSlot(p).Retired)
            EXPECT_FLOAT_EQ(static_cast<const GameData::SingleStageItemResults*>(item)->GetLapResults().GetTotalLapTime(),
                            reference.GetSlot(p).Times[4]);
    }
    pool.Release(stage);
}

TEST_F(BehaviourGame, APlayersSplitLevelsTheSimulatedField)
{
    auto* stage = Take<GameData::SingleStageContainer>(GameData::kSingleStageContainerType);
    stage->StartNextRace(&race);
    race->PrepareRaceResults();
    CVehicleCfg* player = race->GetHumanVehicle(0);
    ASSERT_NE(player, nullptr);
    player->Results.bFinish = true;
    player->Results.fBestPartialTime[0] = 50.0f;
    player->Results.fRaceTime = 250.0f;
    // This stores the run that the player is measured against later: a split of 50 s and a finish
    // of 250 s.
    race->StoreResults(&player->ParticipantHash, 1);
    float before[3];
    // The levelling rewrites the cars' times in place, so the old values must be saved before the
    // event is sent.
    for (size_t i = 0; i < 3; ++i) before[i] = race->simulatedCars[i]->Results.fPartialLapTime[0];

    // 55 against the best 50: a ratio of 1.1, the stage rubber band's top (1.05).
    player->Results.fPartialLapTime[0] = 55.0f;
    player->Results.fBestPartialTime[0] = 55.0f;
    // The ratio of 1.1 is cut to 1.05, so a simulated split of 40 s becomes 42 s, not 44 s.
    race->OnRaceEvent(RaceEvent::kPartialTime, player, 0);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(race->simulatedCars[i]->Results.fPartialLapTime[0], before[i] * 1.05f) << i;
    const auto* mine = static_cast<const GameData::SingleStageItemResults*>(results.FindResult(Player(0)));
    EXPECT_FLOAT_EQ(mine->GetLapResults().GetSector(0)->Get(), 55.0f) << "the player's split is stored";

    // The finish levels the totals the same way.
    float totals[3];
    // Saved after the split's event, so that whatever the split did to the totals is already in
    // them and only the finish is measured.
    for (size_t i = 0; i < 3; ++i) totals[i] = race->simulatedCars[i]->Results.fRaceTime;
    player->Results.iLap = 1;
    // The finishing lap is 225 s against the best 250 s, a ratio of 0.9. The rubber band stops at
    // 0.95, so a simulated total of 200 s becomes 190 s, not 180 s.
    player->Results.fPrevLapTime = 250.0f * 0.9f;
    race->OnRaceEvent(RaceEvent::kVehicleFinished, player, 0);
    for (size_t i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(race->simulatedCars[i]->Results.fRaceTime, totals[i] * 0.95f) << i;
    pool.Release(stage);
}

TEST_F(BehaviourGame, HotSeatPlayLeavesTheFieldAlone)
{
    for (int32_t players : {1, 2}) {
        SCOPED_TRACE(players);
        SetPlayers(players);
        auto* stage = Take<GameData::SingleStageContainer>(GameData::kSingleStageContainerType);
        stage->StartNextRace(&race);
        race->PrepareRaceResults();
        ASSERT_FALSE(race->simulatedCars.Empty());
        CVehicleCfg* simulated = race->simulatedCars[0];
        // Zero serves as a marker: if the time is above zero after PrepareResults, the field was
        // drawn again; if it is still zero, nothing was generated.
        simulated->Results.fRaceTime = 0.0f;
        EXPECT_TRUE(race->PrepareResults());
        if (players == 1)
            EXPECT_GT(simulated->Results.fRaceTime, 0.0f) << "alone: the field is simulated afresh";
        else
            EXPECT_EQ(simulated->Results.fRaceTime, 0.0f) << "hot seat: nothing generated";

        // The player's levelling is off in hot seat too.
        float before = simulated->Results.fPartialLapTime[1];
        CVehicleCfg* player = race->GetHumanVehicle(0);
        // A split of 500 s is far slower than the field, so levelling would move the simulated
        // split visibly. Only the hot-seat pass checks it, where the value must stay exactly the
        // same.
        player->Results.fPartialLapTime[1] = 500.0f;
        race->OnRaceEvent(RaceEvent::kPartialTime, player, 1);
        if (players == 2) EXPECT_EQ(simulated->Results.fPartialLapTime[1], before);
        pool.Release(stage);
        // The results belong to the fixture, not to the stage, so releasing the stage does not
        // empty them. Without this the second pass would begin with the first one's items.
        results.Clear(false);
    }
}

TEST_F(BehaviourGame, ASuperSpecialStageRacesTheOpponentOnTheLapTrack)
{
    choice.m_oTrackKey = kLapTrack;
    choice.m_aoOpponent[0] = kMorgan;
    auto* stage = Take<GameData::SuperSingleStageContainer>(GameData::kSuperSingleStageContainerType);
    ASSERT_EQ(stage->StartNextRace(&race), EventContainer::kRaceReady);
    const CAbsRaceSettings& s = *race->m_pRaceSettings;
    EXPECT_EQ(s.NumLaps, 2) << "the lap track's laps";
    EXPECT_FALSE(s.AllowVehicleCollision);
    ASSERT_EQ(s.m_aRules.Count(), 1u);
    EXPECT_TRUE(s.m_aRules[0].Name.EqualsName("AutoRespawn"));
    EXPECT_TRUE(s.GameMode.EqualsName("SuperSingleStage"));

    // Only the cars that are driven count here, the player's and the opponent's. The rest of the
    // field is kept apart in simulatedCars.
    ASSERT_EQ(race->vehicles.Count(), 2u);
    CVehicleCfg* player = race->GetHumanVehicle(0);
    CVehicleCfg* opponent = race->FindVehicle(ParticipantId(kMorgan));
    ASSERT_NE(opponent, nullptr);
    EXPECT_EQ(opponent->Flags, RaceEvent::kFlagOpponent);
    EXPECT_EQ(player->m_iSide, 0);
    EXPECT_EQ(opponent->m_iSide, 1);
    EXPECT_EQ(opponent->m_iDisplaySide, 1);
    EXPECT_EQ(stage->GetParticipantFlags(Player(0)), RaceEvent::kFlagDriving);

    race->PrepareRaceResults();
    Opponents* opponents = Opponents::GetInstance();
    int32_t slot = opponents->FindSlot(kMorgan);
    ASSERT_GE(slot, 0) << "the opponent is in the simulated field";
    // The opponent's driving speed comes from the same draw as the simulated times, here the value
    // for lap index 0.
    EXPECT_FLOAT_EQ(opponent->m_fAISpeedParameter, opponents->GetAISpeedParameter(kMorgan, 0));
    // The opponent drives a real car and so begins with no laps done, unlike the drivers without
    // cars below, whose two laps are there from the start.
    EXPECT_EQ(opponent->Results.iLap, 0);
    // The roster's drivers but the opponent and the player's own driver take part without
    // cars.
    ASSERT_EQ(race->simulatedCars.Count(), 2u);
    EXPECT_EQ(Simulated(kAubert), nullptr) << "the player races as himself only";
    ASSERT_NE(Simulated(kLaine), nullptr);
    EXPECT_EQ(Simulated(kLaine)->Results.iLap, 2) << "one simulated time per lap";
    EXPECT_EQ(Simulated(kVirta)->Results.iLap, 2);

    // The opponent's first lap fits the field to it.
    opponent->Results.iLap = 1;
    opponent->Results.fLapTimeHistory[0] = 50.0f;
    race->OnRaceEvent(RaceEvent::kVehicleFinished, opponent, 0);
    // The slot is looked up again after the event, so the check holds even if the fitting moved
    // the driver to another place. His first time must now be the 50 s he really drove.
    EXPECT_FLOAT_EQ(opponents->GetSlot(opponents->FindSlot(kMorgan)).Times[0], 50.0f);

    race->OnRaceLabel("END_RACE");
    EXPECT_EQ(opponent->Results.iLap, 1) << "not a retirement";
    // The player retires before the opponent finished: the opponent gets his simulated laps.
    race->OnRaceLabel("END_RACE_RETIRED");
    // The lap count goes from 1 to 2 only on the retirement label. The first lap still reads 50 s,
    // because the simulated times were already fitted to it.
    EXPECT_EQ(opponent->Results.iLap, 2);
    EXPECT_FLOAT_EQ(opponent->Results.fLapTimeHistory[0], 50.0f);
    ASSERT_NE(results.FindResult(ParticipantId(kMorgan)), nullptr);
    EXPECT_TRUE(results.FindResult(ParticipantId(kMorgan))->IsStatic());
    pool.Release(stage);
}

// A duel may run on a road stage (one lap), whose simulated times are its four splits and its
// finish; a lap track's are its laps, each from the start, a one-lap super special's too.
TEST_F(BehaviourGame, ADuelsSimulatedTimesAreReadAsItsTrackRunsThem)
{
    struct Case {
        const char* track;
        int32_t laps;
        bool roadStage;
    };
    // The first and the third track both have one lap but are read differently: the road stage
    // finishes at Times[4], the one-lap loop at Times[0]. The lap count alone therefore cannot
    // choose the reading.
    const Case cases[] = {
        {"TRACK_TEST_UP", 1, true},
        {"TRACK_TEST_SSS", 2, false},
        {"TRACK_COAST_SSS", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.track);
        choice.m_oTrackKey = ZUN::CObjectId(c.track);
        choice.m_aoOpponent[0] = kMorgan;
        auto* stage = Take<GameData::SuperSingleStageContainer>(GameData::kSuperSingleStageContainerType);
        ASSERT_EQ(stage->StartNextRace(&race), EventContainer::kRaceReady);
        ASSERT_EQ(race->m_pRaceSettings->NumLaps, c.laps);
        race->PrepareRaceResults();
        const Opponents* opponents = Opponents::GetInstance();
        // Returns a copy of the slot, so a value taken before an event is not changed by it. It
        // uses EXPECT because ASSERT cannot be used in a function that returns a value; a missing
        // driver gives a default slot.
        auto timesOf = [&](const ZUN::CObjectId& driver) {
            const int32_t p = opponents->FindSlot(driver);
            EXPECT_GE(p, 0);
            return p >= 0 ? opponents->GetSlot(p) : GameData::OpponentSlot();
        };
        // What a place's result must hold: the finish and the splits on a road stage, the
        // laps (the last one the race time) on a lap track.
        auto expectRead = [&](const CAbsVehicleResults& r, const GameData::OpponentSlot& slot) {
            if (c.roadStage) {
                EXPECT_EQ(r.iLap, 1);
                EXPECT_EQ(r.fRaceTime, slot.Times[4]) << "the stage's finish";
                EXPECT_GT(r.fRaceTime, slot.Times[3]) << "after the last split";
                for (int32_t j = 0; j < 4; ++j) EXPECT_EQ(r.fBestPartialTime[j], slot.Times[j]) << j;
            } else {
                EXPECT_EQ(r.iLap, c.laps);
                // The times run on from the start, so the last lap's entry is already the whole
                // race: on two laps it is Times[1], not the sum of Times[0] and Times[1].
                EXPECT_EQ(r.fRaceTime, slot.Times[c.laps - 1]) << "the last lap, from the start";
                for (int32_t j = 0; j < c.laps; ++j) EXPECT_EQ(r.fLapTimeHistory[j], slot.Times[j]) << j;
            }
        };
        // The two readings differ on every track of the table, so each case tells them apart.
        EXPECT_NE(timesOf(kMorgan).Times[0], timesOf(kMorgan).Times[4]);

        ASSERT_EQ(race->simulatedCars.Count(), 2u);
        for (CVehicleCfg* car : race->simulatedCars) expectRead(car->Results, timesOf(car->Pilot));

        // The player retires before the opponent finished: the opponent gets his place's result.
        CVehicleCfg* opponent = race->FindVehicle(ParticipantId(kMorgan));
        ASSERT_NE(opponent, nullptr);
        race->OnRaceLabel("END_RACE_RETIRED");
        const GameData::OpponentSlot morgan = timesOf(kMorgan);
        expectRead(opponent->Results, morgan);
        const auto* item = static_cast<const GameData::SingleStageItemResults*>(results.FindResult(ParticipantId(kMorgan)));
        ASSERT_NE(item, nullptr);
        if (!morgan.Retired)
            EXPECT_FLOAT_EQ(item->GetLapResults().GetTotalLapTime(), c.roadStage ? morgan.Times[4] : morgan.Times[c.laps - 1]);

        // The opponent's first lap (a road stage's whole run) fits the field to it: on a road
        // stage every simulated car's race time is then a finish on the opponent's scale.
        const float run = c.roadStage ? 290.0f : 30.0f;
        // The retirement has just given the opponent his full laps, so on the two-lap track the
        // count must go back to 1 before his first lap can be reported.
        opponent->Results.iLap = 1;
        opponent->Results.fLapTimeHistory[0] = run;
        race->OnRaceEvent(RaceEvent::kVehicleFinished, opponent, 0);
        for (CVehicleCfg* car : race->simulatedCars) {
            // After the fitting the race time is read at the last lap's index: Times[0] on both
            // one-lap tracks and Times[1] on the two-lap one.
            EXPECT_EQ(car->Results.fRaceTime, timesOf(car->Pilot).Times[c.laps - 1]);
            // The tolerance is 5 percent of the opponent's run: 14.5 s around 290 s on the road
            // stage and 1.5 s around 30 s on the loop. The two-lap track is left out, since its
            // race time covers two laps and the run only one.
            if (c.laps == 1) EXPECT_NEAR(car->Results.fRaceTime, run, run * 0.05f);
        }
        pool.Release(stage);
        results.Clear(false);
    }
}

TEST_F(BehaviourGame, ASimulatedSuperSpecialStageDrivesNoCar)
{
    GameData::SuperSingleStageContainer::Config config;
    config.SimulateRace = true;
    // With the roster switched off, the field is just the two participants added below, hence the
    // two simulated cars later.
    config.UseRosterForVirtualParticipants = false;
    config.AddParticipant(ParticipantId(kLaine), kLaine);
    config.AddParticipant(ParticipantId(kVirta), kVirta);
    choice.m_oTrackKey = kLapTrack;
    auto* stage = Take<GameData::SuperSingleStageContainer>(GameData::kSuperSingleStageContainerType);
    // The configuration is passed by address and has to be set before the race starts. It is a
    // local, so the stage is released before it goes out of scope.
    stage->SetEventConfig(&config);
    // The start reports a simulated race instead of a ready one: there is nothing to drive, and
    // the results exist as soon as the call returns.
    EXPECT_EQ(stage->StartNextRace(&race), EventContainer::kRaceSimulated);
    EXPECT_TRUE(race->vehicles.Empty());
    EXPECT_EQ(race->simulatedCars.Count(), 2u);
    EXPECT_NE(results.FindResult(ParticipantId(kLaine)), nullptr) << "the results are made at once";
    EXPECT_TRUE(stage->IsLastEvent());
    EXPECT_EQ(stage->EndRace(), EventContainer::kRaceEndProcessed);

    // The same driver is added again and again, and repeats are not merged: 2 and 20 make 22.
    for (int i = 0; i < 20; ++i) config.AddParticipant(ParticipantId(kLaine), kLaine);
    EXPECT_GE(config.GetParticipants().Count(), 22u);
    config.ClearParticipants();
    EXPECT_TRUE(config.GetParticipants().Empty());
    pool.Release(stage);
}

TEST_F(BehaviourGame, AfterARallysFirstStageTheRallyStandingsLevelTheField)
{
    GameData::EventResult rally;
    // Four items are created but only three are filled, so the standings have to go by the results
    // added and not by the room made for them.
    ASSERT_TRUE(rally.CreateRallyItems(4));
    // Morgan leads in 100 s, the player follows in 110 s, then Laine; Virta is not in it.
    const ParticipantId order[] = {ParticipantId(kMorgan), Player(0), ParticipantId(kLaine)};
    const float totals[] = {100.0f, 110.0f, 130.0f};
    for (int i = 0; i < 3; ++i) {
        rally.AddResult(order[i], order[i].GetId());
        static_cast<GameData::RallyItemResults*>(rally.GetResult(uint32_t(i)))->SetTotalTime(totals[i]);
    }
    GameData::RallyRaceBehaviour behaviour;
    behaviour.m_pResults = &rally;
    const ZUN::CObjectId drivers[] = {kLaine, kVirta, kMorgan};

    GameData::LevellingStandings first;
    // The behaviour is still in its starting state here, which counts as the first stage: no
    // standings exist yet, and the record must say so.
    behaviour.FillStandings(first, drivers, 3);
    EXPECT_EQ(first.State, GameData::LevellingStandings::kNone) << "the rally's first stage";

    behaviour.m_bFirstStage = false;
    GameData::LevellingStandings later;
    behaviour.FillStandings(later, drivers, 3);
    EXPECT_EQ(later.State, GameData::LevellingStandings::kFilled);
    // Positions follow the order of the drivers asked for, not the standings: Laine is third, so
    // index 2, Virta is absent, so -1, and Morgan leads with 0. The ratio is the player's 110 s
    // over the leader's 100 s.
    EXPECT_EQ(later.Positions[0], 2);
    EXPECT_EQ(later.Positions[1], -1);
    EXPECT_EQ(later.Positions[2], 0);
    EXPECT_FLOAT_EQ(later.Ratio, 1.1f);
    GameData::LevellingStandings filled = later;
    // A value that the standings cannot give. If the record were worked out again, it would fall
    // back to 1.1.
    filled.Ratio = 5.0f;
    behaviour.FillStandings(filled, drivers, 3);
    EXPECT_FLOAT_EQ(filled.Ratio, 5.0f) << "a filled record is left alone";

    // Inside the stage's race: the field is drawn by rally places, scaled by the rubber band.
    auto* stage = Take<GameData::SingleStageContainer>(GameData::kSingleStageContainerType);
    stage->StartNextRace(&race);
    // The rally's behaviour is linked in front of the stage's, in both directions. This must come
    // after the start, when the race has its first behaviour, and before PrepareRaceResults, which
    // draws the field.
    behaviour.m_pNext = race->m_pFirstBehaviour;
    race->m_pFirstBehaviour->m_pPrevious = &behaviour;
    race->PrepareRaceResults();
    ASSERT_EQ(race->simulatedCars.Count(), 3u);
    ZUN::CObjectId ids[3];
    // The ids are taken in the order of the simulated cars, because the positions are matched to
    // the drivers by index.
    for (size_t i = 0; i < 3; ++i) ids[i] = race->simulatedCars[i]->Pilot;
    GameData::LevellingStandings expected;
    behaviour.FillStandings(expected, ids, 3);
    GameData::SimulationOverride levelling;
    levelling.Mode = GameData::SimulationOverride::kRankMode;
    for (int i = 0; i < 3; ++i) levelling.RankIndices[i] = expected.Positions[i];
    levelling.Gap = expected.Ratio;
    Opponents reference;
    ZUN::TString error;
    ASSERT_TRUE(reference.LoadFile((SampleFiles() + "Data/OpponentsConfig.xml").c_str(), &error)) << error;
    // The override is passed by address and must be set before the draw; the levelling record has
    // to live until Simulate is done.
    reference.SetOverride(&levelling);
    reference.Simulate(1234, kPointToPoint, ZUN::CObjectId("QEL"), 0, 3, ids);
    for (CVehicleCfg* car : race->simulatedCars) {
        int32_t p = reference.FindSlot(car->Pilot);
        if (car->Pilot.IsEqual(kVirta)) {
            // Out of the rally's standings, he weighs only his ability bonus, 0: no place.
            EXPECT_EQ(p, -1);
            // A driver without a place keeps his car in the list, with a race time of 0, so code
            // that walks the simulated cars must expect one that has no time.
            EXPECT_EQ(car->Results.fRaceTime, 0.0f);
            continue;
        }
        ASSERT_GE(p, 0);
        EXPECT_EQ(car->Results.fRaceTime, reference.GetSlot(p).Times[4]) << "levelled as the rally says";
    }
    // The rally's behaviour is a local of this test. It is unlinked before the stage goes back to
    // the pool, or the race's chain would keep a pointer to a destroyed object.
    race->m_pFirstBehaviour->m_pPrevious = nullptr;
    pool.Release(stage);
}

TEST_F(BehaviourGame, ASuperSpecialStageWithoutOpponentRunsAndARetirementChangesNothing)
{
    // A single leader whose follower retired is given no opponent: the stage still runs.
    choice.m_oTrackKey = kLapTrack;
    choice.m_aoOpponent[0] = ZUN::CObjectId();
    auto* stage = Take<GameData::SuperSingleStageContainer>(GameData::kSuperSingleStageContainerType);
    ASSERT_EQ(stage->StartNextRace(&race), EventContainer::kRaceReady);
    ASSERT_EQ(race->vehicles.Count(), 1u) << "only the player's car";
    for (const RaceEvent::Driver& d : race->drivers) EXPECT_FALSE(d.DriverId.IsEmpty()) << "no nameless driver";
    for (const RaceEvent::Car& car : race->vehicles) EXPECT_NE(car.Config->Flags & RaceEvent::kFlagOpponent, RaceEvent::kFlagOpponent);
    race->PrepareRaceResults();
    const uint32_t listed = results.GetCount();
    // A copy, not a reference, so that the lap count and the finish flag can be compared with
    // their state before the retirement.
    const CAbsVehicleResults before = race->GetHumanVehicle(0)->Results;
    // The same label that hands an opponent his simulated laps. With no opponent it must find
    // nobody and leave both the result list and the player's own car as they were.
    race->OnRaceLabel("END_RACE_RETIRED");
    EXPECT_EQ(results.GetCount(), listed) << "no opponent's result is added";
    EXPECT_EQ(race->GetHumanVehicle(0)->Results.iLap, before.iLap);
    EXPECT_EQ(race->GetHumanVehicle(0)->Results.bFinish, before.bFinish);
    pool.Release(stage);
}
