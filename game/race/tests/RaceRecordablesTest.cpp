// The race's recordables on the sample car's race: what each kind writes and reads back,
// the blends between two frames, the race's status, the driving aids during a seek, and the
// installation's replay settings that make them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "cmake/TestTempFolder.h"
#include "game/components/DirtComponent.h"
#include "game/race/animators/DeformableSkeleton.h"
#include "game/race/animators/DeformableSkeletonFile.h"
#include "game/race/replay/BaseVehicleManagerReplay.h"
#include "game/race/replay/CarSkeletonReplay.h"
#include "game/race/replay/ConstantFrameRateElement.h"
#include "game/race/replay/DynamicsReplay.h"
#include "game/race/replay/GraphicsReplay.h"
#include "game/race/replay/ObjectsReplay.h"
#include "game/race/replay/RealismSettingsReplay.h"
#include "game/race/replay/ReplayController.h"
#include "game/race/replay/ReplayControllerProperties.h"
#include "game/race/replay/ReplayElementProperties.h"
#include "game/race/replay/ReplaySettings.h"
#include "game/race/tests/ReplayRaceSupport.h"
#include "libs/physics/Suspension.h"
#include "platform/engine/FileSystem.h"
#include "libs/physics/tests/SeedFiles.h"

namespace RaceRecordablesTest {

using namespace Replay;
using ReplayRaceTest::SampleRaceSetup;
using ZUN::GQuaternion;
using ZUN::GVector3;

// Writes one frame into a fresh stream and returns its bytes, so that frames taken at different
// moments can be compared, altered or cut.
std::vector<uint8_t> Bytes(RawDataReplay& kind)
{
    NET::BitStream s(1u << 18);
    kind.Write(s);
    return std::vector<uint8_t>(s.GetData(), s.GetData() + s.GetByteLength());
}

// Reads a frame back; false means the kind refused it. With `catchUp` set, a kind may accept the
// frame and hold its effect back until the seek ends.
bool ReadBytes(RawDataReplay& kind, const std::vector<uint8_t>& bytes, bool catchUp = false)
{
    NET::BitStream s(bytes.data(), uint32_t(bytes.size()));
    return kind.Read(s, catchUp);
}

// A race of two sample cars, thirty steps in, so that the tests work on a race that is already
// running and not on its starting values.
struct SampleRace : ::testing::Test {
    void SetUp() override
    {
        std::string why;
        // A fatal failure in SetUp keeps the test body from running, so the tests may use the race
        // without checking it.
        ASSERT_TRUE(s.Open(2, why)) << why;
        for (int i = 0; i < 30; ++i) s.Step();
    }
    Physics::Vehicle& Car(int i) { return *s.Car(i); }
    // Sets position and quaternion only. The rotation matrix keeps its old value, so a matrix that
    // matches the quaternion later was rebuilt by the code under test.
    void Pose(Physics::Vehicle& car, const GVector3& p, const GQuaternion& q)
    {
        car.m_oReference.m_vPos = p;
        car.m_oReference.m_qOrientation = q;
    }
    SampleRaceSetup s;
};

TEST_F(SampleRace, PositionsBlendAlongTheLineAndOrientationsAlongTheSphere)
{
    BaseVehicleManagerReplay positions;
    positions.m_bPositionOnly = true;
    positions.Bind(s.race);
    CXR_BaseVehicleManager* manager = s.race->GetVehicleManager();
    ASSERT_EQ(positions.GetManager(), manager);

    Pose(Car(0), {0.0f, 1.0f, 0.0f}, GQuaternion::IDENTITY);
    Pose(Car(1), {10.0f, 1.0f, 0.0f}, GQuaternion::IDENTITY);
    manager->SetAccumulatedTime(2.0f);
    const std::vector<uint8_t> a = Bytes(positions);
    // For each car, 3 floats of position and 4 of orientation make 28 bytes; two cars and the
    // 4-byte time make 60.
    EXPECT_EQ(a.size(), 2u * 28 + 4) << "three floats and a quaternion a car, then the time";
    // Half a turn about the vertical.
    Pose(Car(0), {4.0f, 3.0f, -2.0f}, GQuaternion{0.0f, 1.0f, 0.0f, 0.0f});
    manager->SetAccumulatedTime(3.0f);
    const std::vector<uint8_t> b = Bytes(positions);

    NET::BitStream sa(a.data(), uint32_t(a.size())), sb(b.data(), uint32_t(b.size()));
    // Halfway between the frames, car 0 goes from (0, 1, 0) and (4, 3, -2) to (2, 2, -1).
    positions.Blend(sa, sb, 0.5f, true);
    const CIReference& f = Car(0).m_oReference;
    EXPECT_FLOAT_EQ(f.m_vPos.x, 2.0f);
    EXPECT_FLOAT_EQ(f.m_vPos.y, 2.0f);
    EXPECT_FLOAT_EQ(f.m_vPos.z, -1.0f);
    // A quarter turn, a rotation still: not the average (0, 0.5, 0, 0.5).
    EXPECT_NEAR(std::fabs(f.m_qOrientation.y), std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(std::fabs(f.m_qOrientation.w), std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(std::fabs(f.m_mRotation.m[2][0]), 1.0f, 1e-5f) << "the car faces across";
    EXPECT_NEAR(f.m_mRotation.m[2][2], 0.0f, 1e-5f);
    // The time is blended like the positions: 2 and 3 give 2.5. Car 1 is the same in both frames
    // and has to stay where it is.
    EXPECT_FLOAT_EQ(manager->GetAccumulatedTime(), 2.5f);
    EXPECT_FLOAT_EQ(Car(1).m_oReference.m_vPos.x, 10.0f);

    // Read whole, a frame puts every car back; one whose orientation is no rotation is
    // refused and changes nothing.
    ASSERT_TRUE(ReadBytes(positions, a));
    EXPECT_EQ(Car(0).m_oReference.m_vPos.x, 0.0f);
    EXPECT_FLOAT_EQ(Car(0).m_oReference.m_qOrientation.w, 1.0f);
    std::vector<uint8_t> bad = b;
    const float notUnit = 2.0f;
    // Byte 24 starts the last float of the first car's orientation: 12 bytes of position and three
    // floats of 4 bytes come before it.
    std::memcpy(&bad[24], &notUnit, 4);
    EXPECT_FALSE(ReadBytes(positions, bad)) << "an orientation of length 2";
    EXPECT_EQ(Car(0).m_oReference.m_vPos.x, 0.0f);
    // The missing 4 bytes are the time at the very end, so both cars' records are complete and the
    // frame must still be refused without moving car 0 to frame b's 4.
    EXPECT_FALSE(ReadBytes(positions, std::vector<uint8_t>(b.begin(), b.end() - 4))) << "cut short";
    EXPECT_EQ(Car(0).m_oReference.m_vPos.x, 0.0f);
}

TEST_F(SampleRace, AWholeFrameBlendsWheelsAndSuspensionsOverTheFirstFrame)
{
    BaseVehicleManagerReplay whole;
    whole.Bind(s.race);
    Physics::Vehicle& car = Car(0);
    car.GetWheel(0)->m_sData.fSteer = 0.2f;
    car.GetWheel(1)->m_sData.fSteer = 0.1f;
    car.GetWheel(0)->m_sData.fAngle = 10.0f;
    const float compression = car.GetSuspension(0)->GetCompression();
    const std::vector<uint8_t> a = Bytes(whole);
    car.GetWheel(0)->m_sData.fSteer = -0.2f;
    car.GetWheel(1)->m_sData.fSteer = 0.3f;
    car.GetWheel(0)->m_sData.fAngle = 20.0f;
    car.GetSuspension(0)->SetCompression(compression + 0.002f);
    const std::vector<uint8_t> b = Bytes(whole);
    // Blend's outcome is judged only by the car's values, so frame b is first read on its own to
    // show that it is acceptable.
    ASSERT_TRUE(ReadBytes(whole, b)) << "frame b is one the race takes";
    NET::BitStream sa(a.data(), uint32_t(a.size())), sb(b.data(), uint32_t(b.size()));
    whole.Blend(sa, sb, 0.5f, false);
    // Halfway between 0.2 and -0.2 lies 0, and in that case the wheel keeps the first frame's 0.2.
    // Wheel 1 blends normally: 0.1 and 0.3 give 0.2.
    EXPECT_FLOAT_EQ(car.GetWheel(0)->m_sData.fSteer, 0.2f) << "a steering angle that blends to 0 keeps frame a's";
    EXPECT_FLOAT_EQ(car.GetWheel(1)->m_sData.fSteer, 0.2f);
    EXPECT_FLOAT_EQ(car.GetWheel(0)->m_sData.fAngle, 15.0f);
    // The second frame was compressed by 0.002 more, so half of that is left.
    EXPECT_FLOAT_EQ(car.GetSuspension(0)->GetCompression(), compression + 0.001f);
}

TEST_F(SampleRace, TheStatusGoesBackWithTheFrameAndARefusedOneChangesNothing)
{
    CXR_BaseVehicleManager* manager = s.race->GetVehicleManager();
    VData* v = s.race->GetVData(1);
    ASSERT_NE(v, nullptr);
    v->results->fRaceTime = 12.5f;
    v->results->iLap = 2;
    NET::BitStream out(4096);
    manager->WriteReplayStatus(out);
    // No count-down: a flag bit and the flow's state id, then three values of the race, then
    // three times and a lap byte for each of the two cars.
    EXPECT_EQ(out.GetBitLength(), 1u + 64 + 3 * 32 + 2 * (3 * 32 + 8));
    const std::vector<uint8_t> status(out.GetData(), out.GetData() + out.GetByteLength());
    const int steps = s.race->GetStepCount();
    const float clock = s.race->GetRaceClock(), time = manager->GetAccumulatedTime();
    // Moves the race past the recorded moment, and the results are overwritten as well, so that
    // both a restore and a wrongly applied record would show.
    for (int i = 0; i < 5; ++i) s.Step();
    v->results->fRaceTime = 99.0f;
    v->results->iLap = 4;

    auto read = [&](const std::vector<uint8_t>& bytes) {
        NET::BitStream in(bytes.data(), uint32_t(bytes.size()));
        return manager->ReadReplayStatus(in);
    };
    // A status record as the race writes one, with the values given.
    auto record = [&](uint64_t state, float accumulated, int32_t stepCount, size_t cut) {
        NET::BitStream w(4096);
        w.WriteBool(false);
        w.WriteInt64(int64_t(state));
        w.WriteFloat(accumulated);
        w.WriteFloat(1.0f);
        w.WriteInt32(stepCount);
        for (int car = 0; car < 2; ++car) {
            for (int k = 0; k < 3; ++k) w.WriteFloat(1.0f);
            w.WriteByte(1);
        }
        return std::vector<uint8_t>(w.GetData(), w.GetData() + w.GetByteLength() - cut);
    };
    // A record made by hand has the size of a real one, so the first three below are refused for
    // their values and not for their length.
    ASSERT_EQ(record(0, time, steps, 0).size(), status.size());
    // A state the race's flow does not have (the race has no flow: only none), a time that
    // is not a number, a negative step count, a record cut short: each refused whole.
    for (const auto& bad : {record(0x1234, 1.0f, 3, 0), record(0, std::nanf(""), 3, 0), record(0, 1.0f, -3, 0),
                            record(0, 1.0f, 3, 2)}) {
        // The last record has lost 2 of its 47 bytes, leaving 360 of the 369 bits needed. After
        // each refusal the race must still stand five steps past the frame with the time set
        // above.
        EXPECT_FALSE(read(bad));
        EXPECT_EQ(s.race->GetStepCount(), steps + 5);
        EXPECT_EQ(v->results->fRaceTime, 99.0f);
    }
    // The untouched record is taken, which shows that the refusals came from what was changed in
    // the others.
    ASSERT_TRUE(read(status));
    EXPECT_EQ(s.race->GetStepCount(), steps);
    EXPECT_EQ(s.race->GetRaceClock(), clock);
    EXPECT_EQ(manager->GetAccumulatedTime(), time);
    EXPECT_EQ(v->results->fRaceTime, 12.5f);
    EXPECT_EQ(v->results->iLap, 2);
}

// A replay watched once the race has ended puts the clock back with its frames but leaves the
// cars' results as they were driven; a restarted race takes a frame's times again (a rewind).
TEST_F(SampleRace, AfterTheEndAFramesStatusLeavesTheDrivenResults)
{
    CXR_BaseVehicleManager* manager = s.race->GetVehicleManager();
    VData* v = s.race->GetVData(1);
    ASSERT_NE(v, nullptr);
    // These are the values the frame holds. They are replaced further down by 8.5 and lap 1, so it
    // is plain which of the two a read leaves behind.
    v->results->fRaceTime = 3.0f;
    v->results->iLap = 0;
    NET::BitStream out(4096);
    manager->WriteReplayStatus(out);
    const std::vector<uint8_t> status(out.GetData(), out.GetData() + out.GetByteLength());
    const float clock = s.race->GetRaceClock();
    auto read = [&]() {
        NET::BitStream in(status.data(), uint32_t(status.size()));
        return manager->ReadReplayStatus(in);
    };
    for (int i = 0; i < 5; ++i) s.Step();
    v->results->fRaceTime = 8.5f;
    v->results->iLap = 1;
    // Makes the results final. From here on a read puts the clock back but skips the cars' times
    // and laps.
    s.race->EndRaceNow();
    ASSERT_TRUE(s.race->AreResultsFinal());
    ASSERT_TRUE(read());
    EXPECT_EQ(s.race->GetRaceClock(), clock);
    EXPECT_EQ(v->results->fRaceTime, 8.5f);
    EXPECT_EQ(v->results->iLap, 1);
    // Starting again clears the final state, so the very same bytes now bring 3.0 back.
    s.race->Start(1);
    EXPECT_FALSE(s.race->AreResultsFinal());
    ASSERT_TRUE(read());
    EXPECT_EQ(v->results->fRaceTime, 3.0f);
}

// Each car's record as a frame carries it, and the race's status, to see what a read changed.
struct RaceRecords {
    std::vector<uint8_t> status;
    std::vector<std::vector<uint8_t>> cars;
    bool operator==(const RaceRecords&) const = default;
};

// Collects the records through the writers that frames use, so a comparison covers whatever a
// status or a car's record carries. Each car gets its own stream, which lets a failure name the
// car.
RaceRecords RecordsOf(const CXR_BaseVehicleManager& manager)
{
    RaceRecords r;
    NET::BitStream status(4096);
    manager.WriteReplayStatus(status);
    r.status.assign(status.GetData(), status.GetData() + status.GetByteLength());
    for (int i = 0; i < manager.GetVehicleCount(); ++i) {
        NET::BitStream car(1u << 16);
        manager.GetVehicle(i)->WriteReplay(car);
        r.cars.emplace_back(car.GetData(), car.GetData() + car.GetByteLength());
    }
    return r;
}

TEST(WholeFrames, AFrameTheThirdCarRefusesChangesNeitherTheStatusNorAnyCar)
{
    SampleRaceSetup s;
    std::string why;
    ASSERT_TRUE(s.Open(3, why)) << why;
    for (int i = 0; i < 30; ++i) s.Step();
    CXR_BaseVehicleManager* manager = s.race->GetVehicleManager();
    BaseVehicleManagerReplay whole;
    whole.Bind(s.race);
    DynamicsReplay dynamics;
    dynamics.Bind(s.race);
    // Both kinds carry every car, so both have to judge the whole frame before they apply any of
    // it.
    RawDataReplay* kinds[] = {&whole, &dynamics};
    for (RawDataReplay* kind : kinds) {
        SCOPED_TRACE(kind == &whole ? "vehicles" : "dynamics");
        // A frame of this moment whose third car has a brake efficiency no car can have.
        const std::vector<uint8_t> good = Bytes(*kind);
        Physics::Vehicle& third = *s.Car(2);
        const float efficiency = third.m_sData.fBrakeEfficiency;
        // The value is spoilt only while the frame is written and put back at once, so the race
        // itself goes on unharmed. The third car comes last: a reader that applied cars as it went
        // would already have changed the first two when it met the bad one.
        third.m_sData.fBrakeEfficiency = std::nanf("");
        const std::vector<uint8_t> spoilt = Bytes(*kind);
        third.m_sData.fBrakeEfficiency = efficiency;
        // Equal length rules out that the frame is refused for being cut short.
        ASSERT_EQ(spoilt.size(), good.size());
        ASSERT_NE(spoilt, good);
        const RaceRecords then = RecordsOf(*manager);

        for (int i = 0; i < 10; ++i) s.Step();
        const RaceRecords now = RecordsOf(*manager);
        ASSERT_NE(now.status, then.status);
        // If a car had not changed in the ten steps, finding it unchanged after the refusal would
        // prove nothing.
        for (int car = 0; car < 3; ++car) ASSERT_NE(now.cars[car], then.cars[car]) << "car " << car;
        const int steps = s.race->GetStepCount();

        EXPECT_FALSE(ReadBytes(*kind, spoilt));
        EXPECT_EQ(s.race->GetStepCount(), steps);
        const RaceRecords after = RecordsOf(*manager);
        EXPECT_EQ(after.status, now.status);
        for (int car = 0; car < 3; ++car) EXPECT_EQ(after.cars[car], now.cars[car]) << "car " << car;

        // The same frame unspoilt is taken whole.
        ASSERT_TRUE(ReadBytes(*kind, good));
        const RaceRecords taken = RecordsOf(*manager);
        for (int car = 0; car < 3; ++car) EXPECT_EQ(taken.cars[car], then.cars[car]) << "car " << car;
        // Only the whole kind is expected to bring the race's status back with the cars.
        if (kind == &whole) EXPECT_EQ(taken.status, then.status);
    }
}

TEST(WholeFrames, AStatusTheRaceRefusesAfterTheCarsWereTriedChangesNoCar)
{
    SampleRaceSetup s;
    std::string why;
    ASSERT_TRUE(s.Open(3, why)) << why;
    for (int i = 0; i < 30; ++i) s.Step();
    CXR_BaseVehicleManager* manager = s.race->GetVehicleManager();
    BaseVehicleManagerReplay whole;
    whole.Bind(s.race);
    const std::vector<uint8_t> good = Bytes(whole);
    // The same frame naming a race state the race does not have (it has no flow): the flag
    // bit of no count-down, then the state id in place of the 0 written.
    NET::BitStream in(good.data(), uint32_t(good.size()));
    // Reading these two fields leaves the cursor at bit 65, right behind the state id.
    ASSERT_FALSE(in.ReadBool());
    ASSERT_EQ(in.ReadInt64(), 0);
    const uint32_t rest = in.GetBitLength() - in.GetCursor();
    // Rounded up to whole bytes: 9 bits left over would need 2 bytes.
    std::vector<uint8_t> tail((rest + 7) / 8);
    in.ReadBits(tail.data(), rest);
    NET::BitStream out(1u << 18);
    out.WriteBool(false);
    out.WriteInt64(0x1234);
    // The rest is copied as bits because it does not start on a byte boundary. It lands at the
    // same position as before, so only the state id differs and every car's record stays valid.
    out.WriteBits(tail.data(), rest);
    const std::vector<uint8_t> unknownState(out.GetData(), out.GetData() + out.GetByteLength());
    ASSERT_EQ(unknownState.size(), good.size());

    for (int i = 0; i < 10; ++i) s.Step();
    const RaceRecords now = RecordsOf(*manager);
    EXPECT_FALSE(ReadBytes(whole, unknownState));
    EXPECT_EQ(RecordsOf(*manager), now);
    EXPECT_TRUE(ReadBytes(whole, good));
    // The good frame does change the race, so the equality after the refusal means something.
    EXPECT_NE(RecordsOf(*manager), now);
}

TEST(WholeFrames, ABlendThatEitherFrameRefusesChangesNeitherTheStatusNorAnyCar)
{
    SampleRaceSetup s;
    std::string why;
    ASSERT_TRUE(s.Open(3, why)) << why;
    for (int i = 0; i < 30; ++i) s.Step();
    CXR_BaseVehicleManager* manager = s.race->GetVehicleManager();
    BaseVehicleManagerReplay whole;
    whole.Bind(s.race);
    const std::vector<uint8_t> good = Bytes(whole);
    Physics::Vehicle& third = *s.Car(2);
    const float efficiency = third.m_sData.fBrakeEfficiency;
    third.m_sData.fBrakeEfficiency = std::nanf("");
    const std::vector<uint8_t> spoilt = Bytes(whole);
    third.m_sData.fBrakeEfficiency = efficiency;
    for (int i = 0; i < 10; ++i) s.Step();
    const RaceRecords now = RecordsOf(*manager);

    // Makes new streams for each blend, since reading moves a stream's cursor and the good frame
    // is used several times.
    auto blend = [&](const std::vector<uint8_t>& from, const std::vector<uint8_t>& to) {
        NET::BitStream a(from.data(), uint32_t(from.size())), b(to.data(), uint32_t(to.size()));
        whole.Blend(a, b, 0.5f, true);
    };
    // The bad frame is tried in both places, so neither side may be applied before the other has
    // been checked.
    blend(good, spoilt);
    EXPECT_EQ(RecordsOf(*manager), now) << "the later frame refused";
    blend(spoilt, good);
    EXPECT_EQ(RecordsOf(*manager), now) << "the earlier frame refused";
    // Blending a frame with itself gives that frame's moment, which lies ten steps back, so the
    // status and all three cars have to differ from now.
    blend(good, good);
    const RaceRecords blended = RecordsOf(*manager);
    EXPECT_NE(blended.status, now.status);
    for (int car = 0; car < 3; ++car) EXPECT_NE(blended.cars[car], now.cars[car]) << "car " << car;
}

TEST_F(SampleRace, TheDynamicsCarryEveryCarAndNoClothInstance)
{
    DynamicsReplay dynamics;
    dynamics.Bind(s.race);
    EXPECT_EQ(dynamics.GetRace(), s.race);
    const std::vector<uint8_t> frame = Bytes(dynamics);
    const CIReference before0 = Car(0).m_oReference, before1 = Car(1).m_oReference;
    for (int i = 0; i < 10; ++i) s.Step();
    // The car has to have moved for the read below to show that it was put back.
    ASSERT_NE(Car(0).m_oReference.m_vPos.z, before0.m_vPos.z);
    ASSERT_TRUE(ReadBytes(dynamics, frame));
    EXPECT_EQ(Car(0).m_oReference.m_vPos.z, before0.m_vPos.z);
    EXPECT_EQ(Car(1).m_oReference.m_vPos.z, before1.m_vPos.z);
    EXPECT_EQ(frame[0], 0) << "no cloth instance: a count of 0 first";
    EXPECT_EQ(frame[1], 0);
    std::vector<uint8_t> cloth = frame;
    // Claims one cloth instance in a race that has none. The cars' part of the frame is untouched,
    // so the count alone makes it refused.
    cloth[0] = 1;
    EXPECT_FALSE(ReadBytes(dynamics, cloth)) << "a frame of a race with cloth";

    GraphicsReplay graphics;
    graphics.Bind(s.race);
    // Nothing but a count of 0 in two bytes; a count of 1 is refused, as with the cloth.
    EXPECT_EQ(Bytes(graphics), std::vector<uint8_t>({0, 0}));
    EXPECT_TRUE(ReadBytes(graphics, {0, 0}));
    EXPECT_FALSE(ReadBytes(graphics, {1, 0}));
    ObjectsReplay objects;
    objects.Bind(s.race);
    EXPECT_TRUE(objects.BeginCatchUp()) << "a seek applies every frame of its stretch";
    EXPECT_TRUE(Bytes(objects).empty());
    CarSkeletonReplay skeletons;
    skeletons.Bind(s.race);
    EXPECT_TRUE(Bytes(skeletons).empty()) << "no car has a deformable skeleton yet";
}

// The player's sample car with a skeleton of this run: it writes its changed points, a
// frame puts the dents back (later while catching up), a blend lies between two frames,
// and a frame cut short is refused.
TEST(CarSkeletons, EveryCarWithASkeletonCarriesItsDentsInReplayFrames)
{
    // The folder serves as the save folder for this run and holds both the skeleton file and the
    // offsets file written later.
    const std::string folder = QelTest::TempFolder() + "/car_skeletons";
    std::filesystem::create_directories(folder);
    PhysicsAnimators::DeformableSkeletonFile file;
    file.points = {{-0.6f, 0.5f, 1.8f, 1.0f, 0.2f}, {0.6f, 0.5f, 1.8f, 1.0f, 0.2f}, {0.0f, 0.6f, 0.0f, 2.0f, 0.2f}};
    // Each link names two points by their index in the list above; the three links close a
    // triangle.
    file.links = {{0, 1}, {1, 2}, {0, 2}};
    const std::vector<uint8_t> bytes = file.Serialize();
    std::FILE* out = std::fopen((folder + "/Car.bin").c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);

    // The skeleton is a file of this run's save folder.
    ZUN::IFileSystem::MountDefaultFileSystem();
    const std::string saveRoot = ZUN::GetSaveRoot();
    ASSERT_TRUE(ZUN::SetSaveRoot(folder.c_str()));
    // The save root is shared by the whole process, so a destructor puts the old one back, even
    // when a failed ASSERT leaves the test early.
    struct SaveRootBack {
        std::string root;
        ~SaveRootBack() { ZUN::SetSaveRoot(root.c_str()); }
    } back{saveRoot};
    SampleRaceSetup s;
    // Has to be named before Open, which creates the cars.
    s.skeletonFile = folder + "/Car.bin";
    std::string why;
    ASSERT_TRUE(s.Open(2, why)) << why;
    // Gives null when the car has no skeleton or one of another class, which the assertion below
    // turns into the loader's own reason.
    auto skeletonOf = [&](int i) {
        return dynamic_cast<PhysicsAnimators::DeformableSkeleton*>(s.Car(i)->GetDeformableSkeleton());
    };
    PhysicsAnimators::DeformableSkeleton* first = skeletonOf(0);
    ASSERT_NE(first, nullptr) << PhysicsAnimators::DeformableSkeleton::Properties::GetLastRefusal();
    CarSkeletonReplay skeletons;
    skeletons.Bind(s.race);
    // The frame before any hit, used later as the undented end of the blend.
    const std::vector<uint8_t> whole = Bytes(skeletons);
    ASSERT_FALSE(whole.empty()) << "each car writes its record";

    // A hard hit just beside the first point.
    Physics::CollisionReport hit;
    const ZUN::GVector3 corner = first->GetRestPoints()[0];
    hit.localPoint = {corner.x + 0.1f, corner.y, corner.z + 0.1f};
    hit.impulse = 1e6f;
    first->OnCollision(hit);
    // A copy, because the skeleton's own points are reset and moved again below.
    const std::vector<ZUN::GVector3> dent(first->GetPoints().begin(), first->GetPoints().end());
    // The point the hit moved most.
    size_t p = 0;
    float most = 0.0f;
    for (size_t i = 0; i < dent.size(); ++i) {
        const ZUN::GVector3 r = first->GetRestPoints()[i];
        // The sum of the three absolute differences is enough to find the largest move: one of
        // (0.1, -0.2, 0.05) counts as 0.35. Later checks use this point because one that hardly
        // moved would look the same dented or not.
        const float d = std::fabs(dent[i].x - r.x) + std::fabs(dent[i].y - r.y) + std::fabs(dent[i].z - r.z);
        // The comma joins both assignments under the one `if`, so the distance and the index
        // always belong together.
        if (d > most) most = d, p = i;
    }
    ASSERT_GT(most, 0.0f) << "the hit dents the body";
    // The body's graphics follow the skeleton: its offsets and weights, marked changed.
    ASSERT_EQ(s.Car(0)->GetDeformationSource(), static_cast<DeformationSource*>(first));
    DeformableSkeletonState* shown = first->GetDeformableSkeletonState();
    ASSERT_EQ(shown->boneCount, uint32_t(dent.size()));
    EXPECT_FLOAT_EQ(shown->offsets[p].x, first->GetDeformationRecords()[p].dx);
    EXPECT_FLOAT_EQ(shown->offsets[p].z, first->GetDeformationRecords()[p].dz);
    EXPECT_FLOAT_EQ(shown->offsets[p].w, first->GetDeformationRecords()[p].weight);
    EXPECT_EQ(shown->changed, 1);
    // The flag is shared: clearing it in the state also clears what IsDeformationChanged answers.
    shown->changed = 0;
    EXPECT_FALSE(first->IsDeformationChanged()) << "the graphics took them";
    // Rest positions and the offset give the points where the file put them.
    EXPECT_FLOAT_EQ(shown->restPositions[0].y + first->GetSkeletonOffset().y, file.points[0].y);
    EXPECT_FLOAT_EQ(shown->restPositions[0].z + first->GetSkeletonOffset().z, file.points[0].z);
    const std::vector<uint8_t> dented = Bytes(skeletons);
    EXPECT_NE(dented, whole);

    // With the points at rest again, a dent seen afterwards can come only from the frame.
    first->ResetPoints();
    ASSERT_TRUE(ReadBytes(skeletons, dented));
    EXPECT_TRUE(first->GetPoints()[p].Equals(dent[p]));
    first->ResetPoints();
    // While catching up, the frame is accepted but its points are only kept; the body stays at
    // rest until ApplyPendingPoints.
    ASSERT_TRUE(ReadBytes(skeletons, dented, true));
    EXPECT_TRUE(first->GetPoints()[p].Equals(first->GetRestPoints()[p])) << "waits while catching up";
    first->ApplyPendingPoints();
    EXPECT_TRUE(first->GetPoints()[p].Equals(dent[p]));

    // Halfway between the whole and the dented frame.
    NET::BitStream a(whole.data(), uint32_t(whole.size())), b(dented.data(), uint32_t(dented.size()));
    // The skeleton is fully dented at this moment, so a halfway result has to come from the two
    // frames and not from the points it holds.
    skeletons.Blend(a, b, 0.5f, true);
    const ZUN::GVector3 rest = first->GetRestPoints()[p], half = first->GetPoints()[p];
    EXPECT_NEAR(half.x, (rest.x + dent[p].x) * 0.5f, 1e-4f);
    EXPECT_NEAR(half.y, (rest.y + dent[p].y) * 0.5f, 1e-4f);
    EXPECT_NEAR(half.z, (rest.z + dent[p].z) * 0.5f, 1e-4f);

    const std::vector<uint8_t> cut(dented.begin(), dented.begin() + 1);
    EXPECT_FALSE(ReadBytes(skeletons, cut));

    // The editor's actions keep the dents in the offsets file of the save folder and bring
    // them back.
    first->ResetPoints();
    // The same hit on a reset skeleton, whose result is kept as the reference for saving and
    // loading.
    first->OnCollision(hit);
    const ZUN::GVector3 saved = first->GetPoints()[p];
    const ZUN::Metadata::Class* component = CXR_PhysicsComponent::GetMetaClass();
    // A true result tells only that the action was run. Whether it worked is told by
    // GetDeformationError, which stays empty on success.
    ASSERT_TRUE(component->InvokeAction(s.Car(0), "Save Deformations"));
    EXPECT_TRUE(s.Car(0)->GetDeformationError().empty()) << s.Car(0)->GetDeformationError();
    EXPECT_TRUE(std::filesystem::exists(folder + "/" + PhysicsAnimators::DeformableSkeleton::kOffsetsFileName));
    first->ResetPoints();
    ASSERT_TRUE(component->InvokeAction(s.Car(0), "Load Deformations"));
    EXPECT_TRUE(s.Car(0)->GetDeformationError().empty()) << s.Car(0)->GetDeformationError();
    EXPECT_NEAR(first->GetPoints()[p].x, saved.x, 1e-3f);
    EXPECT_NEAR(first->GetPoints()[p].z, saved.z, 1e-3f);
    // Without the offsets file the load action still runs and returns true, but leaves an error
    // text behind.
    std::filesystem::remove(folder + "/" + PhysicsAnimators::DeformableSkeleton::kOffsetsFileName);
    ASSERT_TRUE(component->InvokeAction(s.Car(0), "Load Deformations"));
    EXPECT_FALSE(s.Car(0)->GetDeformationError().empty()) << "no file: told, nothing changes";
    std::filesystem::remove_all(folder);
}

TEST_F(SampleRace, TheAidsReadDuringASeekWaitForItsEnd)
{
    RealismSettingsReplay aids;
    aids.Bind(s.race);
    ASSERT_EQ(aids.GetVehicle(), static_cast<Physics::Vehicle*>(s.Car(0))) << "the local human's car";
    ASSERT_TRUE(Car(0).GetCurrentSettings().bAntilockBrakingSystem);
    const std::vector<uint8_t> on = Bytes(aids);
    EXPECT_EQ(on.size(), 6u);
    // Starts from the defaults, which leave the antilock brakes off, so the recorded frame with
    // them on makes a visible difference.
    Physics::RealismSettings off;
    off.bAutoTransmission = true;
    off.m_firstFlag = true;
    Car(0).ApplyRealismSettings(off);
    EXPECT_TRUE(aids.BeginCatchUp());
    // The frame is checked and accepted right away, but its settings wait for EndCatchUp.
    ASSERT_TRUE(ReadBytes(aids, on, true));
    EXPECT_FALSE(Car(0).GetCurrentSettings().bAntilockBrakingSystem) << "nothing changes while catching up";
    aids.EndCatchUp();
    EXPECT_TRUE(Car(0).GetCurrentSettings().bAntilockBrakingSystem);
    // The flag was set by `off` and is not part of the frame, so applying the frame has to merge
    // with the car's settings and not replace them.
    EXPECT_TRUE(Car(0).GetCurrentSettings().m_firstFlag) << "what a frame does not carry stays the car's";
    // Switches the brakes off again, so that the ordinary read below has something to change.
    Car(0).ApplyRealismSettings(off);
    ASSERT_TRUE(ReadBytes(aids, on, false));
    EXPECT_TRUE(Car(0).GetCurrentSettings().bAntilockBrakingSystem) << "an ordinary frame applies at once";
    EXPECT_FALSE(ReadBytes(aids, {on[0]})) << "cut short";
}

TEST_F(SampleRace, TheInstallationsSettingsMakeTheFourControllers)
{
    std::string why;
    ReplaySettings* settings = ReplaySettings::Load(kReplaySettingsFile, why);
    ASSERT_NE(settings, nullptr) << why;
    EXPECT_EQ(settings->GetGameName(), "Qel2");
    EXPECT_EQ(settings->GetMagicString(), "QEL2REPLAY");
    EXPECT_FALSE(settings->GetVersionString().empty());
    // What is expected of each controller; the table below is in the order of the controllers'
    // indexes.
    struct Expected {
        uint32_t elements;
        uint64_t firstKind;
        bool positionOnly;
        uint32_t states;
    };
    const Expected expected[] = {{4, ZUN::Hash64("BaseVehicleManagerReplay"), false, 720},
                                 {1, ZUN::Hash64("BaseVehicleManagerReplay"), false, 52},
                                 {1, ZUN::Hash64("BaseVehicleManagerReplay"), false, 250},
                                 {1, ZUN::Hash64("BaseVehicleManagerReplay"), true, 8}};
    for (uint32_t k = 0; k < ReplaySettings::kControllerCount; ++k) {
        std::unique_ptr<ReplayController> c = settings->CreateController(k, s.race, true, why);
        ASSERT_NE(c, nullptr) << why;
        EXPECT_EQ(c->GetKeyFrameInterval(), 25u) << k;
        ASSERT_EQ(c->GetElementCount(), expected[k].elements) << k;
        auto* kind = dynamic_cast<BaseVehicleManagerReplay*>(c->GetElement(0)->GetRecordable());
        // A failed cast means that the first element records something else, so it is tested
        // before any of its fields are read.
        ASSERT_NE(kind, nullptr) << k;
        EXPECT_EQ(kind->GetClassId(), expected[k].firstKind);
        EXPECT_EQ(kind->m_bPositionOnly, expected[k].positionOnly) << k;
        EXPECT_EQ(kind->GetManager(), s.race->GetVehicleManager()) << "bound to the race";
        EXPECT_EQ(c->GetElement(0)->GetStateBuffer()->GetCapacity(), expected[k].states) << k;
        // The second identification hash is made from the game's name in the settings.
        EXPECT_EQ(c->GetIdentificationHashes()[1], ZUN::Hash64("Qel2"));
    }
    // The main recording: positions every frame (blended), the aids and the skeletons every
    // second. The track objects are not recorded: their record never fitted its budget (none
    // was ever stored), and stored it changes what a party event's later turns race over.
    std::unique_ptr<ReplayController> main = settings->CreateController(ReplaySettings::kMain, s.race, true, why);
    ASSERT_NE(main, nullptr) << why;
    auto* positions = dynamic_cast<BaseVehicleManagerReplay*>(main->GetElement(1)->GetRecordable());
    ASSERT_NE(positions, nullptr);
    EXPECT_TRUE(positions->m_bPositionOnly);
    EXPECT_TRUE(positions->GetInterpolate());
    // An interval of 1 records at every frame. Element 0 uses 25, the same as the key frame
    // interval checked above.
    EXPECT_EQ(static_cast<ConstantFrameRateElement*>(main->GetElement(1))->GetFrameInterval(), 1u);
    EXPECT_EQ(static_cast<ConstantFrameRateElement*>(main->GetElement(0))->GetFrameInterval(), 25u);
    EXPECT_EQ(main->GetElement(2)->GetRecordable()->GetClassId(), ZUN::Hash64("RealismSettingsReplay"));
    EXPECT_EQ(main->GetElement(3)->GetRecordable()->GetClassId(), ZUN::Hash64("CarSkeletonReplay"));
    // Twenty-one cars' whole frame fits each whole frame's budget.
    auto* whole = static_cast<RawDataReplay*>(main->GetElement(0)->GetRecordable());
    NET::BitStream frame(1u << 18);
    whole->Write(frame);
    // Scales the two cars' frame to twenty-one cars. The product is formed before the halving, so
    // nothing is rounded away early, and the status shared by the race is scaled too, which makes
    // the estimate high. For positions the exact size is 28 * 21 + 4 = 592 bytes.
    EXPECT_LT(frame.GetByteLength() * 21 / 2, whole->m_uMaxSizePerState);
    EXPECT_LE(28u * 21 + 4, positions->m_uMaxSizePerState);
    main.reset();
    // The count is one past the last valid index. The refusal names controller 4, since indexes
    // start at 0.
    EXPECT_EQ(settings->CreateController(ReplaySettings::kControllerCount, s.race, true, why), nullptr);
    EXPECT_NE(why.find("replay controller 4"), std::string::npos) << why;
    MemDeleteObject(settings);
}

// Every car's dirt rides in a whole frame: the levels come back as the frame held them, and a
// full field's frame with its dirt stays within the whole frames' budget.
TEST_F(SampleRace, AWholeFrameCarriesEveryCarsDirtAndAFullFieldsFitsItsBudget)
{
    BaseVehicleManagerReplay whole;
    whole.Bind(s.race);
    CXR_BaseVehicleManager* manager = s.race->GetVehicleManager();
    const DirtProperties* rules = manager->GetTrackDirt();
    // Without the track's dirt rules there are no types to set levels for, and the rest of the
    // test would check nothing.
    ASSERT_NE(rules, nullptr) << manager->GetTrackDirtError();
    const size_t types = rules->GetDirtTypes().Count();
    ASSERT_GT(types, 0u);
    DirtComponent* dirt[2] = {};
    for (int i = 0; i < 2; ++i) {
        dirt[i] = manager->GetVehicle(i)->GetDirtComponent();
        ASSERT_NE(dirt[i], nullptr) << i;
        for (size_t slot = 0; slot < 8; ++slot) ASSERT_NE(dirt[i]->GetPart(slot), nullptr) << i << ", " << slot;
    }
    // A level of its own for every car, part and type.
    auto level = [&](int car, size_t slot, size_t type) { return 0.01f * float(1 + car * 64 + int(slot) * 8 + int(type)); };
    // Car 1, slot 2, type 3 gets 0.01 * (1 + 64 + 16 + 3) = 0.84. The added 1 keeps the lowest
    // level above 0, so no level can be mistaken for a cleared one.
    for (int i = 0; i < 2; ++i)
        for (size_t slot = 0; slot < 8; ++slot)
            for (size_t t = 0; t < types; ++t) dirt[i]->GetPart(slot)->SetLevel(rules->GetDirtTypes()[t].channel, level(i, slot, t));
    const std::vector<uint8_t> frame = Bytes(whole);
    // Clears the levels first, so what is found after the read was in the frame. The comparison
    // below is exact, which works because the levels are carried as full 32-bit floats.
    for (DirtComponent* d : dirt) d->ClearLevels();
    ASSERT_TRUE(ReadBytes(whole, frame));
    for (int i = 0; i < 2; ++i)
        for (size_t slot = 0; slot < 8; ++slot)
            for (size_t t = 0; t < types; ++t)
                EXPECT_EQ(dirt[i]->GetPart(slot)->GetLevel(rules->GetDirtTypes()[t].channel), level(i, slot, t))
                    << "car " << i << ", slot " << slot << ", type " << t;

    // The frame without the cars' dirt is their 8 parts' levels (32-bit each) smaller.
    NET::BitStream clean(1u << 18);
    // A car without dirt parts writes no levels, so the difference in size is the dirt alone. With
    // three types it would be 2 * 8 * 3 * 4 = 192 bytes.
    for (DirtComponent* d : dirt) d->DeleteParts();
    whole.Write(clean);
    EXPECT_EQ(frame.size() - clean.GetByteLength(), 2u * 8 * types * 4);
    std::string why;
    ReplaySettings* settings = ReplaySettings::Load(kReplaySettingsFile, why);
    ASSERT_NE(settings, nullptr) << why;
    std::unique_ptr<ReplayController> main = settings->CreateController(ReplaySettings::kMain, s.race, true, why);
    ASSERT_NE(main, nullptr) << why;
    const uint32_t budget = static_cast<RawDataReplay*>(main->GetElement(0)->GetRecordable())->m_uMaxSizePerState;
    // Half the two cars' frame (each car with its share of the status) for every car a race
    // can hold.
    EXPECT_LT(frame.size() / 2 * kMaxRaceVehicles, budget) << frame.size() << " bytes for two cars";
    main.reset();
    MemDeleteObject(settings);
}

// The seeds of the frame readers' fuzz entry are frames of this race that each kind takes:
// the first byte names the kind (0 whole, 1 positions, 2 dynamics, 3 aids).
TEST_F(SampleRace, FuzzSeedsAreFramesTheRaceTakes)
{
    BaseVehicleManagerReplay whole, positions;
    positions.m_bPositionOnly = true;
    DynamicsReplay dynamics;
    RealismSettingsReplay aids;
    // The position in this list is the number stored in a seed's first byte, so the order has to
    // match the names below and the kinds listed above.
    RawDataReplay* kinds[] = {&whole, &positions, &dynamics, &aids};
    const char* const names[] = {"whole", "positions", "dynamics", "aids"};
    for (int k = 0; k < 4; ++k) {
        kinds[k]->Bind(s.race);
        const std::string path = std::string(QEL_RACE_FUZZ_CORPUS) + "/race_frame/" + names[k] + ".bin";
        // Seeds are written only on request; otherwise the files as they stand are checked against
        // the race.
        if (std::getenv("QEL_WRITE_SEEDS")) {
            std::vector<uint8_t> seed = Bytes(*kinds[k]);
            // Puts the kind's number ahead of the frame.
            seed.insert(seed.begin(), uint8_t(k));
            PhysicsTest::RewriteSeedFileIfAsked(path, seed);
        }
        const std::vector<uint8_t> seed = PhysicsTest::ReadSeedFile(path, 1u << 16);
        // More than one byte means that there is a frame behind the kind's number.
        ASSERT_GT(seed.size(), 1u) << path;
        EXPECT_EQ(seed[0], k) << path;
        // The kind's number is not part of the frame and is stripped before reading.
        EXPECT_TRUE(ReadBytes(*kinds[k], std::vector<uint8_t>(seed.begin() + 1, seed.end()))) << path;
    }
}

TEST(ReplaySettingsFile, SettingsTheModesCannotRunOnAreRefusedNamingWhy)
{
    const uint32_t options = GetXmlManager()->GetOptions();
    // The test writes its settings as XML text, so parsing it is switched on. The manager is
    // shared, so the options it had are kept and put back at the end.
    GetXmlManager()->SetOptions(options | CXR_XmlMng::kOptionParseXml);
    // Serves as a format string: the single %s takes the key frame interval of each case.
    const std::string controller =
        "<ReplayControllerProperties FrameRate=\"25\" MaxReplayElements=\"2\" KeyFrameInterval=\"%s\" MaxSlotCount=\"1\"/>";
    struct Case {
        int controllers;
        const char* keyFrames;
        const char* message;
    };
    // With three controllers, entries 0 to 2 exist and entry 3 is the one missed. With four that
    // all have an interval of 0, the main one is reported, as it is the first to fail.
    const Case cases[] = {{3, "25", "no fine controller (entry 3)"},
                          {4, "0", "main controller: \"KeyFrameInterval\" 0 is below 1"}};
    for (const Case& c : cases) {
        std::string xml = "<ReplaySettings GameName=\"Qel2\">";
        for (int k = 0; k < c.controllers; ++k) {
            char one[256];
            std::snprintf(one, sizeof one, controller.c_str(), c.keyFrames);
            xml += one;
        }
        xml += "</ReplaySettings>";
        const std::string path = QelTest::TempFolder() + "/ReplaySettings.xml";
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(xml.data(), 1, xml.size(), f);
        std::fclose(f);
        std::string why;
        // Refusing means a null result, with the reason in `why`, which has to name both the fault
        // and the file.
        EXPECT_EQ(ReplaySettings::Load(path.c_str(), why), nullptr) << c.message;
        EXPECT_NE(why.find(c.message), std::string::npos) << why;
        EXPECT_NE(why.find("ReplaySettings.xml"), std::string::npos) << why;
    }
    std::string why;
    // A file that does not exist is refused in the same way, naming the path.
    EXPECT_EQ(ReplaySettings::Load((QelTest::TempFolder() + "/none.xml").c_str(), why), nullptr);
    EXPECT_NE(why.find("none.xml"), std::string::npos) << why;
    GetXmlManager()->SetOptions(options);
}

} // namespace RaceRecordablesTest
