// A controller's feedback: the rumble effects file and tuning as the installation ships
// them, the rumble manager's slots, curves and motor mix, and a race vehicle's collisions,
// hold time and steering-wheel forces reaching the recording input manager.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayTestSupport.h"
#include "game/input/InputPeripheral.h"
#include "libs/gamelib/ForceFeedbackProperties.h"
#include "libs/gamelib/PlayFeedback.h"
#include "libs/gamelib/RumbleEffectTable.h"
#include "libs/gamelib/RumbleManager.h"
#include "libs/gamelib/RumbleProperties.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/InputManager.h"

namespace RaceTest {
namespace {

// Ends in a slash, so the installation's relative file names can be appended as they are.
constexpr const char* kSample = QEL_SAMPLE_FILES "/";

// The installation's effects in the program's table for the test, the tuning at its
// defaults, XML text read as it stands.
class Feedback : public ::testing::Test {
protected:
    // The effect table, both tunings and the XML options are shared by the whole process. Each
    // test sets them to a known state here, and TearDown resets them so that nothing leaks into
    // the next test.
    void SetUp() override
    {
        // Saved before the first assertion, because gtest runs TearDown even when SetUp fails, and
        // TearDown writes this value back.
        m_options = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(m_options | CXR_XmlMng::kOptionParseXml);
        // A failed load leaves the table as it was, so it is emptied first. Otherwise effects of
        // an earlier test could pass for the installation's.
        RumbleEffectTable::Get().Clear();
        ASSERT_TRUE(LoadRumbleEffects((std::string(kSample) + RumbleEffectTable::kFile).c_str()))
            << RumbleEffectTable::Get().GetError();
        RumbleProperties::Reset();
        ForceFeedbackProperties::Reset();
    }
    void TearDown() override
    {
        RumbleEffectTable::Get().Clear();
        RumbleProperties::Reset();
        ForceFeedbackProperties::Reset();
        GetXmlManager()->SetOptions(m_options);
    }
    // Reads into the same shared table as the file loader and doesn't clear it first; a test that
    // must start from an empty table clears it itself.
    static bool LoadEffects(const std::string& text)
    {
        return RumbleEffectTable::Get().LoadText(text.data(), text.size());
    }
    uint32_t m_options = 0;
};

const ZUN::CObjectId kWall("WallColli");
const ZUN::CObjectId kVehicle("VehicleColli");

TEST_F(Feedback, TheInstallationsEffectsHaveTwoMotorsAndFiveNamedEffects)
{
    const RumbleEffectTable& table = RumbleEffectTable::Get();
    EXPECT_TRUE(table.IsLoaded());
    EXPECT_EQ(table.GetMotorCount(), 2u);
    EXPECT_EQ(table.GetEffectCount(), 5u);
    for (const char* name : {"WallColli", "VehicleColli", "Ford", "GearChange", "TerrainVibration"}) {
        const auto* channels = table.Find(ZUN::CObjectId(name));
        ASSERT_NE(channels, nullptr) << name;
        EXPECT_EQ(channels->size(), 2u) << name;
    }
    EXPECT_EQ(table.Find(ZUN::CObjectId("Skid")), nullptr);
    // The first motor's wall curve falls from full strength to nothing over four evenly spaced
    // samples.
    EXPECT_EQ((*table.Find(kWall))[0], (std::vector<float>{1.0f, 0.6f, 0.2f, 0.0f}));
}

TEST_F(Feedback, TheEffectsTextGivesChannelsInOrderSamplesWithoutANumberAreZeroAndALaterNameReplaces)
{
    RumbleEffectTable::Get().Clear();
    ASSERT_TRUE(LoadEffects("<R><E name=\"A\"><C><S val=\"0.5\"/><S/><S val=\"x\"/></C><C/></E>"
                            "<E name=\"B\"><C/><C/><C/><C><S val=\"1\"/></C></E>"
                            "<E name=\"A\"><C><S val=\"0.25\"/></C><C><S val=\"2\"/></C></E></R>"));
    const RumbleEffectTable& table = RumbleEffectTable::Get();
    // The four come from B, whose first three channels are empty: a channel counts even without
    // samples. A manager made now would have four motors.
    EXPECT_EQ(table.GetMotorCount(), 4u) << "the most channels of any effect";
    const auto* a = table.Find(ZUN::CObjectId("A"));
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->size(), 2u);
    EXPECT_EQ((*a)[0], std::vector<float>{0.25f}) << "the later A replaces the earlier";
    EXPECT_EQ((*a)[1], std::vector<float>{2.0f});
    // The first A, with the same odd samples, was replaced above, so they are loaded again under a
    // new name to be seen. A sample without a readable number becomes 0 but keeps its place, which
    // leaves the curve three samples long.
    ASSERT_TRUE(LoadEffects("<R><E name=\"C\"><C><S val=\"0.5\"/><S/><S val=\"x\"/></C></E></R>"));
    EXPECT_EQ((*table.Find(ZUN::CObjectId("C")))[0], (std::vector<float>{0.5f, 0.0f, 0.0f}));
}

TEST_F(Feedback, AnUnreadableEffectsFileLeavesTheTableAsItWas)
{
    // The elements are never closed, so parsing fails and an error text is set. The installation's
    // effects from SetUp must survive both this and the missing file below.
    EXPECT_FALSE(LoadEffects("<R><E name=\"A\">"));
    EXPECT_FALSE(RumbleEffectTable::Get().GetError().empty());
    EXPECT_FALSE(LoadRumbleEffects((std::string(kSample) + "Data/noSuchEffects.tml").c_str()));
    EXPECT_TRUE(RumbleEffectTable::Get().IsLoaded());
    EXPECT_NE(RumbleEffectTable::Get().Find(kWall), nullptr);
    RumbleEffectTable::Get().Clear();
    EXPECT_FALSE(LoadRumbleEffects((std::string(kSample) + "Data/noSuchEffects.tml").c_str()));
    EXPECT_FALSE(RumbleEffectTable::Get().IsLoaded()) << "still unloaded";
}

TEST_F(Feedback, TheTuningFilesAreReadAndPublishedAndAMissingOneLeavesTheDefaults)
{
    // These are the defaults set by the Reset calls in SetUp. The files loaded further down hold
    // other numbers, 0.6 against 0.5 and 10000 against 12000, so a load that did nothing would be
    // noticed.
    EXPECT_FLOAT_EQ(RumbleProperties::Get().gearChangeIntensity, 0.5f);
    EXPECT_FLOAT_EQ(ForceFeedbackProperties::Get().aligningTorqueLimit, 12000.0f);
    EXPECT_FLOAT_EQ(ForceFeedbackProperties::Get().maxSpeedForDampingReverse, 50.0f);
    EXPECT_FALSE(RumbleProperties::Load((std::string(kSample) + "Data/Physics/NoRumble.xml").c_str()));
    EXPECT_FALSE(ForceFeedbackProperties::Load((std::string(kSample) + "Data/Physics/NoForces.xml").c_str()));
    EXPECT_FLOAT_EQ(RumbleProperties::Get().gearChangeIntensity, 0.5f) << "the defaults stay";
    // A failed load must not publish the tuning either. This has to be checked before the
    // successful loads below, which do publish it.
    EXPECT_EQ(GetGlobalMetadataRegistry()->Find(RumbleProperties::kRegistryName), nullptr);

    ASSERT_TRUE(RumbleProperties::Load((std::string(kSample) + RumbleProperties::kFile).c_str()));
    ASSERT_TRUE(ForceFeedbackProperties::Load((std::string(kSample) + ForceFeedbackProperties::kFile).c_str()));
    EXPECT_FLOAT_EQ(RumbleProperties::Get().gearChangeIntensity, 0.6f);
    EXPECT_FLOAT_EQ(RumbleProperties::Get().terrainVibrationIntensity, 5.0f);
    EXPECT_FLOAT_EQ(ForceFeedbackProperties::Get().aligningTorqueLimit, 10000.0f);
    EXPECT_FLOAT_EQ(ForceFeedbackProperties::Get().wheelAligningTorqueCoefficients[2], 1.0f);
    const ZUN::RegistryBinding* rumble = GetGlobalMetadataRegistry()->Find("Physics.Rumble");
    ASSERT_NE(rumble, nullptr);
    // The registry is bound to the live tuning object and not to a copy, so what is changed
    // through the registry is what Get() returns.
    EXPECT_EQ(rumble->pObject, &RumbleProperties::Get());
    const ZUN::RegistryBinding* forces = GetGlobalMetadataRegistry()->Find("Physics.ForceFeedback");
    ASSERT_NE(forces, nullptr);
    EXPECT_EQ(forces->pObject, &ForceFeedbackProperties::Get());
}

TEST_F(Feedback, LinevalInterpolatesOverTheWholeCurve)
{
    const float peak[] = {0.0f, 1.0f, 0.0f};
    // The position runs from 0 to 1 over the whole curve. With three samples, 0.25 x 2 = 0.5 lies
    // halfway between the first two, which gives 0.5.
    EXPECT_FLOAT_EQ(CRumbleManager::lineval(0.25f, peak, 3), 0.5f);
    EXPECT_FLOAT_EQ(CRumbleManager::lineval(0.5f, peak, 3), 1.0f);
    EXPECT_FLOAT_EQ(CRumbleManager::lineval(2.0f, peak, 3), 0.0f) << "past the end: the last value";
    EXPECT_FLOAT_EQ(CRumbleManager::lineval(-1.0f, peak, 3), 0.0f);
    const float ramp[] = {0.0f, 1.0f};
    EXPECT_FLOAT_EQ(CRumbleManager::lineval(0.25f, ramp, 2), 0.25f);
    const float one[] = {0.7f};
    // A curve of one sample is constant at every position, including those past the end.
    for (float x : {0.0f, 0.3f, 1.0f, 5.0f}) EXPECT_FLOAT_EQ(CRumbleManager::lineval(x, one, 1), 0.7f);
    EXPECT_EQ(CRumbleManager::lineval(0.5f, nullptr, 0), 0.0f) << "a channel without samples adds nothing";
}

TEST_F(Feedback, AFourthEffectOnABusyRowIsDroppedAndTheOthersKeepRunning)
{
    CRumbleManager rumble;
    // A row has three slots, and the same effect may fill several of them at once.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(rumble.Play(0, kWall, 1.0f, 0.5f)) << i;
    // A full row refuses the newcomer instead of replacing a running effect, so callers can't rely
    // on a Play being heard and have to look at its result.
    EXPECT_FALSE(rumble.Play(0, kVehicle, 1.0f, 0.5f));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(rumble.GetSlot(0, i).id, kWall);
    EXPECT_TRUE(rumble.Play(1, kVehicle, 1.0f, 0.5f)) << "another row has its own slots";
    // Nothing for an empty name, an unknown effect, a zero duration, a row out of range.
    EXPECT_FALSE(rumble.Play(2, ZUN::CObjectId(""), 1.0f, 0.5f));
    EXPECT_FALSE(rumble.Play(2, ZUN::CObjectId("Skid"), 1.0f, 0.5f));
    EXPECT_FALSE(rumble.Play(2, kWall, 1.0f, 0.0f));
    EXPECT_FALSE(rumble.Play(16, kWall, 1.0f, 0.5f));
    EXPECT_FALSE(rumble.Play(-1, kWall, 1.0f, 0.5f));
    // The same call succeeds on an enabled row, so only the switch can be the reason for the
    // refusal.
    rumble.SetRowEnabled(2, false);
    EXPECT_FALSE(rumble.Play(2, kWall, 1.0f, 0.5f));
}

TEST_F(Feedback, ATimedEffectFadesOverItsDurationAndFreesItsSlot)
{
    ZUN::CInputManager input;
    CRumbleManager rumble;
    ASSERT_EQ(rumble.GetMotorCount(), 2u);
    ASSERT_TRUE(rumble.Play(0, ZUN::CObjectId("TerrainVibration"), 0.8f, 0.5f));
    // The time step is taken off before the output is worked out: 0.4 s of 0.5 s remain, so the
    // motors get 0.64 and 0.32.
    rumble.UpdateMotors(&input, 0, 0.1f);
    // Fetched once and read again after later updates, since it points at the input manager's own
    // record of the pad.
    const ZUN::CPadFeedback* pad = input.GetPadFeedback(0);
    ASSERT_EQ(pad->motorCount, 2);
    // t = 0.1 into a one-sample curve of 1.0 and 0.5, at 0.8 x 0.4 / 0.5.
    EXPECT_FLOAT_EQ(pad->motors[0], 0.8f * 0.4f / 0.5f);
    EXPECT_FLOAT_EQ(pad->motors[1], 0.5f * 0.8f * 0.4f / 0.5f);
    EXPECT_EQ(pad->motorMilliseconds, 100u);
    // Five steps of 0.1 s use up the 0.5 s, but rounding may leave a tiny rest. The check is
    // therefore for nearly zero, and one more step is taken before the slot must be free.
    for (int i = 0; i < 4; ++i) rumble.UpdateMotors(&input, 0, 0.1f);
    EXPECT_LT(pad->motors[0], 0.01f);
    rumble.UpdateMotors(&input, 0, 0.1f);
    EXPECT_FALSE(rumble.GetSlot(0, 0).active) << "run out";
    EXPECT_EQ(pad->motors[0], 0.0f);
    // An endless effect keeps its full intensity.
    ASSERT_TRUE(rumble.Play(0, ZUN::CObjectId("TerrainVibration"), 0.5f, -1.0f));
    for (int i = 0; i < 30; ++i) rumble.UpdateMotors(&input, 0, 0.1f);
    EXPECT_TRUE(rumble.GetSlot(0, 0).active);
    EXPECT_FLOAT_EQ(pad->motors[0], 0.5f);
}

TEST_F(Feedback, DirectValuesAddOnceAndAPausedManagerSendsZeros)
{
    ZUN::CInputManager input;
    CRumbleManager rumble;
    // Direct values go through the effect's curves like a played effect: 0.4 times the samples 1.0
    // and 0.5 gives 0.4 and 0.2. They last for one update and must be set again for each frame in
    // which they should be felt.
    rumble.SetDirectValues(0, ZUN::CObjectId("TerrainVibration"), 0.4f);
    rumble.UpdateMotors(&input, 0, 0.0166f);
    const ZUN::CPadFeedback* pad = input.GetPadFeedback(0);
    EXPECT_FLOAT_EQ(pad->motors[0], 0.4f);
    EXPECT_FLOAT_EQ(pad->motors[1], 0.2f);
    // 16.6 ms is cut to 16, not rounded to 17.
    EXPECT_EQ(pad->motorMilliseconds, 16u) << "0.0166 s sets 16 ms";
    rumble.UpdateMotors(&input, 0, 0.0166f);
    EXPECT_EQ(pad->motors[0], 0.0f) << "used up";

    // Both a direct value and a slot are pending when the pause begins, so the checks below cover
    // each of them.
    rumble.SetDirectValues(0, ZUN::CObjectId("TerrainVibration"), 0.4f);
    ASSERT_TRUE(rumble.Play(0, kWall, 1.0f, 0.5f));
    rumble.m_bRumbleEffectsPaused = true;
    rumble.UpdateMotors(&input, 0, 0.1f);
    EXPECT_EQ(pad->motors[0], 0.0f);
    EXPECT_EQ(pad->motors[1], 0.0f);
    // The third update still reaches the pad. Zeros have to be sent, since a motor could otherwise
    // go on with its last strength.
    EXPECT_EQ(pad->motorCalls, 3u);
    EXPECT_FLOAT_EQ(rumble.GetDirectValues(0)[0], 0.4f) << "kept while paused";
    // The 0.1 s that passed while paused isn't taken off the effect, so it goes on from where it
    // stopped.
    EXPECT_FLOAT_EQ(rumble.GetSlot(0, 0).remaining, 0.5f);
}

TEST_F(Feedback, MotorsBeyondARowsSizeAreSkippedAfterTheTableWidened)
{
    // A manager takes its number of motors from the table when it is made, so it must be made
    // before the wider effect is loaded.
    CRumbleManager rumble; // two motors
    ASSERT_TRUE(LoadEffects("<R><E name=\"Wide\"><C><S val=\"1\"/></C><C><S val=\"1\"/></C><C><S val=\"1\"/></C>"
                            "<C><S val=\"1\"/></C></E></R>"));
    ASSERT_EQ(RumbleEffectTable::Get().GetMotorCount(), 4u);
    ZUN::CInputManager input;
    // Direct values and played effects reach the motors by separate ways. Both are given four
    // channels here, and neither may write past the row's two motors.
    rumble.SetDirectValues(0, ZUN::CObjectId("Wide"), 1.0f);
    ASSERT_TRUE(rumble.Play(0, ZUN::CObjectId("Wide"), 1.0f, -1.0f));
    rumble.UpdateMotors(&input, 0, 0.1f);
    EXPECT_EQ(input.GetPadFeedback(0)->motorCount, 2);
    // Only a manager made after the load has room for all four channels.
    CRumbleManager wide;
    EXPECT_EQ(wide.GetMotorCount(), 4u);
}

TEST_F(Feedback, AnUnloadedTableSendsNothing)
{
    // Made while the table is still loaded, then the table is emptied under it. Unlike a paused
    // manager, which sends zeros, this one must not call the pad at all.
    CRumbleManager rumble;
    RumbleEffectTable::Get().Clear();
    ZUN::CInputManager input;
    rumble.UpdateMotors(&input, 0, 0.1f);
    EXPECT_EQ(input.GetPadFeedback(0)->motorCalls, 0u);
}

TEST_F(Feedback, CollisionPulsesFollowTheVelocityChangeBetweenTwoAndTenMetresASecond)
{
    EXPECT_EQ(PlayFeedback::Pulse(2.0f), 0.0f);
    // The pulse rises evenly between the two limits: (6 - 2) / (10 - 2) = 0.5. Beyond 10 it stays
    // at 1, and the sign of the change is dropped, as -14 shows.
    EXPECT_FLOAT_EQ(PlayFeedback::Pulse(6.0f), 0.5f);
    EXPECT_FLOAT_EQ(PlayFeedback::Pulse(10.0f), 1.0f);
    EXPECT_FLOAT_EQ(PlayFeedback::Pulse(-14.0f), 1.0f);
    EXPECT_FLOAT_EQ(PlayFeedback::WallIntensity(40.0f), 0.51f);
    EXPECT_FLOAT_EQ(PlayFeedback::WallIntensity(120.0f), 1.0f);
    EXPECT_FLOAT_EQ(PlayFeedback::VehicleIntensity(75.0f), 0.75f);
}

// A race vehicle of the play rules' rig, its mass 1000 kg, facing +z.
class VehicleFeedback : public Feedback {
protected:
    void SetUp() override
    {
        // The effects must be loaded before the rig is made, because a rumble manager sizes its
        // rows from the table on construction.
        Feedback::SetUp();
        rig = std::make_unique<PlayRig>(1);
        vehicle = rig->manager->GetVehicle(0);
        physics = &rig->Physics(0);
        // With 1000 kg an impulse divided by 1000 is the change of speed in metres a second, so
        // Hit(6000, ...) means 6 m/s.
        physics->m_oReference.SetMass(1000.0f);
        feedback = &rig->plays[0].GetFeedback();
        feedback->Attach(physics);
    }
    // Undoes SetUp in reverse order, so the rig is gone before the shared table is emptied.
    void TearDown() override
    {
        // One test puts a peripheral from its own stack into this slot. The pointer is taken out
        // first, so the vehicle isn't destroyed while still holding it.
        if (vehicle) vehicle->PutComponent<InputPeripheral*, 0>(CXR_BaseVehicle::kSlotInput, nullptr);
        rig.reset();
        Feedback::TearDown();
    }
    // A collision of this impulse along this normal.
    void Hit(float impulse, ZUN::GVector3 normal)
    {
        // Only impulse and normal are filled in, and a report made this way counts as a hit
        // against a wall.
        Physics::CollisionReport report;
        report.impulse = impulse;
        report.normal = normal;
        feedback->OnCollision(report);
    }
    std::unique_ptr<PlayRig> rig;
    CXR_BaseVehicle* vehicle = nullptr;
    CXR_PhysicsComponent* physics = nullptr;
    PlayFeedback* feedback = nullptr;
    ZUN::CInputManager input;
};

TEST_F(VehicleFeedback, AForwardVelocityChangeOfTwoSixAndTenGivesPulsesZeroHalfAndOne)
{
    // Row 2 of the rotation is the car's forward direction and row 0 its side. Reading them from
    // the body keeps the test independent of how the rig turned the car.
    const ZUN::GVector3 forward{physics->m_oReference.m_mRotation(2, 0), physics->m_oReference.m_mRotation(2, 1),
                                physics->m_oReference.m_mRotation(2, 2)};
    Hit(2000.0f, forward);
    EXPECT_EQ(feedback->GetFrontalPulse(), 0.0f);
    // The change of speed is kept in km/h, 2 m/s x 3.6 = 7.2, and is recorded even though the hit
    // is too weak for a pulse.
    EXPECT_FLOAT_EQ(feedback->GetDeltaSpeed(), 7.2f);
    Hit(6000.0f, forward);
    EXPECT_FLOAT_EQ(feedback->GetFrontalPulse(), 0.5f);
    Hit(10000.0f, forward);
    EXPECT_FLOAT_EQ(feedback->GetFrontalPulse(), 1.0f);
    EXPECT_EQ(feedback->GetCues(), PlayFeedback::kCueWall);
}

TEST_F(VehicleFeedback, AWeakerLaterHitKeepsTheFrontalPulseAndReplacesTheSideOne)
{
    const ZUN::GMatrix& m = physics->m_oReference.m_mRotation;
    const ZUN::GVector3 forward{m(2, 0), m(2, 1), m(2, 2)};
    const ZUN::GVector3 side{m(0, 0), m(0, 1), m(0, 2)};
    // The factor is 1 / sqrt(2), which makes the diagonal normal one unit long. Dividing the
    // impulse by the same factor leaves 10000 along each axis: 14142 x 0.7071.
    const ZUN::GVector3 both{(forward.x + side.x) * 0.70710678f, (forward.y + side.y) * 0.70710678f,
                             (forward.z + side.z) * 0.70710678f};
    Hit(10000.0f / 0.70710678f, both); // 10 m/s along each
    EXPECT_FLOAT_EQ(feedback->GetFrontalPulse(), 1.0f);
    EXPECT_FLOAT_EQ(feedback->GetSidePulse(), 1.0f);
    // This hit has no forward part. The frontal pulse keeps the strongest value so far, while the
    // side pulse takes the latest one with its sign: -6 m/s gives -0.5.
    Hit(-6000.0f, side); // weaker, to the other side
    EXPECT_FLOAT_EQ(feedback->GetFrontalPulse(), 1.0f);
    EXPECT_FLOAT_EQ(feedback->GetSidePulse(), -0.5f);
}

TEST_F(VehicleFeedback, AWallImpulsePlaysTheWallEffectAtItsIntensity)
{
    struct Row {
        float impulse;
        bool plays;
        float intensity;
    };
    // The pair 5 and 5.5 brackets the impulse above which a wall hit is felt. 5.5 and 40 play at
    // the same 0.51, so weak hits don't fade away to nothing.
    const Row rows[] = {{40.0f, true, 0.51f}, {120.0f, true, 1.0f}, {5.0f, false, 0.0f}, {5.5f, true, 0.51f}};
    for (const Row& row : rows) {
        CRumbleManager& rumble = rig->plays[0].GetRumbleManager();
        // All slots must be free at the start of a row, since the check below looks for the new
        // effect in slot 0.
        for (int s = 0; s < CRumbleManager::kSlots; ++s) ASSERT_FALSE(rumble.GetSlot(0, s).active);
        // The normal points straight up, which gives no frontal or side pulse on a level car, so
        // only the impulse matters here.
        Hit(row.impulse, {0, 1, 0});
        feedback->UpdateRumble(&input, 0, 0.02f, vehicle, &rig->race);
        EXPECT_EQ(feedback->GetCurrentEffect() == kWall, row.plays) << row.impulse;
        if (row.plays) EXPECT_FLOAT_EQ(rumble.GetSlot(0, 0).intensity, row.intensity) << row.impulse;
        EXPECT_EQ(feedback->GetCues(), 0u) << "the cues are used up";
        // Let the effect run out.
        for (int i = 0; i < 40; ++i) rumble.UpdateMotors(&input, 0, 0.02f);
    }
}

TEST_F(VehicleFeedback, WhileTheRaceHoldsTheMotorsAreZeroEveryFrame)
{
    Hit(120.0f, {0, 1, 0});
    // State type 1 holds the race, and 0, set again below, lets it run.
    rig->race.SetStateType(1);
    for (int i = 0; i < 3; ++i) {
        feedback->UpdateRumble(&input, 0, 0.02f, vehicle, &rig->race);
        // Zeros are sent anew in every held frame and not just once when the hold begins.
        EXPECT_EQ(input.GetPadFeedback(0)->motorCalls, uint32_t(i + 1));
        EXPECT_EQ(input.GetPadFeedback(0)->motors[0], 0.0f);
        EXPECT_EQ(input.GetPadFeedback(0)->motors[1], 0.0f);
        EXPECT_EQ(input.GetPadFeedback(0)->motorMilliseconds, 20u);
    }
    EXPECT_EQ(feedback->GetImpulse(), 0.0f) << "the pending impulse is dropped";
    rig->race.SetStateType(0);
    // Through the vehicle manager, as the race's frame calls it.
    Hit(120.0f, {0, 1, 0});
    // The hit made before the hold was dropped, so only the new one can drive the motors here.
    rig->manager->UpdateForceFeedback(0, &input, 0, 0.02f);
    EXPECT_GT(input.GetPadFeedback(0)->motors[0], 0.0f);
}

TEST_F(VehicleFeedback, AWheelDeviceNeverRumblesAndFeelsForcesInstead)
{
    InputPeripheral wheel;
    wheel.SetProfile(PlayFeedback::kWheelProfile);
    vehicle->PutComponent<InputPeripheral*, 0>(CXR_BaseVehicle::kSlotInput, &wheel);
    for (int i = 0; i < 5; ++i) {
        // A hit is made in each round, so there is always something a rumbling pad would have
        // played.
        Hit(120.0f, {0, 1, 0});
        feedback->UpdateRumble(&input, 0, 0.02f, vehicle, &rig->race);
    }
    const ZUN::CPadFeedback* pad = input.GetPadFeedback(0);
    EXPECT_EQ(pad->motorCalls, 0u);
    EXPECT_TRUE(feedback->AreForcesActive());
    // At standstill the damper is full (W x G) and the centring spring 0.
    EXPECT_TRUE(pad->damperOn);
    // 0.65 is the damper's full strength, which the speed test below scales down.
    EXPECT_FLOAT_EQ(pad->damper, 0.65f);
    EXPECT_FLOAT_EQ(pad->spring[1], 0.0f);
    EXPECT_FALSE(pad->constantOn) << "no terrain vibration at standstill";
}

TEST_F(VehicleFeedback, TheDamperFallsToZeroAtTenMetresASecondAndRisesAgainPastAHundred)
{
    struct Row {
        float speed;
        float damper;
    };
    // Up to 10 m/s the damper falls evenly, so 5 m/s gives half of 0.65. It stays at 0 as far as
    // 100 and has come back to half at 150.
    const Row rows[] = {{0.0f, 0.65f}, {5.0f, 0.325f}, {10.0f, 0.0f}, {60.0f, 0.0f}, {100.0f, 0.0f}, {150.0f, 0.325f}};
    const ZUN::GMatrix& m = physics->m_oReference.m_mRotation;
    for (const Row& row : rows) {
        // The stored speed and the body's velocity are separate values, so both are set to agree,
        // with the velocity along the car's forward row.
        physics->m_fSpeed = row.speed;
        physics->m_oReference.SetVelocity({m(2, 0) * row.speed, m(2, 1) * row.speed, m(2, 2) * row.speed});
        feedback->ForceFeedbackStep(&input, 0, 0.02f, physics);
        EXPECT_NEAR(input.GetPadFeedback(0)->damper, row.damper, 1e-5f) << row.speed;
    }
}

TEST_F(VehicleFeedback, FrontalAndSidePulsesPlayTogetherAndHoldTheForcesForTheEventsDuration)
{
    const ZUN::GMatrix& m = physics->m_oReference.m_mRotation;
    const ZUN::GVector3 both{(m(2, 0) + m(0, 0)) * 0.70710678f, (m(2, 1) + m(0, 1)) * 0.70710678f,
                             (m(2, 2) + m(0, 2)) * 0.70710678f};
    // Leaves 6000 along each axis, so each pulse is (6 - 2) / 8 = 0.5.
    Hit(6000.0f / 0.70710678f, both);
    feedback->ForceFeedbackStep(&input, 0, 0.05f, physics);
    const ZUN::CPadFeedback* pad = input.GetPadFeedback(0);
    EXPECT_EQ(pad->frontalCollisions, 1u);
    EXPECT_EQ(pad->sideCollisions, 1u);
    EXPECT_FLOAT_EQ(pad->frontalCollision, 0.5f);
    EXPECT_FLOAT_EQ(pad->sideCollision, 0.5f);
    // The step that sends the pulses starts the timer but doesn't yet take its own 0.05 s off.
    EXPECT_FLOAT_EQ(feedback->GetCollisionTimer(), 0.15f);
    // The timer runs 0.15 s with every force stopped once.
    feedback->ForceFeedbackStep(&input, 0, 0.05f, physics);
    EXPECT_EQ(pad->stopAllCalls, 1u);
    EXPECT_FALSE(feedback->AreForcesActive());
    // Starts at one for the step just taken. Three steps of 0.05 s make 0.15 s, and a fourth is
    // allowed because rounding may leave a small rest. The limit of ten keeps a timer that never
    // ends from hanging the test.
    int steps = 1;
    while (feedback->GetCollisionTimer() > 0.0f && steps < 10) {
        feedback->ForceFeedbackStep(&input, 0, 0.05f, physics);
        ++steps;
    }
    EXPECT_GE(steps, 3) << "about 0.15 s";
    EXPECT_LE(steps, 4);
    // The timer stops at exactly zero and doesn't run below it.
    EXPECT_EQ(feedback->GetCollisionTimer(), 0.0f);
    EXPECT_EQ(pad->stopAllCalls, 1u) << "stopped forces are not stopped again";
    // The forces come back with the first step after the timer has run out, not with the step that
    // ends it.
    feedback->ForceFeedbackStep(&input, 0, 0.05f, physics);
    EXPECT_TRUE(feedback->AreForcesActive());
}

TEST_F(VehicleFeedback, AComputerDrivenVehicleFeelsNothing)
{
    // The hit and the pad are the same as in the tests that do rumble, so this state bit alone
    // must silence them.
    physics->SetStateBits(CXR_PhysicsComponent::kStateAIDriven);
    Hit(120.0f, {0, 1, 0});
    feedback->UpdateRumble(&input, 0, 0.02f, vehicle, &rig->race);
    EXPECT_EQ(input.GetPadFeedback(0)->motorCalls, 0u);
    feedback->UpdateRumble(&input, -1, 0.02f, vehicle, &rig->race);
    EXPECT_EQ(input.GetPadFeedback(0)->motorCalls, 0u);
}

} // namespace
} // namespace RaceTest
