// The damage a car carries: saved under its member names, and never leaving an observer
// linked to a record that is gone.
#include "game/gamedata/damage/VehicleDamages.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct CountingObserver : GameData::VehicleDamages::DamageObserver {
    void OnDamageChanged(GameData::VehicleDamages&) override { ++calls; }
    int calls = 0;
};

} // namespace

TEST(VehicleDamages, DestroyingTheRecordUnlinksEverySubscriber)
{
    CountingObserver first, second;
    SubscriberHelper<GameData::VehicleDamages::DamageObserver> a(&first), b(&second);
    {
        auto damages = std::make_unique<GameData::VehicleDamages>();
        ASSERT_TRUE(a.SetPublisher(&damages->GetObservers()));
        ASSERT_TRUE(b.SetPublisher(&damages->GetObservers()));
        damages->GetObservers().NotifyAll(&GameData::VehicleDamages::DamageObserver::OnDamageChanged, *damages);
        EXPECT_EQ(first.calls + second.calls, 2);

        GameData::VehicleDamages copy(*damages);
        EXPECT_EQ(copy.GetObservers().Count(), 0u) << "a copy has no observers of its own";
    }
    EXPECT_EQ(a.GetPublisher(), nullptr);
    EXPECT_EQ(b.GetPublisher(), nullptr);
}

TEST(VehicleDamages, RegistersItsFourSavedMembersInOrder)
{
    ZUN::Metadata::Class* cls = ZUN::Metadata::FindClass("GameData::VehicleDamages");
    ASSERT_NE(cls, nullptr);
    ASSERT_EQ(cls->GetPropertyCount(), 4u);
    const char* names[] = {"PenaltyTime", "InitialDamages", "DirtLevel", "DeformationLevel"};
    for (size_t i = 0; i < 4; ++i) EXPECT_STREQ(cls->GetPropertyAt(i)->szName, names[i]);

    GameData::VehicleDamages damages;
    damages.m_aDeformationLevel.PushBack(ZUN::GVector3{});
    damages.m_aDeformationLevel.PushBack(ZUN::GVector3{});
    const ZUN::Metadata::Property* deformation = cls->FindProperty("DeformationLevel");
    EXPECT_EQ(deformation->eType, ZUN::Metadata::kTypeVector);
    EXPECT_EQ(deformation->GetElementCount(&damages), 2u);
}
