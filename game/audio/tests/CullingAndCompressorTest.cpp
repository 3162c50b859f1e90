// The culling of far cars and the distance compressor, on member-less components.
#include "game/audio/AudioCompressor.h"
#include "game/audio/tests/AudioTestSupport.h"

namespace {

class CullingTest : public AudioTest::Fixture {
protected:
    // `count` cars along x at the given distances from the focused car at the origin.
    std::vector<CXR_SoundComponent*> Cars(CXR_SoundManager* manager, const std::vector<float>& distances)
    {
        // The order of creation is the car's index in the manager's cull arrays, so cars[i] and
        // m_iCullVehicles[i] speak of the same car.
        std::vector<CXR_SoundComponent*> cars;
        for (float d : distances) {
            CXR_SoundComponent* car = manager->CreateVehicleSound(4);
            Place(car, d, 0, 0);
            cars.push_back(car);
        }
        // The first car takes the focus, so the first distance must be 0 for the others to be true
        // distances from it.
        manager->SetFocusVehicleSound(cars[0], false);
        return cars;
    }
    // Hands over a fresh set of flags with one raised, so nothing from an earlier call is carried
    // along.
    static void SetFlag(CXR_SoundComponent* car, int flag)
    {
        VehicleSound::VehicleFlags flags;
        flags.flags[flag] = true;
        car->GetInput()->SetVehicleFlags(flags);
    }
};

TEST_F(CullingTest, TheTenNearestCarsWithinRangeAreAudibleTheRestCulled)
{
    CXR_SoundManager* manager = StartManager();
    // Registered out of order: the nearest ten win, not the first ten.
    auto cars = Cars(manager, {0, 150, 20, 190, 30, 40, 199, 50, 60, 70, 80, 90});
    manager->CullVehicleSounds();
    // The two culled cars stand at 190 and 199, both inside the range of 200, so it is the limit
    // of ten that removes them. The focused car at 0 takes one of the ten places, and 150 is the
    // last to get in.
    const bool culled[] = {false, false, false, true, false, false, true, false, false, false, false, false};
    int audible = 0;
    for (size_t i = 0; i < cars.size(); ++i) {
        EXPECT_EQ(cars[i]->m_bCulled, culled[i]) << i;
        // The states are 1 for culled and 2 for audible. A slot without a car stays at 0.
        EXPECT_EQ(manager->m_iCullVehicles[i], culled[i] ? 1 : 2) << i;
        audible += culled[i] ? 0 : 1;
    }
    EXPECT_EQ(audible, 10);
    for (int i = 12; i < CXR_SoundManager::kMaxVehicles; ++i) EXPECT_EQ(manager->m_iCullVehicles[i], 0) << i;
}

TEST_F(CullingTest, TheThirdOrFourthFlagCullsEvenTheNearestAndDoesNotCount)
{
    for (int flag : {2, 3}) {
        SCOPED_TRACE(flag);
        CXR_SoundManager* manager = StartManager();
        // Without the flagged car eleven remain, at 0 and at 10 to 100. The ten nearest end at 90,
        // which is cars[10], and 100 is one too many. Had the flagged car counted, 90 would have
        // been culled as well.
        auto cars = Cars(manager, {0, 1, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100});
        SetFlag(cars[1], flag);
        manager->CullVehicleSounds();
        EXPECT_TRUE(cars[1]->m_bCulled);
        EXPECT_FALSE(cars[10]->m_bCulled) << "the flagged car left its place to the tenth";
        EXPECT_TRUE(cars[11]->m_bCulled);
        // Both managers are shut down in every round, so the cars of one flag are not still
        // registered and competing for places in the next.
        CXR_SoundManager::DestroyInstance();
        CXR_AudioManager::ShutdownManager();
    }
    for (int flag : {0, 1, 4}) {
        CXR_SoundManager* manager = StartManager();
        auto cars = Cars(manager, {0, 1});
        SetFlag(cars[1], flag);
        manager->CullVehicleSounds();
        EXPECT_FALSE(cars[1]->m_bCulled) << flag;
        CXR_SoundManager::DestroyInstance();
        CXR_AudioManager::ShutdownManager();
    }
}

TEST_F(CullingTest, ACarBeyondTheRangeIsCulledAndAnUnchangedStateCallsNothing)
{
    CXR_SoundManager* manager = StartManager();
    auto cars = Cars(manager, {0, 250, 200});
    manager->CullVehicleSounds();
    EXPECT_TRUE(cars[1]->m_bCulled);
    EXPECT_FALSE(cars[2]->m_bCulled) << "at the range exactly still audible";
    // Flip the flags by hand: a second pass with the same states must leave them alone.
    cars[1]->m_bCulled = false;
    cars[2]->m_bCulled = true;
    manager->CullVehicleSounds();
    EXPECT_FALSE(cars[1]->m_bCulled);
    EXPECT_TRUE(cars[2]->m_bCulled);
    // A change calls again.
    Place(cars[1], 5, 0, 0);
    manager->CullVehicleSounds();
    EXPECT_FALSE(cars[1]->m_bCulled);
    // The flag alone would prove nothing, as it was already set to false by hand. The two arrays
    // show the real change: culled in the previous pass, audible in this one.
    EXPECT_EQ(manager->m_iCullVehiclesOld[1], 1);
    EXPECT_EQ(manager->m_iCullVehicles[1], 2);
}

TEST_F(CullingTest, WithoutAFocusNothingIsCulled)
{
    CXR_SoundManager* manager = StartManager();
    CXR_SoundComponent* far = manager->CreateVehicleSound(4);
    // At 1000 the car is far outside the range, yet with no focused car to measure from the pass
    // gives it no state at all: its entry stays 0, neither culled nor audible.
    Place(far, 1000, 0, 0);
    manager->CullVehicleSounds();
    EXPECT_FALSE(far->m_bCulled);
    EXPECT_EQ(manager->m_iCullVehicles[0], 0);
}

class CompressorTest : public AudioTest::Fixture {};

TEST_F(CompressorTest, NearCarsGetABoostOverTheBaseAndTheFocusStaysWhole)
{
    struct Case {
        float sum;
        float distance;
        float expected;
    };
    // The result is a base set by the sum plus a boost for nearness. The base is 0.4 for sums up
    // to 0.5 and 0.25 from 0.8 on. The boost is 0.5 at distance 4 or less, 0.25 at 8 and gone at
    // 13. So sum 0.1 at 8 gives 0.4 + 0.25 = 0.65, and sum 2 at 2 gives 0.25 + 0.5 = 0.75.
    const Case cases[] = {{0.1f, 4, 0.9f}, {0.1f, 8, 0.65f}, {0.1f, 13, 0.4f}, {0.1f, 2, 0.9f},
                          {2.0f, 2, 0.75f}, {2.0f, 20, 0.25f}, {0.5f, 20, 0.4f}, {0.8f, 20, 0.25f}};
    CXR_SoundManager* manager = StartManager();
    CXR_SoundComponent* focus = manager->CreateVehicleSound(4);
    CXR_SoundComponent* other = manager->CreateVehicleSound(4);
    manager->SetFocusVehicleSound(focus, false);
    CXR_AudioCompressor compressor;
    ASSERT_TRUE(compressor.AddVehicleSound(focus));
    ASSERT_TRUE(compressor.AddVehicleSound(other));
    for (const Case& c : cases) {
        Place(other, 0, 0, c.distance); // the listener is at the origin
        // The sum is set directly and Accumulate is not called, so base and boost can be varied
        // apart from each other.
        compressor.SetSum(c.sum);
        compressor.Apply();
        EXPECT_NEAR(other->m_fLimiterAttenuator, c.expected, 1e-5f) << c.sum << " at " << c.distance;
        EXPECT_FLOAT_EQ(focus->m_fLimiterAttenuator, 1.0f);
    }
}

TEST_F(CompressorTest, TheSumCountsInverseDistancesOfUnfocusedCarsAndOffGivesFull)
{
    CXR_SoundManager* manager = StartManager();
    CXR_SoundComponent* focus = manager->CreateVehicleSound(4);
    CXR_SoundComponent* a = manager->CreateVehicleSound(4);
    CXR_SoundComponent* b = manager->CreateVehicleSound(4);
    CXR_SoundComponent* atEar = manager->CreateVehicleSound(4);
    manager->SetFocusVehicleSound(focus, false);
    m_device.GetListener()->SetPosition(0, 0, 10);
    Place(focus, 0, 0, 11);
    Place(a, 0, 0, 12);
    Place(b, 0, 0, 15);
    Place(atEar, 0, 0, 10);
    CXR_AudioCompressor compressor;
    for (CXR_SoundComponent* c : {focus, a, b, atEar}) compressor.AddVehicleSound(c);
    ASSERT_TRUE(compressor.Accumulate());
    // Measured from the listener at z 10, the cars at 12 and 15 add 1/2 and 1/5. The focused car
    // at distance 1 would add a whole 1 but is left out, and the car at distance 0 adds nothing,
    // which avoids a division by zero.
    EXPECT_NEAR(compressor.GetSum(), 0.5f + 0.2f, 1e-6f);

    soundLib::AudioCompressorProperties off;
    off.m_bEnabled = false;
    compressor.SetProperties(off);
    // Set to a value other than 1 beforehand, so that the check shows Apply writing full gain when
    // switched off and not just leaving the cars alone.
    a->m_fLimiterAttenuator = 0.1f;
    EXPECT_FALSE(compressor.Accumulate());
    compressor.Apply();
    for (CXR_SoundComponent* c : {focus, a, b, atEar}) EXPECT_FLOAT_EQ(c->m_fLimiterAttenuator, 1.0f);
}

TEST(AudioCompressor, HoldsThirtyFiveSlotsAndResetEmptiesThem)
{
    CXR_AudioCompressor compressor;
    // The slots only store the pointer here, so an address with no object behind it will do. It
    // must not be null, since null marks an empty slot. The same pointer is accepted again and
    // again: duplicates are not filtered.
    auto* fake = reinterpret_cast<CXR_SoundComponent*>(uintptr_t(16));
    for (int i = 0; i < CXR_AudioCompressor::kSlots; ++i) ASSERT_TRUE(compressor.AddVehicleSound(fake)) << i;
    EXPECT_FALSE(compressor.AddVehicleSound(fake));
    compressor.Reset();
    EXPECT_EQ(compressor.GetSlot(0), nullptr);
    EXPECT_TRUE(compressor.AddVehicleSound(fake));
    // Clears the made-up pointer from the slots before the compressor is destroyed.
    compressor.Reset();
}

} // namespace
