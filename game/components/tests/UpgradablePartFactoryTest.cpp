// The upgradable parts registry hands out copies of the kind a request names.
#include "game/components/UpgradablePartFactory.h"

#include <gtest/gtest.h>

#include "libs/genericlib/Memory.h"

TEST(UpgradablePartFactory, CreatesACopyOfTheFirstPrototypeWithBothKeys)
{
    // GetInstance returns the same object each time, so prototypes registered elsewhere in the
    // process would still be in it. That is why the test clears it before use and again at the
    // end.
    UpgradablePartFactory* factory = UpgradablePartFactory::GetInstance();
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(factory, UpgradablePartFactory::GetInstance());
    factory->Clear();
    UpgradablePartFactory::Request request;
    request.Key[0] = 11;
    request.Key[1] = 22;
    EXPECT_EQ(factory->Create(request), nullptr) << "an empty registry gives nothing";

    UpgradablePart turbo;
    turbo.Key[0] = 11;
    turbo.Key[1] = 22;
    turbo.Value = 1.5f;
    turbo.Entries.PushBack(UpgradablePart::Entry{{1, 2, 3}});
    ASSERT_TRUE(factory->Register(turbo));
    // Both prototypes have the key pair {11, 22}: Register accepts the duplicate, and Create must
    // answer with 1.5, not 9.
    UpgradablePart later = turbo;
    later.Value = 9.0f;
    ASSERT_TRUE(factory->Register(later));
    // Key[1] keeps its default here, and the lookup of {11, 0} below finds this entry.
    UpgradablePart half;
    half.Key[0] = 11;
    ASSERT_TRUE(factory->Register(half));

    UpgradablePart* part = factory->Create(request);
    ASSERT_NE(part, nullptr);
    EXPECT_NE(part, factory->Find(request)) << "a copy the caller owns";
    EXPECT_FLOAT_EQ(part->Value, 1.5f) << "the first match";
    ASSERT_EQ(part->Entries.Count(), 1u);
    EXPECT_EQ(part->Entries[0].words[2], 3u);
    MemDeleteObject(part);

    request.Key[1] = 0;
    EXPECT_EQ(factory->Find(request), factory->Find(request));
    EXPECT_EQ(factory->Find(request)->Entries.Count(), 0u) << "both words must match";
    // {11, 23} shares its first word with all three prototypes and still matches none.
    request.Key[1] = 23;
    EXPECT_EQ(factory->Create(request), nullptr);

    factory->Clear();
    EXPECT_EQ(factory->GetCount(), 0u);
}
