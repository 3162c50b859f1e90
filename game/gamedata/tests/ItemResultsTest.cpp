// The result record base as every concrete record uses it: the shared fields, the
// protocol an event result drives, and the class id by which a saved record comes back.
#include "game/gamedata/results/ItemResults.h"

#include <gtest/gtest.h>

#include "platform/engine/Allocator.h"

namespace {

// The second value is the parent, so IsA can climb from the power type through the stage type to
// the base. The name given here is the text the class id is hashed from, not the longer name with
// the "GameDataTest::" prefix in the metadata.
constexpr ZUN::TypeDescriptor kTestStageType{"TestStageItemResults", &GameData::kItemResultsType};
constexpr ZUN::TypeDescriptor kTestPowerType{"TestPowerItemResults", &kTestStageType};

// A stage record, and one derived from it, the way the concrete records are built.
class TestStageItemResults : public GameData::ItemResults {
public:
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kTestStageType; }
    void Accumulate(const GameData::EventResult&) override {}
    void WriteVehicleResults(CAbsVehicleResults&) const override {}
    // Touches only the record's own value. The participant, the driver and the static flag must
    // survive a Clear; forgetting them is the work of Reset.
    void Clear() override { m_fTime = -1.0f; }
    void Reset() override
    {
        ItemResults::Reset();
        Clear();
    }
    // The copy constructor takes over every field, and a failed allocation gives null. The caller
    // owns the copy and frees it with MemDeleteObject.
    ItemResults* Clone() const override { return MemNew<TestStageItemResults>(*this); }
    // Accepts its own class and the classes derived from it.
    bool CopyFrom(const ItemResults& other) override
    {
        // The type test comes before any write, so a refused record leaves this one untouched. It
        // is also what makes the static_cast on the next line valid.
        if (!other.GetTypeDescriptor()->IsA(kTestStageType)) return false;
        m_fTime = static_cast<const TestStageItemResults&>(other).m_fTime;
        return CopyBaseFrom(other);
    }

    float m_fTime = -1.0f;
    ZUN_METADATA_DECLARE(TestStageItemResults);
};

// Both overrides are needed in a derived record. Without its own descriptor it would carry the
// stage record's class id, and without its own Clone the copy would be a plain stage record that
// has lost m_iBonus.
class TestPowerItemResults : public TestStageItemResults {
public:
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kTestPowerType; }
    ItemResults* Clone() const override { return MemNew<TestPowerItemResults>(*this); }
    int32_t m_iBonus = 0;
    ZUN_METADATA_DECLARE(TestPowerItemResults);
};

ZUN_METADATA_DEFINE(TestStageItemResults, "GameDataTest::TestStageItemResults")
{
    // The struct id comes from the same descriptor that GetTypeDescriptor returns. The two must
    // agree, or a class id read from a record would not lead back to this metaclass.
    c.Parent<GameData::ItemResults>().StructId(GameData::StructIdOf(kTestStageType));
    c.Member("Time", &TestStageItemResults::m_fTime);
}

ZUN_METADATA_DEFINE(TestPowerItemResults, "GameDataTest::TestPowerItemResults")
{
    // With the stage record as parent, Time and the shared members are inherited and only Bonus is
    // added.
    c.Parent<TestStageItemResults>().StructId(GameData::StructIdOf(kTestPowerType));
    c.Member("Bonus", &TestPowerItemResults::m_iBonus);
}

// A record of another family branch, which the stage record must refuse.
class TestRallyItemResults : public GameData::ItemResults {
public:
    // GetTypeDescriptor is not overridden, so the record reports the base's descriptor. That one
    // does not descend from the stage type, and the stage record's IsA test fails on it.
    void Accumulate(const GameData::EventResult&) override {}
    void WriteVehicleResults(CAbsVehicleResults&) const override {}
    void Clear() override {}
    ItemResults* Clone() const override { return nullptr; }
    bool CopyFrom(const ItemResults&) override { return false; }
};

const ParticipantId kPlayer(ZUN::CObjectId("Player0"));
const ZUN::CObjectId kDriver("Driver_Rasmo");

// Every field gets a value that differs from its default, so a field that is reset or not copied
// shows up in the checks.
TestStageItemResults MakeFilled()
{
    TestStageItemResults r;
    r.SetParticipant(kPlayer);
    r.SetGameObjHash(kDriver);
    r.SetStatic(true);
    r.m_fTime = 321.5f;
    return r;
}

} // namespace

TEST(ItemResults, ANewRecordHasTheDefaultParticipantNoDriverAndIsNotStatic)
{
    TestStageItemResults r;
    EXPECT_TRUE(r.GetParticipant().IsEqual(ParticipantId()));
    EXPECT_TRUE(r.GetGameObjHash().IsEmpty());
    EXPECT_FALSE(r.IsStatic());
}

TEST(ItemResults, ResetForgetsTheIdsAndClearKeepsThem)
{
    TestStageItemResults cleared = MakeFilled();
    cleared.Clear();
    EXPECT_FLOAT_EQ(cleared.m_fTime, -1.0f);
    EXPECT_TRUE(cleared.GetParticipant().IsEqual(kPlayer));
    EXPECT_TRUE(cleared.GetGameObjHash().IsEqual(kDriver));
    EXPECT_TRUE(cleared.IsStatic());

    TestStageItemResults reset = MakeFilled();
    reset.Reset();
    EXPECT_TRUE(reset.GetParticipant().IsEqual(ParticipantId()));
    EXPECT_TRUE(reset.GetGameObjHash().IsEmpty());
    EXPECT_FALSE(reset.IsStatic());
}

TEST(ItemResults, CopyBaseFromCopiesTheSharedFieldsOnly)
{
    TestStageItemResults from = MakeFilled();
    TestStageItemResults to;
    // 10 is neither the default -1 nor the source's 321.5, so the check at the end can tell an
    // untouched value from a reset or copied one.
    to.m_fTime = 10.0f;
    EXPECT_TRUE(to.CopyBaseFrom(from));
    EXPECT_TRUE(to.GetParticipant().IsEqual(kPlayer));
    EXPECT_TRUE(to.GetGameObjHash().IsEqual(kDriver));
    EXPECT_TRUE(to.IsStatic());
    EXPECT_FLOAT_EQ(to.m_fTime, 10.0f) << "the record's own values are the derived copy's business";
}

TEST(ItemResults, ARefusedCopyChangesNothing)
{
    TestStageItemResults to = MakeFilled();
    TestRallyItemResults other;
    // A participant other than kPlayer. If CopyFrom copied the shared fields before testing the
    // type, the participant check below would fail.
    other.SetParticipant(ParticipantId::ConstructFromGuid(3));
    EXPECT_FALSE(to.CopyFrom(other));
    EXPECT_TRUE(to.GetParticipant().IsEqual(kPlayer));
    EXPECT_TRUE(to.GetGameObjHash().IsEqual(kDriver));
    EXPECT_TRUE(to.IsStatic());
    EXPECT_FLOAT_EQ(to.m_fTime, 321.5f);

    // Only the time is set and the static flag keeps its default false. After the copy the
    // target's flag goes from true to false, which shows that the shared fields came along with
    // the time.
    TestPowerItemResults power;
    power.m_fTime = 7.0f;
    EXPECT_TRUE(to.CopyFrom(power)) << "a derived class passes the stage record's test";
    EXPECT_FLOAT_EQ(to.m_fTime, 7.0f);
    EXPECT_FALSE(to.IsStatic());
}

TEST(ItemResults, CloneCopiesEveryFieldOrGivesNullWithoutMemory)
{
    TestStageItemResults from = MakeFilled();
    GameData::ItemResults* copy = from.Clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetTypeDescriptor(), &kTestStageType);
    EXPECT_TRUE(copy->GetParticipant().IsEqual(kPlayer));
    EXPECT_TRUE(copy->IsStatic());
    EXPECT_FLOAT_EQ(static_cast<TestStageItemResults*>(copy)->m_fTime, 321.5f);
    MemDeleteObject(copy);

    // Makes the next allocation fail, so Clone has to give null. It is set back to 0 afterwards so
    // that a failure not used up cannot hit a later test.
    ZUN::GetAllocatorStats().failNext = 1;
    EXPECT_EQ(from.Clone(), nullptr);
    ZUN::GetAllocatorStats().failNext = 0;
}

TEST(ItemResults, RegistersOnceWithItsMembersInOrder)
{
    ZUN::Metadata::Class* cls = GameData::ItemResults::GetMetaClass();
    ASSERT_NE(cls, nullptr);
    // Kept before the second GetMetaClass call, so that a table built anew would show as a
    // different pointer.
    const ZUN::Metadata::Property* table = cls->GetOwnProperties();
    EXPECT_EQ(GameData::ItemResults::GetMetaClass(), cls) << "a second call returns the same class";
    EXPECT_EQ(cls->GetOwnProperties(), table) << "and builds no second member table";
    EXPECT_EQ(ZUN::Metadata::FindClass("GameData::ItemResults"), cls);
    EXPECT_EQ(cls->GetParent(), nullptr);
    EXPECT_STREQ(cls->GetStructIdPropertyName(), "ClassID");
    EXPECT_EQ(cls->GetInstancer(), nullptr) << "an abstract record cannot be made";

    const char* names[] = {"ClassID", "ParticipantHash", "GameObjHash", "Static"};
    // Must hold before the loop, which reads the properties by index. The order is part of the
    // check: the indexes 0 to 3 below stand for the names in this list.
    ASSERT_EQ(cls->GetPropertyCount(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_STREQ(cls->GetPropertyAt(i)->szName, names[i]);
    EXPECT_EQ(cls->GetPropertyAt(0)->eType, ZUN::Metadata::kTypeHash64);
    // ClassID is computed from the record's class, so it is the one property of the four not
    // marked as saved.
    EXPECT_FALSE(cls->GetPropertyAt(0)->bSaved);
    EXPECT_EQ(cls->GetPropertyAt(1)->psStruct, ParticipantId::GetMetaClass());
    EXPECT_TRUE(cls->GetPropertyAt(1)->bSaved);
    EXPECT_TRUE(cls->GetPropertyAt(2)->bSaved);
    EXPECT_TRUE(cls->GetPropertyAt(3)->bSaved);
}

TEST(ItemResults, ClassIdIsTheOwnShortNameAndResolvesTheMostDerivedClass)
{
    TestStageItemResults stage;
    TestPowerItemResults power;
    ZUN::Metadata::Class* root = GameData::ItemResults::GetMetaClass();
    // Looked up once on the base metaclass and then read from records of both derived classes. The
    // answer has to come from the record itself, not from the class on which the property was
    // found.
    const ZUN::Metadata::Property* classId = root->FindProperty("ClassID");
    ASSERT_NE(classId, nullptr);

    struct Case {
        const GameData::ItemResults* record;
        const char* shortName;
        ZUN::Metadata::Class* cls;
    };
    const Case cases[] = {
        {&stage, "TestStageItemResults", TestStageItemResults::GetMetaClass()},
        {&power, "TestPowerItemResults", TestPowerItemResults::GetMetaClass()},
    };
    for (const Case& c : cases) {
        ZUN::Metadata::ComputedValue computed; // the id is computed: read it into a value of its own
        const void* value = classId->ReadElement(c.record, 0, computed);
        ASSERT_NE(value, nullptr);
        uint64_t id = *static_cast<const uint64_t*>(value);
        EXPECT_EQ(id, ZUN::Hash64(c.shortName)) << c.shortName;
        EXPECT_EQ(id, c.record->GetClassId());
        EXPECT_EQ(c.cls->GetStructId(), id) << "the metaclass carries the descriptor's id";
        // Starting from the base metaclass, the record's class id selects the metaclass with the
        // same struct id. For the power record that is TestPowerItemResults, not its parent.
        EXPECT_EQ(root->ResolveDynamicClass(c.record), c.cls) << c.shortName;
    }
    EXPECT_NE(power.GetClassId(), stage.GetClassId()) << "not the parent's id";
    EXPECT_EQ(stage.GetClassId(), ZUN::Hash64("TestStageItemResults")) << "a second read is not disturbed";
}
