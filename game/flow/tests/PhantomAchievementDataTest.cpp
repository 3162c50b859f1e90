// What the achievements read of the ghost module.
#include <gtest/gtest.h>

#include "game/flow/modules/DefaultPhantomModule.h"

TEST(PhantomAchievementData, IsRegisteredWithItsOneFlag)
{
    const ZUN::Metadata::Class* cls = ZUN::Metadata::FindClass("PhantomModule_AchievementData");
    ASSERT_NE(cls, nullptr) << "registered before the program starts";
    // Fatal on a mismatch, because the next lines read property 0.
    ASSERT_EQ(cls->GetPropertyCount(), 1);
    const ZUN::Metadata::Property* flag = cls->GetPropertyAt(0);
    EXPECT_STREQ(flag->szName, "m_bUsingOnlinePhantom");
    EXPECT_EQ(flag->eType, ZUN::Metadata::kTypeBoolean);
    DefaultPhantomModule::AchievementData data;
    // The text is written through the property's description, so reading the member afterwards
    // shows that the registered flag reaches the real field of the object.
    EXPECT_TRUE(flag->SetFromText(&data, 0, "true"));
    EXPECT_TRUE(data.m_bUsingOnlinePhantom);
}
