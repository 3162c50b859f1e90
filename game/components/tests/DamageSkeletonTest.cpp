// The vehicle's deformable skeleton seen through its damage component: one more damage
// level under the skeleton's id, and straightened when that level comes back as 0.
#include <gtest/gtest.h>

#include "game/components/DamageComponent.h"

namespace {

class Skeleton : public DamageSkeleton {
public:
    uint64_t GetId() const override { return ZUN::Hash64("DeformableSkeleton"); }
    float GetDamageLevel() const override { return level; }
    void ResetPoints() override
    {
        ++resets;
        level = 0.0f;
    }
    float level = 0.0f;
    int resets = 0;
};

const uint64_t kSkeleton = ZUN::Hash64("DeformableSkeleton");

} // namespace

TEST(DamageSkeleton, ItsDentsAreADamageLevelAndOnlyAStraightBodyIsCarriedOver)
{
    DamageComponent d;
    Skeleton skeleton;
    skeleton.level = 0.4f;
    EXPECT_FLOAT_EQ(d.GetDamageLevel(kSkeleton), 0.0f) << "no skeleton yet";
    d.SetDamages({{kSkeleton, 0.0f}});
    EXPECT_EQ(skeleton.resets, 0);

    d.SetSkeleton(&skeleton);
    EXPECT_FLOAT_EQ(d.GetDamageLevel(kSkeleton), 0.4f);
    d.SetDamages({{kSkeleton, 0.7f}});
    EXPECT_EQ(skeleton.resets, 0) << "dents are not made from saved data";
    EXPECT_FLOAT_EQ(d.GetDamageLevel(kSkeleton), 0.4f);
    d.SetDamages({{kSkeleton, 0.0f}});
    EXPECT_EQ(skeleton.resets, 1);
    EXPECT_FLOAT_EQ(d.GetDamageLevel(kSkeleton), 0.0f);
    d.SetSkeleton(nullptr);
}
