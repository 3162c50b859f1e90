// The sound input provider of the sample car: what each frame writes into the car's sound
// input, with the chassis in the race's Bullet world.
#include "game/feedback/SoundInputProvider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "game/audio/CarWheelsSoundManager.h"
#include "game/audio/SoundComponent.h"
#include "game/feedback/SoundInputCollisionObserver.h"
#include "game/feedback/WheelsSoundFillInputBike.h"
#include "game/feedback/WheelsSoundFillInputCar.h"
#include "game/feedback/tests/FeedbackTestSupport.h"
#include "libs/collisionlib/MaterialsCatalog.h"
#include "libs/collisionlib/SampledSpline.h"
#include "libs/collisionlib/SplineInfo.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/PlayComponent.h"
#include "libs/gamelib/SfxReverbController.h"
#include "libs/genericlib/ReportSink.h"
#include "libs/xmllib/XmlMng.h"
#include "libs/physics/ContactPatch.h"
#include "libs/physics/Engine.h"
#include "libs/physics/Suspension.h"
#include "libs/physics/Wheel.h"

namespace {

using namespace VehicleSound;

// A fixture that drives one sample car frame by frame. The provider is passed in, not held,
// because its constructor already settles things such as the wheel filler, the codriver provider
// and the collision observer. Tests therefore start the sounds, edit scripts and give damage
// first, then build the provider, then call Attach, then run frames.
class SoundFeed : public FeedbackTest::SampleCar {
protected:
    // A frame: the race's step, what the test makes of the physics, the provider's update.
    template <typename Adjust>
    void Frame(SoundInputProvider& provider, Adjust&& adjust)
    {
        Step();
        // The adjustment sits between step and update so that the provider reads exactly the
        // values a test sets. Made before the step, they could be recomputed by the physics.
        adjust();
        provider.Update(GetRaceCycleLength());
    }
    void Frame(SoundInputProvider& provider)
    {
        Frame(provider, [] {});
    }
    // Writes straight into the wheel's contact patch. Its callers use it inside Frame's adjustment
    // and repeat it every frame, so the height is in place when the provider looks.
    void SetWater(int wheel, float height) { m_chassis->GetWheel(wheel)->GetContactPatch().m_waterHeight = height; }
};

// The provider was the last to run in each frame, so the input and the chassis describe the same
// instant and can be compared directly, without a tolerance for one frame of motion.
TEST_F(SoundFeed, MotionAndEngineFollowTheChassisEachFrame)
{
    CXR_SoundComponent* sound = StartSounds();
    SoundInputProvider provider(m_car, 1);
    provider.Attach();
    for (int i = 0; i < 30; ++i) Frame(provider);
    // The pointer is taken once and read again after later frames: the provider writes into the
    // same input object instead of replacing it.
    const SoundInput* input = sound->GetInput();
    const Transform& motion = *input->GetTransform();
    // Metres per second become km/h: 10 m/s on the chassis is 36 in the sound input.
    EXPECT_FLOAT_EQ(motion.speed, m_chassis->m_fSpeed * 3.6f);
    EXPECT_FLOAT_EQ(motion.position[0], m_chassis->m_oReference.m_vPos.x);
    EXPECT_FLOAT_EQ(motion.position[1], m_chassis->m_oReference.m_vPos.y);
    EXPECT_FLOAT_EQ(motion.position[2], m_chassis->m_oReference.m_vPos.z);
    // The forward row is the third of the orientation, the up row the second.
    EXPECT_FLOAT_EQ(motion.forward[2], m_chassis->m_oReference.m_mRotation(2, 2));
    EXPECT_FLOAT_EQ(motion.up[1], m_chassis->m_oReference.m_mRotation(1, 1));
    EXPECT_FLOAT_EQ(motion.side[0], m_chassis->m_oReference.m_mRotation(0, 0));
    const EngineState& engine = *input->GetEngineState();
    // The factor is 60 / (2 * pi), from radians per second to revolutions per minute: 100 rad/s
    // gives about 955 rpm.
    EXPECT_FLOAT_EQ(engine.rpm, m_chassis->GetEngine().GetSpeed() * 9.549296f);
    EXPECT_GT(engine.rpm, 0.0f) << "the engine idles";
    EXPECT_EQ(engine.gear, m_chassis->GetEngine().GetGear());
    EXPECT_GT(input->GetEngineLimits()->maxRpm, 0.0f) << "the engine's constants were sent at the attach";
    EXPECT_LT(input->GetEngineLimits()->minTorque, 0.0f);
    EXPECT_EQ(input->GetRaceState()->crowdMode, 2);
    EXPECT_EQ(input->GetCameraMode(), 1) << "no race camera: the plain listener kind";
    // Camera types and the listener modes sent are numbered differently: type 4 arrives as mode 3,
    // and it is looked for after the next update.
    provider.SetCameraType(4);
    Frame(provider);
    EXPECT_EQ(input->GetCameraMode(), 3);
}

// Follows the whole chain: physics step, provider, sound manager, recording device. The other
// tests mostly stop at the sound input.
TEST_F(SoundFeed, TheSampleCarsEngineIsHeardFollowingTheChassisAsItDrives)
{
    CXR_SoundComponent* sound = StartSounds();
    ASSERT_NE(sound->m_poEngine, nullptr) << "the sample car's engine sound";
    CXR_SoundManager* manager = CXR_SoundManager::GetInstance();
    SoundInputProvider provider(m_car, 1);
    provider.Attach();
    // The engine's limits reach the engine sound at the attach.
    EXPECT_FLOAT_EQ(sound->m_poEngine->vehicleMaxRpm, sound->GetInput()->GetEngineLimits()->maxRpm);
    EXPECT_FLOAT_EQ(sound->m_poEngine->vehicleIdleRpm, m_chassis->GetEngine().GetProperties().fRpmIdle);
    const float dt = GetRaceCycleLength();
    const ZUN::GVector3 start = m_chassis->m_oReference.m_vPos; // the race's script drives
    bool heard = false;
    float highestSoundRpm = 0.0f;
    for (int i = 0; i < 300; ++i) {
        Step();
        provider.Update(dt);
        // The manager runs after the provider so that the sounds work from this frame's input. In
        // the other order the position and speed compared at the end would be one frame old.
        manager->Update(dt, false);
        // The device clock counts whole milliseconds and the cast drops the fraction: a step of
        // 16.7 ms would advance it by 16.
        m_device.Advance(uint32_t(dt * 1000.0f));
        // A slot can come back null, so the pointer is tested before IsPlaying. One playing sound
        // in one frame is enough.
        for (int k = 0; k < 8; ++k)
            if (const CXR_Sound* s = sound->m_poEngine->GetSound(k); s && s->IsPlaying()) heard = true;
        // The peak is kept because the script may have let the revs drop again by the last frame.
        highestSoundRpm = std::max(highestSoundRpm, sound->m_poEngine->soundRpm);
    }
    const ZUN::GVector3 end = m_chassis->m_oReference.m_vPos;
    // This adds the two ground axes instead of taking the straight distance: 3 m along x and 4 m
    // along z count as 7, not 5. Height is left out, so settling on the suspension does not count
    // as driving.
    EXPECT_GT(std::fabs(end.z - start.z) + std::fabs(end.x - start.x), 5.0f) << "the car drove";
    EXPECT_TRUE(heard) << "the engine plays on the recording device";
    EXPECT_GT(highestSoundRpm, sound->m_poEngine->uiMinRpm) << "the engine sound follows the revs";
    // The sound component read the car's motion of the last frame.
    EXPECT_FLOAT_EQ(sound->GetTransform().position[2], m_chassis->m_oReference.m_vPos.z);
    EXPECT_FLOAT_EQ(sound->GetTransform().speed, m_chassis->m_fSpeed * 3.6f);
}

// Negative torque, as when the engine brakes the car, is sent as 0, while positive torque passes
// unchanged: -80 gives 0 and 120 gives 120.
TEST_F(SoundFeed, TheEngineLoadIsNeverBelowZero)
{
    CXR_SoundComponent* sound = StartSounds();
    SoundInputProvider provider(m_car, 1);
    provider.Attach();
    Frame(provider, [&] { m_chassis->GetEngine().m_sData.fTorque = -80.0f; });
    EXPECT_EQ(sound->GetInput()->GetEngineState()->torque, 0.0f);
    Frame(provider, [&] { m_chassis->GetEngine().m_sData.fTorque = 120.0f; });
    EXPECT_FLOAT_EQ(sound->GetInput()->GetEngineState()->torque, 120.0f);
}

TEST_F(SoundFeed, TheSampleCarHasNoTurboSoItsAntiLagNeverSounds)
{
    CXR_SoundComponent* sound = StartSounds();
    SoundInputProvider provider(m_car, 1);
    provider.Attach();
    // The result rests on this condition, so the test stops here if the sample car ever gets a
    // turbo.
    ASSERT_EQ(m_chassis->GetEngine().GetTurboCharger(), nullptr) << "the sample car is not turbocharged";
    for (int i = 0; i < 30; ++i) {
        Frame(provider);
        ASSERT_EQ(sound->GetInput()->GetEngineState()->antilag, 0.0f) << "frame " << i;
    }
}

// A splash belongs to the moment of entry: the wheel was out of the water in the frame before, is
// in it now, and the car is fast enough. The provider remembers the wet state between frames, so
// the rows form one sequence and their order matters.
TEST_F(SoundFeed, AWheelEnteringWaterFastSplashesOnceAndAgainOnlyAfterLeavingIt)
{
    CXR_SoundComponent* sound = StartSounds();
    SoundInputProvider provider(m_car, 1);
    provider.Attach();
    const SoundInput* input = sound->GetInput();
    struct Row {
        float water;
        float speed;
        bool splash;
    };
    // Entering at 30 m/s uses up the entry without a splash. The wheel then has to be dry for a
    // frame before the last row, at 36 m/s, can splash.
    const Row rows[] = {
        {0.0f, 40.0f, false}, // dry
        {0.2f, 40.0f, true},  // in at 40 m/s
        {0.2f, 40.0f, false}, // staying in
        {0.0f, 40.0f, false}, // out
        {0.2f, 30.0f, false}, // in at 30 m/s: none
        {0.2f, 30.0f, false}, // staying in
        {0.0f, 30.0f, false},
        {0.3f, 36.0f, true}, // in again above 35 m/s
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        Frame(provider, [&] {
            SetWater(0, rows[i].water);
            // The speed is forced after the step, so the threshold is tested whatever the car is
            // really doing.
            m_chassis->m_fSpeed = rows[i].speed;
        });
        EXPECT_EQ(input->GetWheel(0)->splash, rows[i].splash) << "frame " << i;
        EXPECT_FALSE(input->GetWheel(1)->splash) << "a dry wheel never splashes";
        // The ford material depends on the water alone, not on speed or splash: it is there while
        // the wheel stays in and also after a slow entry.
        if (rows[i].water > 0.0f) EXPECT_EQ(input->GetWheel(0)->material.id, ZUN::CObjectId("R_Ford")) << i;
        else EXPECT_NE(input->GetWheel(0)->material.id, ZUN::CObjectId("R_Ford")) << i;
    }
    // Water under a wheel does not raise the input's general wet flag.
    EXPECT_FALSE(input->GetWetFlag());
}

// Zero bumps prove something only if the car really spins its wheels and drives, so the slip and
// the moving frames are recorded and checked at the end.
TEST_F(SoundFeed, OnFlatGroundNeitherTheLaunchWheelspinNorTheBodysRollAndPitchIsABump)
{
    CXR_SoundComponent* sound = StartSounds();
    CXR_SoundManager* manager = CXR_SoundManager::GetInstance();
    ASSERT_NE(sound->GetWheels(), nullptr) << "the sample car's tyre sounds";
    SoundInputProvider provider(m_car, 1);
    provider.Attach();
    const SoundInput* input = sound->GetInput();
    const float dt = GetRaceCycleLength();
    // The race's script on flat ground: full throttle from a standstill over its first 40
    // steps (the rear squatting), then weaving (the body rolling) and braking (pitching).
    float highestSlip = 0.0f;
    int rolling = 0;
    for (int i = 0; i < 160; ++i) {
        Frame(provider);
        // Passes the input on to the tyre sounds, whose own copy of the wheel state is checked
        // below along with the input.
        manager->Update(dt, false);
        m_device.Advance(uint32_t(std::lround(dt * 1000.0f)));
        for (int w = 0; w < 4; ++w) {
            // Slip counts only during the launch, so spin from the later weaving or braking cannot
            // satisfy the check on the start.
            if (i < 40) highestSlip = std::max(highestSlip, m_chassis->GetWheel(w)->m_fSlip);
            ASSERT_EQ(input->GetWheel(w)->bumpValue, 0.0f) << "frame " << i << ", wheel " << w;
            // What the tyre sounds hold: at most 0.25 keeps their rolling loops on.
            const Wheel* heard = sound->GetWheels()->GetWheelStatus(w);
            ASSERT_NE(heard, nullptr);
            ASSERT_EQ(heard->bumpValue, 0.0f) << "frame " << i << ", wheel " << w;
        }
        if (m_chassis->m_fSpeed > 1.0f) ++rolling;
    }
    // The slip has to exceed the 0.25 at which the rolling loops would give way. Were slip taken
    // for a bump, this run would therefore show it.
    EXPECT_GT(highestSlip, 0.25f) << "the launch spins the driven wheels";
    EXPECT_GT(rolling, 100) << "the car drove";
}

// The bump is the compression speed less kBodyMotionSpeed, and only while the suspension is
// compressed beyond its rest and moving inwards faster than that. In every other case it is 0,
// never negative.
TEST_F(SoundFeed, AWheelsBumpIsHowFastItsSuspensionIsPushedInBeyondItsRest)
{
    CXR_SoundComponent* sound = StartSounds();
    SoundInputProvider provider(m_car, 1);
    provider.Attach();
    Physics::Suspension* suspension = m_chassis->GetSuspension(2);
    ASSERT_NE(suspension, nullptr);
    // Read from the suspension instead of written as a number, so the rows remain just above, at
    // or below the rest if the sample car's springs change.
    const float rest = suspension->GetRestCompression();
    const struct {
        float compression, speed, bump;
    } rows[] = {{rest + 0.03f, 2.0f, 2.0f - WheelsSoundFillInputCar::kBodyMotionSpeed}, // a kerb pushes it in
                {rest + 0.03f, WheelsSoundFillInputCar::kBodyMotionSpeed, 0.0f},          // the body pitching
                {rest + 0.03f, -0.6f, 0.0f},  // springing back
                {rest, 1.5f, 0.0f},           // at its rest
                {rest - 0.02f, 1.5f, 0.0f},   // still below its rest
                {rest + 0.01f, 0.0f, 0.0f}};  // standing compressed
    for (const auto& row : rows) {
        // Compression and its speed are set after the step, which would otherwise work out its own
        // values for the flat ground.
        Frame(provider, [&] {
            suspension->SetCompression(row.compression);
            suspension->SetCompressionSpeed(row.speed);
        });
        EXPECT_FLOAT_EQ(sound->GetInput()->GetWheel(2)->bumpValue, row.bump) << row.compression - rest << ", " << row.speed;
    }
}

TEST_F(SoundFeed, TheFordIsAMaterialOfTheShippedCatalogueAndTheSurfaceTakesItsIndexAndBit)
{
    namespace fs = std::filesystem;
    // copy_file does not create missing folders, so the target folder has to exist first.
    fs::create_directories(m_root / "Data");
    fs::copy_file(fs::path(QEL_SAMPLE_FILES) / "Data" / "Materials.xml", m_root / "Data" / "Materials.xml");
    CollisionLib::MaterialsCatalog shipped;
    // LoadMaterials returns false when it succeeds, hence ASSERT_FALSE. The separate catalogue
    // object keeps the shipped data out of the shared one used below.
    ASSERT_FALSE(shipped.LoadMaterials((m_root / "Data" / "Materials.xml").c_str())) << shipped.GetLastError();
    EXPECT_NE(shipped.FindMaterial(ZUN::CObjectId("R_Ford")), nullptr) << "the shipped catalogue names the ford";

    // The surface a wheel in water reports carries the game catalogue's index and bit.
    CollisionLib::MaterialsCatalog* game = CollisionLib::MaterialsCatalog::GetInstance();
    const CollisionLib::MaterialEntry* ford = game->FindMaterial(ZUN::CObjectId("R_Ford"));
    // The shared catalogue may lack the ford here. It is added before FordSurface is called, so
    // that there is an index and a bit to compare with.
    if (!ford) ford = game->AddMaterial(ZUN::CObjectId("R_Ford"));
    ASSERT_NE(ford, nullptr);
    const MaterialRef surface = WheelsSoundFillInputCar::FordSurface();
    EXPECT_EQ(surface.id, ZUN::CObjectId("R_Ford"));
    EXPECT_EQ(surface.groupIndex, ford->index);
    EXPECT_EQ(surface.mask, ford->bit);
    // A mask of 0 would match no material bit, so comparing it with the entry alone would not be
    // enough.
    EXPECT_NE(surface.mask, 0u);
}

TEST_F(SoundFeed, ABikeGetsTheBikeFillerAndACarTheCarFiller)
{
    StartSounds();
    SoundInputProvider car(m_car, 1);
    EXPECT_NE(dynamic_cast<WheelsSoundFillInputCar*>(car.GetWheelsFiller()), nullptr);
    // The first check would also pass for a bike filler derived from the car's, so the bike type
    // is ruled out separately.
    EXPECT_EQ(dynamic_cast<WheelsSoundFillInputBike*>(car.GetWheelsFiller()), nullptr);
    // The same car object is used for both providers: the kind argument alone picks the filler.
    SoundInputProvider bike(m_car, SoundInputProvider::kKindBike);
    EXPECT_NE(dynamic_cast<WheelsSoundFillInputBike*>(bike.GetWheelsFiller()), nullptr);
}

// Both wheels turn at the same speed, so the difference in roll value can only come from which
// wheel it is. The water and the 40 m/s are what makes a car's wheel splash on entry.
TEST_F(SoundFeed, ABikesFrontWheelRollsSilentlyAndNeverSplashes)
{
    CXR_SoundComponent* sound = StartSounds();
    SoundInputProvider bike(m_car, SoundInputProvider::kKindBike);
    bike.Attach();
    for (int i = 0; i < 40; ++i) {
        Frame(bike, [&] {
            m_chassis->GetWheel(0)->SetRotationSpeed(20.0f);
            m_chassis->GetWheel(1)->SetRotationSpeed(20.0f);
            SetWater(0, 0.3f);
            m_chassis->m_fSpeed = 40.0f;
        });
        ASSERT_FALSE(sound->GetInput()->GetWheel(0)->splash);
    }
    EXPECT_EQ(sound->GetInput()->GetWheel(0)->rollValue, 0.0f);
    EXPECT_FLOAT_EQ(sound->GetInput()->GetWheel(1)->rollValue, 20.0f);
}

// Three values of gearEvent appear here: 0 for nothing, 2 for a grind and 1 for a refused change.
// While the trigger is clear the provider leaves the last one standing.
TEST_F(SoundFeed, ADamagedGearSelectorGrindsAboutThirtyPercentOfFramesAndAGearChangeSendsOne)
{
    CXR_SoundComponent* sound = StartSounds();
    DamageComponent* damage = GiveDamage();
    ASSERT_NE(damage, nullptr);
    damage->SetDamages({{ZUN::Hash64("Damaged Gear Selector"), 0.6f}});
    ASSERT_FLOAT_EQ(damage->GetDamageLevel(ZUN::Hash64("Damaged Gear Selector")), 0.6f);
    SoundInputProvider provider(m_car, 1);
    provider.Attach();
    SoundInput* input = sound->GetInput();
    int grinds = 0;
    const int frames = 1000;
    for (int i = 0; i < frames; ++i) {
        // The trigger is set again for each frame because sending clears it. Otherwise an old
        // value would be counted over and over.
        input->SetEventFlag(kEventGearBlocked, true);
        // The update is called without a physics step: the grind is drawn by the provider, so the
        // car need not move.
        provider.Update(GetRaceCycleLength());
        const int value = input->GetEngineState()->gearEvent;
        ASSERT_TRUE(value == 0 || value == 2) << value;
        grinds += value == 2;
    }
    // Between 250 and 350 grinds in 1000 frames pass. The standard deviation at 0.3 is about
    // 0.0145, so the margin is over three of them. The cast avoids an integer division, which
    // would give 0.
    EXPECT_NEAR(double(grinds) / frames, 0.3, 0.05);

    // A refused change into the blocked gear is heard from the gearbox.
    Physics::Engine& engine = m_chassis->GetEngine();
    engine.BlockGear(3);
    input->SetEventFlag(kEventGearBlocked, true);
    EXPECT_FALSE(engine.RequestGear(3, true));
    provider.Update(GetRaceCycleLength());
    // The selector is still damaged, so a grind could be drawn in this frame too: the refused
    // change takes precedence over it.
    EXPECT_EQ(input->GetEngineState()->gearEvent, 1);
    EXPECT_FALSE(input->GetEventFlags()[7]) << "the grind's trigger is cleared";
    for (int i = 0; i < 5; ++i) {
        provider.Update(GetRaceCycleLength());
        EXPECT_EQ(input->GetEngineState()->gearEvent, 1) << "the last value while the trigger stays clear";
    }
}

TEST_F(SoundFeed, WithoutTheDamagedSelectorNoFrameGrinds)
{
    CXR_SoundComponent* sound = StartSounds();
    // The car has a damage component but no damaged selector, so the zeros come from the missing
    // damage and not from a missing component.
    GiveDamage();
    SoundInputProvider provider(m_car, 1);
    provider.Attach();
    for (int i = 0; i < 200; ++i) {
        // With the trigger set in every frame, a 0 is a value that was sent and not one left over.
        sound->GetInput()->SetEventFlag(kEventGearBlocked, true);
        provider.Update(GetRaceCycleLength());
        ASSERT_EQ(sound->GetInput()->GetEngineState()->gearEvent, 0);
    }
}

// The provider compares the throttle with that of the frame before, so each row depends on the one
// above it. A blow-off needs a falling throttle, more than 15 m/s and a set trigger, all in the
// same frame.
TEST_F(SoundFeed, ATurboBlowsOffOnlyAboveFifteenMetresASecondInTheFrameTheThrottleFalls)
{
    // The sample car with a turbo fitted and the installation's turbo sounds named.
    Physics::Engine::Properties turbo = m_chassis->GetEngine().GetProperties();
    // The turbo is fitted and the script edited before the sounds start and the provider attaches,
    // since both take what they find at that time.
    turbo.hasTurbo = true;
    ASSERT_TRUE(m_chassis->GetEngine().SetProperties(turbo));
    ASSERT_NE(m_chassis->GetEngine().GetTurboCharger(), nullptr);
    ASSERT_TRUE(EditSfx("Scripts/Cars/TestCar.car", "szTurbineScript NONE",
                        "szTurbineScript Sfx\\Scripts\\Turbo\\TestCar.tur"));
    CXR_SoundComponent* sound = StartSounds();
    ASSERT_NE(sound->GetTurbine(), nullptr) << "the turbo's sounds load";
    SoundInputProvider provider(m_car, 1);
    provider.Attach();
    EXPECT_GT(provider.GetTurboMaximum(), 0.0f);
    SoundInput* input = sound->GetInput();
    struct Row {
        float throttle;
        float speed;
        bool trigger;
        bool blowOff;
    };
    const Row rows[] = {
        {1.0f, 20.0f, true, false},  // rising
        {0.2f, 20.0f, true, true},   // falls above 15 m/s
        {0.2f, 20.0f, true, false},  // steady
        {1.0f, 14.0f, true, false},
        {0.0f, 14.0f, true, false},  // falls below 15 m/s
        {1.0f, 16.0f, true, false},
        {0.5f, 16.0f, false, false}, // falls, but the trigger is clear: the last value stays
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        // Set again for each row because a blow-off clears it. In the last row it stays clear, so
        // the fall at 16 m/s leaves the previous false in place.
        input->SetEventFlag(kEventBlowOff, rows[i].trigger);
        Frame(provider, [&] {
            m_chassis->m_fThrottle = rows[i].throttle;
            m_chassis->m_fSpeed = rows[i].speed;
        });
        EXPECT_EQ(input->GetTurbo()->blowOff, rows[i].blowOff) << "frame " << i;
        if (rows[i].blowOff) {
            EXPECT_FALSE(input->GetEventFlags()[6]) << "the blow-off's trigger is cleared";
            EXPECT_GE(input->GetTurbo()->blowOffLevel, 0.0f);
            EXPECT_LE(input->GetTurbo()->blowOffLevel, 1.0f);
        }
    }
}

// The provider holds one pending collision and replaces it when a new impulse is at least as
// large. With 30 then 10 the first stays; with 20 then 20 the second takes over.
TEST_F(SoundFeed, OfTwoCollisionsInAFrameTheLargerImpulseIsSentAndATieSendsTheLater)
{
    CXR_SoundComponent* sound = StartSounds();
    SoundInputProvider provider(m_car, 1);
    provider.Attach();
    SoundInput* input = sound->GetInput();
    auto report = [](float impulse, float x) {
        Physics::CollisionReport r;
        r.impulse = impulse;
        // The x coordinate marks which report was sent: 1 for the first, 2 for the second. The
        // impulses alone could not tell them apart in a tie.
        r.worldPoint = {x, 0.0f, 0.0f};
        return r;
    };
    struct Row {
        float first, second;
        float sentImpulse, sentX;
    };
    const Row rows[] = {{30.0f, 10.0f, 30.0f, 1.0f}, {10.0f, 30.0f, 30.0f, 2.0f}, {20.0f, 20.0f, 20.0f, 2.0f}};
    for (const Row& row : rows) {
        input->SetEventFlag(kEventCollision, true);
        provider.OnCollision(report(row.first, 1.0f));
        provider.OnCollision(report(row.second, 2.0f));
        provider.Update(GetRaceCycleLength());
        ASSERT_EQ(input->GetCollisionCount(), 1);
        EXPECT_FLOAT_EQ(input->GetCollision(0)->intensity, row.sentImpulse);
        EXPECT_FLOAT_EQ(input->GetCollision(0)->position[0], row.sentX);
        EXPECT_FALSE(input->GetEventFlags()[0]) << "the collision's trigger is cleared";
    }
    // A frame without a collision sends none.
    input->SetEventFlag(kEventCollision, true);
    provider.Update(GetRaceCycleLength());
    EXPECT_EQ(input->GetCollisionCount(), 0);
}

// Each call adds only the largest value of its array, and the sum waits in the provider until the
// trigger lets it out.
TEST_F(SoundFeed, TheLoosePanelsLargestValuesAddUpAndAreSentLimitedToOne)
{
    CXR_SoundComponent* sound = StartSounds();
    ASSERT_NE(sound->GetDamage(), nullptr) << "the sample car's sounds have a damage member";
    SoundInputProvider provider(m_car, 1);
    provider.Attach();
    SoundInput* input = sound->GetInput();
    const float parts[] = {0.2f, 0.7f};
    provider.AddLargestValue(parts, 2);
    // The largest of 0.2 and 0.7 is added, not their sum of 0.9.
    EXPECT_FLOAT_EQ(provider.GetPendingValue(), 0.7f);
    provider.OnStepped(); // the sample car has no loose panels of those names: adds 0
    EXPECT_FLOAT_EQ(provider.GetPendingValue(), 0.7f);
    input->SetEventFlag(kEventDamageLevel, false);
    provider.Update(GetRaceCycleLength());
    EXPECT_FLOAT_EQ(provider.GetPendingValue(), 0.7f) << "kept while the trigger is clear";
    provider.AddLargestValue(parts, 2);
    input->SetEventFlag(kEventDamageLevel, true);
    provider.Update(GetRaceCycleLength());
    // Two calls have added 0.7 each, so 1.4 is pending and 1 is sent. The limit applies on
    // sending, and the pending value then starts again from 0.
    EXPECT_FLOAT_EQ(*input->GetDamageLevel(), 1.0f);
    EXPECT_EQ(provider.GetPendingValue(), 0.0f);
    EXPECT_FALSE(input->GetEventFlags()[8]);
}

TEST_F(SoundFeed, TheCodriverVoiceProviderExistsOnlyWithTheVoiceOn)
{
    StartSounds();
    SoundInputProvider with(m_car, 1);
    EXPECT_NE(with.GetCodriverProvider(), nullptr);
}

TEST_F(SoundFeed, WithTheVoiceOffThereIsNoCodriverProvider)
{
    // The voice is switched off before the provider is built, because the constructor decides
    // whether there is a codriver provider.
    SwitchVoiceOff();
    StartSounds();
    SoundInputProvider without(m_car, 1);
    EXPECT_EQ(without.GetCodriverProvider(), nullptr);
    without.Attach();
    without.Update(GetRaceCycleLength()); // nothing to update, nothing missed
}

TEST_F(SoundFeed, ACarWithoutADamageComponentGetsNoCollisionObserver)
{
    StartSounds();
    {
        SoundInputProvider without(m_car, 1);
        EXPECT_EQ(without.GetCollisionObserver(), nullptr);
    }
    // The sample car's impacts are the generic collision sounds: with its damage it hears them.
    ASSERT_NE(static_cast<CXR_SoundComponent*>(m_car->GetComponent(CXR_BaseVehicle::kSlotSound))->GetCollisions(), nullptr);
    GiveDamage();
    SoundInputProvider withDamage(m_car, 1);
    EXPECT_NE(withDamage.GetCollisionObserver(), nullptr);
}

// StartSounds is left out on purpose: Attach and Update have to run through without a sound
// component to write to.
TEST_F(SoundFeed, NothingIsWrittenWithoutASoundComponent)
{
    SoundInputProvider provider(m_car, 1);
    provider.Attach();
    provider.Update(GetRaceCycleLength());
    EXPECT_EQ(provider.GetCodriverProvider(), nullptr);
}

TEST_F(SoundFeed, TheBackfireObserverHearsTheExhaustWhenTheEngineHasBackfireSounds)
{
    CXR_SoundComponent* sound = StartSounds();
    ASSERT_TRUE(sound->HasEngineExhaustSounds());
    SoundInputProvider provider(m_car, 1);
    provider.Attach();
    SoundInput* input = sound->GetInput();
    // A bang of the exhaust (a shift's, at any engine speed) reaches the engine block once,
    // clearing its trigger.
    Physics::Engine::Properties bangs = m_chassis->GetEngine().GetProperties();
    // With no lower limit on the revs, an idling engine can bang too, and the test need not drive
    // the car up to speed.
    bangs.fBackfireMinRpm = 0.0f;
    ASSERT_TRUE(m_chassis->GetEngine().SetProperties(bangs));
    // Marks a bang as waiting instead of changing gear. A physics step then has to hand it on, so
    // the loop below steps the car and allows it up to five frames.
    m_chassis->GetEngine().m_backfirePending = true;
    input->SetEventFlag(kEventExhaustPop, true);
    bool popped = false;
    for (int i = 0; i < 5 && !popped; ++i) {
        Step();
        provider.Update(GetRaceCycleLength());
        popped = input->GetEngineState()->exhaustPop;
    }
    ASSERT_TRUE(popped) << "the exhaust's bang reached the engine block";
    EXPECT_FALSE(input->GetEventFlags()[4]);
    Step();
    provider.Update(GetRaceCycleLength());
    EXPECT_TRUE(input->GetEngineState()->exhaustPop) << "the last value while the trigger stays clear";
    // Setting the trigger again without a new bang makes the provider write false over the old
    // value.
    input->SetEventFlag(kEventExhaustPop, true);
    Step();
    provider.Update(GetRaceCycleLength());
    EXPECT_FALSE(input->GetEngineState()->exhaustPop) << "one bang, one pop";
}

// Zones are chosen by a point ahead of the car, about 100 m going by the distances below: at 380 m
// it lies at 480 m, still before the zone at 500 m, and at 420 m it lies at 520 m, inside it.
TEST_F(SoundFeed, TheCarTakesItsStageZonesReverbByStageDistanceAndNoneSwitchesItOff)
{
    StartSounds();
    CXR_SoundManager::GetInstance()->SetReverbAvailable(true);
    WriteXml("Zones.xml", R"(<R><Reverb type="Plain" distance="0"/><Reverb type="NONE" distance="500"/></R>)");
    const uint32_t options = GetXmlManager()->GetOptions();
    // The file just written is plain XML, so parsing is switched on for this load only and the
    // earlier options are put back afterwards.
    GetXmlManager()->SetOptions(options | CXR_XmlMng::kOptionParseXml);
    SfxReverbController reverb;
    ASSERT_TRUE(reverb.LoadPresets("Zones.xml"));
    GetXmlManager()->SetOptions(options);
    // A straight line up +z from the origin, 1 km long, a sample every 2 m: the zones are met
    // by stage distance, counted from where the car is put on it.
    constexpr int kSamples = 501;
    std::vector<CXR_SplineInfo> samples(kSamples);
    for (int i = 0; i < kSamples; ++i) {
        samples[size_t(i)].m_vPosition = {0.0f, 0.0f, 2.0f * float(i)};
        // Sample 0 has 1000 m to go and sample 500, at z = 1000, has 0. That is why a 1 km line at
        // 2 m spacing takes 501 samples.
        samples[size_t(i)].m_fDistanceToEnd = 1000.0f - 2.0f * float(i);
        samples[size_t(i)].m_fLeftWidth = samples[size_t(i)].m_fRightWidth = 10.0f;
    }
    CXR_SampledSpline line;
    line.Assign(samples.data(), kSamples, 1000.0f, false);
    CXR_PlayComponent play;
    play.Init(&line, nullptr, 1, {0.0f, 0.0f, 0.0f}, nullptr);
    play.ResetAll(1000.0f, 0, 0);
    play.BindSplines({0.0f, 0.0f, 0.0f});
    // The car's own component is kept so that it can be put back at the end.
    CXR_PlayComponent* own = m_car->GetPlayComponent();
    m_car->SetPlayComponent(&play);
    SoundInputProvider provider(m_car, 1);
    provider.Attach();
    Frame(provider);
    EXPECT_FALSE(m_device.IsReverbOn()) << "no zones handed to the car";
    m_car->SetReverbController(&reverb);
    Frame(provider);
    EXPECT_TRUE(m_device.IsReverbOn());
    EXPECT_EQ(m_device.GetReverbPreset(), ZUN::CObjectId("Plain").Get64()) << "from the start";
    play.BindSplines({0.0f, 0.0f, 380.0f}); // put there without a race step moving it back
    provider.Update(GetRaceCycleLength());
    EXPECT_TRUE(m_device.IsReverbOn()) << "380 m in, the probe short of 500 m";
    play.BindSplines({0.0f, 0.0f, 420.0f}); // put there without a race step moving it back
    provider.Update(GetRaceCycleLength());
    // The tolerance equals the spacing of the samples, 2 m.
    EXPECT_NEAR(play.GetStageDistance(), 420.0f, 2.0f);
    EXPECT_FALSE(m_device.IsReverbOn()) << "\"NONE\" from 400 m into the stage";
    // The controller and the play component are locals of this test, while the car belongs to the
    // fixture and outlives them. Both pointers are withdrawn before the objects go.
    m_car->SetReverbController(nullptr);
    m_car->SetPlayComponent(own);
}

// The race tells what of a car's sound data its car can never drive, by file and key, when
// the car's sounds are attached; the sample as shipped has nothing to tell.
struct SoundDataCase {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    const char* file; // in the sound folder; null leaves the installation as it is
    // This text has to occur in the file, or the edit fails and the case stops. It is not read
    // when the file is null.
    const char* from;
    const char* to;
    bool fitTurbo;
    const char* told; // the start of the one line told, or null for none
};

class SoundDataAgainstCar : public SoundFeed, public ::testing::WithParamInterface<SoundDataCase> {
protected:
    // Static because the sink takes a plain function, which has no object to write to. The lines
    // therefore go into a static list shared by all cases.
    static void Hear(const char* source, const std::string& text) { s_heard.push_back(std::string(source) + ": " + text); }
    static std::vector<std::string> s_heard;
};
std::vector<std::string> SoundDataAgainstCar::s_heard;

TEST_P(SoundDataAgainstCar, IsToldByFileAndKeyWhenTheCarsSoundsAreAttached)
{
    const SoundDataCase& c = GetParam();
    if (c.file) ASSERT_TRUE(EditSfx(c.file, c.from, c.to)) << c.file << " has no " << c.from;
    if (c.fitTurbo) {
        Physics::Engine::Properties turbo = m_chassis->GetEngine().GetProperties();
        turbo.hasTurbo = true;
        ASSERT_TRUE(m_chassis->GetEngine().SetProperties(turbo));
    }
    StartSounds();
    // Drops what earlier cases left in the shared list. The receiver is installed only after the
    // sounds have started, so reports made while loading are not counted.
    s_heard.clear();
    const ReportSink::Receiver before = ReportSink::GetReceiver();
    ReportSink::SetReceiver(&Hear);
    SoundInputProvider provider(m_car, 1);
    provider.Attach();
    // Put back before the first check, since a failed assertion returns at once and would leave
    // this receiver in place for later tests.
    ReportSink::SetReceiver(before);
    if (!c.told) {
        // The text after the check is evaluated only when it fails, so front() is never called on
        // an empty list.
        EXPECT_TRUE(s_heard.empty()) << s_heard.front();
        return;
    }
    ASSERT_EQ(s_heard.size(), 1u) << (s_heard.empty() ? "nothing told" : s_heard.back());
    // rfind with position 0 finds the text only at the very start, making this a prefix check. The
    // rest of the line may be worded freely.
    EXPECT_EQ(s_heard[0].rfind(std::string("car sound: ") + c.told, 0), 0u) << s_heard[0];
}

// The turbine cases use the same edit with and without a turbo, so only the car differs. A release
// threshold of 0 is told just as -15 is. The two-line text of the heard loop singles out the high
// loop, as the hold key alone would not say which wave form is meant.
INSTANTIATE_TEST_SUITE_P(
    SampleCar, SoundDataAgainstCar,
    ::testing::Values(
        SoundDataCase{"AsShipped", nullptr, nullptr, nullptr, false, nullptr},
        SoundDataCase{"TurbineWithoutTurbo", "Scripts/Cars/TestCar.car", "szTurbineScript NONE",
                      "szTurbineScript Sfx\\Scripts\\Turbo\\TestCar.tur", false,
                      "Sfx\\Scripts\\Cars\\TestCar.car: szTurbineScript: "},
        SoundDataCase{"TurbineWithTurbo", "Scripts/Cars/TestCar.car", "szTurbineScript NONE",
                      "szTurbineScript Sfx\\Scripts\\Turbo\\TestCar.tur", true, nullptr},
        SoundDataCase{"AntiLagWithoutTurbo", "Scripts/Engine/TestCar.eng", "bAntilagActive 0", "bAntilagActive 1",
                      false, "Sfx\\Scripts\\Engine\\TestCar.eng: bAntilagActive: "},
        SoundDataCase{"BackfireReleaseBelowZero", "Scripts/Engine/TestCar.eng", "fReleaseTreshold 15",
                      "fReleaseTreshold -15", false, "Sfx\\Scripts\\Engine\\TestCar.eng: fReleaseTreshold: -15 "},
        SoundDataCase{"BackfireReleaseAtZero", "Scripts/Engine/TestCar.eng", "fReleaseTreshold 15",
                      "fReleaseTreshold 0", false, "Sfx\\Scripts\\Engine\\TestCar.eng: fReleaseTreshold: 0 "},
        // The high loop, heard to the end of its curve at 7,000, let stop there.
        SoundDataCase{"HeardLoopStopsBelowOverRevving", "Scripts/Engine/TestCar.eng",
                      "fWaveFormGainPoint7Y 1\niWaveFormHighFreqHold 1", "fWaveFormGainPoint7Y 1\niWaveFormHighFreqHold 0",
                      false, "Sfx\\Scripts\\Engine\\TestCar.eng: iWaveFormHighFreqHold (wave form 4): "},
        // The idle loop has faded out by the end of its curve: it may stop there.
        SoundDataCase{"SilentLoopStopsAtItsEnd", "Scripts/Engine/TestCar.eng", "iWaveFormHighFreqHold 1",
                      "iWaveFormHighFreqHold 0", false, nullptr}),
    [](const ::testing::TestParamInfo<SoundDataCase>& info) { return std::string(info.param.name); });

} // namespace
