// The motion seat driven by the sample car racing in the race's Bullet world: the car's
// catalogue names the D-BOX seat, the application's kit session is open, and the kit's
// stand-in records what the seat would have received.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "cmake/TestTempFolder.h"
#include "game/components/MotionKitSession.h"
#include "game/components/MotionSeatRecords.h"
#include "game/feedback/SoundInputProvider.h"
#include "game/feedback/dboxmotion/DBoxMotionComponent.h"
#include "game/feedback/dboxmotion/DataProvider.h"
#include "game/race/tests/ReplayRaceSupport.h"
#include "libs/collisionlib/SampledSpline.h"
#include "libs/collisionlib/SplineInfo.h"
#include "libs/gamelib/CurrentRacePointer.h"
#include "libs/genericlib/MetadataClass.h"
#include "libs/genericlib/MetadataClassRegistry.h"
#include "libs/genericlib/MetadataProperty.h"
#include "platform/engine/FilePaths.h"
#include "platform/motionkit/MotionKit.h"

namespace {

using DBoxMotion::DataProvider;
using DBoxMotion::DBoxMotionComponent;

// Reads a value out of a posted record at a byte offset. Copying with memcpy avoids any alignment
// demand on the buffer, and a read past the end returns zero instead of touching foreign memory,
// so a record that is too short shows up as a wrong value.
template <typename T>
T At(const std::vector<uint8_t>& bytes, size_t offset)
{
    T value{};
    if (offset + sizeof(T) <= bytes.size()) std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

// Tests call Open first and then reach the component and provider through the car. The kit's
// recording is global, so a test clears it just before the part it measures; otherwise the calls
// made while the race opened would be counted too.
class MotionSeat : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The chassis may still point at a test's own track position, so it is released before the
        // race goes.
        if (m_chassis) m_chassis->SetTrackPosition(nullptr);
        CurrentRace = nullptr;
        // The race goes before the session, because destroying the car's provider still calls
        // MotionKit::Stop.
        m_race.reset();
        m_session.reset();
        // Cleared after the race is gone, so the stop from its teardown does not reach the next
        // test.
        MotionKit::ClearRecording();
        ZUN::SetSaveRoot(m_saveRoot.c_str());
    }

    // The sample car racing alone, its catalogue holding one component of the class; the
    // kit's session open first when asked, as the application opens it at start-up.
    void Open(bool withKit, const char* componentClass = "DBoxMotionComponent")
    {
        MotionKit::ClearRecording();
        // InitForRace checks for an open session when the race starts; a session opened after the
        // race would leave the car without a provider until the next start.
        if (withKit) m_session = std::make_unique<MotionKitSession>();
        // The catalogue in the test's folder, reached as the save folder is.
        m_saveRoot = ZUN::GetSaveRoot();
        // A failed ASSERT here only returns from Open, not from the test, which is why the tests
        // check Seat() or Provider() before using them.
        ASSERT_TRUE(ZUN::SetSaveRoot(QelTest::TempFolder().c_str()));
        const std::string catalogue = QelTest::TempFolder() + "SeatComponents.xml";
        std::ofstream(catalogue, std::ios::trunc)
            << "<ComponentsManager><Configuration><Component ClassID=\"" << componentClass
            << "\"/></Configuration></ComponentsManager>";
        m_race = std::make_unique<ReplayRaceTest::SampleRaceSetup>();
        // Must be set before the race opens, since the car's components are made from this file
        // during Open.
        m_race->componentsFile = catalogue;
        std::string why;
        ASSERT_TRUE(m_race->Open(1, why)) << why;
        CurrentRace = m_race->race;
        m_car = m_race->race->GetVehicleManager()->GetVehicle(0);
        m_chassis = m_race->Car(0);
        ASSERT_NE(m_chassis, nullptr);
    }
    DBoxMotionComponent* Seat() const
    {
        // The cast gives null for a motion component of another class, which the plain component's
        // test relies on.
        return dynamic_cast<DBoxMotionComponent*>(m_car ? m_car->GetMotionFeedbackComponent() : nullptr);
    }
    // Looked up anew on each call, because a race start destroys the old provider; a pointer kept
    // across a restart would dangle.
    DataProvider* Provider() const { return Seat() ? Seat()->GetDataProvider() : nullptr; }
    static std::vector<MotionKit::Posted> PostedOf(uint32_t event)
    {
        // Returns copies, so the result stays usable after more steps or a ClearRecording.
        std::vector<MotionKit::Posted> out;
        for (const MotionKit::Posted& p : MotionKit::GetRecording().posted)
            if (p.event == event) out.push_back(p);
        return out;
    }
    static size_t Count(const std::string& call)
    {
        size_t n = 0;
        // The comparison adds 1 for each match and 0 otherwise.
        for (const std::string& c : MotionKit::GetRecording().calls) n += c == call;
        return n;
    }

    std::string m_saveRoot;
    // Declared before m_race, so that the race is also destroyed first when the members go in
    // reverse order.
    std::unique_ptr<MotionKitSession> m_session;
    std::unique_ptr<ReplayRaceTest::SampleRaceSetup> m_race;
    // Both pointers belong to m_race and are valid only while it exists.
    CXR_BaseVehicle* m_car = nullptr;
    CXR_PhysicsComponent* m_chassis = nullptr;
};

TEST_F(MotionSeat, TheLocalCarSendsItsDescriptionOnceThenItsTelemetryEveryStep)
{
    Open(true);
    ASSERT_NE(Seat(), nullptr) << "the catalogue's \"DBoxMotionComponent\" is the car's motion component";
    ASSERT_NE(Provider(), nullptr) << "the race start made the provider";
    EXPECT_EQ(Provider()->GetVehicle(), m_chassis);
    // Drops the reset and start made by the provider's constructor. The description is still to
    // come, since it waits for the first step.
    MotionKit::ClearRecording();
    for (int i = 0; i < 60; ++i) {
        m_race->Step();
        const std::vector<MotionKit::Posted>& posted = MotionKit::GetRecording().posted;
        ASSERT_FALSE(posted.empty());
        // Telemetry is the last thing a step posts. On step 0 the description stands before it, so
        // the last entry is telemetry there as well.
        const MotionKit::Posted& last = posted.back();
        ASSERT_EQ(last.event, MotionKitSession::kEventTelemetry) << "step " << i;
        // 4 bytes of step time, 24 of linear motion, 8 of roll and pitch, 24 of angular motion, 16
        // of engine values and four wheel groups of 16 make 140.
        ASSERT_EQ(last.bytes.size(), 140u);
        // What the car did in this step, in the seat's layout.
        ASSERT_FLOAT_EQ(At<float>(last.bytes, 60), m_chassis->GetEngine().GetSpeed() * 9.549296f) << "step " << i;
        ASSERT_FLOAT_EQ(At<float>(last.bytes, 64), m_chassis->GetEngine().GetTorque()) << "step " << i;
        ASSERT_EQ(At<int32_t>(last.bytes, 68), m_chassis->GetEngine().GetGear()) << "step " << i;
        const ZUN::GVector3& v = m_chassis->m_oReference.m_vSpeed;
        const ZUN::GMatrix& r = m_chassis->m_oReference.m_mRotation;
        // linearVelocity starts at offset 4, so its forward part, the third float, is at 12 and
        // its leftward part, the first, at 4. The dot products are written out here rather than
        // taken from the provider, so a change to its axes or signs fails.
        ASSERT_NEAR(At<float>(last.bytes, 12), r(2, 0) * v.x + r(2, 1) * v.y + r(2, 2) * v.z, 1e-4f) << "forward speed";
        ASSERT_NEAR(At<float>(last.bytes, 4), -(r(0, 0) * v.x + r(0, 1) * v.y + r(0, 2) * v.z), 1e-4f) << "to the left";
        ASSERT_EQ(At<float>(last.bytes, 0), m_chassis->GetWorld()->GetFixedStep() * 1000.0f);
    }
    const std::vector<MotionKit::Posted> configuration = PostedOf(MotionKitSession::kEventConfiguration);
    ASSERT_EQ(configuration.size(), 1u) << "the description goes once per provider";
    EXPECT_EQ(MotionKit::GetRecording().posted.front().event, MotionKitSession::kEventConfiguration) << "and first";
    // With the single description this makes 61 posts for 60 steps.
    EXPECT_EQ(PostedOf(MotionKitSession::kEventTelemetry).size(), 60u);
    EXPECT_GT(At<float>(MotionKit::GetRecording().posted.back().bytes, 12), 3.0f) << "the car pulled away";
    EXPECT_GT(At<float>(MotionKit::GetRecording().posted.back().bytes, 0), 0.0f);

    // A restart makes a new provider, which describes the car again.
    m_race->race->Restart(false);
    // The recording was not cleared after the first 60 steps, so the old provider's description
    // and the new one's make two.
    m_race->Step();
    EXPECT_EQ(PostedOf(MotionKitSession::kEventConfiguration).size(), 2u);
}

TEST_F(MotionSeat, TheDescriptionCarriesTheCarsKeyEngineAndWheels)
{
    Open(true);
    ASSERT_NE(Provider(), nullptr);
    MotionKit::ClearRecording();
    m_race->Step();
    const std::vector<MotionKit::Posted> posted = PostedOf(MotionKitSession::kEventConfiguration);
    ASSERT_EQ(posted.size(), 1u);
    const std::vector<uint8_t>& b = posted[0].bytes;
    // An 8-byte key, two floats, the int at 16, one more float at 20 and four wheel radii from 24
    // make 40.
    ASSERT_EQ(b.size(), 40u);
    // The participant's vehicle id, low word first, then the int 4 at 16.
    const ZUN::CObjectId car("TestCar");
    EXPECT_EQ(At<uint32_t>(b, 0), car.Low());
    EXPECT_EQ(At<uint32_t>(b, 4), car.High());
    // Compared byte by byte, so the width and the byte order are checked along with the value.
    EXPECT_EQ((std::vector<uint8_t>(b.begin() + 16, b.begin() + 20)), (std::vector<uint8_t>{4, 0, 0, 0}));
    // The engine's first three constants, as the sounds are told them.
    const VehicleSound::EngineLimits engine = SoundInputProvider::EngineLimitsOf(m_chassis->GetEngine());
    // Were the two limits equal, the checks below could not tell them apart if they were swapped.
    EXPECT_GT(engine.maxRpm, engine.idleRpm);
    EXPECT_EQ(At<float>(b, 8), engine.maxRpm);
    EXPECT_EQ(At<float>(b, 12), engine.idleRpm);
    EXPECT_EQ(At<float>(b, 20), engine.maxTorque);
    // Wheel radii: wheel 0 front left, 1 back left, 2 front right, 3 back right.
    ASSERT_EQ(m_chassis->GetWheelCount(), 4);
    // The seat stores front left, front right, back left, back right from offset 24, while the car
    // counts down the left side first. Wheel 1, back left, is therefore at 24 + 8 = 32 and wheel
    // 2, front right, at 24 + 4 = 28.
    const size_t offsets[4] = {24, 32, 28, 36};
    for (int i = 0; i < 4; ++i) {
        // A radius of 0 would match a slot that was never filled, so it is ruled out first.
        EXPECT_GT(m_chassis->GetWheel(i)->m_fWheelRadius, 0.0f);
        EXPECT_EQ(At<float>(b, offsets[i]), m_chassis->GetWheel(i)->m_fWheelRadius) << "wheel " << i;
    }
}

TEST_F(MotionSeat, TheTelemetryHoldsEachWheelInTheSeatsOrderWithTheSlipCappedAtOne)
{
    Open(true);
    DBoxMotion::VehicleTelemetry t;
    // Wheels 0 to 3 are front left, back left, front right, back right; a slip ratio above
    // 1 is sent as 1, a negative one as it is.
    const float slips[4] = {3.0f, -3.0f, 0.25f, 1.0f};
    // The values go straight into the live wheels and FillTelemetry is called with no race step in
    // between, so it reads exactly what is written here. Each wheel gets its own slip ratio or
    // angle, so a mixed-up slot shows.
    for (int i = 0; i < 4; ++i) {
        Physics::Wheel* wheel = m_chassis->GetWheel(i);
        wheel->m_fSlipRatio = slips[i];
        wheel->m_fSlipAngle = 0.1f * float(i + 1);
    }
    DataProvider::FillTelemetry(*m_chassis, t);
    EXPECT_EQ(t.tireSlipRatio.FrontLeft, 1.0f);
    EXPECT_EQ(t.tireSlipRatio.BackLeft, -3.0f);
    EXPECT_EQ(t.tireSlipRatio.FrontRight, 0.25f);
    EXPECT_EQ(t.tireSlipRatio.BackRight, 1.0f);
    EXPECT_EQ(t.tireSlipAngle.FrontLeft, 0.1f);
    EXPECT_EQ(t.tireSlipAngle.BackLeft, 0.2f);
    // Multiplying 0.1f by 1, 2 or 4 is exact, but by 3 the product is rounded, so this check
    // allows a few units in the last place.
    EXPECT_FLOAT_EQ(t.tireSlipAngle.FrontRight, 0.3f);
    EXPECT_EQ(t.tireSlipAngle.BackRight, 0.4f);
    for (int i = 0; i < 4; ++i) {
        const Physics::Suspension* s = m_chassis->GetSuspension(i);
        const float travel = s->GetCompression() - s->GetRestCompression();
        // Listed in the car's wheel order, so sent[1] is the back left and sent[2] the front
        // right.
        const float sent[4] = {t.suspensionTravel.FrontLeft, t.suspensionTravel.BackLeft, t.suspensionTravel.FrontRight,
                               t.suspensionTravel.BackRight};
        EXPECT_EQ(sent[i], travel) << "wheel " << i;
    }
}

TEST_F(MotionSeat, NeutralSendsNoTransmissionRpm)
{
    Open(true);
    Physics::Engine& engine = m_chassis->GetEngine();
    // Sets the engine speed that FillTelemetry reads through GetSpeed; it stays the same for all
    // the cases while only the ratio changes.
    engine.m_sData.fRps = 300.0f;
    // 300 gives about 2864.79 rpm. Ratio 0 takes the guarded branch and sends 0, ratio 2 gives
    // about 1432.39, and ratio -4 gives about -716.20, keeping its sign.
    const struct {
        float ratio, transmission;
    } cases[] = {{0.0f, 0.0f}, {2.0f, 300.0f * 9.549296f / 2.0f}, {-4.0f, 300.0f * 9.549296f / -4.0f}};
    for (const auto& c : cases) {
        engine.m_fGearRatio = c.ratio;
        DBoxMotion::VehicleTelemetry t;
        DataProvider::FillTelemetry(*m_chassis, t);
        EXPECT_FLOAT_EQ(t.engineRpm, 300.0f * 9.549296f);
        EXPECT_FLOAT_EQ(t.transmissionRpm, c.transmission) << c.ratio;
    }
}

TEST_F(MotionSeat, LevelGroundGivesNoRollOrPitchAndASteepCarARightAngle)
{
    Open(true);
    DBoxMotion::VehicleTelemetry t;
    // On the flat grid, as placed.
    DataProvider::FillTelemetry(*m_chassis, t);
    // Run before the matrix is overwritten below, while the car still stands as the race placed
    // it.
    EXPECT_NEAR(t.roll, 0.0f, 1e-6f);
    EXPECT_NEAR(t.pitch, 0.0f, 1e-6f);
    // Pitch is asin(forward.y), roll asin(-right.y), held at a right angle past 0.9999.
    const struct {
        // The limit is exclusive: 0.9999 itself still goes through asin and gives about 1.5567,
        // while 0.99995 jumps to the right angle.
        float sine, angle;
    } cases[] = {{0.99995f, 1.5707964f}, {-0.99995f, -1.5707964f}, {0.5f, std::asin(0.5f)},
                 {0.9999f, std::asin(0.9999f)}, {-0.25f, std::asin(-0.25f)}};
    for (const auto& c : cases) {
        ZUN::GMatrix& r = m_chassis->m_oReference.m_mRotation;
        // Only these two elements decide pitch and roll, so the matrix need not remain a true
        // rotation. The opposite signs cancel the negation in the roll, which lets one expected
        // angle serve for both.
        r(2, 1) = c.sine;
        r(0, 1) = -c.sine;
        DataProvider::FillTelemetry(*m_chassis, t);
        // Exact equality works because both sides take asin of the same float.
        EXPECT_EQ(t.pitch, c.angle) << c.sine;
        EXPECT_EQ(t.roll, c.angle) << c.sine;
    }
}

TEST_F(MotionSeat, ACollisionRecordIsItsShareOfAFullImpulseAndThePointOnTheCar)
{
    // MakeCollision is static and needs no car, so these cases run before the race is opened.
    // 1.0e6 is about 19 times the full impulse and is capped at 1.
    const struct {
        float impulse, intensity;
    } cases[] = {{52083.336f * 0.5f, 0.5f},
                 {1.0e6f, 1.0f},
                 {-5.0f, 0.0f},
                 {0.0f, 0.0f},
                 {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (const auto& c : cases) {
        Physics::CollisionReport report;
        report.impulse = c.impulse;
        report.localPoint = {1.5f, -2.0f, 0.25f};
        report.worldPoint = {100.0f, 100.0f, 100.0f};
        const DBoxMotion::CollisionRecord r = DataProvider::MakeCollision(report);
        EXPECT_EQ(r.intensity, c.intensity) << c.impulse;
    }
    // The posted bytes: 0.5, then (-1.5, -2, 0.25).
    Open(true);
    ASSERT_NE(Provider(), nullptr);
    MotionKit::ClearRecording();
    Physics::CollisionReport report;
    report.impulse = 52083.336f * 0.5f;
    report.localPoint = {1.5f, -2.0f, 0.25f};
    // Calling the observer directly gives a known impulse and point, which a real crash in the
    // physics world would not.
    Provider()->OnCollision(report);
    const std::vector<MotionKit::Posted> posted = PostedOf(MotionKitSession::kEventCollision);
    ASSERT_EQ(posted.size(), 1u);
    // Comparing the whole vector also fixes the record at 16 bytes, with nothing between or after
    // its four floats.
    const std::vector<uint8_t> expected = {0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0xC0, 0xBF,
                                           0x00, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x80, 0x3E};
    EXPECT_EQ(posted[0].bytes, expected);
}

TEST_F(MotionSeat, TheRaceAndTheCarDriveTheSeatsStartsAndStops)
{
    Open(true);
    DataProvider* provider = Provider();
    ASSERT_NE(provider, nullptr);
    // The order of the cases matters: they share one race, so resume needs the pause before it,
    // and finish comes last because it ends the race.
    const struct {
        const char* what;
        void (*act)(CAbsRace&, CXR_PhysicsComponent&);
        std::vector<std::string> calls;
    } cases[] = {
        {"pause", [](CAbsRace& race, CXR_PhysicsComponent&) { race.SetPaused(true, 0); }, {"stop"}},
        {"resume", [](CAbsRace& race, CXR_PhysicsComponent&) { race.SetPaused(false, 0); }, {"start"}},
        {"respawn", [](CAbsRace&, CXR_PhysicsComponent& car) { car.Respawn(true, 0, nullptr); }, {"stop", "start"}},
        {"finish", [](CAbsRace& race, CXR_PhysicsComponent&) { race.EndRace(1); }, {"stop", "reset"}},
    };
    // A straight road under the car, so that a respawn has somewhere to put it.
    CXR_SplineInfo samples[40];
    // The samples lie 2 apart along z, from 0 to 78. The distance to the end falls from 80 at the
    // first to 2 at the last, in keeping with the length of 80 given to Assign.
    for (int i = 0; i < 40; ++i) {
        samples[i].m_vPosition = {-60.0f, 0.0f, float(i) * 2.0f};
        samples[i].m_vSide = {1.0f, 0.0f, 0.0f};
        samples[i].m_fLeftWidth = samples[i].m_fRightWidth = 4.0f;
        samples[i].m_fDistanceToEnd = float(40 - i) * 2.0f;
    }
    CXR_SampledSpline spline;
    ASSERT_TRUE(spline.Assign(samples, 40, 80.0f, false));
    // A minimal track position that always answers with the same spline and sample. It owns
    // neither, so the spline must outlive it.
    struct Road : CXR_PhysicsComponent::TrackPosition {
        const CXR_SampledSpline* GetSpline() const override { return spline; }
        const CXR_SplineInfo* GetCurrentSample() const override { return sample; }
        void GetEdgeDistances(float& l, float& r) const override { l = r = 4.0f; }
        const CXR_SampledSpline* spline = nullptr;
        const CXR_SplineInfo* sample = nullptr;
    } road;
    road.spline = &spline;
    // Sample 5 lies at z = 10 with 70 left to the end, well inside the road.
    road.sample = &spline.GetSample(5);
    m_chassis->SetTrackPosition(&road);
    for (const auto& c : cases) {
        MotionKit::ClearRecording();
        // Each case acts through the race or the car rather than the provider, so the
        // subscriptions made by Attach are tested too.
        c.act(*m_race->race, *m_chassis);
        // The whole list is compared, so an extra call or a wrong order fails as well as a missing
        // one.
        EXPECT_EQ(MotionKit::GetRecording().calls, c.calls) << c.what;
    }
    // A restart: the old provider resets and starts the seat, then the race start replaces
    // it (stop) with a new one (reset, start).
    MotionKit::ClearRecording();
    m_race->race->Restart(false);
    // The second stop comes before the second reset because InitForRace empties its pointer before
    // it makes the new provider. Were the new one made first, the old one's destructor would stop
    // the seat just started.
    const std::vector<std::string> restart = {"reset", "start", "stop", "reset", "start"};
    EXPECT_EQ(MotionKit::GetRecording().calls, restart);
    EXPECT_NE(Provider(), nullptr);
    // The road is a local of this test, so the chassis must let go of it before the scope ends.
    m_chassis->SetTrackPosition(nullptr);
    // The race gone, the seat is stopped.
    MotionKit::ClearRecording();
    m_race.reset();
    // The chassis went with the race; without this, TearDown would call into a destroyed object.
    m_chassis = nullptr;
    EXPECT_EQ(Count("stop"), 1u);
}

TEST_F(MotionSeat, WithoutAnOpenKitNothingIsMadeOrSent)
{
    Open(false);
    // The component itself is still created from the catalogue; only its provider depends on the
    // kit.
    ASSERT_NE(Seat(), nullptr);
    EXPECT_EQ(Provider(), nullptr);
    for (int i = 0; i < 5; ++i) m_race->Step();
    EXPECT_TRUE(MotionKit::GetRecording().posted.empty());
    EXPECT_TRUE(MotionKit::GetRecording().calls.empty());
}

TEST_F(MotionSeat, OnlyTheLocalPlayersCarSends)
{
    Open(true);
    ASSERT_NE(Provider(), nullptr);
    m_car->LocalHuman = false;
    // Kept for the identity check below: InitForRace must return before it resets the pointer, so
    // the same provider has to survive the start.
    DataProvider* before = Provider();
    m_race->race->Start(1);
    EXPECT_EQ(Provider(), before) << "a car that is not the local player's changes nothing";
    // A car of its own catalogue that is nobody's local car gets no provider.
    DBoxMotionComponent other;
    // Attached by hand to the same car, so that only LocalHuman changes between the two calls to
    // InitForRace that follow.
    other.Owner = m_car;
    other.InitForRace(m_race->race);
    EXPECT_EQ(other.GetDataProvider(), nullptr);
    m_car->LocalHuman = true;
    other.InitForRace(m_race->race);
    ASSERT_NE(other.GetDataProvider(), nullptr);
    EXPECT_EQ(other.GetDataProvider()->GetVehicle(), m_chassis);
    // Its Owner is never set, which is the first thing InitForRace tests on the owner.
    DBoxMotionComponent alone;
    alone.InitForRace(m_race->race);
    EXPECT_EQ(alone.GetDataProvider(), nullptr) << "no vehicle";
}

TEST_F(MotionSeat, TheShippedPlainComponentDrivesNoSeat)
{
    Open(true, "MotionFeedbackComponent");
    ASSERT_NE(m_car->GetMotionFeedbackComponent(), nullptr);
    // The car does have a motion component, so the null Seat() below means one of another class,
    // not a missing one.
    EXPECT_EQ(Seat(), nullptr);
    MotionKit::ClearRecording();
    for (int i = 0; i < 5; ++i) m_race->Step();
    // A second race start, since that is when a seat component would make its provider.
    m_race->race->Start(1);
    EXPECT_TRUE(MotionKit::GetRecording().posted.empty());
    EXPECT_TRUE(MotionKit::GetRecording().calls.empty());
}

TEST_F(MotionSeat, TheRecordsAreReflectedUnderTheirNames)
{
    const ZUN::Metadata::Class* telemetry = ZUN::Metadata::FindClass("DBoxMotion::VehicleTelemetry");
    ASSERT_NE(telemetry, nullptr);
    // These are the offsets the other tests use to read the posted bytes, so a moved member fails
    // here by name. Each three-axis vector takes 12 bytes and each wheel group 16: tireSlipRatio
    // at 76 is followed by tireSlipAngle at 92.
    const struct {
        const char* name;
        int offset;
    } members[] = {{"linearVelocity", 4},      {"linearAcceleration", 16},  {"roll", 28},
                   {"pitch", 32},              {"angularVelocity", 36},     {"angularAcceleration", 48},
                   {"engineRpm", 60},          {"engineTorque", 64},        {"transmissionRpm", 72},
                   {"tireSlipRatio", 76},      {"tireSlipAngle", 92},       {"contactGroundRelativeVelocity", 108},
                   {"suspensionTravel", 124}};
    for (const auto& m : members) {
        const ZUN::Metadata::Property* p = telemetry->FindProperty(m.name);
        // Stops the test before the null property would be dereferenced.
        ASSERT_NE(p, nullptr) << m.name;
        EXPECT_EQ(p->iOffset, m.offset) << m.name;
    }
    const ZUN::Metadata::Class* quad = ZUN::Metadata::FindClass("DBoxMotion::GQuadFloat32");
    ASSERT_NE(quad, nullptr);
    // The two fronts come before the two backs, which is why the wheel radii of the description
    // are not in the car's own wheel order.
    EXPECT_EQ(quad->FindProperty("BackLeft")->iOffset, 8);
    EXPECT_EQ(quad->FindProperty("FrontRight")->iOffset, 4);
    EXPECT_NE(ZUN::Metadata::FindClass("DBoxMotion::GXyzFloat32"), nullptr);
    EXPECT_NE(ZUN::Metadata::FindClass("DBoxMotion::DataProvider"), nullptr);
    const ZUN::Metadata::Class* seat = ZUN::Metadata::FindClass("DBoxMotionComponent");
    ASSERT_NE(seat, nullptr);
    EXPECT_EQ(seat->GetStructId(), ZUN::Hash64("DBoxMotionComponent"));
}

} // namespace
