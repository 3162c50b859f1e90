// Challenge ghosts: the recorder keeps the shortest finished run as the best, writes it to
// "BestGhost.bin" in the save folder and replays it in the next run; the player reads a ghost
// file and replays it along the track, its ghost distance ignoring jumps; the distance a
// ghost still has to cover; and the challenge race that makes the one its rules ask for.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "DrivingWorldSetup.h"
#include "RaceTestSupport.h"
#include "SampleInstallation.h"
#include "cmake/TestTempFolder.h"
#include "game/phantom/PhantomsRegister.h"
#include "game/phantom/tests/PhantomTestSupport.h"
#include "libs/collisionlib/SampledSpline.h"
#include "libs/gamelib/ChallengePhantomPlayer.h"
#include "libs/gamelib/ChallengePhantomRecorder.h"
#include "libs/gamelib/ChallengeRules.h"
#include "libs/gamelib/Race.h"
#include "libs/genericlib/Memory.h"
#include "libs/physics/Vehicle.h"
#include "platform/engine/FilePaths.h"

namespace {

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty vector rather
// than an error, so callers check the size or compare the content before they rely on it.
std::vector<uint8_t> FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Normalising works on the text alone and does not touch the disk. It matters because the tests
// compare paths as strings, for instance the recorder's file path with the save folder's path plus
// the file name.
std::string InTemp(const char* name)
{
    return (std::filesystem::path(QelTest::TempFolder()) / name).lexically_normal().string();
}

// Save and installation folders of the test's own while it lives.
struct SaveFolder {
    // Members are initialised in the order they are declared, so path and install are ready before
    // the body uses them, and both earlier roots have been read before the body replaces them.
    SaveFolder() : previous(ZUN::GetSaveRoot()), previousInstall(ZUN::GetInstallRoot())
    {
        // The folder names are the same for every test, so what an earlier one left, be it a best
        // run or the folder standing in for BestGhost.bin, has to go first.
        for (const std::string& p : {path, install}) {
            std::filesystem::remove_all(p);
            std::filesystem::create_directories(p);
        }
        EXPECT_TRUE(ZUN::SetSaveRoot(path.c_str()));
        EXPECT_TRUE(ZUN::SetInstallRoot(install.c_str()));
    }
    ~SaveFolder()
    {
        ZUN::SetSaveRoot(previous.c_str());
        // An empty earlier install root is not handed back as it was; "/" is set in its place.
        ZUN::SetInstallRoot(previousInstall.empty() ? "/" : previousInstall.c_str());
    }
    // Fixed names mean two of these must not live at once: the second constructor would delete the
    // files of the first.
    std::string path = InTemp("challenge_saves");
    std::string install = InTemp("challenge_data");
    std::string previous;
    std::string previousInstall;
};

// The race's life as the recorder and player hear it, with the human's car moved along z.
struct ChallengeRace {
    // Nothing here simulates the car. Its pose is what this struct writes: the orientation is set
    // once and Run then changes z alone.
    ChallengeRace() { car.m_oReference.m_qOrientation = ZUN::GQuaternion::IDENTITY; }
    // `steps` race steps with the car at z = start + n after step n; the run reaches the
    // finish or not.
    void Run(int steps, bool finished, float start = 0.0f, const std::function<void(int)>& during = {})
    {
        lifeCycle.NotifyAll(&RaceLifeCycleEventsObserver::OnRaceBegin);
        for (int n = 1; n <= steps; ++n) {
            // The car is moved before the step is announced, so the sample taken in step n holds
            // start + n. With start 1000 the first sample is at 1001.
            car.m_oReference.m_vPos.z = start + float(n);
            lifeCycle.NotifyAll(&RaceLifeCycleEventsObserver::OnRaceStep);
            // Runs after the observers have heard the step, so a check made here sees the ghost
            // already moved for step n.
            if (during) during(n);
        }
        // The recorder holds a pointer to these results, so the distance left and the time must
        // both be in place before OnRaceFinished goes out. A distance of 0 stands for a run that
        // reached the finish.
        results.fRealDistanceFromEnd = finished ? 0.0f : 35.0f;
        // Steps count as sixtieths of a second, the same rate the ghost file states: 80 steps make
        // about 1.33 s.
        results.fRaceTime = float(steps) / 60.0f;
        lifeCycle.NotifyAll(&RaceLifeCycleEventsObserver::OnRaceFinished);
    }
    Physics::Vehicle car{4};
    CAbsVehicleResults results;
    CVehicleCfg* participant = nullptr;
    PhantomsRegister ghosts;
    // Tests declare their recorder or player after this struct, so it is destroyed first, while
    // the publisher and the register it has to leave still exist.
    PublisherHelper<RaceLifeCycleEventsObserver> lifeCycle;
};

const ParticipantId kGhost(ZUN::CObjectId("__Phantom00__"));

// Four runs follow: 100 steps finished, 100 finished, 50 unfinished and 80 finished. Each starts
// at a different z, so the first sample's position tells which run is stored.
TEST(ChallengePhantomRecorder, TheShortestFinishedRunIsKeptWrittenAndReplayed)
{
    SaveFolder saves;
    ChallengeRace race;
    ChallengePhantomRecorder recorder(&race.car, &race.results, race.participant, kGhost, &race.lifeCycle,
                                      &race.ghosts);
    ASSERT_EQ(race.ghosts.GetCount(), 1u);
    EXPECT_FALSE(recorder.GetGhost().IsActive()) << "no best run yet";
    const std::string file = saves.path + "/BestGhost.bin";
    EXPECT_EQ(ChallengePhantomRecorder::GetFilePath(), file);

    race.Run(100, true);
    ASSERT_TRUE(recorder.HasBestRun()) << "without a best run any finished run is stored";
    EXPECT_TRUE(recorder.GetGhost().IsActive());
    EXPECT_EQ(recorder.GetWriteError(), "");
    const std::vector<uint8_t> first = FileBytes(file);
    ASSERT_GE(first.size(), 8u);
    // Both header values take four bytes with the low byte first.
    EXPECT_EQ(std::vector<uint8_t>(first.begin(), first.begin() + 8), (std::vector<uint8_t>{4, 0, 0, 0, 60, 0, 0, 0}))
        << "version 4, 60 samples a second";
    ChallengePhantomRecorder::Run read;
    read.SetCapacity(ChallengePhantomRecorder::kRoom);
    ASSERT_EQ(PhantomTest::Read(read, first), "");
    ASSERT_EQ(read.GetCount(), 100u) << "a sample each race step";
    // Looks at samples 0, 33, 66 and 99, which hold z 1, 34, 67 and 100: the first, the last and
    // two between.
    for (uint32_t k = 0; k < 100; k += 33) EXPECT_EQ(read.GetBuffer().At(k).position.z, float(k + 1)) << k;
    EXPECT_FLOAT_EQ(read.GetResults().fRaceTime, 100.0f / 60.0f);

    // The next run races the best one: after step n the ghost stands where the car stood then.
    int checked = 0;
    race.Run(100, true, 1000.0f, [&](int n) {
        // The car is at 1000 + n during this run, so a ghost at n can only come from the stored
        // run. Whole numbers this small are exact in a float, which allows a plain comparison.
        checked += recorder.GetGhost().GetPosition().z == float(n);
    });
    EXPECT_EQ(checked, 100);
    EXPECT_EQ(FileBytes(file), first) << "a run exactly as long does not replace the best";
    EXPECT_EQ(recorder.GetBestRun().GetBuffer().At(0).position.z, 1.0f);

    // At 50 steps this would be the shortest time so far, so the distance left is what keeps it
    // from being stored.
    race.Run(50, false, 2000.0f);
    EXPECT_EQ(FileBytes(file), first) << "a shorter run that did not reach the finish is no record";

    race.Run(80, true, 3000.0f);
    EXPECT_NE(FileBytes(file), first) << "a shorter finished run replaces it";
    EXPECT_EQ(recorder.GetBestRun().GetCount(), 80u);
    EXPECT_EQ(recorder.GetBestRun().GetBuffer().At(0).position.z, 3001.0f);
    EXPECT_FLOAT_EQ(recorder.GetGhost().GetResults().fRaceTime, 80.0f / 60.0f);
}

// Hears every trail a ghost is given.
struct PathTarget : PhantomEventsObserver {
    // Keeps one entry per call, so the size tells how often a trail was announced and the entry
    // tells for which ghost.
    void OnTrailAttached(const ParticipantId& participant) override { heard.push_back(participant); }
    std::vector<ParticipantId> heard;
};

// The trail another builder makes of the same run: positions, in order.
std::vector<float> TrailZ(const PhantomSplineBuilder& trail)
{
    std::vector<float> z;
    // The fourth row of the matrix holds the position, and its third element is z.
    for (size_t i = 0; i < trail.GetSamples().Count(); ++i) z.push_back(trail.GetSamples()[i].matrix.m[3][2]);
    return z;
}

std::vector<float> TrailOf(ChallengePhantomRecorder::Run& run)
{
    // Callers pass a run read back from the file, so the expected trail rests on what was written,
    // and building it does not touch the run held by the recorder or player.
    PhantomSplineBuilder builder(GetPhantomSplineConfig());
    builder.Build(run, nullptr);
    return TrailZ(builder);
}

TEST(ChallengePhantomRecorder, EachNewBestRunGivesTheGhostItsTrailAndThePathTargetHearsOfIt)
{
    SaveFolder saves;
    ChallengeRace race;
    PathTarget target;
    ChallengePhantomRecorder recorder(&race.car, &race.results, race.participant, kGhost, &race.lifeCycle,
                                      &race.ghosts, &target);
    // The trail object exists from the start, but it stays empty and unannounced until there is a
    // best run.
    EXPECT_EQ(recorder.GetTrail().GetSamples().Count(), 0u);
    EXPECT_TRUE(target.heard.empty());

    race.Run(100, true);
    ASSERT_EQ(target.heard.size(), 1u);
    EXPECT_TRUE(target.heard[0].IsEqual(kGhost));
    // The same address, not an equal copy: the ghost points into the recorder, so the trail is
    // usable no longer than the recorder lives.
    EXPECT_EQ(recorder.GetGhost().GetTrail(), &recorder.GetTrail());
    ChallengePhantomRecorder::Run read;
    read.SetCapacity(ChallengePhantomRecorder::kRoom);
    ASSERT_EQ(PhantomTest::Read(read, FileBytes(saves.path + "/BestGhost.bin")), "");
    const std::vector<float> first = TrailOf(read);
    ASSERT_GE(first.size(), 2u) << "a run of 100 m spaced along its length";
    EXPECT_EQ(TrailZ(recorder.GetTrail()), first) << "the trail of the run written as the best";
    EXPECT_EQ(first[0], 1.0f);

    // After the finish the best run stands at its start: the ghost stays where it is.
    const float after = recorder.GetGhost().GetPosition().z;
    // A step sent outside Run, after the finish and with no new race begin, must not set the best
    // run playing.
    race.lifeCycle.NotifyAll(&RaceLifeCycleEventsObserver::OnRaceStep);
    EXPECT_EQ(recorder.GetGhost().GetPosition().z, after);

    // The two ways of not being a record: an equal time, and a shorter run that stops before the
    // finish.
    race.Run(100, true, 1000.0f);
    race.Run(40, false, 2000.0f);
    EXPECT_EQ(target.heard.size(), 1u) << "runs that are no record leave the trail";
    EXPECT_EQ(TrailZ(recorder.GetTrail()), first);

    race.Run(80, true, 3000.0f);
    ASSERT_EQ(target.heard.size(), 2u);
    ASSERT_GE(recorder.GetTrail().GetSamples().Count(), 2u);
    EXPECT_EQ(TrailZ(recorder.GetTrail())[0], 3001.0f) << "rebuilt from the new best run";
}

TEST(ChallengePhantomRecorder, AFileThatCannotBeWrittenKeepsTheRunAndSaysWhy)
{
    SaveFolder saves;
    // Opening a folder for writing as a file fails whatever the access rights, so the error comes
    // up on any machine.
    std::filesystem::create_directories(saves.path + "/BestGhost.bin"); // a folder in the way
    ChallengeRace race;
    // The null register also shows that the recorder works without one.
    ChallengePhantomRecorder recorder(&race.car, &race.results, race.participant, kGhost, &race.lifeCycle, nullptr);
    race.Run(30, true);
    EXPECT_TRUE(recorder.HasBestRun()) << "the race goes on with the best run in memory";
    EXPECT_NE(recorder.GetWriteError().find("BestGhost.bin"), std::string::npos) << recorder.GetWriteError();
}

TEST(ChallengePhantomRecorder, ItsGhostLeavesTheRegisterAndTheRaceWithIt)
{
    ChallengeRace race;
    {
        ChallengePhantomRecorder recorder(&race.car, &race.results, race.participant, kGhost, &race.lifeCycle,
                                          &race.ghosts);
        EXPECT_EQ(race.ghosts.GetCount(), 1u);
    }
    EXPECT_EQ(race.ghosts.GetCount(), 0u);
    // There is no expectation after this call. The test holds if no event reaches the destroyed
    // recorder; one still subscribed would be called through a dangling pointer.
    race.Run(5, true); // nobody listens any more
}

// A ghost file in the save folder: a run along the open test line.
struct PlayerRig {
    PlayerRig() { PhantomTest::MakeSpline(spline, 301, false); }
    std::string Write(const std::vector<float>& z)
    {
        std::vector<GhostRecord::Sample> samples;
        for (float v : z) samples.push_back(PhantomTest::At(0, 0, v));
        CAbsVehicleResults run;
        run.Clear();
        // Unrelated to the number of samples, so finding 42 in the ghost's results shows that the
        // time came from the file and was not worked out from the run's length.
        run.fRaceTime = 42.0f;
        const std::vector<uint8_t> bytes = PhantomTest::Stored(4, 60, samples, run);
        const std::string path = saves.path + "/ghost.bin";
        // The stream is a temporary that is destroyed at the end of this statement, which flushes
        // and closes the file before the path is returned and read.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    }
    // Moves no car: what the player does in this step comes from its file and its spline.
    void Step() { race.lifeCycle.NotifyAll(&RaceLifeCycleEventsObserver::OnRaceStep); }
    SaveFolder saves;
    ChallengeRace race;
    CXR_SampledSpline spline;
};

TEST(ChallengePhantomPlayer, TheLoadedRunReplaysAlongTheTrackAndItsDistanceIgnoresJumps)
{
    PlayerRig rig;
    // 10, 11, 12, then a jump of 4 m (ignored), then on by 1 m (taken from where it stands).
    const std::string file = rig.Write({10, 11, 12, 16, 17, 18});
    // Loading happens in the constructor, so the error, the samples and the registration can be
    // checked before any race event.
    ChallengePhantomPlayer player(&rig.race.lifeCycle, &rig.race.ghosts, nullptr, kGhost, file, &rig.spline);
    EXPECT_EQ(player.GetLoadError(), "");
    ASSERT_EQ(player.GetRun().GetCount(), 6u);
    EXPECT_TRUE(player.GetGhost().IsActive());
    EXPECT_FLOAT_EQ(player.GetGhost().GetResults().fRaceTime, 42.0f);
    EXPECT_EQ(rig.race.ghosts.Get(0), &player.GetGhost());

    rig.race.lifeCycle.NotifyAll(&RaceLifeCycleEventsObserver::OnRaceBegin);
    // The distance is already measured from the first sample at race begin, before a step has been
    // taken.
    EXPECT_FLOAT_EQ(player.GetGhostDistance(), 300.0f - 10.0f - 100.0f) << "length less distance less 100";
    const struct {
        float z, distance;
    } steps[] = {{10, 190}, {11, 189}, {12, 188}, {16, 188}, {17, 188}};
    // Going from 12 to 16 is the jump. Counted, it would give 300 - 16 - 100 = 184, but the
    // distance stays at 188, and it is still 188 at 17.
    for (const auto& s : steps) {
        rig.Step();
        EXPECT_EQ(player.GetGhost().GetPosition().z, s.z);
        EXPECT_FLOAT_EQ(player.GetGhostDistance(), s.distance) << "at z " << s.z;
    }
    rig.Step(); // the last sample: the run has ended
    // Six samples last six steps: five in the loop and the one above. The ghost is checked once a
    // seventh step has found nothing left to play.
    rig.Step();
    EXPECT_FALSE(player.GetGhost().IsActive()) << "a run that ended hides its ghost";

    // The run had stopped by itself before this. Restart puts the ghost and its distance back to
    // the start but does not set the run playing; race begin does that.
    rig.race.lifeCycle.NotifyAll(&RaceLifeCycleEventsObserver::OnRaceRestart);
    EXPECT_EQ(player.GetGhost().GetPosition().z, 10.0f) << "back at the first sample";
    EXPECT_FLOAT_EQ(player.GetGhostDistance(), 190.0f);
    EXPECT_FALSE(player.GetRun().IsPlaying()) << "a run that was not playing stops again";
}

TEST(ChallengePhantomPlayer, TheLoadedRunGivesTheGhostItsTrailOnceAndWaitsAtItsStart)
{
    PlayerRig rig;
    std::vector<float> z;
    // 120 samples from z 10 to 129 cover 119 m, enough for a trail of at least two samples.
    for (int i = 0; i < 120; ++i) z.push_back(10.0f + float(i));
    const std::string file = rig.Write(z);
    PathTarget target;
    ChallengePhantomPlayer player(&rig.race.lifeCycle, &rig.race.ghosts, nullptr, kGhost, file, &rig.spline,
                                  &target);
    ASSERT_EQ(player.GetLoadError(), "");
    // Heard once from the constructor alone, as no race event has been sent yet.
    ASSERT_EQ(target.heard.size(), 1u);
    EXPECT_TRUE(target.heard[0].IsEqual(kGhost));
    EXPECT_EQ(player.GetGhost().GetTrail(), &player.GetTrail());
    ChallengePhantomPlayer::Run read;
    read.SetCapacity(ChallengePhantomPlayer::kRoom);
    ASSERT_EQ(PhantomTest::Read(read, FileBytes(file)), "");
    const std::vector<float> expected = TrailOf(read);
    ASSERT_GE(expected.size(), 2u);
    EXPECT_EQ(TrailZ(player.GetTrail()), expected);
    EXPECT_EQ(player.GetRun().GetPosition(), 0u) << "the trail leaves the run at its start";
    EXPECT_FALSE(player.GetRun().IsPlaying()) << "until the race begins";
    rig.race.lifeCycle.NotifyAll(&RaceLifeCycleEventsObserver::OnRaceBegin);
    rig.Step();
    // The first step shows the first sample, not the second.
    EXPECT_EQ(player.GetGhost().GetPosition().z, 10.0f);

    PathTarget none;
    ChallengePhantomPlayer missing(&rig.race.lifeCycle, nullptr, nullptr, kGhost, rig.saves.path + "/none.bin",
                                   &rig.spline, &none);
    EXPECT_TRUE(none.heard.empty()) << "no run, no trail";
    EXPECT_EQ(missing.GetTrail().GetSamples().Count(), 0u);
    // Without a run the ghost gets no trail pointer at all, rather than one to the player's empty
    // trail.
    EXPECT_EQ(missing.GetGhost().GetTrail(), nullptr);
}

TEST(ChallengePhantomPlayer, AFileThatIsMissingRefusedOrOutsideTheFoldersLeavesNoGhost)
{
    PlayerRig rig;
    const std::string good = rig.Write({1, 2, 3});
    std::vector<uint8_t> cut = FileBytes(good);
    // The file still opens, but its record now ends too early, so it is refused for its content
    // and not for its path.
    cut.resize(cut.size() - 5);
    const std::string cutPath = rig.saves.path + "/cut.bin";
    std::ofstream(cutPath, std::ios::binary).write(reinterpret_cast<const char*>(cut.data()), std::streamsize(cut.size()));
    const struct {
        std::string file;
        const char* reason;
    } cases[] = {
        {rig.saves.path + "/none.bin", "does not open"},
        {cutPath, "ghost record"},
        {"/etc/hostname", "ghost file"},
        {"..\\..\\x.bin", "ghost file"},
    };
    // The first two cases fail at the file itself, the last two because their paths lead outside
    // the save and installation folders. Each reason is looked for as a part of the message.
    for (const auto& c : cases) {
        ChallengePhantomPlayer player(&rig.race.lifeCycle, &rig.race.ghosts, nullptr, kGhost, c.file, &rig.spline);
        EXPECT_NE(player.GetLoadError().find(c.reason), std::string::npos) << c.file << ": " << player.GetLoadError();
        EXPECT_EQ(player.GetRun().GetCount(), 0u) << c.file;
        // The race is begun and stepped even so, to show that an empty run does not bring the
        // ghost up.
        rig.race.lifeCycle.NotifyAll(&RaceLifeCycleEventsObserver::OnRaceBegin);
        rig.Step();
        EXPECT_FALSE(player.GetGhost().IsActive()) << c.file;
    }
    EXPECT_EQ(rig.race.ghosts.GetCount(), 0u) << "each player's ghost left with it";
}

TEST(GhostRemainingDistance, IsTheStartDistanceLessWhatTheGhostCovered)
{
    CXR_SampledSpline ring;
    PhantomTest::MakeSpline(ring, 100, true);
    CXR_CurveFollower follower;
    const float r = 100.0f / 6.2831853f;
    // On a ring 100 m round, 30 m of arc is an angle of 30 / r, about 1.88 radians, which leaves
    // 70 m to the end.
    follower.Reset(&ring, ZUN::GVector3{r - r * std::cos(30.0f / r), 0, r * std::sin(30.0f / r)});
    ASSERT_NEAR(follower.GetDistanceToEnd(), 70.0f, 0.5f);
    // The cases use the measured value rather than 70, so the small error of a sampled circle does
    // not count against their tight tolerance.
    const float x = follower.GetDistanceToEnd();
    const struct {
        const CXR_CurveFollower* follower;
        int laps;
        float expected;
    } cases[] = {
        {nullptr, 2, 250.0f},             // no spline
        {&follower, -1, 250.0f},          // before the first lap
        {&follower, 0, 250.0f - (100.0f - x)},
        {&follower, 2, 250.0f - (300.0f - x)},
        {&follower, 3, 0.0f},             // past the start distance
    };
    // With x near 70, lap 0 has covered 30 m and leaves 220, and lap 2 has covered 230 and leaves
    // 20. Lap 3 has covered 330, more than the 250 to go, so the result stops at 0 instead of
    // turning negative.
    for (const auto& c : cases)
        EXPECT_NEAR(GhostRemainingDistance(250.0f, 0.0f, c.follower, c.laps), c.expected, 1e-3f) << c.laps;
    CXR_SampledSpline line;
    PhantomTest::MakeSpline(line, 501, false);
    CXR_CurveFollower onLine;
    // The line is 500 m long, so a lap counts 300. At z 400 there are 100 m to the end, 200 are
    // covered and 50 of the 250 remain.
    onLine.Reset(&line, {0, 0, 400});
    EXPECT_NEAR(GhostRemainingDistance(250.0f, 0.0f, &onLine, 0), 250.0f - (300.0f - 100.0f), 0.5f)
        << "an open line's lap is 200 m shorter than the line";
}

} // namespace

namespace {

std::string StageMesh()
{
    std::ifstream in(std::string(QEL_SAMPLE_FILES) + "/Data/Tracks/TestStage/TestStage.adj.mesh", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ChallengeRace, TheRaceMakesTheGhostItsChallengeRulesAskForForTheHumansCar)
{
    PlayerRig ghostFile; // the ghost file in a save folder of the test's own
    const std::string file = ghostFile.Write({20, 21, 22});
    RaceTest::SampleInstallation installation;
    ASSERT_TRUE(installation.Open());
    CXR_AdjMap ground;
    RaceTest::SetUpDrivingWorld(StageMesh(), ground);
    // A failed assertion inside the helper returns from the helper alone, so the test has to stop
    // itself here.
    if (HasFatalFailure()) return;

    enum Made { kNone, kRecorder, kPlayer };
    const struct {
        const char* what;
        ERaceType type;
        bool record, play, human;
        Made made;
    } cases[] = {
        {"a challenge that records", EChallenge, true, true, true, kRecorder},
        {"a challenge that plays", EChallenge, false, true, true, kPlayer},
        {"a challenge that asks for neither", EChallenge, false, false, true, kNone},
        {"not a challenge", ETimeAttack, true, true, true, kNone},
        {"no local human", EChallenge, true, true, false, kNone},
    };
    // The first case sets both flags and expects a recorder, so recording goes before playing. The
    // last two also set both, which shows that the race type and the human are each needed
    // whatever the flags say.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ChallengeRules rules;
        rules.m_bFlag1 = c.record;
        rules.m_bFlag2 = c.play;
        std::snprintf(rules.m_szGhostFile, sizeof rules.m_szGhostFile, "%s", file.c_str());
        CAbsRaceSettings settings;
        RaceTest::FillSettings(settings, 2, c.human ? CVehicleCfg::kFlagHuman : 0);
        for (CVehicleCfg* p : settings.Partecipant) p->SetVehicle(ZUN::CObjectId("TestCar"));
        // The expected ghost id comes from here: the race takes it from the last of the two
        // participants.
        settings.Partecipant[1]->SetParticipantId(ParticipantId(ZUN::CObjectId("__Phantom00__")));
        settings.RaceType = c.type;
        settings.m_pChallengeConfig = &rules;
        CRace& race = *MemNew<CRace>();
        race.SetComponentsFile(nullptr);
        ASSERT_TRUE(race.Init(&settings));
        race.SetTrackSurface(&ground);
        // Declared after the race but outliving it, because the race is released inside the loop
        // body. The race's ghost has to leave the register while the register still exists.
        PhantomsRegister ghosts;
        race.CreateChallengeGhosts(&ghosts);
        EXPECT_EQ(race.GetGhostRecorder() != nullptr, c.made == kRecorder);
        EXPECT_EQ(race.GetGhostPlayer() != nullptr, c.made == kPlayer);
        ASSERT_EQ(ghosts.GetCount(), c.made == kNone ? 0u : 1u);
        if (c.made != kNone)
            EXPECT_TRUE(ghosts.Get(0)->GetParticipant().GetId().IsEqual(ZUN::CObjectId("__Phantom00__")))
                << "the ghost is the settings' last participant";
        race.Start(1);
        race.BeginRace();
        // Twelve steps give the recorder exactly twelve samples, so starting and beginning the
        // race add none of their own.
        for (int n = 0; n < 12; ++n) race.StepRaceClock();
        if (c.made == kRecorder)
            EXPECT_EQ(race.GetGhostRecorder()->GetCurrentRun().GetCount(), 12u) << "the race's steps record the human";
        if (c.made == kPlayer) {
            EXPECT_EQ(race.GetGhostPlayer()->GetLoadError(), "");
            // Three samples are used up long before twelve steps, and the ghost's position stays
            // at the last one, 22.
            EXPECT_EQ(race.GetGhostPlayer()->GetGhost().GetPosition().z, 22.0f) << "the file's run replayed";
            EXPECT_EQ(race.GetGhostPlayer()->GetGhost().GetTrail(), &race.GetGhostPlayer()->GetTrail())
                << "the loaded run's trail";
        }
        race.Release();
        EXPECT_EQ(ghosts.GetCount(), 0u) << "the race's ghost goes with it";
    }
    installation.Close();
}

} // namespace
