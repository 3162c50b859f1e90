// The in-race online manager on one machine: what it does with each race message, who may
// send which, the finish count-down and the final table, and what it sends for the local
// player's race events.
#include <gtest/gtest.h>

#include "OnlineRaceSupport.h"
#include "game/gamedata/results/AbsVehicleResults.h"
#include "game/phantom/PhantomObject.h"
#include "libs/cameralib/cameras/RearCamera.h"
#include "libs/cameralib/core/CameraMng.h"
#include "libs/gamelib/NetPhantomPacket.h"
#include "libs/gamelib/PlayComponent.h"
#include "libs/gamelib/SyncPhantom.h"
#include "libs/network/match/NetMatchMakerBase.h"
#include "libs/onlinelib/ObjectBlock.h"
#include "libs/physics/RealismSettings.h"
#include "libs/onlinelib/OnlineManagerBase.h"
#include "libs/onlinelib/tests/SessionTestSupport.h"

namespace OnlineTest {

// Builds a lap message about player `about`. The index counts from 0 and the receiver's lap count
// becomes index + 1, so index 1 gives iLap 2 and index -1 gives 0. `first` ends up as the lap's
// own time and `second` as the race time at its end; the defaults fit a second lap, 61 + 61 = 122.
SNetLapResult Lap(int about, int index, float first = 61.0f, float second = 122.0f)
{
    SNetLapResult r;
    r.key = OnlineRig::Key(about);
    r.index = index;
    r.first = first;
    r.second = second;
    return r;
}

// Builds a finished result whose key names the player it is about. The sender is given separately
// to Receive, so a test can send one player's result as another player.
SNetRaceResult Result(int about, float time, bool disconnected = false)
{
    SNetRaceResult r;
    r.key = OnlineRig::Key(about);
    r.raceTime = time;
    r.finished = true;
    r.disconnected = disconnected;
    r.lap = 3;
    return r;
}

// Reads the registration serials back from the dispatcher. Each must be greater than the one
// before, so both the set of ids and their order are held fixed.
TEST(NetRaceMng, MessageIdsRegisterInTheirOrderAndOnce)
{
    OnlineRig rig(2, 0, 0);
    // This is the order of registration, which is not numeric: 138 comes before 136, and 129 near
    // the end. Adding a message id to the manager means placing it here too.
    const uint8_t order[] = {132, 133, 134, 138, 136, 137, 139, 131, 129, 140};
    uint32_t last = 0;
    for (uint8_t id : order) {
        // The dispatcher holds the listener base, so the manager is cast to that base before the
        // addresses are compared.
        EXPECT_EQ(rig.dispatcher.GetListener(id), static_cast<NET::MessageListener*>(&rig.Manager())) << int(id);
        EXPECT_GT(rig.dispatcher.GetRegistrationSerial(id), last) << int(id);
        last = rig.dispatcher.GetRegistrationSerial(id);
    }
    // `last` now holds the serial of 140, the final id in the list. A repeated registration would
    // be expected to give it a new serial.
    rig.Manager().Start(&rig.settings);
    EXPECT_EQ(rig.dispatcher.GetRegistrationSerial(140), last) << "a second start registers nothing";
    // Another manager on the same dispatcher gets none of them.
    NetRaceMng other(&rig.race, &rig.session, rig.dispatcher);
    // The ids are already taken on this dispatcher, so the second manager's start must leave the
    // first one as the listener.
    other.StartSync();
    EXPECT_EQ(rig.dispatcher.GetListener(138), static_cast<NET::MessageListener*>(&rig.Manager()));
}

TEST(NetRaceMng, ALapResultStoresTheLapAndMinusOneClearsWithoutEvent)
{
    OnlineRig rig(2, 0, 1);
    // Index 1 is the second lap: both history arrays are written at [1], and the lap count goes to
    // 2.
    const SNetLapResult lap = Lap(1, 1);
    rig.Receive(1, NetRaceMng::kMsgLap, &lap);
    EXPECT_EQ(rig.Results(1).iLap, 2);
    EXPECT_EQ(rig.Results(1).fLapTimeHistory[1], 61.0f);
    EXPECT_EQ(rig.Results(1).fLapRaceTimeHistory[1], 122.0f);
    EXPECT_EQ(rig.events.Count(RaceEvent_LapCompleted), 1);
    // An index of -1 is not a lap. It puts the count back to 0 and also zeroes the distance from
    // the end, and must not look like a completed lap to the race's observers.
    const SNetLapResult reset = Lap(1, -1, 0.0f, 0.0f);
    rig.Receive(1, NetRaceMng::kMsgLap, &reset);
    EXPECT_EQ(rig.Results(1).iLap, 0);
    EXPECT_EQ(rig.Results(1).fDistanceFromEnd, 0.0f);
    EXPECT_EQ(rig.events.Count(RaceEvent_LapCompleted), 1) << "no event for the reset";
}

TEST(NetRaceMng, ASectorFillsTheThreePartialArraysOfItsSender)
{
    OnlineRig rig(2, 0, 0);
    SNetSectorResult s;
    s.key = OnlineRig::Key(1);
    // Only `first` is set, because a sector carries one time. The receiver writes that same 44.5
    // at [2] in all three arrays.
    s.index = 2;
    s.first = 44.5f;
    rig.Receive(1, NetRaceMng::kMsgSector, &s);
    EXPECT_EQ(rig.Results(1).fPartialRaceTime[2], 44.5f);
    EXPECT_EQ(rig.Results(1).fPartialLapTime[2], 44.5f);
    EXPECT_EQ(rig.Results(1).fBestPartialTime[2], 44.5f);
    EXPECT_EQ(rig.events.Count(RaceEvent_PartialTime), 1);
}

TEST(NetRaceMng, PeersReportOnlyForThemselvesAndTheHostRelays)
{
    // This machine (0) hosts; 1 and 2 are clients.
    OnlineRig rig(3, 0, 0);
    // The key says 2 while the sender is 1. The host has to compare the two before it stores or
    // relays anything.
    const SNetLapResult aboutTwo = Lap(2, 0);
    rig.Receive(1, NetRaceMng::kMsgLap, &aboutTwo);
    EXPECT_EQ(rig.Results(2).iLap, 0) << "1 may not report 2's lap";
    SNetSectorResult forged;
    forged.key = OnlineRig::Key(2);
    forged.index = 0;
    forged.first = 9.0f;
    rig.Receive(1, NetRaceMng::kMsgSector, &forged);
    EXPECT_EQ(rig.Results(2).fPartialRaceTime[0], 0.0f);
    const SNetRaceResult twoDone = Result(2, 90.0f);
    rig.Receive(1, NetRaceMng::kMsgRaceResult, &twoDone);
    EXPECT_FALSE(rig.Results(2).bFinish);
    // One refusal for each of the three message kinds sent by 1 about 2: lap, sector and race
    // result.
    EXPECT_EQ(rig.Manager().GetRefusedCount(), 3u);

    const SNetLapResult own = Lap(2, 0);
    rig.Receive(2, NetRaceMng::kMsgLap, &own);
    EXPECT_EQ(rig.Results(2).iLap, 1);
    // The relay goes back to player 2 as well, although the lap came from there. That is why a
    // client must be able to ignore news about itself.
    EXPECT_EQ(rig.session.To(NetRaceMng::kMsgLap), (std::vector<uint64_t>{PlayerId(1), PlayerId(2)}))
        << "the host relays to everybody";
    rig.Receive(2, NetRaceMng::kMsgRaceResult, &twoDone);
    EXPECT_TRUE(rig.Results(2).bFinish);
    EXPECT_EQ(rig.Results(2).fRaceTime, 90.0f);
    // Two sends, one per client, belong to the accepted result alone. Had the refused one from
    // player 1 been relayed, there would be four.
    EXPECT_EQ(rig.session.To(NetRaceMng::kMsgRaceResult).size(), 2u);

    // The start and the final table count only from the host.
    OnlineRig client(3, 1, 0);
    // The local slot is 1 and the host is slot 0, so a start from slot 2 comes from another client
    // and leaves the signal unset.
    client.Receive(2, NetRaceMng::kMsgRaceStart);
    EXPECT_FALSE(client.Manager().IsStartSignalled());
    client.Receive(0, NetRaceMng::kMsgRaceStart);
    EXPECT_TRUE(client.Manager().IsStartSignalled());
    // A client ignores the host's relay of its own result, and takes others' from the host.
    const SNetRaceResult mine = Result(1, 50.0f);
    // The sender is the host, which may speak about others, but the record is about this machine's
    // own player. The local result stands, and bFinish stays false until the player finishes here.
    client.Receive(0, NetRaceMng::kMsgRaceResult, &mine);
    EXPECT_FALSE(client.Results(1).bFinish);
    client.Receive(0, NetRaceMng::kMsgRaceResult, &twoDone);
    EXPECT_TRUE(client.Results(2).bFinish);
}

TEST(NetRaceMng, TheCountdownStartsAtTheFirstConnectedFinish)
{
    OnlineRig rig(3, 0, 0);
    // Leaving puts the player on the finished list, as the next checks show, so the list's size
    // alone cannot decide when the count-down starts. The first entry that is not a disconnection
    // does.
    rig.session.RemovePlayer(PlayerId(2)); // 2 leaves first: no count-down
    EXPECT_EQ(rig.events.Count(RaceEvent_ExtraTimeStarted), 0);
    ASSERT_EQ(rig.Manager().GetFinishedList().size(), 1u);
    const SNetRaceResult one = Result(1, 80.0f);
    rig.Receive(1, NetRaceMng::kMsgRaceResult, &one);
    EXPECT_EQ(rig.events.Count(RaceEvent_ExtraTimeStarted), 1);
    EXPECT_TRUE(rig.race.IsExtraTimeRunning());
    // One stored result for the player who left and one for player 1. The leaver's is announced
    // too, even though it started no count-down.
    EXPECT_EQ(rig.events.Count(RaceEvent_OnlineResultStored), 2);
}

// A car raced on another machine is shown here too and may still be rolling when this race
// ends: the result its machine sent is the one the race's end books (what its end events'
// listeners read), not an estimate from where the car is here.
TEST(NetRaceMng, AResultFromItsOwnMachineOutlivesTheRacesEnd)
{
    // Copies the watched results at the moment the race-ended event is delivered. Reading them
    // after EndRaceNow returns would not show what the other observers of that event could see.
    struct AtTheEnd : IObject {
        const CAbsVehicleResults* watched = nullptr;
        CAbsVehicleResults seen;
        void OnNotify(IObject*, int32_t event, uintptr_t) override
        {
            if (event == RaceEvent_RaceEnded) seen = *watched;
        }
    } end;
    OnlineRig rig(2, 1, 0);
    // Gives the remote car a speed and a distance still to run, so an estimate is possible: 500
    // left at 10 is another 50 on the clock. Such a figure would not match the 80 its machine
    // sent.
    CXR_PlayComponent play;
    play.m_iVehicleIndex = 0;
    play.SetCurrentSpeed(10.0f);
    play.SetDistanceToFinish(500.0f);
    rig.race.GetVehicleManager()->GetVehicle(0)->SetPlayComponent(&play);
    const SNetRaceResult host = Result(0, 80.0f);
    rig.Receive(0, NetRaceMng::kMsgRaceResult, &host);
    // The local finish at 95 comes after the host's 80, so both cars have results before the race
    // is ended.
    rig.FinishLocal(95.0f);
    end.watched = &rig.Results(0);
    rig.race.AddObserver(&end);
    // Finish events already counted up to here are set aside; the last check looks at what
    // EndRaceNow itself adds.
    const int finishes = rig.events.Count(RaceEvent_VehicleFinished);
    rig.race.EndRaceNow();
    rig.race.RemoveObserver(&end);
    // `play` is declared after the rig and so is destroyed before it. The vehicle must let go of
    // the pointer first, or the rig's teardown would work with a dead object.
    rig.race.GetVehicleManager()->GetVehicle(0)->SetPlayComponent(nullptr);
    EXPECT_EQ(end.seen.fRaceTime, 80.0f);
    // The 3 is the lap value that Result puts in the message, so the whole record survives and not
    // just its time.
    EXPECT_EQ(end.seen.iLap, 3);
    EXPECT_TRUE(end.seen.bFinish);
    EXPECT_EQ(rig.events.Count(RaceEvent_VehicleFinished), finishes) << "no second finish for it";
}

TEST(NetRaceMng, ALeaverIsFinishedAtMinusOneUnlessTheResultsAreFinal)
{
    OnlineRig rig(3, 0, 0);
    // Set before the player leaves, so the record can be seen to take over the distance run so
    // far.
    rig.Results(2).fDistanceRun = 300.0f;
    // The phantom is made active first; otherwise finding it not visible after the departure would
    // prove nothing.
    rig.race.GetOnlineManager()->GetPhantomTable().SetPhantomActive(2, true);
    rig.session.RemovePlayer(PlayerId(2));
    const NetRaceParticipant* p = rig.Manager().GetParticipant(2);
    // A race time of -1 together with the disconnected flag marks someone who left. `finished` is
    // set as well, so nobody waits for a result that will not come.
    EXPECT_EQ(p->record.raceTime, -1.0f);
    EXPECT_TRUE(p->record.disconnected);
    EXPECT_TRUE(p->record.finished);
    EXPECT_EQ(p->record.distanceRun, 300.0f);
    EXPECT_EQ(rig.Results(2).fRaceTime, -1.0f);
    EXPECT_TRUE(rig.Results(2).bDisconnected);
    EXPECT_FALSE(rig.Manager().GetPhantomTable().GetSlot(2)->GetPhantom()->IsVisible());
    // The leaver is appended to the finished list, and the list points at the participant's own
    // record, not at a copy.
    EXPECT_EQ(rig.Manager().GetFinishedList().back(), p);
    // A result from someone who left changes nothing.
    const SNetRaceResult late = Result(2, 70.0f);
    // The key and the sender agree here, so ownership is not the reason this is ignored: the
    // player has already been closed at -1, and 70 must not replace it.
    rig.Receive(2, NetRaceMng::kMsgRaceResult, &late);
    EXPECT_EQ(rig.Results(2).fRaceTime, -1.0f);

    // Once final, a leaver keeps the result it has.
    OnlineRig done(2, 0, 0);
    const SNetRaceResult one = Result(1, 80.0f);
    // With two players, the local 75 and player 1's 80 are the whole table. Only after that does a
    // departure leave the stored time alone, where an earlier one would turn it into -1.
    done.FinishLocal(75.0f);
    done.Receive(1, NetRaceMng::kMsgRaceResult, &one);
    ASSERT_TRUE(done.Manager().AllResultsReceived());
    done.session.RemovePlayer(PlayerId(1));
    EXPECT_EQ(done.Results(1).fRaceTime, 80.0f);
}

// Takes the table bytes a host really sent and feeds them to a client. Sender, length and keys are
// each tried in turn, and a table is applied completely or not at all.
TEST(NetRaceMng, TheHostCompletesTheTableAndClientsTakeItWhole)
{
    OnlineRig host(2, 0, 0);
    host.FinishLocal(75.0f);
    EXPECT_EQ(host.session.To(NetRaceMng::kMsgRaceResult), std::vector<uint64_t>{PlayerId(1)});
    const SNetRaceResult one = Result(1, 80.0f);
    host.Receive(1, NetRaceMng::kMsgRaceResult, &one);
    // The second of two results completes the table. That one step marks the results final, leaves
    // the race's finish-all pending and sends the table to the other player once.
    EXPECT_TRUE(host.Manager().AllResultsReceived());
    EXPECT_TRUE(host.race.IsFinishAllPending());
    ASSERT_EQ(host.session.To(NetRaceMng::kMsgAllResults).size(), 1u);
    std::string table;
    for (const Sent& s : host.session.sent)
        if (s.Id() == NetRaceMng::kMsgAllResults) table = s.bytes;

    OnlineRig client(2, 1, 0);
    // Slot 1 is this client itself and not the host, so even a well-formed table is ignored when
    // it comes from there.
    client.ReceiveBytes(1, table);
    EXPECT_FALSE(client.Manager().AllResultsReceived()) << "only the host's table counts";
    // Three bytes are missing at the end, so the records before the cut could still be read. None
    // of them may be applied, which the check on player 0's results confirms; the table must be
    // read through first.
    client.ReceiveBytes(0, table.substr(0, table.size() - 3));
    EXPECT_FALSE(client.Manager().AllResultsReceived()) << "a short table changes nothing";
    EXPECT_FALSE(client.Results(0).bFinish);
    client.ReceiveBytes(0, table);
    EXPECT_TRUE(client.Manager().AllResultsReceived());
    EXPECT_TRUE(client.Results(0).bFinish);
    EXPECT_EQ(client.Results(0).fRaceTime, host.Results(0).fRaceTime);

    // A host whose list numbered the players otherwise: each record reaches the player it names.
    OnlineRig other(2, 1, 0);
    // The layout is the id byte followed by the records back to back, here with player 1's first.
    // Matching by position would give slot 0 the 80; matching by key gives it 75.
    NET::BitStream reordered;
    reordered.WriteByte(NetRaceMng::kMsgAllResults);
    Result(1, 80.0f).Write(reordered);
    Result(0, 75.0f).Write(reordered);
    other.ReceiveBytes(0, std::string(reinterpret_cast<const char*>(reordered.GetData()), reordered.GetByteLength()));
    ASSERT_TRUE(other.Manager().AllResultsReceived());
    EXPECT_EQ(other.Results(0).fRaceTime, 75.0f);
    EXPECT_EQ(other.Manager().GetParticipant(0)->record.raceTime, 75.0f);
    EXPECT_EQ(other.Manager().GetParticipant(1)->record.raceTime, 80.0f);
    EXPECT_EQ(other.Manager().GetParticipant(1)->record.key.id, PlayerId(1));
}

// A setup message is the id byte, a 32-bit length and that many bytes of a stored object. One
// valid message sets the baseline, and then each variant must be refused without raising the
// accepted count.
TEST(NetRaceMng, VehicleSetupsAreBoundedByTheBufferAndTheBytesLeftAndMustDecode)
{
    OnlineRig rig(2, 0, 0);
    // Writes the length low byte first, so 2049 becomes 01 08 00 00 and -1 becomes FF FF FF FF.
    // The length is given apart from the bytes, which lets the two disagree.
    auto setup = [](int32_t length, const std::string& bytes) {
        std::string s(1, char(NetRaceMng::kMsgVehicleSetup));
        for (int i = 0; i < 4; ++i) s += char(uint8_t(uint32_t(length) >> (8 * i)));
        return s + bytes;
    };
    // A peer's driving aids as its machine writes them: the stored image of the record.
    Physics::RealismSettings aids;
    aids.bAntilockBrakingSystem = true;
    aids.eTractionControl = Physics::EXR_TRACTION_CTRL_FULL;
    NET::BitStream image;
    ASSERT_TRUE(ONLINE::WriteObjectBlock(image, Physics::RealismSettings::GetMetaClass(), &aids));
    const std::string whole(reinterpret_cast<const char*>(image.GetData()), image.GetByteLength());
    // The written block starts with its own four-byte length. Dropping it leaves the bare image,
    // so that `setup` can put another length in front.
    const std::string body = whole.substr(4);
    rig.ReceiveBytes(1, std::string(1, char(NetRaceMng::kMsgVehicleSetup)) + whole);
    EXPECT_EQ(rig.Manager().GetAcceptedSetupCount(), 1u);
    EXPECT_EQ(rig.Manager().GetRefusedCount(), 0u);
    // Each entry should be stopped by a different check. The 2049 case really carries 2049 bytes,
    // so only the buffer bound can refuse it, and the shortened image has a matching length, so it
    // passes both length checks and must fail in decoding. The last entry has no length at all.
    const std::string refused[] = {
        setup(int32_t(body.size()) + 1, body),      // longer than the bytes left
        setup(2049, std::string(2049, 'x')),        // beyond the buffer
        setup(-1, body),                            // negative
        setup(10, std::string(10, 'x')),            // not an image
        setup(int32_t(body.size()) - 3, body.substr(0, body.size() - 3)), // an image cut short
        std::string(1, char(NetRaceMng::kMsgVehicleSetup)),
    };
    for (const std::string& bytes : refused) rig.ReceiveBytes(1, bytes);
    EXPECT_EQ(rig.Manager().GetAcceptedSetupCount(), 1u);
    EXPECT_EQ(rig.Manager().GetRefusedCount(), uint32_t(std::size(refused)));
    // The bytes are the ones accepted earlier from player 1. Only the sender differs: slot 0 is
    // the local player, whose setup is not taken from the network.
    rig.ReceiveBytes(0, std::string(1, char(NetRaceMng::kMsgVehicleSetup)) + whole);
    EXPECT_EQ(rig.Manager().GetRefusedCount(), uint32_t(std::size(refused)) + 1) << "this machine's own";
}

// Raises race events on a client in slot 1 and looks at what the session was asked to send. A
// client sends to the host alone, and the host passes it on.
TEST(NetRaceMng, LocalRaceEventsGoOutAsMessages)
{
    OnlineRig client(2, 1, 0);
    VData* local = client.race.GetVData(1);
    local->results->fPartialLapTime[1] = 12.0f;
    // The partial event carries a pointer to this struct with the car and the sector index, so the
    // struct has to live until Notify returns.
    RacePartialEvent split{local, 1};
    client.race.Notify(RaceEvent_PartialTime, uintptr_t(&split));
    client.race.Notify(RaceEvent_LineCrossed, uintptr_t(local));
    local->results->iLap = 1;
    local->results->fLapTimeHistory[0] = 70.0f;
    client.race.Notify(RaceEvent_LapCompleted, uintptr_t(local));
    // Slot 0 is the remote car. Its own machine reports its laps, so this event adds no third lap
    // message.
    client.race.Notify(RaceEvent_LapCompleted, uintptr_t(client.race.GetVData(0)));
    client.race.Notify(RaceEvent_RespawnRequest, 0);
    EXPECT_EQ(client.session.To(NetRaceMng::kMsgSector), std::vector<uint64_t>{PlayerId(0)});
    EXPECT_EQ(client.session.To(NetRaceMng::kMsgLap), (std::vector<uint64_t>{PlayerId(0), PlayerId(0)}))
        << "the line and the lap, to the host; not the remote car's lap";
    EXPECT_EQ(client.session.To(NetRaceMng::kMsgRespawned), std::vector<uint64_t>{PlayerId(0)});
    // Racing begins: every participant started, the phantom shown; only the host signals.
    client.race.Notify(RaceEvent_StateChanged, 3);
    EXPECT_EQ(client.Manager().GetState(), NetRaceMng::kStateRacing);
    EXPECT_TRUE(client.Manager().GetParticipant(0)->started);
    EXPECT_TRUE(client.Manager().GetPhantomTable().GetSlot(0)->GetPhantom()->IsActive());
    EXPECT_TRUE(client.session.To(NetRaceMng::kMsgRaceStart).empty());
    // Respawn, pause and resume notices from the other machine while racing.
    client.race.Flow().type = 3;
    client.Receive(0, NetRaceMng::kMsgRespawned);
    // A respawn notice hides the sender's phantom for a time: the slot's hide timer is loaded with
    // 2000.
    EXPECT_EQ(client.Manager().GetPhantomTable().GetSlot(0)->GetHideTimer(), 2000);
    client.Receive(0, NetRaceMng::kMsgPaused);
    // Pausing is a bit in the participant's flags. The resume notice must clear that bit again.
    EXPECT_TRUE(client.Manager().GetParticipant(0)->flags & NetRaceParticipant::kPaused);
    client.Receive(0, NetRaceMng::kMsgResumed);
    EXPECT_FALSE(client.Manager().GetParticipant(0)->flags & NetRaceParticipant::kPaused);
}

TEST(NetRaceMng, SessionEventsMarkLoadedLostAndLeft)
{
    OnlineRig rig(2, 1, 0);
    RaceTest::EventLog listener;
    // The log observes the manager itself and not the race, because the participant and session
    // events are raised by the manager.
    rig.Manager().AddObserver(&listener);
    rig.session.NotifyLocalLoaded();
    EXPECT_EQ(rig.Manager().GetState(), NetRaceMng::kStateRetired);
    EXPECT_TRUE(rig.Manager().GetParticipant(1)->flags & NetRaceParticipant::kLoaded);
    // Loading here sets the local flag first-hand and tells the others. The other player's flag
    // waits for that player's own notice.
    EXPECT_EQ(rig.session.To(NetRaceMng::kMsgLoaded), std::vector<uint64_t>{PlayerId(0)});
    rig.Receive(0, NetRaceMng::kMsgLoaded);
    EXPECT_TRUE(rig.Manager().GetParticipant(0)->flags & NetRaceParticipant::kLoaded);
    // One event for the local player and one for the remote one.
    EXPECT_EQ(listener.Count(NetRaceMng::kEventParticipantLoaded), 2);
    // The match maker going between in-race and ended, with no Leave called here, counts as losing
    // the session.
    rig.session.OnMatchMakerStateChanged(ONLINE::OnlineSessionBase::kMMEnded, ONLINE::OnlineSessionBase::kMMInRace);
    EXPECT_TRUE(rig.Manager().IsSessionLost());
    EXPECT_EQ(listener.Count(NetRaceMng::kEventSessionLost), 1);
}

TEST(NetRaceMng, TheFirstLoadedNoticeOfAParticipantIsAnsweredOnceWithOursWhenLoaded)
{
    // Three machines; this one (slot 1) loads after hearing slot 0, before slot 2.
    OnlineRig rig(3, 1, 0);
    // The notice is remembered although it is not answered; the final loop finds slot 0's loaded
    // flag set by it.
    rig.Receive(0, NetRaceMng::kMsgLoaded);
    EXPECT_TRUE(rig.session.To(NetRaceMng::kMsgLoaded).empty()) << "not loaded here: our own notice comes when we are";
    rig.session.NotifyLocalLoaded();
    // Our own notice goes to both others at once. Slot 0 had already loaded, so this serves as its
    // answer and it needs no separate one.
    EXPECT_EQ(rig.session.To(NetRaceMng::kMsgLoaded), (std::vector<uint64_t>{PlayerId(0), PlayerId(2)}));
    // The log is emptied so that the later checks count answers and not the broadcast.
    rig.session.sent.clear();
    // Slot 2's race was not there when ours went out: its first notice is answered, to it alone.
    rig.Receive(2, NetRaceMng::kMsgLoaded);
    EXPECT_EQ(rig.session.To(NetRaceMng::kMsgLoaded), std::vector<uint64_t>{PlayerId(2)});
    // A repeated notice (its answer to ours) is not answered again, nor one already heard.
    rig.Receive(2, NetRaceMng::kMsgLoaded);
    // If repeated notices were answered, two loaded machines would keep replying to each other
    // without end. The loaded flag that is already set is what breaks the loop.
    rig.Receive(0, NetRaceMng::kMsgLoaded);
    EXPECT_EQ(rig.session.To(NetRaceMng::kMsgLoaded).size(), 1u);
    for (int i : {0, 2}) EXPECT_TRUE(rig.Manager().GetParticipant(i)->flags & NetRaceParticipant::kLoaded) << i;
}

// Runs the local finish once for a whole car and once for a wrecked one, and reads which camera
// the manager was asked for.
TEST(NetRaceMng, TheLocalFinishShowsTheCelebrationOrTheRetirementCamera)
{
    struct Case {
        bool wrecked;
        const char* shown;
    } cases[] = {{false, "CelebrationCamera"}, {true, "OnlineRetire"}};
    for (const Case& c : cases) {
        // `params` is declared before the camera manager that uses it, and both before the rig, so
        // they are destroyed in the opposite order to their use.
        cameralib::CXR_CameraMng::SXR_Params params;
        // "Bonnet" is expected in neither case. As the first entry, it would show up if the finish
        // asked for no camera and a default index were returned.
        for (const char* name : {"Bonnet", "CelebrationCamera", "OnlineRetire"}) {
            auto* entry = MemNew<cameralib::CXR_RearCamera::SXR_Params>();
            entry->SetName(name);
            params.AddEntry(entry);
        }
        cameralib::CXR_CameraMng cameras;
        cameras.SetParams(&params);
        cameras.Initialise();
        OnlineRig rig(2, 0, 0);
        rig.race.SetCameraManager(&cameras);
        // The wreck flag has to be set before the finish, because the camera is chosen while the
        // finish is handled.
        rig.Results(0).bWreck = c.wrecked;
        rig.FinishLocal(90.0f);
        const int chosen = cameras.GetRequestedIndex();
        // The index is signed, so it is checked for being negative before it is turned into an
        // unsigned position.
        ASSERT_GE(chosen, 0);
        ASSERT_LT(size_t(chosen), cameras.GetEntryCount());
        EXPECT_STREQ(cameras.GetEntry(size_t(chosen))->GetParams()->m_szCameraName, c.shown) << c.wrecked;
        rig.race.SetCameraManager(nullptr);
    }
}

TEST(NetRaceMng, ParticipantsAnswerTheirResultsDistanceAndWhereTheirCarIs)
{
    OnlineRig rig(3, 0, 0);
    NetRaceMng& m = rig.Manager();
    // The addresses are compared: the manager hands out the race's own results object for this
    // car, so writing through either one is seen by both.
    EXPECT_EQ(m.GetParticipantResults(2), &rig.Results(2));
    // Slots run from 0 to 2 here, so 3 is just past the end. Results answer null there, while the
    // distance query answers 0 for a slot that does not exist.
    EXPECT_EQ(m.GetParticipantResults(3), nullptr);
    rig.Results(1).fDistanceFromEnd = 420.0f;
    EXPECT_EQ(m.GetParticipantDistanceFromEnd(1), 420.0f);
    EXPECT_EQ(m.GetParticipantDistanceFromEnd(7), 0.0f);
    // A remote car without a body of its own is where its phantom is.
    rig.race.Notify(RaceEvent_StateChanged, 3);
    ZUN::GVector3 at{-1.0f, -1.0f, -1.0f};
    ASSERT_TRUE(m.GetParticipantPosition(at, 2));
    const ZUN::GVector3 phantom = m.GetPhantomTable().GetSlot(2)->GetPosition();
    EXPECT_EQ(at.x, phantom.x);
    EXPECT_EQ(at.z, phantom.z);
    // A failed query must not write to the output, so a caller can keep its previous position when
    // the answer is false.
    ZUN::GVector3 untouched{7.0f, 7.0f, 7.0f};
    EXPECT_FALSE(m.GetParticipantPosition(untouched, 5));
    EXPECT_EQ(untouched.x, 7.0f);
}

TEST(NetRaceMng, LeavingGoesThroughTheSessionElseTheSessionIsLost)
{
    OnlineRig rig(2, 1, 0);
    // A leave through the session is deliberate: the state becomes kStateLeft, the session's
    // players go, and the session is not reported as lost.
    rig.Manager().Leave();
    EXPECT_EQ(rig.Manager().GetState(), NetRaceMng::kStateLeft);
    EXPECT_FALSE(rig.session.HasPlayer(PlayerId(0))) << "the session left its match";
    EXPECT_FALSE(rig.Manager().IsSessionLost());

    // With a null session there is nothing to leave through, so the manager reports the session
    // lost and raises the event once, letting observers end the race the same way.
    NetRaceMng alone(&rig.race, nullptr, rig.dispatcher);
    RaceTest::EventLog listener;
    alone.AddObserver(&listener);
    alone.Leave();
    EXPECT_TRUE(alone.IsSessionLost());
    EXPECT_EQ(listener.Count(NetRaceMng::kEventSessionLost), 1);
    // The listener is declared after the manager and is destroyed first, so it has to be taken off
    // the observer list here.
    alone.RemoveObserver(&listener);
}

TEST(NetRaceMng, TheRemotePhantomsWaitOnTheirStartingGridEntriesAndAreBackThereWhenRacingBegins)
{
    auto* markers = MemNew<Markers>();
    MarkerSection* grid = markers->Section.PushBack(MarkerSection{});
    grid->ID = ZUN::CObjectId("StartingGrid");
    // Three grid points, 4 apart in x and 6 back in z for each place: entry 2 is at (8, 1, -12).
    // Each slot is expected at the point with its own index.
    for (int i = 0; i < 3; ++i) grid->Point.PushBack(Marker{{float(i) * 4.0f, 1.0f, -float(i) * 6.0f}, {0.0f, 0.0f, 1.0f}});
    OnlineRig rig(3, 1, 0, CAbsRaceSettings::kRaceTypeOnline, markers);
    // Besides the current position, the slot's oldest held state must be at tick 0 and at the same
    // place. Otherwise the phantom would be drawn moving in from wherever its history began.
    auto onGrid = [&rig](int i) {
        const NetPhantomSlot& slot = *rig.Manager().GetPhantomTable().GetSlot(i);
        EXPECT_NEAR(slot.GetPosition().x, float(i) * 4.0f, 1e-4f) << i;
        EXPECT_NEAR(slot.GetPosition().z, -float(i) * 6.0f, 1e-4f) << i;
        EXPECT_EQ(slot.GetHeldState(0).tick, 0u);
        EXPECT_EQ(slot.GetHeldState(0).position.x, slot.GetPosition().x);
    };
    for (int i : {0, 2}) onGrid(i);
    // Moves both phantoms far away, so the second check cannot pass on the first placement. Slot 1
    // is the local player and is left out.
    for (int i : {0, 2})
        rig.Manager().GetPhantomTable().GetSlot(i)->ResetToPose({100.0f, 0.0f, 100.0f}, ZUN::GQuaternion::IDENTITY, 50.0f);
    rig.race.Notify(RaceEvent_StateChanged, 3);
    for (int i : {0, 2}) onGrid(i);
}

// Message 141 as player `from` sends it: one entry for `about`'s car.
std::string StateMessage(int about, uint32_t firstTick)
{
    NetPackedState records[5];
    for (int k = 0; k < 5; ++k) {
        NetPhantomState st;
        st.position = {0.0f, 0.0f, 10.0f + float(k)};
        st.tick = firstTick + 4 * uint32_t(k);
        st.distance = 200.0f;
        PackNetPhantomState(st, records[k]);
    }
    NET::BitStream s;
    s.WriteByte(Synchronizer::kMessageId);
    s.WriteUInt32Bits(firstTick, 20);
    OnlineRig::Key(about).Write(s);
    NetPhantomPacket::Write(s, firstTick, records, 5);
    return std::string(reinterpret_cast<const char*>(s.GetData()), s.GetByteLength());
}

TEST(NetRaceMng, CarStatesCountOnlyFromTheirOwnMachineOnceRacing)
{
    OnlineRig rig(3, 1, 0);
    const NetPhantomSlot& slot = *rig.Manager().GetPhantomTable().GetSlot(0);
    rig.ReceiveBytes(0, StateMessage(0, 10));
    // Tick 9 belongs to the history the slot has before any message. As long as the newest held
    // state still says 9, nothing from the network has been taken in.
    EXPECT_EQ(slot.GetHeldState(slot.GetCount() - 1).tick, 9u) << "not before racing";
    rig.race.Notify(RaceEvent_StateChanged, 3);
    // Two wrong pairings of sender and car: player 2 speaking for player 0's car, then player 0
    // speaking for the local car.
    rig.ReceiveBytes(2, StateMessage(0, 10));
    rig.ReceiveBytes(0, StateMessage(1, 10));
    EXPECT_EQ(slot.GetHeldState(slot.GetCount() - 1).tick, 9u) << "another machine's car, or this one's own";
    // Exactly 2, so the message that came before racing was dropped without being counted as a
    // refusal.
    EXPECT_EQ(rig.Manager().GetSynchronizer().GetRefusedCount(), 2u);
    rig.ReceiveBytes(0, StateMessage(0, 10));
    // The newest sample is 10 + 4 * 4 = 26.
    EXPECT_EQ(slot.GetHeldState(slot.GetCount() - 1).tick, 26u);
    EXPECT_EQ(slot.GetCount(), 10);
    std::string cut = StateMessage(0, 40);
    // Four bytes are cut from a message that would end at tick 56. The samples still readable are
    // not used, so the newest tick stays 26 and the refusal count rises to 3.
    rig.ReceiveBytes(0, cut.substr(0, cut.size() - 4));
    EXPECT_EQ(slot.GetHeldState(slot.GetCount() - 1).tick, 26u) << "a short entry is dropped whole";
    EXPECT_EQ(rig.Manager().GetSynchronizer().GetRefusedCount(), 3u);
}

TEST(NetRaceMng, TheCarsStatesGoOutOnlyWhileTheMatchMakerIsInGame)
{
    // The match maker, the online manager and the rig each use the one declared before, so this
    // order also gives a proper teardown.
    SessionTest::ScriptedMatchMaker mm;
    for (int i = 0; i < 2; ++i) mm.AddPlayer(PlayerId(i), i == 0, i == 0);
    mm.host = true;
    ONLINE::OnlineManagerBase online(&mm);
    OnlineRig rig(2, 0, 0, CAbsRaceSettings::kRaceTypeOnline, nullptr, &online);
    rig.race.Notify(RaceEvent_StateChanged, 3);
    rig.race.Flow().type = 3;
    const Synchronizer& sync = rig.Manager().GetSynchronizer();
    struct Case {
        int32_t state;
        bool sends;
    };
    const Case cases[] = {{NET::kStateStarting, false}, {NET::kStateInGame, true}, {NET::kStateEnding, false}};
    for (const Case& c : cases) {
        mm.state = c.state;
        // The sent count runs on through all the cases, so each one is compared with its own start
        // and not with 0.
        const uint32_t before = sync.GetSentCount();
        // 30 frames of 1/60 s make half a second, well over the longest sending interval of a
        // phantom, a sixth of a second. A send is therefore certain to fall due if the match state
        // allows it.
        for (int frame = 0; frame < 30; ++frame) {
            // The race clock is stepped before the update in each frame, so the manager sees a new
            // time every pass.
            rig.race.StepRaceClock();
            rig.Manager().PreUpdate(1.0f / 60.0f);
        }
        EXPECT_EQ(sync.GetSentCount() > before, c.sends) << "match maker state " << c.state;
    }
    // A session straight on its transport (no match maker) has no match state to wait for.
    OnlineRig direct(2, 0, 0);
    direct.race.Notify(RaceEvent_StateChanged, 3);
    direct.race.Flow().type = 3;
    for (int frame = 0; frame < 30; ++frame) {
        direct.race.StepRaceClock();
        direct.Manager().PreUpdate(1.0f / 60.0f);
    }
    EXPECT_GT(direct.Manager().GetSynchronizer().GetSentCount(), 0u);
}

// First checks the mapping from squared distance to interval, then how two kinds of object use it
// for a near and a far destination.
TEST(Synchronizable, APeersIntervalFollowsItsDistanceBandButAPhantomsNeverExceedsASixth)
{
    struct Case {
        float squared;
        float interval;
    };
    // The input is squared, so 22500 is a distance of 150 and 640000 is 800. A bound belongs to
    // the longer interval: 22499 still gives a sixth, 22500 a quarter. The other values show that
    // nothing changes at 10, 200 or 400. NaN compares false with every bound and falls through to
    // the longest interval.
    const Case bands[] = {{0.0f, 1.0f / 6.0f},       {99.9f, 1.0f / 6.0f},      {100.0f, 1.0f / 6.0f},
                          {22499.0f, 1.0f / 6.0f},   {22500.0f, 0.25f},         {39999.0f, 0.25f},
                          {40000.0f, 0.25f},         {160000.0f, 0.25f},        {639999.0f, 0.25f},
                          {640000.0f, 1.0f / 3.0f},  {1.0e9f, 1.0f / 3.0f},     {std::nanf(""), 1.0f / 3.0f}};
    for (const Case& c : bands)
        EXPECT_EQ(Synchronizable::IntervalForSquaredDistance(c.squared), c.interval) << c.squared;

    // An object of another kind keeps its band per destination: once sent, it is due again
    // after that destination's interval.
    struct Plain : Synchronizable {
        Plain() : Synchronizable(NetParticipantKey{PlayerId(0), 0, 0}, true) {}
        bool WriteState(NET::BitStream&, uint32_t) override { return true; }
        bool ReadState(NET::BitStream&, uint32_t) override { return true; }
    } plain;
    SyncPhantom phantom(NetParticipantKey{PlayerId(0), 0, 0}, static_cast<const IPhantomSource*>(nullptr), 0.04f);
    SynchronizableScheduler scheduler;
    scheduler.Init(3);
    for (Synchronizable* o : {static_cast<Synchronizable*>(&plain), static_cast<Synchronizable*>(&phantom)}) {
        // The second argument is a squared distance and not an interval. 10 falls in the nearest
        // band, and 700000 lies above the last bound of 640000.
        o->SetPeerInterval(1, 10.0f);         // near
        o->SetPeerInterval(2, 700000.0f);     // beyond the last bound
        for (int d : {1, 2}) o->OnSent(d, scheduler);
    }
    EXPECT_EQ(plain.GetPeerInterval(1), 1.0f / 6.0f);
    EXPECT_EQ(plain.GetPeerInterval(2), 1.0f / 3.0f);
    EXPECT_EQ(phantom.GetPeerInterval(1), 1.0f / 6.0f);
    EXPECT_EQ(phantom.GetPeerInterval(2), 1.0f / 6.0f) << "a phantom's path goes as often to a far peer";
    // 0.2 s lies between a sixth (about 0.167) and a third (about 0.333). Whatever waits a sixth
    // is now due, and the plain object's far destination is not.
    for (Synchronizable* o : {static_cast<Synchronizable*>(&plain), static_cast<Synchronizable*>(&phantom)})
        for (int d : {1, 2}) o->UpdatePriority(0.2f, d, scheduler, 1);
    EXPECT_TRUE(plain.IsDue(1));
    EXPECT_FALSE(plain.IsDue(2)) << "the far peer waits a third of a second";
    EXPECT_TRUE(phantom.IsDue(2));
    // The waiting time adds up for each destination: 0.2 + 0.14 = 0.34, just over a third of a
    // second.
    plain.UpdatePriority(0.14f, 2, scheduler, 2);
    EXPECT_TRUE(plain.IsDue(2));
}

TEST(SyncPhantom, TheLocalCarWritesFiveSamplesOncePerTick)
{
    // Returns the same state at every call. Any movement between the written samples must
    // therefore come from the phantom's own prediction.
    struct Car : IPhantomSource {
        void CaptureState(NetPhantomState& out) const override
        {
            out.Reset();
            out.position = {0.0f, 0.0f, 100.0f};
            out.velocity = {0.0f, 0.0f, 10.0f};
            out.distance = 400.0f;
        }
    } car;
    SyncPhantom local({0x5000, 0, 0}, &car, 0.04f);
    NET::BitStream s;
    ASSERT_TRUE(local.WriteState(s, 50));
    // The written size is exact, so a change to any field's width in the packet shows up here and
    // would also stop machines with different layouts from understanding each other.
    EXPECT_EQ(s.GetBitLength(), 707u);
    EXPECT_EQ(local.GetLastPredictionTick(), 50u);
    NET::BitStream in(s.GetData(), s.GetByteLength());
    uint32_t tick;
    NetPhantomState states[5];
    ASSERT_EQ(NetPhantomPacket::Read(in, tick, states), 5);
    // 4 steps of 0.04 s apart at 10 m/s: 1.6 m each, the distance falling alike.
    EXPECT_EQ(states[4].tick, 66u);
    // 16 ticks of 0.04 s are 0.64 s, which at 10 m/s is 6.4 m: z goes from 100 to 106.4 and the
    // distance from 400 to 393.6. The tolerances leave room for the rounding of the packed values.
    EXPECT_NEAR(states[4].position.z, 106.4f, 0.03f) << "four 13-bit deltas";
    EXPECT_NEAR(states[4].distance, 393.6f, 0.2f);
    local.Restart();
    EXPECT_EQ(local.GetSchedule().count, 0);
}

// Here the participants come from the session's players, whose slots need not match the race's car
// indices: the local player is slot 1 but drives car 0.
TEST(NetRaceMng, TheParticipantsAreTheSessionsPlayersWithACarHereOrAPhantomAndSpectatorsAreLeftOut)
{
    SessionListRig rig;
    NetRaceMng& m = rig.Manager();
    // The players in id order, the spectator left out: slots 0, 1, 2 with no gap.
    ASSERT_EQ(m.GetParticipantCount(), 3);
    const uint64_t slots[3] = {SessionListRig::kGhosted, SessionListRig::kLocal, SessionListRig::kHost};
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(m.GetParticipant(i), nullptr) << i;
        EXPECT_EQ(m.GetParticipant(i)->key.id, slots[i]) << i;
        EXPECT_EQ(m.GetParticipant(i)->raceIndex, i);
    }
    EXPECT_EQ(m.FindParticipantById(SessionListRig::kSpectator), nullptr) << "no record for a spectator";
    EXPECT_EQ(m.GetPhantomTable().GetCount(), 3) << "nor a phantom";
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(m.GetPhantomTable().GetSlot(i)->GetKey().id, SessionListRig::kSpectator) << i;
    // The local player's object is counted too, since its state is what gets sent.
    EXPECT_EQ(m.GetSynchronizer().GetObjects().size(), 3u);
    EXPECT_EQ(m.GetRecordCount(), 3) << "the HUD's standings list every participant";
    EXPECT_EQ(m.GetLocalIndex(), 1);
    EXPECT_EQ(m.GetHostIndex(), 2) << "the host's slot is the host player's";
    EXPECT_FALSE(m.IsHost());

    // Who is carried how, and where his results are kept.
    struct Case {
        int slot;
        const VData* car;
        const CAbsVehicleResults* results;
        bool phantom;
    } const cases[] = {
        {0, nullptr, &rig.settings.Partecipant[1]->Results, true}, // raced as a ghost here
        {1, rig.race.GetVData(0), rig.race.GetVData(0)->results, false},
        {2, nullptr, nullptr, true}, // nothing of his in this race: the manager keeps his results
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m.GetParticipantCar(c.slot), c.car) << c.slot;
        ASSERT_NE(m.GetParticipantResults(c.slot), nullptr) << c.slot;
        if (c.results) EXPECT_EQ(m.GetParticipantResults(c.slot), c.results) << c.slot;
        // The phantom slot and the manager must share one results object, or the ghost shown and
        // the standings could disagree.
        EXPECT_EQ(m.GetPhantomTable().GetSlot(c.slot)->GetResults(), m.GetParticipantResults(c.slot)) << c.slot;
        EXPECT_EQ(m.GetPhantomTable().GetSlot(c.slot)->GetPhantom() != nullptr, c.phantom) << c.slot;
    }
    // Slot 2's results belong to neither the local car nor the ghost, so storing the host's result
    // cannot overwrite another player's.
    EXPECT_NE(m.GetParticipantResults(2), rig.race.GetVData(0)->results);
    EXPECT_NE(m.GetParticipantResults(2), m.GetParticipantResults(0));
    // The ghost's phantom is the network one, in the race's register under the ghost's id.
    PhantomsRegister& ghosts = rig.race.GetPhantoms();
    ASSERT_EQ(ghosts.GetCount(), 1u);
    PhantomObject* drawn = ghosts.Get(0);
    EXPECT_EQ(drawn, m.GetPhantomTable().GetSlot(0)->GetPhantom());
    EXPECT_TRUE(drawn->GetParticipant().IsEqual(rig.settings.Partecipant[1]->ParticipantHash));
    EXPECT_EQ(drawn->GetConfig(), rig.settings.Partecipant[1]);
    EXPECT_TRUE(drawn->GetVehicleModel().IsEqual(ZUN::CObjectId("V_Kestrel")));

    // The host's start counts, another player's does not.
    const uint32_t refused = m.GetRefusedCount();
    rig.Receive(SessionListRig::kGhosted, NetRaceMng::kMsgRaceStart);
    EXPECT_FALSE(m.IsStartSignalled());
    EXPECT_EQ(m.GetRefusedCount(), refused + 1);
    rig.Receive(SessionListRig::kHost, NetRaceMng::kMsgRaceStart);
    EXPECT_TRUE(m.IsStartSignalled());

    // Results reach the ghost's and the manager's records; the spectator's count for nothing.
    SNetRaceResult ghosted;
    ghosted.key = NetParticipantKey{SessionListRig::kGhosted, 0, 0};
    ghosted.raceTime = 81.0f;
    ghosted.finished = true;
    rig.Receive(SessionListRig::kGhosted, NetRaceMng::kMsgRaceResult, &ghosted);
    EXPECT_EQ(rig.settings.Partecipant[1]->Results.fRaceTime, 81.0f);
    EXPECT_TRUE(rig.settings.Partecipant[1]->Results.bFinish);
    // The spectator reports about itself, so sender and key agree. It is refused because no
    // participant has that id.
    SNetRaceResult watcher = ghosted;
    watcher.key.id = SessionListRig::kSpectator;
    rig.Receive(SessionListRig::kSpectator, NetRaceMng::kMsgRaceResult, &watcher);
    EXPECT_EQ(m.GetRefusedCount(), refused + 2);
    SNetRaceResult host = ghosted;
    host.key.id = SessionListRig::kHost;
    host.raceTime = 79.0f;
    rig.Receive(SessionListRig::kHost, NetRaceMng::kMsgRaceResult, &host);
    EXPECT_EQ(m.GetParticipantResults(2)->fRaceTime, 79.0f);
    // The ghosted player and the host have finished. The local player has not, and the spectator's
    // result left no entry.
    ASSERT_EQ(m.GetFinishedList().size(), 2u);
    // The record shown in the standings is found by slot, and carries the host's id and the 79
    // just received.
    const OnlineParticipantRecord* shown = m.GetRecord(2);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->playerId, SessionListRig::kHost);
    EXPECT_EQ(shown->finishTime, 79.0f);

    // The participants go: so does the ghost's phantom from the race's register.
    m.FreeParticipants();
    EXPECT_EQ(ghosts.GetCount(), 0u);
}

TEST(NetRaceMng, WithoutASessionTheRacesCarsCarryingAPlayerIdAreTheParticipants)
{
    CAbsRaceSettings settings;
    // A 0 stands for a car without a player id; the loop below then sets none on its
    // configuration.
    const uint64_t ids[3] = {0x7001, 0, 0x7003};
    for (uint64_t id : ids) {
        CVehicleCfg* cfg = settings.AddParticipant();
        // The first car is the local player's, and the other two are also flagged remote.
        cfg->Flags = id == 0x7001 ? CVehicleCfg::kFlagHuman : CVehicleCfg::kFlagHuman | CVehicleCfg::kFlagRemote;
        if (id) cfg->SetParticipantId(ParticipantId::ConstructFromGuid(id));
    }
    settings.NumVehicles = 3;
    settings.NumLaps = 1;
    settings.RaceType = ERaceType(CAbsRaceSettings::kRaceTypeOnline);
    NET::MessageDispatcher dispatcher;
    TestOnlineRace race;
    race.SetComponentsFile(nullptr);
    race.SetOnlineSession(nullptr, &dispatcher);
    ASSERT_TRUE(race.Init(&settings));
    race.Flow();
    race.Start(0);
    NetRaceMng& m = *race.GetOnlineManager();
    EXPECT_EQ(m.GetParticipantCount(), 3);
    // Without a session the slots follow the race's cars, so the middle one stays as a gap: the
    // count is 3 but the participant is null. Code that walks the slots must check for that.
    EXPECT_EQ(m.GetParticipant(1), nullptr) << "a car without a player id";
    EXPECT_EQ(m.GetLocalIndex(), 0);
    for (int i : {0, 2}) {
        ASSERT_NE(m.GetParticipant(i), nullptr);
        EXPECT_EQ(m.GetParticipant(i)->key.id, ids[i]);
        EXPECT_EQ(m.GetParticipantCar(i), race.GetVData(i));
        // With every player driving a car in this race, the results are the cars' own and the
        // manager keeps no separate ones.
        EXPECT_EQ(m.GetParticipantResults(i), race.GetVData(i)->results);
    }
}

} // namespace OnlineTest
