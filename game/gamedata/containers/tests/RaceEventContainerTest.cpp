// The race events that are not stages, on the sample game: a time attack's laps and
// recording ghost, an academy challenge's rules and ghost, an online stage's players.
#include "game/gamedata/containers/TimeAttackContainer.h"

#include <gtest/gtest.h>

#include "ContainerTestSupport.h"
#include "game/gamedata/containers/ChallengeContainer.h"
#include "game/gamedata/containers/OnlineSingleStageContainer.h"
#include "game/gamedata/containers/PhantomNameHelper.h"
#include "game/gamedata/containers/PowerStageContainer.h"
#include "game/gamedata/containers/SingleStageContainer.h"
#include "game/gamedata/containers/SuperSingleStageContainer.h"
#include "game3d/graphic_component/dressing/GameFileMng.h"
#include "game/gamedata/containers/StageRanking.h"
#include "game/gamedata/online/OLPlayerData.h"
#include "game/gamedata/online/OLRaceResults.h"
#include "game/gamedata/online/OLSingleStageItemResult.h"
#include "game/gamedata/results/VehicleResultsItemResults.h"
#include "libs/db/Queries.h"
#include "libs/gamelib/VehicleCfg.h"
#include "game/components/BoxSettings.h"
#include "game/gamedata/playermade/DynamicPreset.h"
#include "libs/db/IdealSettings.h"
#include "libs/db/StageRecords.h"
#include "libs/gamelib/AbsRaceSettings.h"
#include "libs/gamelib/RaceType.h"
#include "libs/physics/RealismSettings.h"

using namespace containerstest;
using GameData::EventContainer;
using GameData::RaceEvent;

// Runs both cases through one container, so the second pass also shows that nothing of the first
// race is left behind: the lap track gives 2 laps and one rule, then the point-to-point track must
// give 1 lap and an empty rule list.
TEST_F(SampleGame, ATimeAttackOnALapTrackRespawnsAndRunsTheTracksLaps)
{
    struct Case {
        ZUN::CObjectId track;
        int32_t laps;
        bool respawn;
    } cases[] = {{kLapTrack, 2, true}, {kPointToPoint, 1, false}};
    GameData::TimeAttackContainer timeAttack;
    for (const Case& c : cases) {
        // The track is chosen before the container is wired and the race started, because the lap
        // count and the rules are checked straight after StartNextRace.
        choice.m_oTrackKey = c.track;
        Wire(timeAttack);
        RaceEvent* race = nullptr;
        ASSERT_EQ(timeAttack.StartNextRace(&race), EventContainer::kRaceReady);
        const CAbsRaceSettings& s = *race->m_pRaceSettings;
        EXPECT_EQ(s.NumLaps, c.laps);
        // The count is asserted before the rule is read, so index 0 is touched only where a rule
        // exists.
        ASSERT_EQ(s.m_aRules.Count(), c.respawn ? 1u : 0u);
        if (c.respawn) {
            EXPECT_TRUE(s.m_aRules[0].Name.EqualsName("AutoRespawn"));
            EXPECT_EQ(s.m_aRules[0].Value, 0);
        }
        EXPECT_TRUE(s.GameMode.EqualsName("SingleStage"));
        EXPECT_EQ(s.RaceType, EQuickRace);
        EXPECT_FALSE(s.ShowDriverName);

        // One call yields two entries: the driven car in vehicles and a ghost under a participant
        // id of its own in ghosts. The ghost has the same roster car as the driver, here
        // CAR_ARDENA_A1 for kLaine.
        timeAttack.AddPlayerVehicle(kLaine);
        ASSERT_EQ(race->vehicles.Count(), 1u);
        EXPECT_EQ(race->vehicles[0].Config->Flags, RaceEvent::kFlagDriving);
        EXPECT_TRUE(race->vehicles[0].Participant.IsEqual(Player(0)));
        ASSERT_EQ(race->ghosts.Count(), 1u);
        EXPECT_TRUE(race->ghosts[0].Participant.GetId().EqualsName("__Recording_Phantom__"));
        EXPECT_EQ(race->ghosts[0].Config->Flags, RaceEvent::kFlagGhost);
        EXPECT_TRUE(race->ghosts[0].Config->Vehicle.EqualsName("CAR_ARDENA_A1")) << "the roster's car";
        // A further ghost is appended behind the recording one, at index 1, and can be found by
        // its participant id. AddGhostCar names the car itself, so the roster is not what decides
        // it here.
        timeAttack.AddGhostCar(ZUN::CObjectId("GHOST_SLOT_1"), kVirta, ZUN::CObjectId("CAR_BOREAL_B4"), nullptr,
                               nullptr);
        EXPECT_EQ(race->ghosts.Count(), 2u);
        EXPECT_EQ(race->FindVehicle(ParticipantId(ZUN::CObjectId("GHOST_SLOT_1"))), race->ghosts[1].Config);
        EXPECT_EQ(timeAttack.AddGhostCar(ZUN::CObjectId("GHOST_SLOT_2"), kVirta, ZUN::CObjectId("NO_SUCH_CAR"),
                                         nullptr, nullptr),
                  nullptr)
            << "a car the database does not know makes no ghost";

        // Reset frees every car; the seed is cleared.
        EXPECT_TRUE(timeAttack.Reset());
        // The race pointer is still read after Reset: the event stays with the container and is
        // emptied in place, which is why the next pass can wire and start the same container
        // again.
        EXPECT_TRUE(race->vehicles.Empty());
        EXPECT_TRUE(race->ghosts.Empty());
        // The cleared seed is -1, not 0.
        EXPECT_EQ(race->m_iSeed, -1);
    }
}

// Checks three ways a race event's settings come by the game configuration: at construction, at
// Reset and through CopyFrom. All of them must hold the file manager's one object, compared by
// address.
TEST_F(SampleGame, EveryRaceEventNamesTheGameConfigurationOfTheGameFileManager)
{
    const CXR_GameConfig* config = CXR_GameFileMng::GetInstance()->GetGameConfig();
    GameData::TimeAttackContainer timeAttack;
    GameData::ChallengeContainer challenge;
    GameData::OnlineSingleStageContainer online;
    GameData::SingleStageContainer stage;
    GameData::PowerStageContainer power;
    GameData::SuperSingleStageContainer superSpecial;
    // The containers are handled through their common base, so a container type added to this list
    // gets the same three checks.
    GameData::RaceEventContainer* events[] = {&timeAttack, &challenge, &online, &stage, &power, &superSpecial};
    for (GameData::RaceEventContainer* event : events) {
        SCOPED_TRACE(event->GetTypeDescriptor().GetId().Get64());
        EXPECT_EQ(event->GetRaceSettings().m_pGameConfig, config) << "from construction";
        // The pointer is wiped first, so that the check after Reset can pass only if Reset itself
        // writes it and not because the constructor's value was still there.
        event->GetRaceSettings().m_pGameConfig = nullptr;
        EXPECT_TRUE(event->Reset());
        EXPECT_EQ(event->GetRaceSettings().m_pGameConfig, config) << "again by the reset";
        CAbsRaceSettings copy;
        ASSERT_TRUE(copy.CopyFrom(event->GetRaceSettings()));
        EXPECT_EQ(copy.m_pGameConfig, config) << "shared by a copy";
    }
}

TEST(PhantomNameHelper, NamesTheGhostItIsAppliedTo)
{
    GameData::PhantomNameHelper name(std::u16string(u"Downloaded"));
    CVehicleCfg config;
    name.Apply(&config);
    EXPECT_EQ(config.m_wsDisplayName, u"Downloaded");
    // Null is accepted: there is nothing to assert, the call only has to return.
    name.Apply(nullptr);
}

// Follows one challenge from its key to the race settings, the rules, the player's car and the
// ghost, then through Reset. Here both the driver and the ghost come from the challenge: no
// AddPlayerVehicle or AddGhostCar call is made.
TEST_F(SampleGame, AChallengeSetsItsRulesAndItsGhost)
{
    choice.m_oChallengeKey = ZUN::CObjectId("CHALLENGE_BRAKING");
    // A level set in the race options, not in the challenge. It must come out as DifficultyLevel,
    // next to the values the challenge record supplies.
    raceOptions.m_iOpponentsLevel = 6;
    GameData::ChallengeContainer challenge;
    Wire(challenge);
    RaceEvent* race = nullptr;
    ASSERT_EQ(challenge.StartNextRace(&race), EventContainer::kRaceReady);
    const CAbsRaceSettings& s = *race->m_pRaceSettings;
    EXPECT_TRUE(s.Track.IsEqual(kPointToPoint));
    EXPECT_TRUE(s.GameMode.EqualsName("Challenge"));
    EXPECT_EQ(s.RaceType, EChallenge);
    EXPECT_EQ(s.NumRewind, 2);
    EXPECT_EQ(s.DifficultyLevel, 6);
    EXPECT_FLOAT_EQ(s.DamageMultiplier, 0.5f) << "the challenge's own damage setting";
    // The settings point at the container's own rules object and hold no copy of it, so the
    // pointer is good only as long as the container is. Reset sets it back to null, as the end of
    // this test checks.
    ASSERT_EQ(s.m_pChallengeConfig, &challenge.GetRules());

    const ChallengeRules& rules = challenge.GetRules();
    EXPECT_FLOAT_EQ(rules.m_StartPoint.m_fPosition, 20.0f);
    EXPECT_TRUE(rules.m_StartPoint.m_bSet);
    EXPECT_FLOAT_EQ(rules.m_EndPoint.m_fPosition, 180.0f);
    EXPECT_FALSE(rules.m_bFlag1);
    EXPECT_TRUE(rules.m_bFlag2);
    EXPECT_STREQ(rules.m_szGhostFile, "Data\\Ghosts\\Braking.ghost");
    EXPECT_TRUE(rules.m_oGhostDriver.IsEqual(kMorgan));
    EXPECT_TRUE(rules.m_oGhostVehicle.EqualsName("CAR_BOREAL_B4"));
    EXPECT_TRUE(rules.m_oGhostTeam.EqualsName("TEAM_BOREAL"));
    EXPECT_TRUE(challenge.GetRosterId().EqualsName("ROSTER_QEL"));

    ASSERT_EQ(race->vehicles.Count(), 1u);
    EXPECT_TRUE(race->vehicles[0].Config->Pilot.IsEqual(kAubert));
    // Drivers counts the ghost's driver too: one vehicle and one ghost make two drivers, the
    // player first and the ghost second.
    ASSERT_EQ(race->drivers.Count(), 2u);
    EXPECT_TRUE(race->drivers[1].Participant.GetId().EqualsName("__Phantom00__"));
    ASSERT_EQ(race->ghosts.Count(), 1u);
    EXPECT_TRUE(race->ghosts[0].Config->Pilot.IsEqual(kMorgan));
    EXPECT_EQ(race->ghosts[0].Config->Flags, RaceEvent::kFlagGhost);

    EXPECT_TRUE(challenge.Reset());
    EXPECT_TRUE(challenge.GetRosterId().IsEmpty());
    EXPECT_EQ(challenge.GetRaceSettings().m_pChallengeConfig, nullptr);
}

// An unknown challenge key must leave the event without cars, ghosts, drivers and rules, while the
// difficulty, which comes from the race options, is still set.
TEST_F(SampleGame, AMissingChallengeAddsNothingButTheDifficulty)
{
    choice.m_oChallengeKey = ZUN::CObjectId("NO_SUCH_CHALLENGE");
    raceOptions.m_iOpponentsLevel = 3;
    GameData::ChallengeContainer challenge;
    Wire(challenge);
    RaceEvent* race = nullptr;
    // The result is not asserted here. The checks below do rely on race being set even though the
    // challenge was not found.
    challenge.StartNextRace(&race);
    EXPECT_TRUE(race->vehicles.Empty());
    EXPECT_TRUE(race->ghosts.Empty());
    EXPECT_TRUE(race->drivers.Empty());
    EXPECT_EQ(race->m_pRaceSettings->DifficultyLevel, 3);
    EXPECT_EQ(race->m_pRaceSettings->m_pChallengeConfig, nullptr);
}

// Three results are added in the order A, B, C with 30, 10 and 20 seconds. Ranking reorders the
// results in place, so afterwards index 0 is B (10), index 1 is C (20) and index 2 is A (30).
TEST(ChallengeRanking, LowerRaceTimeFirst)
{
    GameData::EventResult result;
    ASSERT_TRUE(result.CreateChallengeItems(3));
    const float times[] = {30.0f, 10.0f, 20.0f};
    const char* names[] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i) {
        ParticipantId p{ZUN::CObjectId(names[i])};
        result.AddResult(p, p.GetId());
        CAbsVehicleResults v;
        // Only the time is filled in; the other fields keep their defaults and are equal for all
        // three, so the time alone decides the order.
        v.fRaceTime = times[i];
        // Before ranking, index i is still the i-th participant added, which is what lets the loop
        // pair each time with its name.
        result.GetResult(uint32_t(i))->SetFromVehicleResults(p, p.GetId(), v);
    }
    GameData::RankChallengeResults(result);
    EXPECT_TRUE(result.GetResult(0)->GetParticipant().GetId().EqualsName("B"));
    EXPECT_TRUE(result.GetResult(1)->GetParticipant().GetId().EqualsName("C"));
    EXPECT_TRUE(result.GetResult(2)->GetParticipant().GetId().EqualsName("A"));
}

// The side follows the player's list index on the super special stage: 0, 1, 0 for the indices 0
// to 2, and 1 for index 3. On an ordinary stage everyone is on side 0.
TEST_F(SampleGame, OnlinePlayersTakeAlternateSidesOnASuperSpecialStage)
{
    const ZUN::CObjectId drivers[] = {kAubert, kLaine, kMorgan};
    const std::u16string level = u"Level";
    for (bool superSpecial : {true, false}) {
        SCOPED_TRACE(superSpecial);
        // The track is what makes the difference between the two passes: the lap track stands for
        // the super special stage, the point-to-point track for the ordinary one.
        choice.m_oTrackKey = superSpecial ? kLapTrack : kPointToPoint;
        GameData::EventResult online;
        ASSERT_TRUE(online.CreateOLSingleStageItems(4));
        GameData::OnlineSingleStageContainer stage;
        Wire(stage, &online);
        RaceEvent* race = nullptr;
        ASSERT_EQ(stage.StartNextRace(&race), EventContainer::kRaceReady);
        // The prefix is handed over by address; the string is declared outside the loop and so
        // outlives each stage. Joined with the rank 7 below it gives the label "Level 7".
        stage.SetLevelPrefix(&level);
        // The settings are given the same track as the player's choice before any player is added,
        // so the two agree when the sides are worked out.
        race->m_pRaceSettings->Track = choice.m_oTrackKey;
        for (int32_t i = 0; i < 3; ++i) {
            GameData::OLPlayerData player;
            player.m_uiPlayerId = 1000 + uint64_t(i);
            player.m_iListIndex = i;
            player.m_bIsLocal = i == 0;
            player.m_pDriver = DB::FindPilot(drivers[i]);
            player.m_pCar = DB::GetRosterEntryVehicle(choice.m_oCurrentRosterKey, drivers[i]);
            player.m_iRank = 7;
            // SetName gets a zero-terminated array, hence the closing 0; the names come out as P0,
            // P1 and P2.
            const char16_t name[] = {u'P', char16_t(u'0' + i), 0};
            player.SetName(name);
            // The second argument decides how the player is raced: true gives him a driven car,
            // false a ghost, as the fourth player further down shows.
            stage.AddPlayer(player, true);
        }
        ASSERT_EQ(race->vehicles.Count(), 3u);
        EXPECT_EQ(online.GetCount(), 3u) << "each player has a result";
        const int32_t expectedSides[] = {superSpecial ? 0 : 0, superSpecial ? 1 : 0, 0};
        for (int32_t i = 0; i < 3; ++i) {
            const CVehicleCfg* car = race->vehicles[size_t(i)].Config;
            EXPECT_EQ(car->m_iSide, expectedSides[i]) << i;
            EXPECT_EQ(car->m_iDisplaySide, expectedSides[i]) << i;
            // The flags are compared as whole numbers: 1 for the local player, and 3, that is 1
            // with bit 2 added, for the others.
            EXPECT_EQ(car->Flags, i == 0 ? 1 : 3) << "the local player's car, the others' driven cars";
            EXPECT_EQ(car->m_wsLevelLabel, u"Level 7");
            EXPECT_EQ(car->m_wsSecondDisplayText, (std::u16string{u'P', char16_t(u'0' + i)}));
            EXPECT_EQ(car->m_OnlinePlayer.m_uiPlayerId, 1000 + uint64_t(i));
        }
        ASSERT_EQ(race->ghosts.Count(), 1u) << "only the local player records his run";
        EXPECT_EQ(race->ghosts[0].Config->Flags, 129 | RaceEvent::kFlagGhost);

        GameData::OLPlayerData ghostPlayer;
        ghostPlayer.m_uiPlayerId = 2000;
        // Index 3 is odd, so this ghost belongs on side 1 of the super special stage: ghosts
        // follow the same alternation as driven cars.
        ghostPlayer.m_iListIndex = 3;
        ghostPlayer.m_pDriver = DB::FindPilot(kVirta);
        ghostPlayer.m_pCar = DB::GetRosterEntryVehicle(choice.m_oCurrentRosterKey, kVirta);
        stage.AddPlayer(ghostPlayer, false);
        ASSERT_EQ(race->ghosts.Count(), 2u) << "a player raced as a ghost";
        // This tells a player raced as a ghost from the recording ghost above: he carries
        // kFlagSimulated, and his flags are exactly these two.
        EXPECT_EQ(race->ghosts[1].Config->Flags, RaceEvent::kFlagSimulated | RaceEvent::kFlagGhost);
        EXPECT_EQ(race->ghosts[1].Config->m_iSide, superSpecial ? 1 : 0);

        stage.SetStartFlag(3);
        stage.SetDamageSetting(ZUN::CObjectId("DAMAGE_LOW"));
        // The event is fetched again after the setters, and the settings are read only then, so
        // the test does not depend on whether a setter or GetRaceEvent writes them.
        stage.GetRaceEvent(&race);
        EXPECT_EQ(race->m_pRaceSettings->m_uiStartFlag, 3);
        EXPECT_FLOAT_EQ(race->m_pRaceSettings->DamageMultiplier, 0.5f);
        EXPECT_FLOAT_EQ(race->m_pRaceSettings->m_fWreckDamageMultiplier, 0.0f);
        // The lap track brings one rule here as well, as it does in a time attack; the
        // point-to-point track brings none.
        EXPECT_EQ(race->m_pRaceSettings->m_aRules.Count(), superSpecial ? 1u : 0u);
        EXPECT_TRUE(stage.ResetRaceSetup());
        EXPECT_TRUE(race->vehicles.Empty());
        EXPECT_TRUE(race->ghosts.Empty());
        EXPECT_TRUE(race->drivers.Empty());
    }
}

// An online player whose car is unknown here is raced with neither car nor ghost: his
// result, as the online race keeps it, still reaches the event's results.
TEST_F(SampleGame, AnOnlinePlayerWithoutACarHereStillGetsHisResult)
{
    choice.m_oTrackKey = kPointToPoint;
    GameData::OLRaceResults online;
    ASSERT_TRUE(online.CreateOLSingleStageItems(4));
    // The race has a single lap, so the result further down that arrives with iLap 1 and a time
    // covers the whole race, and its total lap time is that one time.
    online.SetLapCount(1);
    GameData::OnlineSingleStageContainer stage;
    Wire(stage, &online);
    RaceEvent* race = nullptr;
    ASSERT_EQ(stage.StartNextRace(&race), EventContainer::kRaceReady);
    race->m_pRaceSettings->Track = choice.m_oTrackKey;
    GameData::OLPlayerData local;
    local.m_uiPlayerId = 1000;
    local.m_bIsLocal = true;
    local.m_pDriver = DB::FindPilot(kAubert);
    local.m_pCar = DB::GetRosterEntryVehicle(choice.m_oCurrentRosterKey, kAubert);
    stage.AddPlayer(local, true);
    // The driver is known but m_pCar is left unset: that alone makes this player carless.
    // AddPlayer still has to give him a result entry, which is why the count below is 2.
    GameData::OLPlayerData carless;
    carless.m_uiPlayerId = 2000;
    carless.m_iListIndex = 1;
    carless.m_pDriver = DB::FindPilot(kLaine);
    stage.AddPlayer(carless, false);
    ASSERT_EQ(online.GetCount(), 2u) << "each player has a result";
    const ParticipantId remote = ParticipantId::ConstructFromGuid(2000);
    ASSERT_EQ(race->FindVehicle(remote), nullptr) << "no car or ghost of his could be built";

    CAbsVehicleResults arrived;
    arrived.bFinish = true;
    arrived.iLap = 1;
    arrived.fRaceTime = 42.5f;
    // FindResult hands back a base type, while IsFinished and the lap results are read from the
    // online stage's item. The same pointer is used before and after the store, so the test sees
    // the existing entry being updated and not replaced.
    const auto* item = dynamic_cast<const GameData::OLSingleStageItemResult*>(online.FindResult(remote));
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->IsFinished());
    // True means the results were taken. That happens only for a driver of the event who has no
    // car here; the two calls below cover both refusals, a player with a car and an id unknown to
    // the event.
    EXPECT_TRUE(race->StoreCarlessResults(remote, arrived));
    EXPECT_TRUE(item->IsFinished());
    EXPECT_FLOAT_EQ(item->GetLapResults().GetTotalLapTime(), 42.5f);

    EXPECT_FALSE(race->StoreCarlessResults(ParticipantId::ConstructFromGuid(1000), arrived))
        << "a player with a car here has his car's results stored";
    // A refused call must also write nothing: the local player's entry is still unfinished.
    EXPECT_FALSE(dynamic_cast<const GameData::OLSingleStageItemResult*>(
                     online.FindResult(ParticipantId::ConstructFromGuid(1000)))->IsFinished());
    EXPECT_FALSE(race->StoreCarlessResults(ParticipantId::ConstructFromGuid(3000), arrived)) << "no driver of the event";
}

// The expectations depend on the build. With NDEBUG the call always refuses and leaves the time at
// 0; without it a time and the finish flag are written, unless the race is an online one or there
// is no driven car.
TEST_F(SampleGame, DebugFinishesExistOnlyInDebugBuildsAndNeverOnline)
{
    GameData::TimeAttackContainer timeAttack;
    Wire(timeAttack);
    RaceEvent* race = nullptr;
    timeAttack.StartNextRace(&race);
    EXPECT_FALSE(race->DebugFinishFirstHuman(10.0f)) << "no driven car";
    timeAttack.AddPlayerVehicle(kAubert);
    CVehicleCfg* car = race->GetFirstHumanVehicle();
    ASSERT_NE(car, nullptr);
#ifdef NDEBUG
    EXPECT_FALSE(race->DebugFinishFirstHuman(10.0f));
    EXPECT_EQ(car->Results.fRaceTime, 0.0f);
#else
    EXPECT_TRUE(race->DebugFinishFirstHuman(3600.0f));
    EXPECT_EQ(car->Results.fRaceTime, 3600.0f);
    EXPECT_TRUE(car->Results.bFinish);
    // The time is put back to 0 so that the refused online call can be told from a successful one
    // by the value it leaves.
    car->Results.fRaceTime = 0.0f;
    race->m_pRaceSettings->RaceType = EOnlineQuickRace;
    EXPECT_FALSE(race->DebugFinishFirstHuman(10.0f)) << "never online";
    EXPECT_EQ(car->Results.fRaceTime, 0.0f);
#endif
}

// The cars of an earlier race are kept for the next: one taken again is as a new one, with
// its set-up object kept when the description is the same, its sliders back at 0.
TEST_F(SampleGame, ACarOfAnEarlierRaceIsTakenAgainAsANewOne)
{
    // The event is used without a container, so the player's choice has to be set by hand before
    // cars are added.
    RaceEvent race;
    race.m_pPlayerChoice = &choice;
    CVehicleCfg* first = race.AddVehicle(Player(0), kAubert, RaceEvent::kFlagDriving, nullptr);
    ASSERT_NE(first, nullptr);
    BoxSettings* setup = first->GetSetupProperties();
    ASSERT_NE(setup, nullptr);
    ASSERT_GT(setup->GetCount(), 0u);
    // What the race and the game mode leave on it.
    setup->GetSetting(0)->SetValue(1);
    // Makes sure that the slider really took the 1; otherwise the check for 0 at the end would
    // prove nothing.
    ASSERT_EQ(setup->GetSetting(0)->GetValue(), 1u);
    first->SetAlternateSetupProperties(setup->GetProperties());
    first->DriverName = "Left over";
    first->m_wsDisplayName = u"Left over";
    first->AddCustomText(ZUN::CObjectId("RANK"), u"12");
    first->Results.fRaceTime = 321.0f;
    first->m_iSide = 1;

    // Clearing empties the list but does not destroy the car: first is compared with the next car
    // handed out, and the two must be the same object.
    race.ClearVehicles();
    EXPECT_TRUE(race.vehicles.Empty());
    CVehicleCfg* again = race.AddVehicle(Player(1), kLaine, RaceEvent::kFlagIdle, nullptr);
    ASSERT_EQ(again, first) << "the car of the earlier race is taken again";
    // A second event has no earlier cars, so its car for the same participant, driver and flags is
    // newly made. Comparing with it spares the test from spelling out each default value.
    RaceEvent fresh;
    fresh.m_pPlayerChoice = &choice;
    const CVehicleCfg* made = fresh.AddVehicle(Player(1), kLaine, RaceEvent::kFlagIdle, nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(again->Pilot, made->Pilot);
    EXPECT_EQ(again->Vehicle, made->Vehicle);
    EXPECT_EQ(again->Flags, made->Flags);
    EXPECT_TRUE(again->ParticipantHash.IsEqual(Player(1)));
    EXPECT_EQ(again->DriverName, made->DriverName);
    EXPECT_EQ(again->m_wsDisplayName, made->m_wsDisplayName);
    EXPECT_EQ(again->FindCustomText(ZUN::CObjectId("RANK")), nullptr);
    EXPECT_EQ(again->Results.fRaceTime, made->Results.fRaceTime);
    EXPECT_EQ(again->m_iSide, 0);
    EXPECT_EQ(again->GetAlternateSetupProperties(), nullptr);
    ASSERT_NE(again->GetSetupProperties(), nullptr);
    EXPECT_EQ(again->GetSetupProperties()->GetProperties(), made->GetSetupProperties()->GetProperties());
    // The set-up object is bound to its description. The second driver may have a car with another
    // one, so the object's identity is checked only when the descriptions match.
    if (again->GetSetupProperties()->GetProperties() == setup->GetProperties())
        EXPECT_EQ(again->GetSetupProperties(), setup) << "the same description keeps its set-up object";
    for (size_t i = 0; i < again->GetSetupProperties()->GetCount(); ++i)
        EXPECT_EQ(again->GetSetupProperties()->GetSetting(i)->GetValue(), 0u) << i;

    // A ghost takes a kept car too; one that cannot be prepared goes back to be kept.
    race.ClearVehicles();
    // The kept car is taken for this ghost before the unknown car makes it fail. Exactly one car
    // is kept at this point, so if the failure lost it, the next AddGhost could not return first.
    EXPECT_EQ(race.AddGhost(ParticipantId(ZUN::CObjectId("GHOST_SLOT_1")), kVirta, ZUN::CObjectId("NO_SUCH_CAR"),
                            nullptr, 0, nullptr),
              nullptr);
    CVehicleCfg* ghost = race.AddGhost(ParticipantId(ZUN::CObjectId("GHOST_SLOT_1")), kVirta,
                                       ZUN::CObjectId("CAR_BOREAL_B4"), nullptr, 0, nullptr);
    EXPECT_EQ(ghost, first);
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->Flags, RaceEvent::kFlagGhost);
    // The car now belongs to the ghost, and its former participant must no longer lead to it.
    EXPECT_EQ(race.FindVehicle(Player(1)), nullptr);
}

// Follows race settings through a whole race: FillRaceSettings copies the event's cars into them,
// TakeRaceResults brings the results written to the copies back to the event, and GiveRaceResults
// sends the event's results out to the copies again. Cars are matched by participant in both
// directions.
TEST_F(SampleGame, TheRacesSettingsListTheRacingCarsThenTheGhostsEachWithItsTrackAidsAndSetUp)
{
    // The player's first preset is the tarmac set-up with its springs at 8, past the car's
    // slider; the stage's ideal one the gravel set-up.
    const DB::IIdealSettings* tarmac = DB::FindIdealSettings(ZUN::CObjectId("SETUP_TARMAC"));
    const DB::IIdealSettings* gravel = DB::FindIdealSettings(ZUN::CObjectId("SETUP_GRAVEL"));
    ASSERT_TRUE(tarmac && gravel);
    GameData::DynamicPreset players(*tarmac);
    ASSERT_TRUE(players.SetSettingValue(ZUN::CObjectId("SpringStiffness"), 8));
    choice.SetPreset(players, 0);
    // The constness is cast away to write to the database's own record, so the last line of the
    // test sets an empty preset id there again.
    auto* stageRecord = const_cast<DB::Track*>(DB::FindTrack(kPointToPoint));
    ASSERT_NE(stageRecord, nullptr);
    stageRecord->m_oIdealPreset = gravel->GetId();
    // Both aids are switched off for the player because the computer's car is expected to have
    // them on; with equal values the two sources could not be told apart.
    raceOptions.SetAutomaticTransmission(false);
    raceOptions.SetESC(false);

    // An online stage: the local player, another driven car, a player raced as a ghost, and
    // a computer car.
    GameData::EventResult online;
    ASSERT_TRUE(online.CreateOLSingleStageItems(4));
    GameData::OnlineSingleStageContainer stage;
    Wire(stage, &online);
    RaceEvent* race = nullptr;
    ASSERT_EQ(stage.StartNextRace(&race), EventContainer::kRaceReady);
    race->m_pRaceSettings->Track = kPointToPoint;
    const ZUN::CObjectId drivers[] = {kAubert, kLaine, kMorgan};
    for (int32_t i = 0; i < 3; ++i) {
        GameData::OLPlayerData player;
        player.m_uiPlayerId = 1000 + uint64_t(i);
        player.m_iListIndex = i;
        player.m_bIsLocal = i == 0;
        player.m_pDriver = DB::FindPilot(drivers[i]);
        player.m_pCar = DB::GetRosterEntryVehicle(choice.m_oCurrentRosterKey, drivers[i]);
        // Players 0 and 1 are driven, player 2 is raced as a ghost.
        stage.AddPlayer(player, i < 2);
    }
    const ParticipantId computer(ZUN::CObjectId("COMPUTER"));
    // The computer's car is added to the event directly, after the third player. It still has to
    // come before his ghost in the settings, because racing cars are listed first.
    ASSERT_NE(race->AddVehicle(computer, kVirta, 0, nullptr), nullptr);
    ASSERT_EQ(stage.GetRaceEvent(&race), EventContainer::kRaceReady);

    CAbsRaceSettings settings;
    settings.AddParticipant(); // what an earlier race left goes
    ASSERT_TRUE(race->FillRaceSettings(settings));
    EXPECT_EQ(settings.RaceType, race->m_pRaceSettings->RaceType) << "the descriptor's own settings";
    EXPECT_EQ(settings.Track, kPointToPoint);
    // NumVehicles counts racing cars only, so it is one less than the participant list: 3 racing
    // cars plus 1 ghost make 4 entries. The event holds a fifth car, the idle recording ghost,
    // which is left out of both.
    EXPECT_EQ(settings.NumVehicles, 3) << "the two driven players and the computer; the recording ghost is idle";
    ASSERT_EQ(settings.Partecipant.Count(), 4u) << "then the player raced as a ghost";
    const ParticipantId expected[] = {ParticipantId::ConstructFromGuid(1000), ParticipantId::ConstructFromGuid(1001),
                                      computer, ParticipantId::ConstructFromGuid(1002)};
    const uint8_t flags[] = {1, 3, 0, RaceEvent::kFlagSimulated | RaceEvent::kFlagGhost};
    for (size_t i = 0; i < 4; ++i) {
        const CVehicleCfg* car = settings.Partecipant[i];
        EXPECT_EQ(car->ParticipantHash, expected[i]) << i;
        EXPECT_EQ(car->Flags, flags[i]) << i;
        // The copies matter because the race writes into them: the event's own cars must not
        // change until TakeRaceResults is called.
        EXPECT_NE(car, race->FindVehicle(expected[i])) << "the settings hold copies of their own";
    }
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(settings.Partecipant[i]->m_oTrack, kPointToPoint) << i;

    // Aids: the race options' for the players' cars, the computer's own for the computer.
    for (size_t i = 0; i < 2; ++i) {
        const Physics::RealismSettings& aids = settings.Partecipant[i]->RealismSettings;
        EXPECT_FALSE(aids.bAutoTransmission) << i;
        EXPECT_FALSE(aids.bElectronicStabilityControl) << i;
        EXPECT_EQ(aids.eTractionControl, Physics::EXR_TRACTION_CTRL_OFF) << i;
    }
    const Physics::RealismSettings& ai = settings.Partecipant[2]->RealismSettings;
    EXPECT_TRUE(ai.bAutoTransmission);
    EXPECT_TRUE(ai.bElectronicStabilityControl);
    EXPECT_EQ(ai.eTractionControl, Physics::EXR_TRACTION_CTRL_FULL);

    // Set-ups: the player's preset on the players' cars (its 8 held to the slider's top, 6),
    // the stage's ideal one (3) on the computer's; a preset's slider the car lacks is skipped.
    const uint64_t height = ZUN::CObjectId("SpringStiffness").Get64();
    const int32_t expectedHeight[] = {6, 6, 3};
    for (size_t i = 0; i < 3; ++i) {
        const BoxSettings* setup = settings.Partecipant[i]->GetSetupProperties();
        ASSERT_NE(setup, nullptr) << i;
        const BoxSettings::Setting* slider = setup->FindSetting(height);
        ASSERT_NE(slider, nullptr) << i;
        EXPECT_EQ(slider->GetValue(), uint32_t(expectedHeight[i])) << i;
    }

    // In a challenge the players' cars brake by themselves no more.
    raceOptions.SetBrakeAssistance(50);
    race->m_pRaceSettings->RaceType = EChallenge;
    // The same settings object is filled again, so the cars are read from Partecipant anew after
    // each fill and not through pointers kept from the one before.
    ASSERT_TRUE(race->FillRaceSettings(settings));
    ASSERT_EQ(settings.Partecipant.Count(), 4u) << "filled anew, not added to";
    EXPECT_EQ(settings.Partecipant[0]->RealismSettings.fAutoBrake, 0.0f);
    race->m_pRaceSettings->RaceType = ERaceType(18);
    ASSERT_TRUE(race->FillRaceSettings(settings));
    EXPECT_GT(settings.Partecipant[0]->RealismSettings.fAutoBrake, 0.0f) << "outside a challenge they do";

    // The race writes into its own copies: the descriptor's cars, and the ghost the third
    // player raced as, take what it wrote; the idle recording ghost keeps its own, and a copy
    // of no participant here changes nothing.
    const CVehicleCfg* recording = nullptr;
    for (const RaceEvent::Car& ghost : race->ghosts)
        if (ghost.Config->Flags & RaceEvent::kFlagIdle) recording = ghost.Config;
    ASSERT_NE(recording, nullptr);
    const float recordingTime = recording->Results.fRaceTime;
    // Each copy gets a time of its own, 100 to 103, so a result stored with the wrong participant
    // would show. The last one, the ghost, is marked as out instead of finished.
    for (size_t i = 0; i < 4; ++i) {
        CAbsVehicleResults& run = settings.Partecipant[i]->Results;
        run.fRaceTime = 100.0f + float(i);
        run.bFinish = i != 3;
        run.bOut = i == 3;
    }
    // This car is added to the settings only. No driver of the event has the id 4242, so neither
    // direction of the transfer may match it, and it must not create a car in the event.
    CVehicleCfg* stray = settings.AddParticipant();
    ASSERT_NE(stray, nullptr);
    stray->SetParticipantId(ParticipantId::ConstructFromGuid(4242));
    stray->Results.fRaceTime = 7.0f;
    race->TakeRaceResults(settings);
    for (size_t i = 0; i < 4; ++i) {
        const CVehicleCfg* own = race->FindVehicle(expected[i]);
        ASSERT_NE(own, nullptr) << i;
        EXPECT_FLOAT_EQ(own->Results.fRaceTime, 100.0f + float(i)) << i;
        EXPECT_EQ(own->Results.bOut, i == 3) << i;
    }
    EXPECT_FLOAT_EQ(recording->Results.fRaceTime, recordingTime);
    EXPECT_EQ(race->FindVehicle(stray->ParticipantHash), nullptr);

    // And back: each copy gets what the descriptor's car of its participant now holds (the
    // last car's time made up after the race wrote its own); the stray copy keeps its own.
    race->FindVehicle(expected[3])->Results.fRaceTime = 55.0f;
    race->FindVehicle(expected[3])->Results.bFinish = true;
    // The copies are zeroed first, so that the times seen below can only come from GiveRaceResults
    // and not from what the race wrote earlier.
    for (size_t i = 0; i < 4; ++i) settings.Partecipant[i]->Results.fRaceTime = 0.0f;
    race->GiveRaceResults(settings);
    for (size_t i = 0; i < 4; ++i) {
        // The first three copies get back 100, 101 and 102, which TakeRaceResults had stored in
        // the event; the fourth gets the 55 set by hand in place of its earlier 103.
        EXPECT_FLOAT_EQ(settings.Partecipant[i]->Results.fRaceTime, i == 3 ? 55.0f : 100.0f + float(i)) << i;
        // True for all four: the first three finished in the race, and the fourth was marked as
        // finished in the event just before the transfer.
        EXPECT_EQ(settings.Partecipant[i]->Results.bFinish, true) << i;
    }
    EXPECT_FLOAT_EQ(stray->Results.fRaceTime, 7.0f);
    stageRecord->m_oIdealPreset = ZUN::CObjectId();
}
