// The ghost manager's register: the current one from its race's set-up to its end, emptied
// for each race, and never withdrawn by a manager that no longer holds it. Over a race: the
// player's run captured every sixth step at rate 10, overwritten after a rewind, the best
// run kept by its rules, loaded ghosts replayed in step with the race clock, and laps.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PhantomTestCar.h"
#include "PhantomTestSupport.h"
#include "game/phantom/PhantomManager.h"
#include "game/phantom/PhantomObject.h"
#include "platform/engine/MemInputStream.h"

namespace {

TEST(PhantomManager, ItsRegisterIsTheCurrentOneFromTheRacesSetUpToItsEnd)
{
    // The ghost is declared outside the inner block, so it outlives the manager whose register
    // holds a pointer to it. It is made active because GetActive below looks among the active
    // ghosts.
    PhantomObject ghost;
    ghost.SetActive(true);
    {
        PhantomManager manager;
        EXPECT_EQ(PhantomsRegister::GetCurrent(), nullptr) << "nothing before a race is set up";
        manager.GetRegister().Add(&ghost);
        manager.Setup(10, PhantomManager::Player(), false);
        EXPECT_EQ(PhantomsRegister::GetCurrent(), &manager.GetRegister());
        EXPECT_EQ(manager.GetRegister().GetCount(), 0u) << "a new race starts without ghosts";
        manager.GetRegister().Add(&ghost);
        EXPECT_EQ(PhantomsRegister::GetCurrent()->GetActive(0), &ghost);
        manager.Clear();
        EXPECT_EQ(PhantomsRegister::GetCurrent(), nullptr);
        EXPECT_EQ(manager.GetRegister().GetCount(), 0u);
        // A second set-up makes the register current again, so the end of this block tests the
        // destructor and not Clear.
        manager.Setup(10, PhantomManager::Player(), false);
        EXPECT_EQ(PhantomsRegister::GetCurrent(), &manager.GetRegister());
    }
    EXPECT_EQ(PhantomsRegister::GetCurrent(), nullptr) << "a manager that goes takes its register with it";
}

TEST(PhantomManager, AManagerWhoseRegisterIsNoLongerCurrentLeavesTheOtherOne)
{
    PhantomManager first;
    {
        PhantomManager second;
        first.Setup(10, PhantomManager::Player(), false);
        second.Setup(10, PhantomManager::Player(), false);
        ASSERT_EQ(PhantomsRegister::GetCurrent(), &second.GetRegister());
        // Clear must compare the current register with its own before withdrawing it, or ending
        // one race would take away another's ghosts.
        first.Clear();
        EXPECT_EQ(PhantomsRegister::GetCurrent(), &second.GetRegister());
    }
    EXPECT_EQ(PhantomsRegister::GetCurrent(), nullptr);
    first.Setup(10, PhantomManager::Player(), false);
    EXPECT_EQ(PhantomsRegister::GetCurrent(), &first.GetRegister());
    first.Clear();
}

// A race whose clock the test moves in whole steps of a quarter second (exact in binary, so
// the step count from the clock is exact); markers answer one distance when set.
struct Race : PhantomManager::RaceSource {
    float GetRaceClock() const override { return clock; }
    // A step here lasts 0.25 s, so a captured frame of six steps spans 1.5 s of this clock. The
    // recording's frame number follows the step count and not the seconds.
    float GetStepLength() const override { return 0.25f; }
    bool IsStartMode() const override { return startMode; }
    bool FindNearestMarkerDistance(const ZUN::GVector3&, float& distance) const override
    {
        // A negative distance stands for a track without markers: the answer is false and the
        // caller's value is left as it was.
        if (markerDistance < 0.0f) return false;
        distance = markerDistance;
        return true;
    }
    void AtStep(int e) { clock = 0.25f * float(e); }
    float clock = 0.0f;
    bool startMode = false;
    float markerDistance = -1.0f;
};

// The player's car, its results and a manager at rate 10 recording it.
struct Rig {
    Rig()
    {
        car.Place({0.0f, 0.0f, 0.0f});
        car.vehicle.m_vCM = ZUN::GVector3::ZERO;
        results.Clear();
        config.rate = 10;
        // The config points at this rig's own members, so a rig is built in place and not copied.
        config.race = &race;
        config.playerVehicle = &car.vehicle;
        config.playerResults = &results;
    }
    // One fixed step at step count e with the car at x = e + offset.
    void Step(int e, float offset = 0.0f)
    {
        // The clock and the car must be set before the hook runs, since it takes the frame number
        // from the one and the position from the other.
        race.AtStep(e);
        car.vehicle.m_oReference.m_vPos.x = float(e) + offset;
        manager.OnFixedStep();
    }
    // A whole run of `frames` captured frames, finished (or not) with the given results.
    void Run(uint32_t frames, bool finished, float bestLap, bool fastForward = false)
    {
        // The clock goes back to 0 before the race begins, because a second run on the same rig
        // would otherwise start at the last run's step.
        race.AtStep(0);
        manager.OnRaceBegin();
        // A frame is captured on its sixth step, so exactly six steps a frame are needed: 8 frames
        // take steps 0 to 47, and the last capture falls on step 47.
        for (int e = 0; e < int(frames) * 6; ++e) Step(e);
        // The results are filled in before the finish hook, which judges the run by them. A
        // distance of 0 from the end means finished; 12 leaves the run unfinished.
        results.fRealDistanceFromEnd = finished ? 0.0f : 12.0f;
        results.fBestLap = bestLap;
        results.bFastForwardUsed = fastForward;
        manager.OnRaceFinished();
    }
    Race race;
    PhantomTest::Car car;
    CAbsVehicleResults results;
    PhantomManager::Config config;
    PhantomManager manager;
};

TEST(PhantomManager, AtRateTenFrameKIsCapturedAtStepSixKPlusFive)
{
    Rig rig;
    rig.manager.Init(rig.config);
    EXPECT_EQ(rig.manager.GetStepDivisor(), 6);
    rig.manager.OnRaceBegin();
    EXPECT_TRUE(rig.manager.IsRecording());
    // The count goes up after steps 5, 11, 17 and 23; (e + 1) / 6 rounds down, so step 4 still
    // gives 0.
    for (int e = 0; e < 24; ++e) {
        rig.Step(e);
        EXPECT_EQ(rig.manager.GetLiveRecording().GetCount(), uint32_t((e + 1) / 6)) << "after step " << e;
    }
    for (uint32_t k = 0; k < 4; ++k)
        EXPECT_EQ(rig.manager.GetLiveRecording().GetBuffer().At(k).position.x, float(6 * k + 5)) << k;
}

TEST(PhantomManager, ARewoundClockMakesTheNextCaptureOverwriteFromTheRewoundFrame)
{
    Rig rig;
    rig.manager.Init(rig.config);
    rig.manager.OnRaceBegin();
    for (int e = 0; e < 24; ++e) rig.Step(e);
    ASSERT_EQ(rig.manager.GetLiveRecording().GetCount(), 4u);
    // Steps 12 to 17 are frame 2 again, 12 / 6 = 2, captured at step 17 with x = 17 + 100. The
    // frame's place comes from the clock and not from the number of frames held, so the count
    // stays at 4.
    for (int e = 12; e < 18; ++e) rig.Step(e, 100.0f); // the clock went back to frame 2
    const auto& frames = rig.manager.GetLiveRecording().GetBuffer();
    EXPECT_EQ(rig.manager.GetLiveRecording().GetCount(), 4u) << "nothing appended";
    EXPECT_EQ(frames.At(1).position.x, 11.0f);
    EXPECT_EQ(frames.At(2).position.x, 117.0f) << "frame 2 written again";
    EXPECT_EQ(frames.At(3).position.x, 23.0f) << "not reached yet";
}

TEST(PhantomManager, TheBestGhostIsAFinishedRunAndOnlyAStrictlyShorterOneReplacesIt)
{
    struct Case {
        const char* what;
        uint32_t firstFrames;
        float firstBestLap;
        bool firstFastForward;
        uint32_t secondFrames;
        bool secondFinished;
        bool replaced;
    };
    // Length is measured in frames, and a better lap time does not help: the second run's best lap
    // of 30 beats the first's 40, yet an equal or longer run loses. The last two rows are the
    // exceptions, where a best without a lap time or made with fast-forward gives way even to 9
    // frames over 8.
    const Case cases[] = {
        {"a shorter finished run", 8, 40.0f, false, 7, true, true},
        {"an equal run", 8, 40.0f, false, 8, true, false},
        {"a longer run", 8, 40.0f, false, 9, true, false},
        {"a shorter run that did not finish", 8, 40.0f, false, 5, false, false},
        {"a longer run over a best without lap time", 8, 0.0f, false, 9, true, true},
        {"a longer run over a best made with fast-forward", 8, 40.0f, true, 9, true, true},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh rig, since a best ghost kept from the case before would decide
        // the next one.
        Rig rig;
        rig.manager.Init(rig.config);
        EXPECT_EQ(rig.manager.GetRecordingPhantom()->GetResults().fBestLap, -1.0f) << c.what;
        rig.Run(c.firstFrames, true, c.firstBestLap, c.firstFastForward);
        // With no best yet, a finished run is taken even without a lap time or when made with
        // fast-forward.
        ASSERT_EQ(rig.manager.GetBestGhostsTaken(), 1u) << c.what << ": the first finished run is taken";
        EXPECT_EQ(rig.manager.GetBestRecording().GetCount(), c.firstFrames) << c.what;
        EXPECT_FALSE(rig.manager.IsRecording());
        rig.Run(c.secondFrames, c.secondFinished, 30.0f);
        // The counter, the stored frames and the ghost's results must change together; a mix would
        // show one run's times on another's path.
        EXPECT_EQ(rig.manager.GetBestGhostsTaken(), c.replaced ? 2u : 1u) << c.what;
        EXPECT_EQ(rig.manager.GetBestRecording().GetCount(), c.replaced ? c.secondFrames : c.firstFrames) << c.what;
        EXPECT_EQ(rig.manager.GetRecordingPhantom()->GetResults().fBestLap, c.replaced ? 30.0f : c.firstBestLap)
            << c.what;
    }
}

TEST(PhantomManager, AnUnfinishedFirstRunIsNotKeptNorIsAnyRunWhenTheModuleSaysSo)
{
    Rig rig;
    rig.manager.Init(rig.config);
    rig.Run(5, false, 20.0f);
    EXPECT_EQ(rig.manager.GetBestGhostsTaken(), 0u);
    // The manager is initialised again with the setting off. This run is finished, so only
    // keepBestGhost can be what stops it from being taken.
    rig.config.keepBestGhost = false;
    rig.manager.Init(rig.config);
    rig.Run(5, true, 20.0f);
    EXPECT_EQ(rig.manager.GetBestGhostsTaken(), 0u);
}

TEST(PhantomManager, TheStartModeLeavesTheRaceHooksIdle)
{
    Rig rig;
    rig.manager.Init(rig.config);
    // The mode is set after Init and switched again below, so the hooks must ask the race each
    // time and not remember an answer from Init.
    rig.race.startMode = true;
    rig.manager.OnRaceBegin();
    EXPECT_FALSE(rig.manager.IsRecording());
    for (int e = 0; e < 12; ++e) rig.Step(e);
    EXPECT_EQ(rig.manager.GetLiveRecording().GetCount(), 0u);
    rig.race.startMode = false;
    rig.manager.OnRaceBegin();
    rig.manager.OnRestart(false);
    EXPECT_FALSE(rig.manager.IsRecording()) << "a restart outside the start mode stops recording";
}

// Loaded ghosts: a stored run of four frames 10 m apart along the track at rate 10.
struct Replay : Rig {
    Replay()
    {
        PhantomTest::MakeSpline(spline, 201, false);
        CAbsVehicleResults run;
        run.Clear();
        run.fRaceTime = 61.5f;
        good = PhantomTest::Stored(4, 10, {PhantomTest::At(0, 0, 50), PhantomTest::At(0, 0, 60),
                                           PhantomTest::At(0, 0, 70), PhantomTest::At(0, 0, 80)},
                                   run);
        // Three bytes short, the last sample is incomplete, and the load must refuse the whole
        // recording and not keep the three good frames.
        bad = good;
        bad.resize(bad.size() - 3);
        config.trackSpline = &spline;
        for (int i = 0; i < 3; ++i) {
            streams.push_back(std::make_unique<ZUN::MemInputStream>(i == 2 ? bad.data() : good.data(),
                                                                    i == 2 ? bad.size() : good.size()));
            slots[i].config = reinterpret_cast<CVehicleCfg*>(&configs[i]); // only carried, never read
            slots[i].stream = streams.back().get();
            config.slots.push_back(&slots[i]);
        }
        // Slot 1 is still loaded and registered; its ghost just stays inactive during the replay.
        slots[1].visible = false;
    }
    CXR_SampledSpline spline;
    std::vector<uint8_t> good, bad;
    std::vector<std::unique_ptr<ZUN::MemInputStream>> streams;
    int configs[3] = {};
    PhantomSlot slots[3];
};

TEST(PhantomManager, GivenTheRacesRegisterItsGhostsGoThereBesideTheRacesOthers)
{
    PhantomsRegister race; // the race's, with the race's own ghost in it
    PhantomObject challenge;
    challenge.SetParticipant(ParticipantId(ZUN::CObjectId("Challenge")));
    race.Add(&challenge);
    {
        Replay rig;
        rig.config.ghosts = &race;
        // Setup still works on the manager's own register; Init is what switches to the one given
        // in the config.
        rig.manager.Setup(10, PhantomManager::Player(), false);
        rig.manager.Init(rig.config);
        EXPECT_EQ(&rig.manager.GetRegister(), &race);
        EXPECT_EQ(PhantomsRegister::GetCurrent(), &race);
        // The order of entry is the race's ghost at 0, the recording ghost at 1 and the loaded
        // ghosts from 2, the one with the refused stream among them.
        ASSERT_EQ(race.GetCount(), 5u) << "the race's ghost, the recording and three loaded ghosts";
        EXPECT_EQ(race.Get(0), &challenge);
        EXPECT_EQ(race.Get(2), rig.manager.GetLoadedPhantom(0));
        // This set-up comes while the race's register is in use, so emptying whichever register is
        // in use would lose all five ghosts.
        rig.manager.Setup(10, PhantomManager::Player(), false);
        EXPECT_EQ(race.GetCount(), 5u) << "setting up empties only the manager's own register";
        // The manager takes out just its own four ghosts and returns to its own register, so its
        // later destruction has no hold on the race's.
        rig.manager.OnRaceDestroyed();
        ASSERT_EQ(race.GetCount(), 1u) << "the manager's ghosts leave, the race's stays";
        EXPECT_EQ(race.Get(0), &challenge);
        EXPECT_NE(&rig.manager.GetRegister(), &race) << "the race's register went with the race";
    }
    EXPECT_EQ(race.GetCount(), 1u) << "a manager going later leaves the race's register alone";
    // The current register is shared by the tests in the program, and race ends with this one, so
    // no pointer to it may stay behind.
    PhantomsRegister::SetCurrent(nullptr);
}

TEST(PhantomManager, LoadedGhostsReplayInStepWithTheRaceClockFromTheNearestMarker)
{
    Replay rig;
    rig.race.markerDistance = 40.0f;
    rig.manager.Init(rig.config);
    // A refused stream still fills its slot with a ghost, whose recording is empty, so slot
    // numbers and loaded numbers stay equal.
    ASSERT_EQ(rig.manager.GetLoadedCount(), 3u);
    EXPECT_EQ(rig.manager.GetRegister().GetCount(), 4u) << "the recording and three ghosts";
    EXPECT_FALSE(rig.manager.GetLoadError().empty()) << "the cut stream is refused with its reason";
    EXPECT_EQ(rig.manager.GetLoadedRecording(2)->GetCount(), 0u);
    PhantomObject* ghost = rig.manager.GetLoadedPhantom(0);
    EXPECT_EQ(ghost->GetResults().fRaceTime, 61.5f) << "the stored run's results";

    rig.manager.OnRaceBegin();
    EXPECT_EQ(ghost->GetReference(), 40.0f);
    EXPECT_FALSE(rig.manager.GetLoadedPhantom(2)->HasReference()) << "an empty ghost is not placed";
    // Step 3 of 6 is half a frame: z lies halfway from 50 to 60, at 55, which is 15 past the
    // reference at 40.
    rig.race.AtStep(3); // frame 0 and a half (the follower moves at most 10 m a frame)
    rig.manager.OnFrame();
    EXPECT_NEAR(ghost->GetDistanceFromReference(), 15.0f, 1e-3f);
    // 9 / 6 = 1.5, so the pose is halfway between frames 1 and 2, from 60 to 70.
    rig.race.AtStep(9); // frame 1 and a half
    rig.manager.OnFrame();
    EXPECT_TRUE(ghost->IsActive());
    EXPECT_FLOAT_EQ(ghost->GetPosition().z, 65.0f);
    EXPECT_NEAR(ghost->GetDistanceFromReference(), 25.0f, 1e-3f) << "65 m along, counted from 40 m";
    EXPECT_FALSE(rig.manager.GetLoadedPhantom(1)->IsActive()) << "a hidden slot stays inactive";
    EXPECT_FALSE(rig.manager.GetLoadedPhantom(2)->IsActive()) << "nothing to play";
    EXPECT_EQ(rig.manager.GetRegister().GetActiveCount(), 1u);

    rig.race.AtStep(14); // frame 2 and a third
    rig.manager.OnFrame();
    EXPECT_NEAR(ghost->GetPosition().z, 70.0f + 10.0f / 3.0f, 1e-4f);

    rig.manager.OnRaceDestroyed();
    EXPECT_EQ(rig.manager.GetRegister().GetCount(), 0u);
    EXPECT_EQ(rig.manager.GetLoadedPhantom(0), nullptr);
}

TEST(PhantomManager, AGhostWithoutPositionedMarkersCountsFromTheTracksStart)
{
    Replay rig;
    // markerDistance is still -1, so the race finds no marker. The reference becomes 0 and counts
    // as set, unlike that of an empty ghost, which has none.
    rig.manager.Init(rig.config);
    rig.manager.OnRaceBegin();
    EXPECT_EQ(rig.manager.GetLoadedPhantom(0)->GetReference(), 0.0f);
    EXPECT_TRUE(rig.manager.GetLoadedPhantom(0)->HasReference());
}

TEST(PhantomManager, ReplacingASlotUnregistersItsGhostAndLoadsTheNewOne)
{
    Replay rig;
    rig.manager.Init(rig.config);
    PhantomObject* old = rig.manager.GetLoadedPhantom(0);
    // Init has already read from the slot's own stream, so the same bytes are given through a new
    // one.
    ZUN::MemInputStream again(rig.good.data(), rig.good.size());
    PhantomSlot slot;
    int other = 0;
    slot.config = reinterpret_cast<CVehicleCfg*>(&other);
    slot.stream = &again;
    rig.manager.ReplaceSlot(0, &slot);
    PhantomObject* now = rig.manager.GetLoadedPhantom(0);
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->GetConfig(), slot.config);
    EXPECT_EQ(rig.manager.GetRegister().GetCount(), 4u);
    bool oldThere = false;
    // The new ghost may be given the old one's address, so a match counts as a leftover only when
    // it is not the new ghost.
    for (size_t i = 0; i < rig.manager.GetRegister().GetCount(); ++i)
        oldThere |= rig.manager.GetRegister().Get(i) == old && rig.manager.GetRegister().Get(i) != now;
    EXPECT_FALSE(oldThere);
}

// Follows the register as the ghost graphics do: each ghost added is listened to, and the
// trails attached to them are written down.
struct TrailWatch : PhantomsRegisterListener, PhantomEventsObserver {
    void OnGhostAdded(PhantomObject* ghost) override
    {
        // Each ghost publishes its own events, so each gets its own link. Holding the links by
        // pointer keeps them at fixed addresses while the list grows.
        links.push_back(std::make_unique<SubscriberHelper<PhantomEventsObserver>>(this));
        links.back()->SetPublisher(&ghost->GetEvents());
    }
    void OnGhostRemoved(const ParticipantId&) override {}
    void OnGhostReplaced(const PhantomReplacement&) override {}
    void OnTrailAttached(const ParticipantId& participant) override { attached.push_back(participant.GetId()); }
    std::vector<ZUN::CObjectId> attached;
    std::vector<std::unique_ptr<SubscriberHelper<PhantomEventsObserver>>> links;
    SubscriberHelper<PhantomsRegisterListener> registerLink{this};
};

// A stored run of `frames` frames at rate 10, 10 m apart along z from `start`.
std::vector<uint8_t> LongRun(int frames, float start)
{
    std::vector<GhostRecord::Sample> samples;
    // Frame f lies at start + 10 * f: 20 frames from 0 end at 190 and last 1.9 s, 19 gaps of 0.1
    // s.
    for (int f = 0; f < frames; ++f) samples.push_back(PhantomTest::At(0, 0, start + 10.0f * float(f)));
    CAbsVehicleResults run;
    run.Clear();
    return PhantomTest::Stored(4, 10, samples, run);
}

TEST(PhantomManager, ALoadedGhostDrawingItsTrailGetsItsOwnBuiltFromItsRecording)
{
    Replay rig;
    // The two runs lie far apart, 0 to 190 and 500 to 790, so a trail's first sample tells which
    // recording it was built from.
    const std::vector<uint8_t> first = LongRun(20, 0.0f), second = LongRun(30, 500.0f);
    ZUN::MemInputStream firstStream(first.data(), first.size());
    rig.slots[0].stream = &firstStream;
    rig.slots[1].drawTrail = false;
    for (int i = 0; i < 3; ++i) rig.slots[i].participant = ParticipantId(ZUN::CObjectId(("Ghost" + std::to_string(i)).c_str()));
    TrailWatch watch;
    // The watch must be linked before Init, which registers the ghosts and attaches their trails.
    // A ghost has to be in the register before its trail is attached, or its listeners would miss
    // the event.
    watch.registerLink.SetPublisher(&rig.manager.GetRegister().GetObservers());
    rig.manager.Init(rig.config);

    const PhantomSplineBuilder* trail = rig.manager.GetLoadedTrail(0);
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(rig.manager.GetLoadedPhantom(0)->GetTrail(), trail);
    const size_t firstSamples = trail->GetSamples().Count();
    EXPECT_GE(firstSamples, 3u) << "1.9 s of run, a sample every half second";
    EXPECT_FLOAT_EQ(trail->GetSamples()[0].matrix.m[3][2], 0.0f) << "laid from the ghost's own start";
    EXPECT_EQ(rig.manager.GetLoadedTrail(1), nullptr) << "the slot draws no trail";
    EXPECT_EQ(rig.manager.GetLoadedPhantom(1)->GetTrail(), nullptr);
    EXPECT_EQ(rig.manager.GetLoadedTrail(2), nullptr) << "a refused recording lays none";
    ASSERT_EQ(watch.attached.size(), 1u) << "the ghost's listeners hear of its trail";
    EXPECT_TRUE(watch.attached[0].IsEqual(ZUN::CObjectId("Ghost0")));

    ZUN::MemInputStream secondStream(second.data(), second.size());
    // drawTrail is left at its default, which asks for a trail, while the slot being replaced had
    // it off.
    PhantomSlot other;
    other.participant = ParticipantId(ZUN::CObjectId("Ghost1"));
    other.config = rig.slots[1].config;
    other.stream = &secondStream;
    rig.manager.ReplaceSlot(1, &other);
    const PhantomSplineBuilder* otherTrail = rig.manager.GetLoadedTrail(1);
    ASSERT_NE(otherTrail, nullptr);
    EXPECT_NE(otherTrail, trail);
    EXPECT_FLOAT_EQ(otherTrail->GetSamples()[0].matrix.m[3][2], 500.0f);
    // Were one builder shared by the slots, laying the second trail would change this count or the
    // first sample's z.
    EXPECT_EQ(trail->GetSamples().Count(), firstSamples) << "the first ghost's trail stays its own";
    EXPECT_FLOAT_EQ(trail->GetSamples()[0].matrix.m[3][2], 0.0f);
    ASSERT_EQ(watch.attached.size(), 2u);
    EXPECT_TRUE(watch.attached[1].IsEqual(ZUN::CObjectId("Ghost1")));

    // Building played the recording through; the race's beginning rewinds it for the show.
    rig.manager.OnRaceBegin();
    EXPECT_TRUE(rig.manager.GetLoadedRecording(0)->IsPlaying());
    EXPECT_EQ(rig.manager.GetLoadedRecording(0)->GetPosition(), 0u);
}

TEST(PhantomManager, TheBestGhostIsKeptInTheStoredFormAGhostIsLoadedFrom)
{
    Rig rig;
    rig.manager.Init(rig.config);
    EXPECT_TRUE(rig.manager.GetRecording().empty()) << "no best ghost yet";
    rig.Run(4, false, 20.0f);
    EXPECT_TRUE(rig.manager.GetRecording().empty()) << "an unfinished run is not kept";
    rig.Run(4, true, 20.0f);
    const std::vector<uint8_t> stored = rig.manager.GetRecording();
    ASSERT_FALSE(stored.empty());

    PhantomManager::Recording loaded;
    loaded.SetCapacity(100);
    EXPECT_EQ(PhantomTest::Read(loaded, stored), "");
    EXPECT_EQ(loaded.GetVersion(), 4u);
    EXPECT_EQ(loaded.GetRate(), 10u);
    ASSERT_EQ(loaded.GetCount(), 4u);
    for (uint32_t f = 0; f < 4; ++f) EXPECT_EQ(loaded.GetBuffer().At(f).position.x, float(6 * f + 5)) << f;
    EXPECT_EQ(loaded.GetResults().fBestLap, 20.0f);
    EXPECT_EQ(loaded.GetResults().fRealDistanceFromEnd, 0.0f);

    rig.Run(5, true, 20.0f);
    // The comparison is byte for byte, so the results as well as the frames must be those of the
    // 4-frame run.
    EXPECT_EQ(rig.manager.GetRecording(), stored) << "a longer run leaves the stored best";
}

// Writes down what the register and the manager tell.
struct Listener : PhantomsRegisterListener, PhantomReplayControllerObserver {
    void OnGhostAdded(PhantomObject* ghost) override { added.push_back(ghost); }
    void OnGhostRemoved(const ParticipantId& participant) override { removed.push_back(participant.GetId()); }
    void OnGhostReplaced(const PhantomReplacement& r) override { replaced.push_back(r); }
    void OnBestGhostTaken() override { ++taken; }
    std::vector<PhantomObject*> added;
    std::vector<ZUN::CObjectId> removed;
    std::vector<PhantomReplacement> replaced;
    int taken = 0;
    SubscriberHelper<PhantomsRegisterListener> registerLink{this};
    SubscriberHelper<PhantomReplayControllerObserver> replayLink{this};
};

TEST(PhantomsRegister, AParticipantRegisteredAgainAddsNothingAndTellsNobody)
{
    PhantomObject a, b, c, unnamed1, unnamed2;
    a.SetParticipant(ParticipantId(ZUN::CObjectId("GhostA")));
    b.SetParticipant(ParticipantId(ZUN::CObjectId("GhostA")));
    c.SetParticipant(ParticipantId(ZUN::CObjectId("GhostC")));
    Listener heard;
    PhantomsRegister ghosts;
    heard.registerLink.SetPublisher(&ghosts.GetObservers());
    EXPECT_TRUE(ghosts.Add(&a));
    EXPECT_FALSE(ghosts.Add(&b)) << "same participant";
    EXPECT_FALSE(ghosts.Add(&a)) << "same ghost";
    EXPECT_TRUE(ghosts.Add(&c));
    EXPECT_TRUE(ghosts.Add(&unnamed1));
    EXPECT_TRUE(ghosts.Add(&unnamed2)) << "ghosts without a participant are told apart by themselves";
    EXPECT_EQ(heard.added, (std::vector<PhantomObject*>{&a, &c, &unnamed1, &unnamed2}));
    EXPECT_TRUE(ghosts.Remove(ParticipantId(ZUN::CObjectId("GhostA"))));
    EXPECT_FALSE(ghosts.Remove(ParticipantId(ZUN::CObjectId("GhostA"))));
    EXPECT_EQ(ghosts.Get(0), &c) << "later ghosts move up";
    // Only the removal that found a ghost is told; the second call changed nothing.
    ASSERT_EQ(heard.removed.size(), 1u);
    EXPECT_TRUE(heard.removed[0].IsEqual(ZUN::CObjectId("GhostA")));
}

TEST(PhantomManager, ANewBestGhostIsToldAndPublishedAsReplacingLoadedGhostZero)
{
    for (const bool publish : {false, true}) {
        Rig rig;
        Listener heard;
        // Both links are made before Init, or the adding of the recording ghost would go unheard.
        heard.registerLink.SetPublisher(&rig.manager.GetRegister().GetObservers());
        heard.replayLink.SetPublisher(&rig.manager.GetReplayObservers());
        rig.config.publishRecording = publish;
        rig.config.playerParticipant = ParticipantId(ZUN::CObjectId("Player1"));
        rig.config.playerVehicleId = ZUN::CObjectId("Car7");
        rig.manager.Init(rig.config);
        ASSERT_EQ(heard.added.size(), 1u) << "the recording ghost is registered";
        EXPECT_TRUE(rig.manager.GetRecordingPhantom()->GetParticipant().GetId().IsEqual(ZUN::CObjectId("Player1")));
        rig.Run(4, true, 20.0f);
        EXPECT_EQ(heard.taken, 1);
        ASSERT_EQ(heard.replaced.size(), publish ? 1u : 0u);
        if (publish) {
            // The message names fixed ids and not the participant: the recording ghost is
            // registered as Player1 but published as __Recording_Phantom__.
            EXPECT_TRUE(heard.replaced[0].from.GetId().IsEqual(ZUN::CObjectId("__Recording_Phantom__")));
            EXPECT_TRUE(heard.replaced[0].to.GetId().IsEqual(ZUN::CObjectId("__Loaded_Phantom0__")));
            EXPECT_TRUE(heard.replaced[0].vehicleModel.IsEqual(ZUN::CObjectId("Car7")));
        }
        rig.Run(5, true, 20.0f);
        EXPECT_EQ(heard.taken, 1) << "a longer run is not taken, nobody is told";
        rig.manager.OnRaceDestroyed();
        // There is one removal for the one ghost registered, as this rig has no slots, and it goes
        // under the configured participant's id.
        ASSERT_EQ(heard.removed.size(), 1u);
        EXPECT_TRUE(heard.removed[0].IsEqual(ZUN::CObjectId("Player1")));
    }
}

TEST(PhantomObject, LapsCountAcrossTheLineBothWays)
{
    CXR_SampledSpline ring;
    PhantomTest::MakeSpline(ring, 100, true);
    PhantomObject ghost;
    const float r = 100.0f / 6.2831853f;
    // This gives the point d along a circle 100 round: d = 0 is the origin, d = 50 the far side at
    // x = 2 * r, and the first metres run along +z.
    auto at = [&](float d) { return ZUN::GVector3{r - r * std::cos(d / r), 0, r * std::sin(d / r)}; };
    ghost.SetPose(at(97.0f), ZUN::GQuaternion::IDENTITY);
    ghost.PlaceOnTrack(&ring, at(97.0f), 0.0f);
    EXPECT_EQ(ghost.GetLaps(), -1) << "a closed track starts before its first crossing";
    // Crossings go by the short way round: 99 to 2 is 3 forward over the line, so -1 becomes 0; 3
    // to 98 is 5 back, so 0 becomes -1 again. The step from 1 to 50 crosses nothing.
    const struct {
        float d;
        int laps;
    } path[] = {{99.0f, -1}, {2.0f, 0}, {3.0f, 0}, {98.0f, -1}, {1.0f, 0}, {50.0f, 0}};
    for (const auto& p : path) {
        ghost.SetPose(at(p.d), ZUN::GQuaternion::IDENTITY);
        ghost.UpdateProgress();
        EXPECT_EQ(ghost.GetLaps(), p.laps) << "at " << p.d;
    }
    CXR_SampledSpline open;
    PhantomTest::MakeSpline(open, 50, false);
    ghost.PlaceOnTrack(&open, {0, 0, 10}, 0.0f);
    EXPECT_EQ(ghost.GetLaps(), 0) << "an open track starts at lap 0";
}

} // namespace
