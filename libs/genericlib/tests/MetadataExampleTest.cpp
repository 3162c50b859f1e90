// How a game structure registers itself with the reflection runtime, and what the data
// loaders, the save system and the menus then do with it. Copy this shape.
#include "libs/genericlib/Metadata.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Example {

enum class Surface : int32_t { Tarmac = 0, Gravel = 1, Snow = 2 };

// The item table of an enumeration sits next to it; members of that type find it alone.
inline const ZUN::Metadata::XmlEnum* GetXmlEnum(Surface)
{
    static const ZUN::Metadata::XmlEnumItem kItems[] = {{"Tarmac", 0}, {"Gravel", 1}, {"Snow", 2}};
    static const ZUN::Metadata::XmlEnum kTable(kItems);
    return &kTable;
}

struct SplitRecord {
    float m_fTime = 0.0f;
    int32_t m_iPosition = 0;
    ZUN_METADATA_DECLARE(SplitRecord);
};

// The root of a family: its "ClassID" names the concrete record.
struct EventRecord {
    virtual ~EventRecord() = default;
    virtual uint64_t GetClassId() const { return 0; }
    ZUN::CObjectId m_oEventId;
    ZUN_METADATA_DECLARE(EventRecord);
};

struct StageRecord : EventRecord {
    uint64_t GetClassId() const override { return ZUN::Hash64("StageRecord"); }
    void OnPostLoad() { ++m_iLoads; }

    int32_t m_iStageIndex = 0;
    float m_fLength = 0.0f;
    bool m_bNight = false;
    uint64_t m_hWeather = 0;
    char m_szName[16] = {};
    Surface m_eSurface = Surface::Tarmac;
    float m_fBestTime = 0.0f;
    ZUN::CGrowableArray<SplitRecord> m_aSplits;
    int32_t m_iLoads = 0;
    ZUN_METADATA_DECLARE(StageRecord);
};

ZUN_METADATA_DEFINE(SplitRecord, "Example::SplitRecord")
{
    c.Member("Time", &SplitRecord::m_fTime).Kind(ZUN::Metadata::kTypeTime);
    c.Member("Position", &SplitRecord::m_iPosition);
}

ZUN_METADATA_DEFINE(EventRecord, "Example::EventRecord")
{
    c.StructIdProperty("ClassID");
    c.Getter("ClassID", &EventRecord::GetClassId);
    c.Member("EventId", &EventRecord::m_oEventId).Identifier();
}

ZUN_METADATA_DEFINE(StageRecord, "Example::StageRecord")
{
    c.Parent<EventRecord>().StructId(ZUN::Hash64("StageRecord"));
    c.Member("StageIndex", &StageRecord::m_iStageIndex);
    c.Member("Length", &StageRecord::m_fLength);
    c.Member("Night", &StageRecord::m_bNight).NotSaved();
    c.Member("Weather", &StageRecord::m_hWeather);
    c.Member("Name", &StageRecord::m_szName);
    c.Member("Surface", &StageRecord::m_eSurface);
    c.Member("BestTime", &StageRecord::m_fBestTime).Kind(ZUN::Metadata::kTypeTime);
    c.Member("Splits", &StageRecord::m_aSplits);
    c.Action("OnPostLoad", &StageRecord::OnPostLoad);
}

} // namespace Example

using namespace ZUN::Metadata;

TEST(MetadataExample, LoaderCreatesByNameAndFillsMembersFromText)
{
    // What a data loader does with an element <Stage ClassID="..." Name="..." .../>.
    Class* base = FindClass("Example::EventRecord");
    ASSERT_NE(base, nullptr) << "registered at start-up, found by name";
    Class* stageClass = FindClass("Example::StageRecord");
    ASSERT_EQ(stageClass, Example::StageRecord::GetMetaClass());
    ASSERT_EQ(stageClass->FindSubclassByStructId(ZUN::Hash64("StageRecord")), stageClass);

    auto* stage = static_cast<Example::StageRecord*>(stageClass->GetInstancer()->Create());
    ASSERT_NE(stage, nullptr);
    struct Text { const char* member; const char* text; };
    const Text texts[] = {
        {"StageIndex", "7"}, {"Length", "12.5"}, {"Night", "TRUE"}, {"Weather", "0x1f"},
        {"Name", "Col de Brumelle"}, {"Surface", "snow"}, {"BestTime", "1:02:03"}, {"EventId", "ValBrumeux"},
    };
    for (const Text& t : texts) {
        const Property* p = stageClass->FindProperty(t.member);
        ASSERT_NE(p, nullptr) << t.member;
        EXPECT_TRUE(p->SetFromText(stage, 0, t.text)) << t.member;
    }
    EXPECT_EQ(stage->m_iStageIndex, 7);
    EXPECT_FLOAT_EQ(stage->m_fLength, 12.5f);
    EXPECT_TRUE(stage->m_bNight);
    EXPECT_EQ(stage->m_hWeather, 31u);
    EXPECT_STREQ(stage->m_szName, "Col de Brumelle");
    EXPECT_EQ(stage->m_eSurface, Example::Surface::Snow) << "item names match ignoring case";
    EXPECT_FLOAT_EQ(stage->m_fBestTime, 3723.0f);
    EXPECT_TRUE(stage->m_oEventId.EqualsName("ValBrumeux"));

    // Arrays: the loader resizes the member to the number of values, then fills each.
    const Property* splits = stageClass->FindProperty("Splits");
    ASSERT_NE(splits, nullptr);
    ASSERT_TRUE(splits->Resize(stage, 2));
    ASSERT_NE(splits->psStruct, nullptr);
    const Property* time = splits->psStruct->FindProperty("Time");
    ASSERT_NE(time, nullptr);
    EXPECT_TRUE(time->SetFromText(splits->GetElementAddress(stage, 1), 0, "2:30"));
    EXPECT_FLOAT_EQ(stage->m_aSplits[1].m_fTime, 150.0f);

    EXPECT_TRUE(stageClass->InvokeAction(stage, "OnPostLoad"));
    EXPECT_EQ(stage->m_iLoads, 1);
    stageClass->GetInstancer()->Destroy(stage);
}

TEST(MetadataExample, SaverAndMenusReadMembersAsTextAndResolveTheConcreteClass)
{
    Example::StageRecord stage;
    stage.m_iStageIndex = 3;
    stage.m_eSurface = Example::Surface::Gravel;
    stage.m_fBestTime = 90.0f;
    std::strcpy(stage.m_szName, "Harrowmere");

    // An object known only by its base class resolves to its registered subclass.
    Class* base = Example::EventRecord::GetMetaClass();
    const Class* concrete = base->ResolveDynamicClass(static_cast<Example::EventRecord*>(&stage));
    ASSERT_EQ(concrete, Example::StageRecord::GetMetaClass());

    EXPECT_EQ(concrete->FindProperty("StageIndex")->GetText(&stage), "3");
    EXPECT_EQ(concrete->FindProperty("Surface")->GetText(&stage), "Gravel");
    EXPECT_EQ(concrete->FindProperty("BestTime")->GetText(&stage), "00:01:30");
    EXPECT_EQ(concrete->FindProperty("Name")->GetText(&stage), "Harrowmere");

    // Inherited members come first, then the class's own, in declaration order.
    ASSERT_EQ(concrete->GetPropertyCount(), 2 + 8);
    EXPECT_STREQ(concrete->GetPropertyAt(0)->szName, "ClassID");
    EXPECT_STREQ(concrete->GetPropertyAt(2)->szName, "StageIndex");
    EXPECT_STREQ(concrete->FindIdentifierProperty()->szName, "EventId");

    // The save system writes only marked members; computed ids are never saved.
    EXPECT_TRUE(concrete->FindProperty("Length")->bSaved);
    EXPECT_FALSE(concrete->FindProperty("Night")->bSaved);
    EXPECT_FALSE(concrete->FindProperty("ClassID")->bSaved);
}
