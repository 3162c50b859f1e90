// Participant ids key every result and participant table: their equality and order must
// agree, or a result is filed under one participant and looked up under another.
#include "game/gamedata/results/ParticipantId.h"
#include "game/gamedata/results/ParticipantMap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Takes the raw 64-bit hash so a case can pick the high and low word itself, for example
// 0x0000000200000000 for high 2 and low 0, which a name could not give by choice.
ZUN::CObjectId IdFromHash(uint64_t hash) { return ZUN::CObjectId::FromHash(hash); }

// The same two hash words with another third word (what an id read from an old save holds).
ZUN::CObjectId WithThirdWord(const ZUN::CObjectId& id, uint32_t third)
{
    ZUN::CObjectId copy = id;
    uint32_t words[3];
    // The check stops the build if an id ever becomes smaller than three words, since the copies
    // below would then run past the object.
    static_assert(sizeof(words) <= sizeof(copy));
    // The words are read out, changed and written back as bytes, so the two hash words return
    // unchanged and only the third differs.
    std::memcpy(words, static_cast<const void*>(&copy), sizeof(words));
    words[2] = third;
    std::memcpy(static_cast<void*>(&copy), words, sizeof(words));
    return copy;
}

// An online player's id that also carries an object id (as a loaded record may).
ParticipantId WithGuid(const ZUN::CObjectId& id, uint64_t guid)
{
    ParticipantId p(id);
    // The guid is set through the reflected property because the constructors used here give an id
    // either an object id or a guid, and this helper needs both in one value.
    ZUN::Metadata::Class* cls = ParticipantId::GetMetaClass();
    uint64_t value = guid;
    cls->FindProperty("CustomGuid")->SetElement(&p, 0, &value);
    return p;
}

} // namespace

TEST(ParticipantId, EqualityAndOrderFollowTheKindOfId)
{
    const ZUN::CObjectId x("Player0");
    const ZUN::CObjectId y("Driver_Rasmo");
    struct Case {
        const char* what;
        ParticipantId a, b;
        // aLess is the expected a.IsLess(b) and bLess the expected b.IsLess(a). Equal pairs have
        // both false, different pairs exactly one true.
        bool equal, aLess, bLess;
    };
    // Where names are compared, the expected order is taken from CObjectId::IsLess, so the table
    // does not depend on how two names happen to hash. The fixed hashes test the word order:
    // 0x80000000 against 0x7FFFFFFF in the high word would come out reversed in a signed
    // comparison, and high 1 with low 0xFFFFFFFF must still sort before high 2 with low 0.
    const Case cases[] = {
        {"two defaults", ParticipantId(), ParticipantId(), true, false, false},
        {"default and the empty id", ParticipantId(), ParticipantId(ZUN::CObjectId("")), true, false, false},
        {"default and an id", ParticipantId(), ParticipantId(x), false, ZUN::CObjectId().IsLess(x),
         x.IsLess(ZUN::CObjectId())},
        {"(X) and (X, guid)", ParticipantId(x), WithGuid(x, 77), false, true, false},
        {"same guid, different ids", WithGuid(x, 5), WithGuid(y, 5), true, false, false},
        {"guids ordered unsigned", ParticipantId::ConstructFromGuid(1), ParticipantId::ConstructFromGuid(~0ull), false,
         true, false},
        {"equal hash words, different third words", ParticipantId(x), ParticipantId(WithThirdWord(x, 9)), true, false,
         false},
        {"top bit of the high word sorts last", ParticipantId(IdFromHash(0x8000000000000000ull)),
         ParticipantId(IdFromHash(0x7FFFFFFFFFFFFFFFull)), false, false, true},
        {"high word decides before low word", ParticipantId(IdFromHash(0x00000001FFFFFFFFull)),
         ParticipantId(IdFromHash(0x0000000200000000ull)), false, true, false},
        {"two drivers", ParticipantId(x), ParticipantId(y), false, x.IsLess(y), y.IsLess(x)},
    };
    // Each pair is asked in both directions, because a comparison that looks at the guid of one
    // side only could be right one way and wrong the other.
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.IsEqual(c.b), c.equal) << c.what;
        EXPECT_EQ(c.b.IsEqual(c.a), c.equal) << c.what;
        EXPECT_EQ(c.a.IsDifferent(c.b), !c.equal) << c.what;
        EXPECT_EQ(c.a.IsLess(c.b), c.aLess) << c.what;
        EXPECT_EQ(c.b.IsLess(c.a), c.bLess) << c.what;
    }
}

TEST(ParticipantId, AnIdWithACustomGuidIgnoresItsObjectId)
{
    // Online players are one participant whatever object id travels with their guid.
    ParticipantId a = ParticipantId::ConstructFromGuid(42);
    // The copy must bring the guid along; its object id is the empty one, since an id built from a
    // guid alone has no other.
    ParticipantId b = a;
    EXPECT_TRUE(b.GetId().IsEmpty());
    EXPECT_EQ(b.GetCustomGuid(), 42u);
    ParticipantId withId(ZUN::CObjectId("Ghost"));
    EXPECT_FALSE(withId.HasCustomGuid());
    EXPECT_TRUE(withId.IsLess(a)) << "ids without a custom guid come first";
}

TEST(ParticipantId, EqualExactlyWhenNeitherIsLess)
{
    // The list holds equal pairs on purpose: the two Player1 entries differ only in the third
    // word, and guid 1 appears twice. The two fixed hashes set the top bit of the high word and of
    // the low word, and one guid sets its top bit too, so a signed comparison of any of them shows
    // up.
    std::vector<ParticipantId> ids = {
        ParticipantId(),
        ParticipantId(ZUN::CObjectId("Player0")),
        ParticipantId(ZUN::CObjectId("Player1")),
        ParticipantId(WithThirdWord(ZUN::CObjectId("Player1"), 3)),
        ParticipantId(IdFromHash(0x8000000000000001ull)),
        ParticipantId(IdFromHash(0x0000000080000000ull)),
        ParticipantId::ConstructFromGuid(1),
        ParticipantId::ConstructFromGuid(0x8000000000000000ull),
        ParticipantId::ConstructFromGuid(1),
    };
    // The inner loops start from the beginning again, so each id also meets itself and must be
    // equal to itself and not less.
    for (const ParticipantId& a : ids)
        for (const ParticipantId& b : ids) {
            // An ordered table can treat two keys as the same when neither is less, so this must
            // give the same answer as IsEqual for every pair.
            EXPECT_EQ(a.IsEqual(b), !a.IsLess(b) && !b.IsLess(a));
            EXPECT_FALSE(a.IsLess(b) && b.IsLess(a));
            for (const ParticipantId& c : ids) {
                if (a.IsLess(b) && b.IsLess(c)) {
                    EXPECT_TRUE(a.IsLess(c)) << "order is transitive";
                }
            }
        }
}

TEST(ParticipantMap, KeepsParticipantsInOrderAndFindsThemAgain)
{
    GameData::ParticipantMap<int> map;
    const ParticipantId online = ParticipantId::ConstructFromGuid(9);
    const ParticipantId player(ZUN::CObjectId("Player0"));
    const ParticipantId driver(ZUN::CObjectId("Driver_Rasmo"));
    // The second member of the result says whether a new entry was added; the ids go in with the
    // online one first, so the order checked below cannot come from the order of insertion.
    EXPECT_TRUE(map.InsertOrAssign(online, 1).second);
    EXPECT_TRUE(map.InsertOrAssign(player, 2).second);
    EXPECT_TRUE(map.InsertOrAssign(driver, 3).second);
    EXPECT_FALSE(map.InsertOrAssign(player, 20).second) << "the same participant is updated, not added";
    ASSERT_EQ(map.Count(), 3u);
    // Neighbours must be strictly less, which rules out a duplicate key as well as a wrong order.
    for (size_t i = 1; i < map.Count(); ++i) EXPECT_TRUE(map[i - 1].key.IsLess(map[i].key));
    // Only the place of the online id is fixed. Which of the two names comes first depends on
    // their hashes, so the test does not state it.
    EXPECT_TRUE(map[2].key.IsEqual(online)) << "online players last";

    // The pointer is asserted first because the next line reads through it.
    ASSERT_NE(map.Get(player), nullptr);
    EXPECT_EQ(*map.Get(player), 20);
    EXPECT_EQ(map.Get(ParticipantId(ZUN::CObjectId("Player1"))), nullptr);
    // Guid 8 belongs just before guid 9, so a search that stops at the first key not less than it
    // lands on the online entry and must still compare for equality before returning it.
    EXPECT_EQ(map.Get(ParticipantId::ConstructFromGuid(8)), nullptr) << "absent between two keys: not a neighbour";
    EXPECT_TRUE(map.Erase(driver));
    EXPECT_FALSE(map.Erase(driver));
    EXPECT_EQ(map.Count(), 2u);
}

TEST(ParticipantId, ReflectsBothMembersAsSaved)
{
    ZUN::Metadata::Class* cls = ParticipantId::GetMetaClass();
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls, ZUN::Metadata::FindClass("ParticipantId"));
    EXPECT_EQ(cls->GetParent(), nullptr);
    EXPECT_EQ(cls->GetStructId(), 0u);
    // A wrong count ends the test here, before the properties are read by index.
    ASSERT_EQ(cls->GetPropertyCount(), 2);
    EXPECT_STREQ(cls->GetPropertyAt(0)->szName, "Id");
    EXPECT_STREQ(cls->GetPropertyAt(1)->szName, "CustomGuid");
    EXPECT_EQ(cls->GetPropertyAt(1)->eType, ZUN::Metadata::kTypeHash64);

    ParticipantId p = ParticipantId::ConstructFromGuid(0);
    // The text is read as hexadecimal: 0x3039 is 3 * 4096 + 3 * 16 + 9 = 12345, the value checked
    // below.
    EXPECT_TRUE(cls->FindProperty("CustomGuid")->SetFromText(&p, 0, "0x3039"));
    EXPECT_TRUE(cls->FindProperty("Id")->SetFromText(&p, 0, "Player2"));
    EXPECT_EQ(p.GetCustomGuid(), 12345u);
    EXPECT_TRUE(p.GetId().EqualsName("Player2"));
}
