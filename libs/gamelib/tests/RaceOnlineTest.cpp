// The online race: remote participants are never timed here, the match's start event, the
// online pause (no pause events, the process-wide state), starts that are always restarts
// and run restarts without event 245.
#include <gtest/gtest.h>

#include <algorithm>

#include "OnlineRaceSupport.h"
#include "game/gamedata/results/AbsVehicleResults.h"
#include "libs/genericlib/PerformanceClock.h"

namespace OnlineTest {

TEST(RaceOnline, ARemoteLapChangesNothingHereALocalOneCounts)
{
    OnlineRig rig(2, 0, 0);
    VData* remote = rig.race.GetVData(1);
    VData* local = rig.race.GetVData(0);
    rig.race.HandleVehicleEvent(remote, 100, 0);
    rig.race.HandleVehicleEvent(remote, 100, 1);
    EXPECT_EQ(rig.events.Count(RaceEvent_LineCrossed), 0);
    EXPECT_EQ(rig.Results(1).iLap, 0);
    rig.race.HandleVehicleEvent(local, 100, 0);
    EXPECT_EQ(rig.events.Count(RaceEvent_LineCrossed), 1);
    // A remote split is not stored either, and code 108 is ignored.
    rig.race.HandleVehicleEvent(remote, 104, 1);
    EXPECT_EQ(rig.events.Count(RaceEvent_PartialTime), 0);
    EXPECT_EQ(rig.race.HandleVehicleEvent(local, 108, 0), 0);
    // Nor is a remote car timed here.
    rig.race.BeginRace();
    rig.race.StepRaceClock();
    EXPECT_GT(rig.Results(0).fRaceTime, 0.0f);
    EXPECT_EQ(rig.Results(1).fRaceTime, 0.0f);
}

// The race's own frame and step carry the online manager's work: the step ticks the
// phantoms (a respawned peer's phantom shows again after its hiding time), the frame
// update runs the online pre-update (the host's final table finishes the local car).
TEST(RaceOnline, TheRacesFrameAndStepRunTheOnlineManagersWork)
{
    OnlineRig rig(2, 0, 0);
    rig.race.BeginRace();
    rig.race.Flow().type = 3;
    rig.race.Notify(RaceEvent_StateChanged, 3);
    ASSERT_EQ(rig.Manager().GetState(), NetRaceMng::kStateRacing);
    const NetRaceParticipant* peer = rig.Manager().GetParticipant(1);
    ASSERT_NE(peer, nullptr);
    rig.Receive(1, NetRaceMng::kMsgRespawned);
    const NetPhantomSlot* phantom = rig.Manager().GetPhantomTable().GetSlot(peer->raceIndex);
    ASSERT_NE(phantom, nullptr);
    const int32_t hidden = phantom->GetHideTimer();
    ASSERT_GT(hidden, 0);
    rig.race.VehiclesPostPhysicsStep(0.04f);
    EXPECT_EQ(phantom->GetHideTimer(), hidden - 40) << "the step went to the online manager";

    rig.race.RequestFinishAll();
    ASSERT_FALSE(rig.Results(0).bFinish);
    rig.race.Update(0, 0.04f, 0.04f);
    EXPECT_TRUE(rig.Results(0).bFinish) << "the frame update ran the online pre-update";
    // A paused race's frame leaves it alone.
    OnlineRig paused(2, 0, 0);
    paused.race.BeginRace();
    paused.race.SetPausedOnline(true);
    paused.race.RequestFinishAll();
    paused.race.Update(0, 0.04f, 0.04f);
    EXPECT_FALSE(paused.Results(0).bFinish);
}

TEST(RaceOnline, TheMatchStartEventPicksTheStateByPlayersAndData)
{
    struct Case {
        int players;
        int raceType;
        uintptr_t data;
        std::vector<int> changes;
    } cases[] = {
        {3, CAbsRaceSettings::kRaceTypeOnline, 1, {2}},
        {3, CAbsRaceSettings::kRaceTypeOnline, 0, {}},
        {1, CAbsRaceSettings::kRaceTypeOnline, 0, {3}},
        {3, CAbsRaceSettings::kRaceTypeOnline | 1, 0, {3}}, // an online time attack goes straight to "Game"
    };
    for (const Case& c : cases) {
        OnlineRig rig(c.players, 0, 0, c.raceType);
        rig.race.RestoreRaceClock(0.0f, 77);
        rig.Manager().Notify(NetRaceMng::kEventStartRacing, c.data);
        EXPECT_EQ(rig.race.Flow().changes, c.changes) << c.players << " " << c.data;
        EXPECT_EQ(rig.race.GetStepCount(), 0) << "the step count restarts";
    }
}

TEST(RaceOnline, TheMatchStartEventLeavesARaceStartedOnTheHostsSignalRacing)
{
    for (const int state : {3, 4}) {
        OnlineRig rig(3, 1, 0);
        rig.race.RestoreRaceClock(0.0f, 77);
        rig.race.Flow().type = state;
        rig.Manager().Notify(NetRaceMng::kEventStartRacing, 1);
        EXPECT_TRUE(rig.race.Flow().changes.empty()) << "no count-down again in state " << state;
        EXPECT_EQ(rig.race.GetStepCount(), 77) << "nor a step count started again";
    }
}

TEST(RaceOnline, PausingSendsNoPauseEventsAndTellsThePeers)
{
    OnlineRig rig(2, 0, 0);
    rig.race.SetPaused(true, 1);
    EXPECT_EQ(rig.events.Count(RaceEvent_Paused), 0);
    EXPECT_TRUE(CRaceOnline::IsOnlinePausedProcessWide());
    EXPECT_EQ(rig.session.To(NetRaceMng::kMsgPaused), std::vector<uint64_t>{PlayerId(1)});
    EXPECT_TRUE(rig.race.IsLocalAway()) << "the local player went away";
    rig.race.SetPaused(true, 1);
    EXPECT_EQ(rig.session.To(NetRaceMng::kMsgPaused).size(), 1u) << "the same state again does nothing";
    rig.race.SetPaused(false, 0);
    EXPECT_EQ(rig.events.Count(RaceEvent_Resumed), 0);
    EXPECT_EQ(rig.session.To(NetRaceMng::kMsgResumed).size(), 1u);
    EXPECT_FALSE(rig.race.IsLocalAway());
    EXPECT_FALSE(rig.race.IsPaused());

    // Kind 2 stops the world's updates; only a quick race marks itself paused.
    rig.race.SetPaused(true, 2);
    EXPECT_EQ(rig.race.GetWorldUpdateFlags(), 0u);
    EXPECT_FALSE(rig.race.CAbsRace::IsPaused());
    rig.race.SetPaused(false, 0);
    EXPECT_EQ(rig.race.GetWorldUpdateFlags(), 3u);
    OnlineRig quick(2, 0, 0, CAbsRaceSettings::kRaceTypeOnline | static_cast<int>(EQuickRace));
    quick.race.SetPaused(true, 2);
    EXPECT_TRUE(quick.race.CAbsRace::IsPaused());
    EXPECT_TRUE(quick.session.To(NetRaceMng::kMsgPaused).empty());
}

TEST(RaceOnline, ThePausedStateIsOneForTheProcessUntilANewRace)
{
    {
        OnlineRig first(2, 0, 0);
        first.race.SetPaused(true, 2);
    }
    EXPECT_TRUE(CRaceOnline::IsOnlinePausedProcessWide());
    OnlineRig second(2, 0, 0);
    EXPECT_FALSE(CRaceOnline::IsOnlinePausedProcessWide()) << "a new online race clears it";
}

TEST(RaceOnline, StartIsAlwaysARestartAndRunRestartsSendNo245)
{
    OnlineRig rig(2, 0, 0, CAbsRaceSettings::kRaceTypeOnline | static_cast<int>(ETimeAttack));
    EXPECT_TRUE(rig.race.WasStartARestart());
    rig.race.Start(0);
    EXPECT_TRUE(rig.race.WasStartARestart());
    rig.race.RestartRun();
    EXPECT_EQ(rig.events.Count(RaceEvent_RunRestart), 1);
    EXPECT_EQ(rig.events.Count(RaceEvent_RunRestartedAtStart), 1);
    EXPECT_EQ(rig.events.Count(RaceEvent_PitBox), 0);
}

TEST(RaceOnline, PhaseRowsKeepAPausedOnlineRaceRunning)
{
    OnlineRig rig(2, 0, 0);
    for (int s = 0; s < 4; ++s) EXPECT_TRUE(rig.race.GetPhaseSwitch(CAbsRace::kPhasePaused, s)) << s;
    EXPECT_FALSE(rig.race.GetPhaseSwitch(CAbsRace::kPhasePaused, 4));
    EXPECT_FALSE(rig.race.GetPhaseSwitch(CAbsRace::kPhaseOver, 0));
    EXPECT_TRUE(rig.race.GetPhaseSwitch(CAbsRace::kPhaseOver, 3));
    OnlineRig post(2, 0, 0, CAbsRaceSettings::kRaceTypeOnline | CAbsRaceSettings::kRaceTypeOnlinePostRace);
    EXPECT_FALSE(post.race.GetPhaseSwitch(CAbsRace::kPhaseOver, 3));
    EXPECT_FALSE(rig.race.CheckAllFinished());
    EXPECT_FALSE(rig.race.MayEndWhenAllFinished());
}

TEST(RaceOnline, AMatchClosingUnderTheRaceEndsItsOpenEntrantsRetiresTheGoneAndEndsTheRaceOnce)
{
    // Four players, this machine the first: the second finished, the third left the match
    // while racing, the fourth still races.
    OnlineRig rig(4, 0, 0);
    EXPECT_FALSE(rig.race.HasBegun());
    rig.race.BeginRace();
    rig.race.ForcePause();
    EXPECT_TRUE(rig.race.HasBegun()) << "also while paused";
    rig.Results(1).bFinish = true;
    rig.Results(1).fRaceTime = 61.0f;
    ASSERT_TRUE(rig.session.RemovePlayer(PlayerId(2)));
    rig.Results(2).bFinish = false; // whatever the race made of his leaving, he is still open
    rig.Results(2).bDisconnected = false;
    rig.race.CloseForMatchEnd();
    struct Expect {
        bool retired;
        float time;
    } expect[] = {{false, -1.0f}, {false, 61.0f}, {true, -1.0f}, {false, -1.0f}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(rig.Results(i).bFinish) << "every entrant ended";
        EXPECT_EQ(rig.Results(i).bDisconnected, expect[i].retired) << "only the one who left is retired";
        if (expect[i].time > 0.0f) EXPECT_EQ(rig.Results(i).fRaceTime, expect[i].time) << "the finisher keeps his time";
    }
    EXPECT_TRUE(rig.race.AreAllFinished());
    EXPECT_EQ(rig.events.Count(RaceEvent_RaceEnded), 1);
    EXPECT_EQ(rig.events.Count(RaceEvent_RaceEnded2), 1);
    EXPECT_EQ(rig.events.Count(RaceEvent_RaceEnded3), 1);
    rig.race.CloseForMatchEnd();
    EXPECT_EQ(rig.events.Count(RaceEvent_RaceEnded), 1) << "a race over is not ended again";
    EXPECT_TRUE(rig.race.HasBegun()) << "also once over";
    rig.race.Start(0);
    EXPECT_FALSE(rig.race.HasBegun()) << "a new start waits again";

    // Before the start: the open entrants only are ended, retired at will, and no event.
    OnlineRig waiting(3, 0, 0);
    waiting.Results(1).bFinish = true;
    waiting.race.EndOpenEntrants(false);
    EXPECT_TRUE(waiting.Results(0).bFinish && waiting.Results(2).bFinish);
    EXPECT_FALSE(waiting.Results(0).bDisconnected || waiting.Results(2).bDisconnected);
    waiting.Results(2).bFinish = false;
    waiting.race.EndOpenEntrants(true);
    EXPECT_TRUE(waiting.Results(2).bFinish && waiting.Results(2).bDisconnected);
    EXPECT_FALSE(waiting.Results(0).bDisconnected || waiting.Results(1).bDisconnected) << "the ended ones stay";
    EXPECT_EQ(waiting.events.Count(RaceEvent_RaceEnded), 0);
}

TEST(RaceOnline, ASessionClosedUnderTheRaceEndsItAtOnceAsLostInTheCountDownOrRacing)
{
    for (bool racing : {false, true}) {
        SCOPED_TRACE(racing ? "racing" : "in the count-down");
        // Three players, this machine the second; the first finished already.
        OnlineRig rig(3, 1, 0);
        if (racing) rig.race.BeginRace();
        rig.Results(0).bFinish = true;
        rig.Results(0).fRaceTime = 58.0f;
        rig.session.Close();
        EXPECT_TRUE(rig.race.WasSessionLost());
        EXPECT_TRUE(rig.race.AreAllFinished());
        EXPECT_EQ(rig.events.Count(RaceEvent_RaceEnded), 1);
        EXPECT_EQ(rig.events.Count(RaceEvent_RaceEnded3), 1);
        EXPECT_TRUE(rig.Results(1).bFinish && !rig.Results(1).bDisconnected) << "this machine's own entry";
        EXPECT_TRUE(rig.Results(2).bFinish && rig.Results(2).bDisconnected) << "nobody else's result can come";
        EXPECT_EQ(rig.Results(0).fRaceTime, 58.0f) << "a finisher keeps his time";
    }
    // The match's normal end (its race over on every machine) is no loss.
    OnlineRig ended(2, 0, 0);
    ended.race.BeginRace();
    ended.session.OnMatchMakerStateChanged(ONLINE::OnlineSessionBase::kMMEnded, ONLINE::OnlineSessionBase::kMMInRace);
    EXPECT_FALSE(ended.race.WasSessionLost());
    EXPECT_EQ(ended.events.Count(RaceEvent_RaceEnded), 0);
    // Nor is a session closing once every result is in.
    OnlineRig over(2, 0, 0);
    over.race.BeginRace();
    over.race.CloseForMatchEnd();
    over.session.Close();
    EXPECT_FALSE(over.race.WasSessionLost());
    EXPECT_EQ(over.events.Count(RaceEvent_RaceEnded), 1);
}

TEST(RaceOnline, TheMatchsEndEndsThePlayersRacedAsPhantomsToo)
{
    // This machine's car, a ghost's player and a player with nothing in the race; the host
    // leaves the match.
    SessionListRig rig;
    rig.race.BeginRace();
    NetRaceMng& m = rig.Manager();
    CAbsVehicleResults& ghosted = *m.GetParticipantResults(0);
    CAbsVehicleResults& host = *m.GetParticipantResults(2);
    ASSERT_TRUE(rig.session.RemovePlayer(SessionListRig::kHost));
    host.bFinish = false; // whatever the race made of his leaving, he is still open
    host.bDisconnected = false;
    rig.race.CloseForMatchEnd();
    EXPECT_TRUE(rig.race.GetVData(0)->results->bFinish);
    EXPECT_TRUE(ghosted.bFinish);
    EXPECT_FALSE(ghosted.bDisconnected);
    EXPECT_TRUE(host.bFinish);
    EXPECT_TRUE(host.bDisconnected) << "he left the match";

    SessionListRig waiting;
    waiting.race.EndOpenEntrants(true);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(waiting.Manager().GetParticipantResults(i)->bFinish) << i;
        EXPECT_TRUE(waiting.Manager().GetParticipantResults(i)->bDisconnected) << i;
    }
}

// The host's table of every result, one row per participant of the race here.
struct ResultsTable : NET::SerializableInterface {
    std::vector<SNetRaceResult> rows;
    void Write(NET::BitStream& s) const override
    {
        for (const SNetRaceResult& r : rows) r.Write(s);
    }
    bool Read(NET::BitStream&) override { return false; }
};

// The local car over the line, even as the only car of the race here (the others race on
// their own machines, with nothing here), ends nothing: the race runs on, stepping, until
// the host's table of every result is in; then it ends once.
TEST(RaceOnline, ALocalFinishEndsTheRaceOnlyOnceTheHostsTableIsIn)
{
    SessionListRig rig;
    RaceTest::EventLog events;
    rig.race.AddObserver(&events);
    rig.race.BeginRace();
    VData* own = rig.race.GetVData(0);
    ASSERT_NE(own, nullptr);
    ASSERT_GT(rig.race.GetLapsToRun(), 0);
    own->results->iLap = rig.race.GetLapsToRun();
    ASSERT_TRUE(rig.race.CheckVehicleFinished(own));
    EXPECT_TRUE(own->results->bFinish);
    EXPECT_EQ(events.Count(RaceEvent_VehicleFinished), 1);
    EXPECT_FALSE(rig.race.AreAllFinished());
    for (int i = 0; i < 5; ++i) rig.race.StepRaceClock();
    EXPECT_EQ(events.Count(RaceEvent_RaceEnded), 0) << "the others' results are not in";

    ResultsTable table;
    for (int i = 0; i < rig.Manager().GetParticipantCount(); ++i) {
        SNetRaceResult r;
        r.key = rig.Manager().GetParticipant(i)->key;
        r.raceTime = 70.0f + float(i);
        r.finished = true;
        table.rows.push_back(r);
    }
    rig.Receive(SessionListRig::kHost, NetRaceMng::kMsgAllResults, &table);
    ASSERT_TRUE(rig.Manager().AllResultsReceived());
    rig.race.Update(0, 0.04f, 0.04f);
    for (int i = 0; i < 5; ++i) rig.race.StepRaceClock();
    EXPECT_EQ(events.Count(RaceEvent_RaceEnded), 1);
}

// A start handshake that only has to be there (the agreed times are given by hand).
class IdleHandshake : public INetStartHandshake {
public:
    void Reset(int32_t) override {}
    void Update(float) override {}
    static std::unique_ptr<INetStartHandshake> Make(NetRaceMng&, NET::MessageDispatcher&)
    {
        return std::make_unique<IdleHandshake>();
    }
};

struct ScopedHandshakeFactory {
    explicit ScopedHandshakeFactory(INetStartHandshake::Factory f) : saved(NetRaceMng::GetStartHandshakeFactory())
    {
        NetRaceMng::SetStartHandshakeFactory(f);
    }
    ~ScopedHandshakeFactory() { NetRaceMng::SetStartHandshakeFactory(saved); }
    INetStartHandshake::Factory saved;
};

TEST(RaceOnline, WithAHandshakeEveryMachineStartsAtTheAgreedCountDownEndAndALateOneOnTheHostsSignal)
{
    ScopedHandshakeFactory installed(&IdleHandshake::Make);
    // The network clock stands still between the readings below, however slowly this runs.
    ScopedManualClock clock;
    for (const int local : {0, 1}) {
        SCOPED_TRACE(local == 0 ? "host" : "client");
        OnlineRig rig(2, local, 0);
        ASSERT_NE(rig.Manager().GetStartHandshake(), nullptr);
        EXPECT_FALSE(rig.race.IsStartTimeReached()) << "nobody starts before a time is agreed";
        float left = 0.0f;
        EXPECT_TRUE(rig.race.IsAgreedStartAwaited());
        EXPECT_FALSE(rig.race.GetSecondsToAgreedStart(left));
        const uint32_t now = rig.session.GetNetTime();
        rig.race.SetStartTimes(now + 1000, now + 5000);
        EXPECT_FALSE(rig.race.IsAgreedStartAwaited());
        ASSERT_TRUE(rig.race.GetSecondsToAgreedStart(left));
        EXPECT_FLOAT_EQ(left, 5.0f);
        EXPECT_FALSE(rig.race.IsStartTimeReached());
        rig.session.SetClockOffset(4900);
        EXPECT_FALSE(rig.race.IsStartTimeReached()) << "the count-down's end, not the first step's";
        ASSERT_TRUE(rig.race.GetSecondsToAgreedStart(left));
        EXPECT_NEAR(left, 0.1f, 1e-4f);
        rig.session.SetClockOffset(5000);
        EXPECT_TRUE(rig.race.IsStartTimeReached());
        // Across the network clock's wrap.
        rig.race.SetStartTimes(0, rig.session.GetNetTime() - 20000u);
        EXPECT_TRUE(rig.race.IsStartTimeReached());
        ASSERT_TRUE(rig.race.GetSecondsToAgreedStart(left));
        EXPECT_FLOAT_EQ(left, -20.0f) << "past";
        rig.race.SetStartTimes(0, rig.session.GetNetTime() + 0x80000000u - 1u);
        EXPECT_FALSE(rig.race.IsStartTimeReached());
    }
    // A client that heard the agreed time too late (or not at all) follows the host's start.
    OnlineRig late(2, 1, 0);
    EXPECT_FALSE(late.race.IsStartTimeReached());
    EXPECT_TRUE(late.race.IsAgreedStartAwaited());
    late.Receive(0, NetRaceMng::kMsgRaceStart);
    EXPECT_TRUE(late.race.IsStartTimeReached());
    EXPECT_FALSE(late.race.IsAgreedStartAwaited()) << "the host's start came instead";
}

TEST(RaceOnline, WithoutAHandshakeTheHostStartsAtOnceAndAClientOnItsSignal)
{
    ScopedHandshakeFactory none(nullptr);
    OnlineRig host(2, 0, 0);
    EXPECT_TRUE(host.race.IsStartTimeReached());
    EXPECT_FALSE(host.race.IsAgreedStartAwaited()) << "no handshake will agree one";
    OnlineRig client(2, 1, 0);
    EXPECT_FALSE(client.race.IsStartTimeReached());
    client.Receive(0, NetRaceMng::kMsgRaceStart);
    EXPECT_TRUE(client.race.IsStartTimeReached());
}

} // namespace OnlineTest
