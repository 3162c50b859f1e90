// The race's own sound inputs: the vehicle manager builds a local car's sound input from the
// installed builder at the race start and feeds it every race frame.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/audio/CarEngineSound.h"
#include "game/audio/SoundComponent.h"
#include "game/audio/SoundManager.h"
#include "game/feedback/SoundInputProvider.h"
#include "game/feedback/SoundInputProviderBuilder.h"
#include "game/feedback/tests/FeedbackTestSupport.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/SoundInputBuilder.h"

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
