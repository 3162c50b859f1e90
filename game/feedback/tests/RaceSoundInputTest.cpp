// The race's own sound inputs: the vehicle manager builds a local car's sound input from the
// installed builder at the race start and feeds it every race frame; the race's sound
// listener follows the race's camera and the car it follows.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "game/audio/CarEngineSound.h"
#include "game/audio/SoundComponent.h"
#include "game/audio/SoundManager.h"
#include "game/feedback/RaceSoundListenerProvider.h"
#include "game/feedback/SoundInputProvider.h"
#include "game/feedback/SoundInputProviderBuilder.h"
#include "game/feedback/tests/FeedbackTestSupport.h"
#include "libs/cameralib/core/CameraMng.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/RaceFlow.h"
#include "libs/gamelib/SoundInputBuilder.h"
#include "libs/genericlib/Memory.h"

namespace {

using namespace VehicleSound;

class RaceSoundInputs : public FeedbackTest::SampleCar {
protected:
    void SetUp() override
    {
        m_before = RaceConstruction::SoundInputBuilder::GetInstalled();
        SoundInputProviderBuilder::InstallDefault();
        FeedbackTest::SampleCar::SetUp();
    }
    void TearDown() override
    {
        FeedbackTest::SampleCar::TearDown();
        RaceConstruction::SoundInputBuilder::Install(m_before);
    }
    CXR_BaseVehicleManager* Manager() const { return m_race->race->GetVehicleManager(); }
    // A race frame as the game runs it: the fixed step, then the race's frame update.
    void Frame()
    {
        Step();
        m_race->race->Update(0, GetRaceCycleLength(), GetRaceCycleLength());
    }

    RaceConstruction::SoundInputBuilder* m_before = nullptr;
};

// The program's builder, counting the race sound set-ups it is asked for.
class CountingBuilder : public SoundInputProviderBuilder {
public:
    void SetupRaceSounds(CXR_BaseVehicle* const* vehicles, size_t count, const char* environmentScript,
                         const CXR_SampledSpline* trackSpline, bool wet) override
    {
        ++setups;
        SoundInputProviderBuilder::SetupRaceSounds(vehicles, count, environmentScript, trackSpline, wet);
    }
    ISoundInputProvider* CreateListener(CAbsRace* race) override
    {
        ++listeners;
        return SoundInputProviderBuilder::CreateListener(race);
    }
    int setups = 0;
    int listeners = 0;
};

// A race camera manager as the listener sees it: one target it follows and the type of
// the camera it shows.
class FollowingCameras : public cameralib::CXR_CameraMng {
public:
    cameralib::CXR_BaseTarget* GetCurrentTarget() override { return current; }
    int GetMode() const override { return mode; }
    cameralib::CXR_BaseTarget* current = nullptr;
    int mode = 0;
};

// The race's listener and cameras; the race's camera manager is taken back before the race
// goes (the car owns its camera target).
class RaceSoundListenerFeed : public RaceSoundInputs {
protected:
    void TearDown() override
    {
        if (m_race) m_race->race->SetCameraManager(nullptr);
        RaceSoundInputs::TearDown();
    }

    FollowingCameras m_cameras;
    cameralib::CXR_BaseTarget m_otherTarget;
};

// The race's own flow, as the game builds it, with something of the frame's flow work after
// it: what a race state's camera element does when it switches cameras in the frame.
class FlowWithWork : public RaceFlow {
public:
    static RaceFlow::Builder s_inner;
    static std::function<void()> s_work;
    static RaceFlow* Build(CAbsRace& race, const ZUN::CObjectId& mode)
    {
        RaceFlow* inner = s_inner ? s_inner(race, mode) : nullptr;
        auto* flow = MemNew<FlowWithWork>();
        if (flow) flow->m_pInner = inner;
        else MemDeleteObject(inner);
        return flow;
    }
    ~FlowWithWork() override { MemDeleteObject(m_pInner); }
    void Restart() override
    {
        if (m_pInner) m_pInner->Restart();
    }
    void ChangeStateById(const ZUN::CObjectId& id) override
    {
        if (m_pInner) m_pInner->ChangeStateById(id);
    }
    int GetCurrentStateType() const override { return m_pInner ? m_pInner->GetCurrentStateType() : 0; }
    AbsSemaphoreRaceState* GetSemaphoreState() const override { return m_pInner ? m_pInner->GetSemaphoreState() : nullptr; }
    void PrePhysicsUpdate(const RaceStepContext& context) override
    {
        if (m_pInner) m_pInner->PrePhysicsUpdate(context);
    }
    void Update(float dt) override
    {
        if (m_pInner) m_pInner->Update(dt);
        if (s_work) s_work();
    }
    void Shutdown(CAbsRace* race) override
    {
        if (m_pInner) m_pInner->Shutdown(race);
    }

private:
    RaceFlow* m_pInner = nullptr;
};
RaceFlow::Builder FlowWithWork::s_inner = nullptr;
std::function<void()> FlowWithWork::s_work;

// The listener fed through a race whose flow switches cameras in the frame.
class RaceSoundListenerSwitch : public RaceSoundListenerFeed {
protected:
    void SetUp() override
    {
        FlowWithWork::s_inner = RaceFlow::GetBuilder();
        RaceFlow::SetBuilder(&FlowWithWork::Build);
        RaceSoundListenerFeed::SetUp();
    }
    void TearDown() override
    {
        RaceSoundListenerFeed::TearDown();
        FlowWithWork::s_work = nullptr;
        RaceFlow::SetBuilder(FlowWithWork::s_inner);
    }
};

TEST_F(RaceSoundInputs, AStartedRaceFeedsTheLocalCarsSoundInputEveryFrame)
{
    EXPECT_EQ(Manager()->GetSoundInput(0), nullptr) << "a car without a sound gets no sound input";
    CXR_SoundComponent* sound = StartSounds();
    m_race->race->Start(1);
    auto* provider = dynamic_cast<SoundInputProvider*>(Manager()->GetSoundInput(0));
    ASSERT_NE(provider, nullptr) << "the restart built the sound input of the car that now has a sound";
    EXPECT_EQ(m_car->GetComponent(CXR_BaseVehicle::kSlotSoundInput), static_cast<void*>(Manager()->GetSoundInput(0)));
    EXPECT_NE(provider->GetWheelsFiller(), nullptr);
    EXPECT_GT(sound->GetInput()->GetEngineLimits()->maxRpm, 0.0f) << "the race start attached it";

    SoundInput* input = sound->GetInput();
    for (int i = 0; i < 20; ++i) {
        // Whatever the input held before is overwritten by this frame's feed.
        Transform stale = *input->GetTransform();
        stale.speed = -1.0f;
        stale.position[1] = 1.0e6f;
        input->SetTransform(stale);
        Frame();
        const Transform& motion = *input->GetTransform();
        ASSERT_FLOAT_EQ(motion.speed, m_chassis->m_fSpeed * 3.6f) << "frame " << i;
        ASSERT_FLOAT_EQ(motion.position[1], m_chassis->m_oReference.m_vPos.y) << "frame " << i;
        ASSERT_FLOAT_EQ(input->GetEngineState()->rpm, m_chassis->GetEngine().GetSpeed() * 9.549296f) << "frame " << i;
    }
    // A second start keeps the same input and attaches it again.
    m_race->race->Start(1);
    EXPECT_EQ(Manager()->GetSoundInput(0), provider);
}

TEST_F(RaceSoundInputs, ARemoteCarGetsNoSoundInputAndNoBuilderMeansNone)
{
    StartSounds();
    m_car->Remote = true;
    m_race->race->Start(1);
    EXPECT_EQ(Manager()->GetSoundInput(0), nullptr) << "a remote car's sounds are fed elsewhere";
    m_car->Remote = false;
    RaceConstruction::SoundInputBuilder::Install(nullptr);
    m_race->race->Start(1);
    EXPECT_EQ(Manager()->GetSoundInput(0), nullptr) << "without a builder no car gets one";
    EXPECT_EQ(m_car->GetComponent(CXR_BaseVehicle::kSlotSoundInput), nullptr);
    SoundInputProviderBuilder::InstallDefault();
    m_race->race->Start(1);
    EXPECT_NE(Manager()->GetSoundInput(0), nullptr);
}

TEST_F(RaceSoundInputs, TheRacesSoundSetUpGivesTheCarItsEngineSoundFromItsDataAndItsInput)
{
    // What the race does on the main thread once its cars exist (the sound library running).
    CXR_SoundManager* manager = StartManager();
    Manager()->SetupRaceSounds("");
    ASSERT_TRUE(Manager()->AreRaceSoundsSet());
    auto* sound = static_cast<CXR_SoundComponent*>(m_car->GetComponent(CXR_BaseVehicle::kSlotSound));
    ASSERT_NE(sound, nullptr) << "the car's vehicle sound is in slot 9";
    ASSERT_EQ(manager->GetRegisteredComponents().Count(), 1u);
    EXPECT_EQ(manager->GetRegisteredComponents()[0], sound) << "made by the game sound manager";
    EXPECT_TRUE(sound->m_bIsHighlighted) << "the local player's car is focused";
    ASSERT_NE(sound->m_poEngine, nullptr) << "\"TestCar\"'s engine sound from the vehicle binding";
    // Once per set of cars.
    Manager()->SetupRaceSounds("");
    EXPECT_EQ(m_car->GetComponent(CXR_BaseVehicle::kSlotSound), static_cast<void*>(sound));
    EXPECT_EQ(manager->GetRegisteredComponents().Count(), 1u);

    // The start builds the car's sound input, and the frames drive the engine sound.
    manager->SetRaceActive(true);
    m_race->race->Start(1);
    auto* provider = dynamic_cast<SoundInputProvider*>(Manager()->GetSoundInput(0));
    ASSERT_NE(provider, nullptr);
    EXPECT_FLOAT_EQ(sound->m_poEngine->vehicleMaxRpm, sound->GetInput()->GetEngineLimits()->maxRpm);
    float highest = 0.0f;
    for (int i = 0; i < 100; ++i) {
        Frame();
        manager->Update(GetRaceCycleLength(), false);
        highest = std::max(highest, sound->m_poEngine->soundRpm);
    }
    EXPECT_FLOAT_EQ(sound->GetInput()->GetEngineState()->rpm, m_chassis->GetEngine().GetSpeed() * 9.549296f);
    EXPECT_GT(highest, sound->m_poEngine->uiMinRpm) << "the engine sound follows the revs";

    // The race's end frees the sounds and empties the slot.
    m_race.reset();
    m_car = nullptr;
    EXPECT_EQ(manager->GetRegisteredComponents().Count(), 0u);
}

TEST_F(RaceSoundInputs, ASecondSoundSetUpChangesNothing)
{
    CountingBuilder builder;
    RaceConstruction::SoundInputBuilder::Install(&builder);
    CXR_SoundManager* manager = StartManager();
    Manager()->SetupRaceSounds("");
    ASSERT_EQ(builder.setups, 1);
    auto* sound = static_cast<CXR_SoundComponent*>(m_car->GetComponent(CXR_BaseVehicle::kSlotSound));
    ASSERT_NE(sound, nullptr);
    ISoundInputProvider* listener = Manager()->GetSoundListener();
    ASSERT_NE(listener, nullptr);
    // Another focus meanwhile: a second set-up would focus the player's car again.
    manager->SetFocusVehicleSound(nullptr, false);

    Manager()->SetupRaceSounds("Sfx\\Other.xml");
    EXPECT_EQ(builder.setups, 1) << "the builder is asked once per set of cars";
    EXPECT_EQ(builder.listeners, 1);
    EXPECT_EQ(Manager()->GetSoundListener(), listener);
    EXPECT_EQ(m_car->GetComponent(CXR_BaseVehicle::kSlotSound), static_cast<void*>(sound));
    EXPECT_EQ(manager->GetRegisteredComponents().Count(), 1u);
    EXPECT_EQ(manager->GetFocus(), nullptr);

    // The race's end releases the sounds; the builder is still asked only once.
    m_race.reset();
    m_car = nullptr;
    EXPECT_EQ(manager->GetRegisteredComponents().Count(), 0u);
    EXPECT_EQ(builder.setups, 1);
}

TEST_F(RaceSoundListenerFeed, TheListenerFollowsTheRaceCameraAndTheCarItFollowsEveryFrame)
{
    CXR_SoundManager* manager = StartManager();
    Manager()->SetupRaceSounds("");
    auto* listener = dynamic_cast<RaceSoundListenerProvider*>(Manager()->GetSoundListener());
    ASSERT_NE(listener, nullptr) << "the race sounds come with the race's listener";
    auto* sound = static_cast<CXR_SoundComponent*>(m_car->GetComponent(CXR_BaseVehicle::kSlotSound));
    ASSERT_NE(sound, nullptr);
    manager->SetRaceActive(true);
    m_race->race->Start(1);

    // A record no frame writes while the race has nothing to follow.
    RaceSoundListener::Input mark;
    mark.viewMode = 99;
    manager->SetListenerData(mark);
    Frame();
    EXPECT_EQ(manager->GetListener().GetInput().viewMode, 99) << "no camera manager: no listener update";
    m_race->race->SetCameraManager(&m_cameras);
    cameralib::CXR_BaseTarget* carTarget = MemNew<cameralib::CXR_BaseTarget>();
    ASSERT_NE(carTarget, nullptr);
    m_car->SetCameraTarget(carTarget);
    m_cameras.current = &m_otherTarget;
    Frame();
    EXPECT_EQ(manager->GetListener().GetInput().viewMode, 99) << "the camera follows no race car";

    m_cameras.current = carTarget;
    manager->SetFocusVehicleSound(nullptr, false);
    cameralib::CameraContext& view = m_cameras.GetContext();
    view.lookBack = true;
    for (int i = 0; i < 10; ++i) {
        view.position = {float(i), 2.0f, -5.0f};
        view.interest = {float(i), 2.0f, 5.0f};
        view.up = {0.0f, 1.0f, 0.0f};
        m_cameras.mode = 5 + (i % 3);
        Frame();
        const RaceSoundListener::Input& record = manager->GetListener().GetInput();
        ASSERT_EQ(record.cameraPosition.x, float(i)) << "frame " << i;
        ASSERT_FLOAT_EQ(record.cameraFront.z, 1.0f) << "frame " << i;
        ASSERT_EQ(record.cameraUp.y, 1.0f) << "frame " << i;
        const ZUN::GVector3& eyeVelocity = m_cameras.GetEyeVelocity();
        ASSERT_EQ(record.cameraVelocity.x, eyeVelocity.x) << "frame " << i;
        ASSERT_EQ(record.cameraVelocity.y, eyeVelocity.y) << "frame " << i;
        ASSERT_EQ(record.cameraVelocity.z, eyeVelocity.z) << "frame " << i;
        ASSERT_TRUE(record.lookingBack) << "frame " << i;
        ASSERT_EQ(record.viewMode, RaceSoundListenerProvider::GetListenerKind(m_cameras.mode)) << "frame " << i;
        ASSERT_EQ(record.carPosition.y, m_chassis->m_oReference.m_vPos.y) << "frame " << i;
        ASSERT_EQ(record.carPosition.z, m_chassis->m_oReference.m_vPos.z) << "frame " << i;
    }
    EXPECT_EQ(manager->GetFocus(), sound) << "the followed car's sound is the one heard up close";
    EXPECT_EQ(listener->GetCamera().type, m_cameras.mode) << "the camera the last frame showed";
}

// The frame's cameras are what is drawn; a camera switched later in the frame (by the race's
// flow here, by the pages and the pause as well) is drawn from the next frame's cameras on,
// and heard from there: never the new camera's kind at the old camera's place.
TEST_F(RaceSoundListenerSwitch, ACameraSwitchedByTheFlowIsHeardFromTheFrameThatDrawsIt)
{
    CXR_SoundManager* manager = StartManager();
    Manager()->SetupRaceSounds("");
    ASSERT_NE(Manager()->GetSoundListener(), nullptr);
    manager->SetRaceActive(true);
    m_race->race->Start(1);
    ASSERT_NE(dynamic_cast<FlowWithWork*>(m_race->race->GetRaceFlow()), nullptr) << "the race runs its flow";
    m_race->race->SetCameraManager(&m_cameras);
    cameralib::CXR_BaseTarget* carTarget = MemNew<cameralib::CXR_BaseTarget>();
    ASSERT_NE(carTarget, nullptr);
    m_car->SetCameraTarget(carTarget);
    m_cameras.current = carTarget;
    cameralib::CameraContext& view = m_cameras.GetContext();
    view.up = {0.0f, 1.0f, 0.0f};

    // The chase camera behind the car is drawn (type 3, heard as "outside far"); then the
    // flow switches to a trackside camera (type 0, heard at the camera itself), whose place
    // the next frame's cameras take.
    const ZUN::GVector3 chase{0.0f, 2.0f, -6.0f}, trackside{12.0f, 5.0f, 40.0f};
    view.position = chase;
    view.interest = {0.0f, 1.0f, 10.0f};
    m_cameras.mode = 3;
    Frame();
    const int chaseKind = RaceSoundListenerProvider::GetListenerKind(3);
    ASSERT_EQ(manager->GetListener().GetInput().viewMode, chaseKind);

    FlowWithWork::s_work = [&] { m_cameras.mode = 0; };
    Frame();
    FlowWithWork::s_work = nullptr;
    const RaceSoundListener::Input& switched = manager->GetListener().GetInput();
    EXPECT_EQ(switched.viewMode, chaseKind) << "the frame that switched still drew the chase camera";
    EXPECT_EQ(switched.cameraPosition.z, chase.z);

    view.position = trackside;
    Frame();
    const RaceSoundListener::Input& next = manager->GetListener().GetInput();
    EXPECT_EQ(next.viewMode, RaceSoundListenerProvider::GetListenerKind(0)) << "drawn and heard from here";
    EXPECT_EQ(next.cameraPosition.x, trackside.x);
    EXPECT_EQ(next.cameraPosition.z, trackside.z);
}

// A paused race's frames leave the listener where the last heard frame put it, in every
// pause kind; the running race places it again.
TEST_F(RaceSoundListenerFeed, APausedRaceLeavesTheListenerWhereItWas)
{
    CXR_SoundManager* manager = StartManager();
    Manager()->SetupRaceSounds("");
    manager->SetRaceActive(true);
    m_race->race->Start(1);
    m_race->race->SetCameraManager(&m_cameras);
    cameralib::CXR_BaseTarget* carTarget = MemNew<cameralib::CXR_BaseTarget>();
    ASSERT_NE(carTarget, nullptr);
    m_car->SetCameraTarget(carTarget);
    m_cameras.current = carTarget;
    m_cameras.mode = 3;
    RaceSoundListener::Input mark;
    mark.viewMode = 99;
    for (int kind : {CAbsRace::kPhasePaused, CAbsRace::kPhaseForcedPause}) {
        m_race->race->SetPaused(true, kind);
        manager->SetListenerData(mark);
        Frame();
        EXPECT_EQ(manager->GetListener().GetInput().viewMode, 99) << "pause kind " << kind;
        m_race->race->SetPaused(false, 0);
        Frame();
        EXPECT_EQ(manager->GetListener().GetInput().viewMode, RaceSoundListenerProvider::GetListenerKind(3))
            << "after pause kind " << kind;
    }
}

TEST_F(RaceSoundInputs, WithoutABuilderTheRaceMakesNoSounds)
{
    RaceConstruction::SoundInputBuilder::Install(nullptr);
    StartManager();
    Manager()->SetupRaceSounds("");
    EXPECT_FALSE(Manager()->AreRaceSoundsSet());
    EXPECT_EQ(m_car->GetComponent(CXR_BaseVehicle::kSlotSound), nullptr);
    EXPECT_EQ(CXR_SoundManager::GetInstance()->GetRegisteredComponents().Count(), 0u);
}

} // namespace
