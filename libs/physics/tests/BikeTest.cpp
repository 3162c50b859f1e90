// Bikes built from the sample installation's "TestBike" through the race's stand-in set-up
// and ridden on flat ground and on the sample stage: the weight shift, pushing back, crashes
// and the fallen controls, the two steering laws, the handlers' states, and rides that pull
// away at full throttle, lean into a turn and end when the bike is tipped over.
#include <gtest/gtest.h>

#include <functional>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "libs/collisionlib/AdjMap.h"
#include "libs/collisionlib/AdjMapBuilder.h"
#include "libs/collisionlib/MaterialsCatalog.h"
#include "libs/collisionlib/PhysicsWorld.h"
#include "libs/collisionlib/PhysicsWorldData.h"
#include "libs/genericlib/Memory.h"
#include "libs/network/base/BitStream.h"
#include "libs/physics/BumpGeneratorTable.h"
#include "libs/physics/ElementDataKeys.h"
#include "libs/physics/FrameAxes.h"
#include "libs/physics/HandlebarBikeInputHandler.h"
#include "libs/physics/MXRider.h"
#include "libs/physics/OldPhysicsBikeInputHandler.h"
#include "libs/physics/PhysicsRider.h"
#include "libs/physics/tests/TestVehicleSetUp.h"
#include "libs/physics/TyresCatalogCollection.h"
#include "libs/physics/VehiclePropertiesCatalog.h"
#include "MemOwned.h"
#include "SeedFiles.h"
#include "libs/physics/fuzz/SampleBike.h"
#include "libs/xmllib/XmlDoc.h"
#include "libs/xmllib/XmlMetadataSerializer.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

using namespace Physics;
using ZUN::GVector3;

namespace BikeTest {

// Exercises the bike simulation by setting up bikes, driving them in short steps and reading the
// outcome from the rider, the input handler, the wheels and the frame. Ride gives access to those
// parts, SampleTuning supplies data that a test can change, and StageRide moves the bike from the
// flat world to a sloped mesh. Changes to a tuning must be made before it is handed to Ride, whose
// constructor does the set-up, and fault is checked before the bike is used. The later tests write
// and replay the state records that serve as fuzz seeds.
constexpr float kStep = 0.01f;


// The sample bike with what its tests look at.
struct Ride : PhysicsSample::SampleBike {
    explicit Ride(const Vehicle::DataProperties* replacement = nullptr) : SampleBike(replacement) {}
    // Looked up by ID and then cast, so the same accessor serves the old lean handler and the
    // handlebar handler. The result is null when the element is of another type.
    BikeInputHandler* Handler() const { return dynamic_cast<BikeInputHandler*>(bike.FindElement(ZUN::CObjectId("InputHandler"))); }
    MXRider* Rider() const { return dynamic_cast<MXRider*>(bike.FindElement(ZUN::CObjectId("Rider"))); }
    // Signed, unlike a plain speed: rolling backwards gives a negative value, which the push-back
    // test relies on.
    float ForwardSpeed() const { return bike.m_oReference.m_vSpeed.Dot(FrameForward(bike.m_oReference)); }
    // Rolls the bike about its forward axis, as a fall would.
    void Tip(float angle)
    {
        // The roll is the first factor of the product, so it is applied before the present
        // orientation and turns the bike about its own forward axis, whatever its heading.
        // Repeated calls add up. The quaternion is written directly, so the matrix has to be
        // refreshed afterwards.
        CIReference& frame = bike.m_oReference;
        ZUN::GQuaternion roll = QuaternionFromAxisAngle({0.0f, 0.0f, 1.0f}, angle), q;
        D3DXQuaternionMultiply(&q, &roll, &frame.m_qOrientation);
        frame.m_qOrientation = q;
        frame.UpdateMatrix();
    }
};

// A copy of the sample bike's tuning to change.
struct SampleTuning {
    // The temporary bike is gone when the constructor ends, so its tuning is copied out. If it
    // could not be read, the test is marked as failed and tuning keeps its default values.
    SampleTuning()
    {
        PhysicsSample::SampleBike sample;
        EXPECT_NE(sample.tuning, nullptr);
        if (sample.tuning) tuning = *sample.tuning;
    }
    Vehicle::DataProperties tuning;
};

TEST(Bike, TheSampleBikeIsSetUpWithItsRiderAndBikeTyres)
{
    Ride r;
    ASSERT_STREQ(r.fault, "");
    ASSERT_NE(dynamic_cast<OldPhysicsBikeInputHandler*>(r.Handler()), nullptr);
    ASSERT_NE(r.Rider(), nullptr);
    // The handler must have found this very rider object, since it passes the weight shift on to
    // it.
    EXPECT_EQ(r.Handler()->GetRider(), r.Rider());
    EXPECT_EQ(r.bike.GetWheel(0)->GetProperties().bTractive, false);
    EXPECT_GT(r.bike.m_wheelbase, 1.0f);
    // Both wheels stand level on the ground.
    EXPECT_NEAR(r.bike.GetSuspension(0)->m_wheelNeutralPosition.y, r.bike.GetSuspension(1)->m_wheelNeutralPosition.y, 1e-4f);
    // The catalogue knows it as a two-wheeler.
    ZUN::SetInstallRoot(QEL_SAMPLE_FILES);
    const uint32_t options = GetXmlManager()->GetOptions();
    GetXmlManager()->SetOptions(options | CXR_XmlMng::kOptionParseXml);
    EXPECT_TRUE(LoadVehicleProperties("Data/Physics/VehicleProperties.xml"));
    GetXmlManager()->SetOptions(options);
    ZUN::SetInstallRoot(nullptr);
    const VehicleProperties* entry = VehiclePropertiesCatalog::GetInstance().Find(ZUN::CObjectId("TestBike"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->numWheels, 2);
    EXPECT_EQ(entry->defaultVehicleTuningFile, "Data/Physics/Vehicles/TestBike/TestBike.xml");
    // The catalogue is a single shared instance, so it is emptied again to keep these entries out
    // of other tests.
    VehiclePropertiesCatalog::GetInstance().Clear();
    // The speeds of the data are written in km/h.
    const auto* p = static_cast<const OldPhysicsBikeInputHandler::Properties*>(r.tuning->VehicleElement[0]);
    // 200 km/h divided by 3.6 is about 55.56 m/s, the unit the code works in after loading.
    EXPECT_NEAR(p->HardLeanSpeed2, 200.0f / 3.6f, 1e-3f);
    EXPECT_NEAR(p->SteerLowSpeedThreshold, 3.6f, 1e-4f);
    // Half of pi: the angle is held in radians and stands for 90 degrees.
    EXPECT_NEAR(static_cast<const MXRider::Properties*>(r.tuning->VehicleElement[1])->FallSideAngle, 1.5707964f, 1e-6f);
}

TEST(Bike, ABikeHandlerWithoutItsRiderIsRefused)
{
    SampleTuning sample;
    Vehicle::DataProperties& riderless = sample.tuning;
    // The array holds plain pointers, so the rider is deleted before its slot is removed. The
    // handler in slot 0 stays and now names a rider that the data lacks.
    MemDeleteObject(riderless.VehicleElement[1]);
    riderless.VehicleElement.RemoveAt(1);
    Vehicle bike{2};
    const std::string fault = Vehicle::CheckDataProperties(riderless, 2);
    EXPECT_NE(fault.find("\"Rider\""), std::string::npos) << fault;
    EXPECT_FALSE(bike.SetDataProperties(riderless));
    // Both routes must give the same reason: the static check on the data alone and the error kept
    // by a bike that refused the data.
    EXPECT_STREQ(bike.GetSetUpError(), fault.c_str());
}

TEST(Bike, SteeringAndWeightShiftShareOneCircle)
{
    SampleTuning sample;
    // Without the smoothing the shift shows as it is cut.
    static_cast<BikeInputHandler::Properties*>(sample.tuning.VehicleElement[0])->RiderShiftSmoothing = 0.0f;
    Ride r(&sample.tuning);
    ASSERT_STREQ(r.fault, "");
    struct Case {
        int8_t steer, shift;
    };
    // With full steer nothing is left for the shift, so 127 is cut to 0. A steer of 64 is 0.504,
    // which leaves sqrt(1 - 0.254) = 0.864 for the shift, on either side. With no steer, a shift
    // of 100 is 0.787, lies inside the circle and passes unchanged.
    for (const Case c : {Case{127, 127}, Case{64, 127}, Case{64, -127}, Case{0, 100}}) {
        r.Run(kStep, 0, 0, c.steer, c.shift);
        const float t = float(c.steer) / 127.0f, s = float(c.shift) / 127.0f;
        // The steer keeps its full value and the shift alone is cut. copysign restores the side
        // that the square root loses, and max keeps rounding from putting a negative number under
        // the root.
        const float want = t * t + s * s > 1.0f ? std::copysign(std::sqrt(std::max(0.0f, 1.0f - t * t)), s) : s;
        EXPECT_NEAR(r.Handler()->GetBikeActions()->RiderShift, want, 1e-5f) << int(c.steer) << " " << int(c.shift);
        // Compared exactly, because the rider must have received the handler's value within the
        // same step.
        EXPECT_EQ(r.Rider()->RiderPosition, r.Handler()->GetBikeActions()->RiderShift);
    }
    // Full steer is repeated with an exact comparison: the shift must be truly zero, not just
    // small.
    r.Run(kStep, 0, 0, 127, 127);
    EXPECT_EQ(r.Handler()->GetBikeActions()->RiderShift, 0.0f);
    r.Run(kStep, 0, 0, 64, 127);
    EXPECT_NEAR(r.Handler()->GetBikeActions()->RiderShift, std::sqrt(1.0f - (64.0f / 127) * (64.0f / 127)), 1e-5f);
}

TEST(Bike, BrakingInNeutralAtAStandstillPushesBackUpToSevenKilometresAnHour)
{
    Ride r;
    ASSERT_STREQ(r.fault, "");
    // In first gear, then braked to a stop: the box drops to neutral and the brake is held.
    r.Run(0.2f, 127, 0);
    ASSERT_EQ(r.bike.GetEngine().GetGear(), 1);
    // This includes the time needed to stop and change down, so the hold in neutral is still
    // shorter than the half second required. The next 0.3 s carries it past that limit.
    r.Run(0.4f, 0, 127);
    EXPECT_EQ(r.bike.GetEngine().GetGear(), 0);
    EXPECT_FALSE(r.bike.m_isBeingPushedBack) << "not before half a second";
    EXPECT_GT(r.Handler()->GetPushBackTimer(), 0.0f);
    r.Run(0.3f, 0, 127);
    EXPECT_TRUE(r.bike.m_isBeingPushedBack);
    // The brake input is still fully on, but here it asks for the push. An applied front brake
    // would work against the movement.
    EXPECT_EQ(r.bike.m_fFrontBrake, 0.0f);
    r.Run(3.0f, 0, 127);
    // Three more seconds are enough to approach the limit. 7 km/h is 1.94 m/s, so the backward
    // speed must lie beyond 1.5 while the highest speed of the whole ride stays under about 2.04.
    EXPECT_LT(r.ForwardSpeed(), -1.5f);
    EXPECT_LT(r.maxSpeed, 7.0f / 3.6f + 0.1f);
    EXPECT_FALSE(r.Rider()->IsFallen);
    // Releasing the brake stops it.
    r.Run(kStep, 0, 0);
    EXPECT_FALSE(r.bike.m_isBeingPushedBack);
}

TEST(Bike, TippedPastTheCrashLeanTheRiderFallsAndTheControlsHoldUntilReset)
{
    Ride r;
    ASSERT_STREQ(r.fault, "");
    r.Run(0.5f, 0, 0);
    // 0.89 + 0.15 = 1.04 rad does not yet count as a crash. The further 0.1 below brings the total
    // to about 1.14, which does, so the limit is bracketed between the two.
    r.Tip(0.89f + 0.15f);
    r.Run(kStep, 0, 0);
    EXPECT_FALSE(r.Rider()->IsFallen) << "within the margin";
    r.Tip(0.1f);
    r.Run(kStep, 127, 0, 100);
    EXPECT_TRUE(r.Rider()->IsFallen);
    // Throttle and steer stay applied for another half second to show that a fallen rider's input
    // is ignored: the brakes take the fallen value, while throttle and steering stay at zero.
    r.Run(0.5f, 127, 0, 100);
    EXPECT_FLOAT_EQ(r.bike.m_fFrontBrake, BikeInputHandler::kFallenBrake);
    EXPECT_FLOAT_EQ(r.bike.m_fRearBrake, BikeInputHandler::kFallenBrake);
    EXPECT_EQ(r.bike.m_fThrottle, 0.0f);
    EXPECT_EQ(r.bike.GetWheel(0)->m_sData.fSteer, 0.0f);
    EXPECT_FALSE(r.Handler()->CanChange);
    // The clutch is held at 1 and gear changes are barred as long as the rider is down.
    EXPECT_FLOAT_EQ(r.bike.GetEngine().m_sData.clutch, 1.0f);
    // A reset puts the rider back on.
    VehiclePlacement::PlaceAtRest(r.bike, {0.0f, 0.0f, 0.0f}, 0.0f);
    EXPECT_FALSE(r.Rider()->IsFallen);
    r.Run(0.3f, 127, 0);
    EXPECT_GT(r.bike.m_fThrottle, 0.0f);
}

TEST(Bike, AirborneItDoesNotCrashAndRollingBackFastItDoes)
{
    Ride r;
    ASSERT_STREQ(r.fault, "");
    BikeInputHandler& h = *r.Handler();
    // 1.3 rad is well beyond the lean that makes the rider fall in the test above, so the airborne
    // flag alone accounts for the different outcome.
    r.Tip(1.3f);
    h.IsAirborne = true;
    // UpdateControls is called directly, without a full physics step, so the handler judges the
    // flag and the velocities exactly as they were set by hand.
    r.bike.UpdateControls(kStep);
    EXPECT_FALSE(r.Rider()->IsFallen);

    // A second bike is needed because the first one is tipped over. This one stands upright,
    // leaving the backward speed as the sole reason to fall, with the limit between 3.9 and 4.1
    // m/s.
    Ride back;
    ASSERT_STREQ(back.fault, "");
    back.bike.m_oReference.SetVelocity(FrameForward(back.bike.m_oReference) * -3.9f);
    back.bike.UpdateControls(kStep);
    EXPECT_FALSE(back.Rider()->IsFallen);
    back.bike.m_oReference.SetVelocity(FrameForward(back.bike.m_oReference) * -4.1f);
    back.bike.UpdateControls(kStep);
    EXPECT_TRUE(back.Rider()->IsFallen);
}

TEST(Bike, TheOldLeanInputSaturatesAtOneHundredAndHoldsAboveTheHardLeanSpeed)
{
    Ride r;
    ASSERT_STREQ(r.fault, "");
    auto& h = static_cast<OldPhysicsBikeInputHandler&>(*r.Handler());
    // Starts from a desired lean of zero on every call, so that the results can be compared. The
    // lean builds up over the updates, which is why 50 are run before it is read.
    const auto lean = [&](int8_t steer, int steps) {
        h.DesiredLean = 0.0f;
        r.bike.m_sInput.cSteer = uint8_t(steer);
        for (int i = 0; i < steps; ++i) h.UpdateDesiredLean(0.89f);
        return h.DesiredLean;
    };
    r.bike.m_fSpeed = 10.0f;
    const float at100 = lean(100, 50), at127 = lean(127, 50), at50 = lean(50, 50);
    EXPECT_GT(at100, 0.1f);
    // Exact equality shows that the steer input is capped before it is used: 100 and 127 follow
    // the same path through all 50 updates.
    EXPECT_EQ(at100, at127);
    EXPECT_LT(at50, at100);
    EXPECT_EQ(lean(-100, 50), -at100);

    const float hard2 = 200.0f / 3.6f;
    h.DesiredLean = 0.3f;
    r.bike.m_sInput.cSteer = 0;
    // With the steer at zero the desired lean would normally fall back. At 56.56 m/s, just above
    // the second hard-lean speed, a player's lean must stay exactly at 0.3.
    r.bike.m_fSpeed = hard2 + 1.0f;
    h.UpdateDesiredLean(0.89f);
    EXPECT_EQ(h.DesiredLean, 0.3f);
    // Not for a computer driver, nor below the speed.
    r.bike.m_uiFlags = Vehicle::kFlagComputerDriven;
    // Speed and lean are the same as before and just the driver flag differs, so the drop comes
    // from that flag.
    h.UpdateDesiredLean(0.89f);
    EXPECT_LT(h.DesiredLean, 0.3f);
    r.bike.m_uiFlags = Vehicle::kFlagPlayerDriven;
    h.DesiredLean = 0.3f;
    r.bike.m_fSpeed = 20.0f;
    h.UpdateDesiredLean(0.89f);
    EXPECT_LT(h.DesiredLean, 0.3f);
}

TEST(Bike, OldLeanDataThatWouldDivideByZero)
{
    SampleTuning sample;
    auto& p = *static_cast<OldPhysicsBikeInputHandler::Properties*>(sample.tuning.VehicleElement[0]);
    p.LeanSmorzHard = 0.5f;
    p.LeanThreshold = 1.0f;
    // Equal speeds leave a range of zero width between them. Together with a threshold of 1 and a
    // reaction time of 0, they remove several quantities that the lean and steering rules could
    // divide by.
    p.HardLeanSpeed1 = p.HardLeanSpeed2 = 20.0f;
    p.CounterSteerReactionTime = 0.0f;
    Ride r(&sample.tuning);
    ASSERT_STREQ(r.fault, "");
    auto& h = static_cast<OldPhysicsBikeInputHandler&>(*r.Handler());
    r.bike.m_sInput.cSteer = 100;
    // Below, exactly at and above the shared hard-lean speed of 20, so that each side of the empty
    // range is reached as well as the point itself.
    for (const float speed : {19.0f, 20.0f, 21.0f}) {
        h.DesiredLean = 0.89f; // at the limit: the threshold's end of the rule
        r.bike.m_fSpeed = speed;
        h.UpdateDesiredLean(0.89f);
        EXPECT_TRUE(std::isfinite(h.DesiredLean)) << speed;
    }
    // The updates above cover the lean rule alone. A second of full steps also takes the zero
    // reaction time through to the steering of the front wheel.
    r.Run(1.0f, 127, 0, 100);
    EXPECT_TRUE(std::isfinite(r.bike.GetWheel(0)->m_sData.fSteer));
}

HandlebarBikeInputHandler::Properties* HandlebarRecord(Vehicle::DataProperties& tuning, float handlebarK)
{
    // Puts a handlebar handler in the place of the tuning's first element. It keeps the ID
    // "InputHandler", so lookups by that ID still find it. The old record is deleted first, the
    // tuning takes over the new one, and the returned pointer is just for further changes to it.
    auto* handlebar = MemNew<HandlebarBikeInputHandler::Properties>();
    handlebar->ID = ZUN::CObjectId("InputHandler");
    handlebar->HandlebarK = handlebarK;
    handlebar->HandlebarDamp = 40.0f;
    handlebar->LoadMinPercentage = 0.2f;
    handlebar->LoadMaxPercentage = 1.0f;
    handlebar->LoadSmorz = 0.1f;
    MemDeleteObject(tuning.VehicleElement[0]);
    tuning.VehicleElement[0] = handlebar;
    return handlebar;
}

// A bike's rider and steering values out of their ranges refuse the tuning by key, before
// any of it reaches the bike; the sample's two bikes' own values are taken.
TEST(Bike, RiderAndSteeringValuesOutOfTheirRangesAreRefusedByKey)
{
    struct Case {
        // Text that the refusal must contain. An empty key marks a tuning that has to be accepted.
        const char* key;
        std::function<void(Vehicle::DataProperties&)> craft;
    };
    const auto mx = [](Vehicle::DataProperties& t) -> MXRider::Properties& {
        return *static_cast<MXRider::Properties*>(t.VehicleElement[1]);
    };
    // Swaps the rider for a complete and acceptable physics rider record, as the third case
    // confirms. A later case can then spoil a single value and be sure that this value caused the
    // refusal.
    const auto physicsRider = [](Vehicle::DataProperties& t) -> PhysicsRider::Properties& {
        auto* rider = MemNew<PhysicsRider::Properties>();
        rider->ID = ZUN::CObjectId("Rider");
        rider->Mass = 75.0f;
        rider->Stiffness = {0.0f, 20000.0f, 0.0f};
        rider->Damp = {0.0f, 500.0f, 0.0f};
        MemDeleteObject(t.VehicleElement[1]);
        t.VehicleElement[1] = rider;
        return *rider;
    };
    const Case cases[] = {
        {"", [](Vehicle::DataProperties&) {}},
        {"", [](Vehicle::DataProperties& t) { HandlebarRecord(t, 9000.0f); }},
        {"", [&](Vehicle::DataProperties& t) { physicsRider(t); }},
        {"\"Rider.Mass\"", [&](Vehicle::DataProperties& t) { mx(t).Mass = 1e9f; }},
        {"\"Rider.Damp\"", [&](Vehicle::DataProperties& t) { mx(t).Damp = -1.0f; }},
        {"\"VehicleElement[1].Damp\" is not a finite number", [&](Vehicle::DataProperties& t) { mx(t).Damp = std::nanf(""); }},
        {"\"Rider.Mass\"", [&](Vehicle::DataProperties& t) { physicsRider(t).Mass = 0.0f; }},
        {"\"Rider.AngularStiffness\"", [&](Vehicle::DataProperties& t) { physicsRider(t).AngularStiffness.z = -1.0f; }},
        {"\"Rider.Offset\"", [&](Vehicle::DataProperties& t) { physicsRider(t).Offset.y = 1e20f; }},
        {"\"InputHandler.LeanLimit\"",
         [](Vehicle::DataProperties& t) { static_cast<BikeInputHandler::Properties*>(t.VehicleElement[0])->LeanLimit = 2.0f; }},
        {"\"InputHandler.HandlebarK\"", [](Vehicle::DataProperties& t) { HandlebarRecord(t, -5.0f); }},
        {"\"InputHandler.LoadMaxPercentage\"",
         [](Vehicle::DataProperties& t) { HandlebarRecord(t, 9000.0f)->LoadMaxPercentage = 1e9f; }},
    };
    // A fresh copy is made for every case, so that one spoiled value cannot carry over. Values out
    // of range are reported under the element's ID, but the value that is not a number is reported
    // under its place in the array.
    for (const Case& c : cases) {
        SampleTuning sample;
        c.craft(sample.tuning);
        const std::string fault = Vehicle::CheckTuning(sample.tuning, 2);
        if (!*c.key) {
            EXPECT_EQ(fault, "");
            continue;
        }
        EXPECT_NE(fault.find(c.key), std::string::npos) << c.key << ": " << fault;
        // The same tuning is then offered to a vehicle, which must refuse it and keep a message
        // naming the same key.
        Vehicle bike{2};
        EXPECT_FALSE(bike.AcceptsTuning(sample.tuning)) << c.key;
        EXPECT_NE(std::string(bike.GetSetUpError()).find(c.key), std::string::npos) << bike.GetSetUpError();
    }
}

TEST(Bike, AHandlebarWithoutStiffnessTakesItsTargetAtOnce)
{
    for (const float k : {0.0f, 9000.0f}) {
        SampleTuning sample;
        HandlebarRecord(sample.tuning, k);
        Ride r(&sample.tuning);
        ASSERT_STREQ(r.fault, "");
        // A cast to a reference throws when the type is wrong, so a handler of another kind fails
        // the test here instead of giving a null pointer.
        auto& h = dynamic_cast<HandlebarBikeInputHandler&>(*r.Handler());
        // Below the low threshold only the steady-turn angle counts.
        r.bike.m_fSpeed = 1.5f;
        r.bike.m_sInput = Vehicle::Input();
        r.bike.m_sInput.cSteer = 127;
        h.Update(r.bike.m_sInput, kStep);
        EXPECT_GT(h.RiderLean, 0.0f);
        const float target = h.SteadySteerAngle();
        EXPECT_GT(target, 0.0f);
        // Without stiffness the steer equals its target after a single step of 0.01 s. With a
        // stiffness of 9000 the handlebar has to be turned there, and after that one step it is
        // not even halfway.
        if (k == 0.0f) EXPECT_FLOAT_EQ(h.GetActions()->Steer, target);
        else EXPECT_LT(h.GetActions()->Steer, 0.5f * target);
    }
}

TEST(Bike, TheHandlebarLawOnItsEdges)
{
    SampleTuning sample;
    HandlebarRecord(sample.tuning, 0.0f);
    Ride r(&sample.tuning);
    ASSERT_STREQ(r.fault, "");
    auto& h = dynamic_cast<HandlebarBikeInputHandler&>(*r.Handler());
    const GVector3 right = FrameRight(r.bike.m_oReference);
    // Slower than 1 m/s on the ground: no lean-driven steering.
    EXPECT_EQ(h.SteerFromSideForce(right * 100.0f), 0.0f);
    // No lean asked: no steady-turn angle.
    h.RiderLean = 0.0f;
    r.bike.m_fSpeed = 5.0f;
    EXPECT_EQ(h.SteadySteerAngle(), 0.0f);

    // The patch velocity is set by hand, since the bike itself stands still. It gives the tyre a
    // direction of travel, against which the force is split into a part along it and a part across
    // it.
    ContactPatch& patch = r.bike.GetWheel(0)->GetContactPatch();
    patch.m_planeVelocity = FrameForward(r.bike.m_oReference) * 8.0f;
    // A force along the travel has no part across the tyre: no slip asked, straight ahead.
    const float straight = h.SteerFromSideForce(FrameForward(r.bike.m_oReference) * 50.0f);
    EXPECT_EQ(h.DesiredSideForce, 0.0f);
    EXPECT_EQ(h.DesiredSlipAngle, 0.0f);
    EXPECT_NEAR(straight, 0.0f, 1e-6f);
    // A side force turns the handlebar into the turn; the load is kept within its limits.
    r.bike.GetWheel(0)->m_fLoad = 1.0e6f;
    const float turn = h.SteerFromSideForce(right * 300.0f);
    EXPECT_TRUE(std::isfinite(turn));
    EXPECT_NE(turn, 0.0f);
    // The huge wheel load set above must be cut to the upper limit, which is the bike's mass times
    // LoadMaxPercentage, here 1.0.
    EXPECT_LE(h.Load, r.bike.GetMass() * 1.0f);
    // However far the force is asked across the tyre, no more than the tyre's load could give.
    const float asked = h.SteerFromSideForce(right * 1.0e7f);
    EXPECT_TRUE(std::isfinite(asked));
    // The factor 1.0001 leaves room for rounding, so a force sitting exactly on the limit still
    // passes.
    EXPECT_LE(std::fabs(h.DesiredSideForce), HandlebarBikeInputHandler::kMostSideForcePerLoad * h.Load * 1.0001f);
    EXPECT_GT(std::fabs(h.DesiredSideForce), 0.0f);
    // Without load the slip would divide by zero: none is asked.
    auto& p = const_cast<HandlebarBikeInputHandler::Properties&>(
        static_cast<const HandlebarBikeInputHandler::Properties&>(*h.GetElementProperties()));
    // The record is reachable only as const, so the cast is needed to change it on a bike that is
    // already set up. With both limits at zero, the load is forced to zero whatever the wheel
    // carries.
    p.LoadMinPercentage = p.LoadMaxPercentage = 0.0f;
    h.SteerFromSideForce(right * 300.0f);
    EXPECT_EQ(h.Load, 0.0f);
    EXPECT_EQ(h.DesiredSlipAngle, 0.0f);
}

TEST(Bike, HandlerStatesTravelAndBadRecordsChangeNothing)
{
    Ride r;
    ASSERT_STREQ(r.fault, "");
    auto& h = static_cast<OldPhysicsBikeInputHandler&>(*r.Handler());
    h.RiderLean = 0.25f;
    h.DesiredLean = -0.5f;
    NET::BitStream out;
    h.WriteState(out);
    // Two 32-bit floats: RiderLean and then DesiredLean.
    EXPECT_EQ(out.GetBitLength(), 64u);
    NET::BitStream compact;
    h.WriteCompactState(compact);
    // The compact form takes 50 bits: 2 bits and three values of 16 bits each.
    EXPECT_EQ(compact.GetBitLength(), 2u + 3u * 16u);

    Ride other;
    ASSERT_STREQ(other.fault, "");
    auto& o = static_cast<OldPhysicsBikeInputHandler&>(*other.Handler());
    NET::BitStream in(out.GetData(), out.GetByteLength());
    ASSERT_TRUE(o.ReadState(in));
    EXPECT_EQ(o.RiderLean, 0.25f);
    EXPECT_EQ(o.DesiredLean, -0.5f);

    // Six bytes hold the first float and half of the second. A reader that stored values as they
    // arrived would already have set RiderLean to 0.25 when it ran out of data, so the zero
    // checked below shows that nothing is stored before the whole record is read.
    NET::BitStream shortIn(out.GetData(), 6);
    o.RiderLean = o.DesiredLean = 0.0f;
    EXPECT_FALSE(o.ReadState(shortIn));
    EXPECT_EQ(o.RiderLean, 0.0f);
    EXPECT_EQ(o.DesiredLean, 0.0f);
    const float nan = std::nanf("");
    // The same check for a record of full length: 0.5 is a good first value, but the second is not
    // a number, so neither may be taken.
    NET::BitStream bad;
    bad.WriteFloat(0.5f);
    bad.WriteFloat(nan);
    NET::BitStream badIn(bad.GetData(), bad.GetByteLength());
    EXPECT_FALSE(o.ReadState(badIn));
    EXPECT_EQ(o.RiderLean, 0.0f);
}

TEST(Ride, TheSampleBikePullsAwayLeansIntoATurnAndItsRiderFallsWhenTipped)
{
    Ride r;
    ASSERT_STREQ(r.fault, "");
    // Full throttle with the weight central: the front wheel stays down past the speeds
    // where the rear tyre's full grip could lift it.
    float maxPitch = 0.0f, maxHeight = 0.0f;
    // 45 runs of 0.1 s make 4.5 s of full throttle. Pitch and height are sampled after each run,
    // so that a brief wheelie or jump is caught even if the bike has settled by the end.
    for (int i = 0; i < 45; ++i) {
        r.Run(0.1f, 127, 0);
        // The forward axis has length 1, so the arcsine of its vertical part is the pitch in
        // radians. The limit of 0.12 is about 7 degrees.
        maxPitch = std::max(maxPitch, std::asin(FrameForward(r.bike.m_oReference).y));
        maxHeight = std::max(maxHeight, r.bike.m_oReference.m_vPos.y);
    }
    EXPECT_GT(r.ForwardSpeed(), 15.0f);
    EXPECT_LT(maxPitch, 0.12f) << "no wheelie";
    EXPECT_LT(maxHeight, 0.6f) << "not thrown up";
    EXPECT_LT(std::fabs(r.Handler()->CurrentLean), 0.1f) << "upright while going straight";
    EXPECT_FALSE(r.Rider()->IsFallen);

    const auto heading = [&r] {
        const GVector3 f = FrameForward(r.bike.m_oReference);
        // Zero when facing +z. The plain difference of two headings is enough here, because the
        // bike starts out facing roughly that way, far from the jump at plus or minus pi.
        return std::atan2(f.x, f.z);
    };
    const float before = heading();
    r.Run(2.0f, 60, 0, 60);
    auto& h = static_cast<OldPhysicsBikeInputHandler&>(*r.Handler());
    EXPECT_GT(std::fabs(h.DesiredLean), 0.1f);
    EXPECT_NEAR(h.CurrentLean, h.DesiredLean, 0.1f) << "the lean is held";
    EXPECT_FALSE(r.Rider()->IsFallen);
    EXPECT_GT(std::fabs(heading() - before), 0.05f) << "it turns";

    // Applied on top of the lean the bike is already holding in the turn.
    r.Tip(1.2f);
    r.Run(0.2f, 60, 0, 60);
    EXPECT_TRUE(r.Rider()->IsFallen);
    EXPECT_FLOAT_EQ(r.bike.m_fFrontBrake, BikeInputHandler::kFallenBrake);
}

// The sample installation's test stage (its ground built from its source, as the sample
// build does): a 200 m strip of tarmac, 12 m wide, climbing 2 m per 100 m along +z.
struct StageRide : Ride {
    // The base class has already set the bike up and placed it on the flat world. This constructor
    // then builds the stage and moves the bike onto it, so fault and stageFault must both be
    // checked.
    StageRide()
    {
        CollisionLib::MaterialsCatalog* materials = CollisionLib::MaterialsCatalog::GetInstance();
        // The catalogue is shared by the whole program, so a material that another test has
        // already added is not added again.
        for (const char* name : {"TARMAC", "GRASS", "GRAVEL", "MUD", "SNOW"})
            if (!materials->FindMaterial(ZUN::CObjectId(name))) materials->AddMaterial(ZUN::CObjectId(name));
        std::ifstream in(std::string(QEL_SAMPLE_FILES) + "/Data/Tracks/TestStage/TestStage.adj.mesh", std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        CollisionLib::AdjMapBuilder mesh;
        ZUN::TString error;
        ZUN::CGrowableArray<uint8_t> bytes;
        // Parsing, building and loading run in this order and stop at the first failure, since
        // each needs the result of the one before. LoadFromMemory reports success with 0, and the
        // bike is placed only once the ground exists.
        if (!mesh.ParseText(text, error) || !mesh.Build(bytes, error) || ground.LoadFromMemory(bytes.Data(), bytes.Count()) != 0)
            stageFault = "the sample stage cannot be built";
        else if (!VehiclePlacement::PlaceOnTerrain(bike, ground, 0.0f, 10.0f, 0.0f))
            stageFault = "no ground at the start";
    }
    // Height of the chassis centre above the stage's ground under it.
    float HeightAboveGround() const { return bike.m_oReference.m_vPos.y - 0.02f * bike.m_oReference.m_vPos.z; }
    CXR_AdjMap ground;
    const char* stageFault = "";
};

TEST(Ride, OnTheSampleStageTheBikePullsAwayHoldsItsLeanAndItsRiderFallsWhenTipped)
{
    StageRide r;
    ASSERT_STREQ(r.fault, "");
    ASSERT_STREQ(r.stageFault, "");
    // The climb is taken off, 0.02 for each metre along z: at z = 50 a chassis at y = 1.5 is 0.5
    // above the road. The height at rest is the reference for the samples taken while riding.
    const float rideHeight = r.HeightAboveGround();
    EXPECT_GT(rideHeight, 0.3f);
    EXPECT_LT(rideHeight, 0.8f);
    // Up the slope at full throttle, both wheels kept on the road.
    float lowest = 1e9f, highest = -1e9f;
    for (int i = 0; i < 40; ++i) {
        r.Run(0.1f, 127, 0);
        lowest = std::min(lowest, r.HeightAboveGround());
        highest = std::max(highest, r.HeightAboveGround());
    }
    EXPECT_GT(r.ForwardSpeed(), 13.0f);
    EXPECT_GT(r.bike.m_oReference.m_vPos.z, 30.0f);
    // Nothing holds the heading: the launch leaves a few hundredths of a radian, 40 m up.
    EXPECT_LT(std::fabs(r.bike.m_oReference.m_vPos.x), 2.0f) << "straight up the centre line";
    EXPECT_GT(lowest, rideHeight - 0.1f);
    EXPECT_LT(highest, rideHeight + 0.1f) << "not thrown up";
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(r.bike.GetWheel(i)->IsOnGround()) << i;
        const TerrainProperties* road = r.bike.GetWheel(i)->GetContactPatch().GetTerrain();
        ASSERT_NE(road, nullptr) << i;
        EXPECT_EQ(road->material.id, ZUN::CObjectId("TARMAC")) << i;
    }
    EXPECT_FALSE(r.Rider()->IsFallen);

    // Steered, it leans into the turn and holds the lean while it turns.
    const auto heading = [&r] {
        const GVector3 f = FrameForward(r.bike.m_oReference);
        return std::atan2(f.x, f.z);
    };
    const float before = heading();
    auto& h = static_cast<OldPhysicsBikeInputHandler&>(*r.Handler());
    // Two separate seconds with the same input: the first lets the lean build up, and the second
    // shows that it neither falls back nor keeps growing.
    r.Run(1.0f, 60, 0, 60);
    const float lean = h.CurrentLean;
    EXPECT_GT(std::fabs(lean), 0.1f);
    r.Run(1.0f, 60, 0, 60);
    EXPECT_NEAR(h.CurrentLean, lean, 0.1f) << "the lean is held";
    EXPECT_NEAR(h.CurrentLean, h.DesiredLean, 0.1f);
    EXPECT_GT(std::fabs(heading() - before), 0.05f) << "it turns";
    EXPECT_TRUE(r.bike.GetWheel(0)->IsOnGround());
    EXPECT_TRUE(r.bike.GetWheel(1)->IsOnGround());
    EXPECT_FALSE(r.Rider()->IsFallen);

    // Tipped past the crash lean, the rider falls and the controls hold the bike.
    r.Tip(1.2f);
    r.Run(0.2f, 60, 0, 60);
    EXPECT_TRUE(r.Rider()->IsFallen);
    EXPECT_FLOAT_EQ(r.bike.m_fFrontBrake, BikeInputHandler::kFallenBrake);
}

} // namespace BikeTest

namespace BikeTest {

std::string MissingElementKeys(const std::string& root, const char* file)
{
    ZUN::SetInstallRoot(root.c_str());
    CXR_XmlDoc* doc = GetXmlManager()->Open(file, true);
    // Starts as a text that no test expects, so a document that fails to open or parse cannot be
    // mistaken for an empty list, which means that no key is missing.
    std::string missing = "(no document)";
    if (doc && GetXmlManager()->Reparse(doc, false)) missing = ListMissingElementKeys(*doc->GetRootElement());
    if (doc) GetXmlManager()->Close(doc);
    ZUN::SetInstallRoot(nullptr);
    return missing;
}

TEST(Bike, ATuningThatLeavesOutAnUnsetElementKeyIsReported)
{
    // The complete sample file must give an empty list. The second file must give exactly the keys
    // it leaves out, each after its element's ID and in this order.
    EXPECT_EQ(MissingElementKeys(QEL_SAMPLE_FILES, "Data/Physics/Vehicles/TestBike/TestBike.xml"), "");
    EXPECT_EQ(MissingElementKeys(QEL_TEST_DATA, "BikeTuningMissingKeys.xml"),
              "InputHandler.HardLeanSpeed2 Rider.Offset Other.SteadySteerCounterSteerFactor Other.LoadMinPercentage "
              "Other.LoadMaxPercentage");
}

} // namespace BikeTest

namespace BikeTest {

// The seed of the bike state fuzz target for an element kind and form: the selector byte,
// then the record that element of the sample bike (ridden for a moment) writes.
std::vector<uint8_t> BikeSeed(int kind, bool compact)
{
    SampleTuning sample;
    // The handler's type is fixed at set-up, so the handlebar record has to be in the tuning
    // before the bike is built.
    if (kind == 3) HandlebarRecord(sample.tuning, 0.0f);
    Ride r(&sample.tuning);
    EXPECT_STREQ(r.fault, "");
    r.Run(0.5f, 60, 0, 40, 20);
    PhysicsRider::Properties physicsRecord;
    // The bike already has an MX rider, so the physics rider is made separately from a default
    // record. It is created after the ride and is held here for the length of the function.
    PhysicsTest::MemOwned<VehicleElement> physics(physicsRecord.CreateElement(r.bike));
    const VehicleElement* element = kind == 0 ? static_cast<VehicleElement*>(r.Rider())
                                    : kind == 1 ? physics.get()
                                                : static_cast<VehicleElement*>(r.Handler());
    NET::BitStream s;
    if (compact) element->WriteCompactState(s);
    else element->WriteState(s);
    std::vector<uint8_t> bytes(s.GetData(), s.GetData() + s.GetByteLength());
    // The form goes in bit 0 and the kind in the bits above, matching what the fuzz entry unpacks.
    // For the compact handlebar handler this is 1 | (3 << 1) = 7.
    bytes.insert(bytes.begin(), uint8_t((compact ? 1 : 0) | (kind << 1)));
    return bytes;
}

TEST(Bike, StateFuzzSeedsAreRecordsTheSampleBikesElementsTake)
{
    const char* names[] = {"mx", "physics_rider", "old_handler", "handlebar_handler"};
    for (int kind = 0; kind < 4; ++kind) {
        for (const bool compact : {false, true}) {
            const std::string path =
                std::string(QEL_FUZZ_CORPUS) + "/bike/" + names[kind] + (compact ? "_compact" : "_full") + ".bin";
            // Files are rewritten only when the environment variable is set. This happens before
            // the read, so the same run also checks what it has just written.
            if (std::getenv("QEL_WRITE_SEEDS")) PhysicsTest::RewriteSeedFileIfAsked(path, BikeSeed(kind, compact));
            const std::vector<uint8_t> seed = PhysicsTest::ReadSeedFile(path);
            // One byte would be the selector alone, with no record after it.
            ASSERT_GT(seed.size(), 1u) << path;
            EXPECT_EQ(seed[0], uint8_t((compact ? 1 : 0) | (kind << 1))) << path;
            // The reader is a newly built bike that has not been ridden, so the record must be
            // accepted without relying on the state of the bike that wrote it.
            SampleTuning sample;
            if (kind == 3) HandlebarRecord(sample.tuning, 0.0f);
            Ride r(&sample.tuning);
            ASSERT_STREQ(r.fault, "");
            PhysicsRider::Properties physicsRecord;
            PhysicsTest::MemOwned<VehicleElement> physics(physicsRecord.CreateElement(r.bike));
            VehicleElement* element = kind == 0 ? static_cast<VehicleElement*>(r.Rider())
                                      : kind == 1 ? physics.get()
                                                  : static_cast<VehicleElement*>(r.Handler());
            // The selector byte is skipped, as in the fuzz entry, because it is not part of the
            // record.
            NET::BitStream stream(seed.data() + 1, uint32_t(seed.size() - 1));
            EXPECT_TRUE(compact ? element->ReadCompactState(stream) : element->ReadState(stream)) << path;
        }
    }
}

} // namespace BikeTest

namespace BikeTest {

// The seed of the whole-bike state fuzz entry: the selector byte, then the state the sample
// bike writes at the start or after a short ride.
std::vector<uint8_t> BikeVehicleSeed(bool compact, bool ridden)
{
    Ride r;
    EXPECT_STREQ(r.fault, "");
    // Long enough for the steer and the weight shift to leave values other than zero in the state.
    if (ridden) r.Run(1.0f, 60, 0, 30, 20);
    std::vector<uint8_t> bytes = r.State(compact);
    bytes.insert(bytes.begin(), uint8_t(compact ? 1 : 0));
    return bytes;
}

TEST(Bike, WholeStateFuzzSeedsAreStatesTheSampleBikeTakes)
{
    const char* const names[] = {"full_start", "compact_start", "full_ride", "compact_ride"};
    for (int kind = 0; kind < 4; ++kind) {
        const std::string path = std::string(QEL_FUZZ_CORPUS) + "/bike_vehicle/" + names[kind] + ".bin";
        // Bit 0 of kind chooses the compact form and bit 1 the ride, in the order of the names: 2
        // is the full state after the ride, 3 the compact one.
        if (std::getenv("QEL_WRITE_SEEDS")) PhysicsTest::RewriteSeedFileIfAsked(path, BikeVehicleSeed(kind & 1, kind & 2));
        const std::vector<uint8_t> seed = PhysicsTest::ReadSeedFile(path);
        ASSERT_GT(seed.size(), 1u) << path;
        EXPECT_EQ(seed[0], kind & 1) << path;
        Ride r;
        ASSERT_STREQ(r.fault, "");
        NET::BitStream stream(seed.data() + 1, uint32_t(seed.size() - 1));
        EXPECT_TRUE(kind & 1 ? r.bike.ReadCompactState(stream) : r.bike.ReadState(stream)) << path;
        // The ride's states carry the rider's weight shift and the handler's lean.
        if (kind == 2) {
            // Guards against a seed that is accepted but holds nothing beyond the resting state.
            EXPECT_NE(static_cast<OldPhysicsBikeInputHandler*>(r.Handler())->DesiredLean, 0.0f);
        }
    }
}

} // namespace BikeTest

namespace BikeTest {

TEST(Bike, ASoundStatePutsBackABikeWhoseUnsentWheelValuesWentBad)
{
    Ride r;
    ASSERT_STREQ(r.fault, "");
    const std::vector<uint8_t> start = r.State(false);
    // Without tyre wear the heating is not sent; a ride gone wrong can leave it unusable.
    r.bike.GetWheel(0)->m_sData.fTireHeating = std::nanf("");
    NET::BitStream stream(start.data(), uint32_t(start.size()));
    // The record has no heating value to write over the bad one, so the read must deal with it by
    // itself instead of refusing a good record.
    EXPECT_TRUE(r.bike.ReadState(stream));
    // The states are compared byte by byte, so the bike must write exactly what it wrote before
    // the damage.
    EXPECT_EQ(r.State(false), start);
}

} // namespace BikeTest
