// Spline range mappers and their ranges as reflected records: class names and ids, the
// member table in its order, the side enumeration, a camera data file read through the
// metadata loader, and camera ranges derived from Range picked by their "ClassID".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "SurfaceTestSupport.h"
#include "libs/collisionlib/SplineRangeMapper.h"
#include "libs/genericlib/Metadata.h"
#include "libs/xmllib/XmlMetadataSerializer.h"
#include "libs/xmllib/XmlMng.h"

using curvelib::SplineRangeMapper;
using Range = curvelib::SplineRangeMapper::Range;
using namespace ZUN::Metadata;

namespace {

// A camera range as the camera library derives one: its own class, its own id.
struct CameraRange : Range {
    // Virtual, so a camera range held through a Range pointer reports its own class. Without the
    // override it would answer with the id of Range.
    ZUN::CObjectId GetClassId() const override { return GetMetaClass()->GetId(); }
    float m_fFov = 0.0f;
    ZUN_METADATA_DECLARE(CameraRange);
};

} // namespace

ZUN_METADATA_DEFINE(CameraRange, "TestCameraRange")
{
    // The parent link lets a search that starts at Range's class reach this one. The struct id is
    // the hash of the same text that a file gives in its ClassID attribute, so the two strings
    // must stay equal.
    c.Parent<Range>().StructId(ZUN::Hash64("TestCameraRange"));
    // Files use the name given here, fFov, and not the name of the C++ field.
    c.Member("fFov", &CameraRange::m_fFov);
}

namespace {

// Collects the property names by index, so that comparing the result pins their order as well as
// their presence.
std::vector<std::string> Names(const Class* cls)
{
    std::vector<std::string> names;
    for (int32_t i = 0; i < cls->GetPropertyCount(); ++i) names.emplace_back(cls->GetPropertyAt(i)->szName);
    return names;
}

} // namespace

TEST(SplineRangeMapperMetadata, RangeClassIsFoundByNameWithItsMembersInOrder)
{
    Class* cls = FindClass("SplineRangeMapperRange");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls, Range::GetMetaClass());
    EXPECT_EQ(cls->GetId().Get64(), ZUN::Hash64("SplineRangeMapperRange"));
    EXPECT_EQ(Names(cls), (std::vector<std::string>{"fStartPos", "fLength", "eRangeType", "vStartPoint", "vEndPoint", "ClassID"}));

    Range r(ZUN::GVector3{1, 2, 3}, ZUN::GVector3{4, 5, 6}, SplineRangeMapper::OnlyLeft);
    EXPECT_EQ(r.GetClassId(), ZUN::CObjectId("SplineRangeMapperRange"));
    const Property* id = cls->FindProperty("ClassID");
    ASSERT_NE(id, nullptr);
    EXPECT_EQ(id->eType, kTypeHash64) << "an unsigned 64-bit value";
    EXPECT_FALSE(id->bSaved);
    // Writing to ClassID is tried on purpose: the value is derived from the class, so the text
    // "12" must leave it as it was.
    id->SetFromText(&r, 0, "12");
    EXPECT_EQ(r.GetClassIdValue(), ZUN::Hash64("SplineRangeMapperRange")) << "read-only";
    // The id is written out as hexadecimal text, hence base 16.
    EXPECT_EQ(std::stoull(id->GetText(&r).c_str(), nullptr, 16), ZUN::Hash64("SplineRangeMapperRange"));
    EXPECT_EQ(cls->FindProperty("eRangeType")->GetText(&r), "OnlyLeft");
    // A range made from two points has length -1 until a mapper with a spline works out its place
    // along the curve.
    EXPECT_EQ(cls->FindProperty("fLength")->GetText(&r), "-1");
    EXPECT_EQ(cls->FindProperty("vEndPoint")->eType, kTypeVector);

    // A new range from the class has the constructor's values.
    auto* made = static_cast<Range*>(cls->GetInstancer()->Create());
    // Create returns an untyped pointer that must go back through Destroy of the same instancer,
    // just as CreateArray below is paired with DestroyArray.
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->fLength, -1.0f);
    EXPECT_EQ(made->eRangeType, SplineRangeMapper::BothSides);
    // Enumeration names are matched without regard to case.
    EXPECT_TRUE(cls->FindProperty("eRangeType")->SetFromText(made, 0, "onlyright"));
    EXPECT_EQ(made->eRangeType, SplineRangeMapper::OnlyRight);
    cls->GetInstancer()->Destroy(made);
    auto* several = static_cast<Range*>(cls->GetInstancer()->CreateArray(3));
    ASSERT_NE(several, nullptr);
    EXPECT_EQ(several[2].fLength, -1.0f);
    cls->GetInstancer()->DestroyArray(several);
}

TEST(SplineRangeMapperMetadata, RangeSidesAreAReflectedEnumeration)
{
    const Enum* e = SplineRangeMapper::GetRangeTypeEnum();
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(e->GetName(), "curvelib::SplineRangeMapper::RangeType");
    EXPECT_EQ(e->GetId(), ZUN::CObjectId("curvelib::SplineRangeMapper::RangeType"));
    struct Item {
        const char* name;
        int32_t value;
    };
    const Item items[] = {{"OnlyLeft", 1}, {"OnlyRight", -1}, {"BothSides", 0}};
    ASSERT_EQ(e->GetEnumItemCount(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_STREQ(e->GetEnumItemName(i), items[i].name);
        // 99 is not a value of the enumeration, so a FromString that wrote nothing would be
        // noticed.
        int32_t v = 99;
        e->FromString(&v, items[i].name, nullptr);
        EXPECT_EQ(v, items[i].value) << items[i].name;
        EXPECT_EQ(e->ToText(&items[i].value), items[i].name);
    }
}

TEST(SplineRangeMapperMetadata, MapperClassHoldsItsRangesByPointer)
{
    Class* cls = FindClass("SplineRangeMapper");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls, SplineRangeMapper::GetMetaClass());
    EXPECT_EQ(Names(cls), (std::vector<std::string>{"m_oRanges", "ClassID"}));
    const Property* ranges = cls->FindProperty("m_oRanges");
    EXPECT_EQ(ranges->psStruct, Range::GetMetaClass());
    // The array holds pointers, which is what lets a slot refer to a class derived from Range.
    EXPECT_TRUE(ranges->bPointer);
    EXPECT_TRUE(ranges->bDynamicArray);

    SplineRangeMapper m;
    EXPECT_EQ(m.GetClassId(), ZUN::CObjectId("SplineRangeMapper"));
    EXPECT_EQ(std::stoull(cls->FindProperty("ClassID")->GetText(&m).c_str(), nullptr, 16), ZUN::Hash64("SplineRangeMapper"));

    // What a loader does: grow the array, hand each slot a new range, fill it by name.
    ASSERT_TRUE(ranges->Resize(&m, 2));
    for (size_t i = 0; i < 2; ++i) {
        void* range = Range::GetMetaClass()->GetInstancer()->Create();
        ASSERT_TRUE(ranges->SetElement(&m, i, range));
    }
    // For an array of pointers, the element address is the range itself and not the slot, so
    // properties of Range can be applied to it directly.
    EXPECT_TRUE(Range::GetMetaClass()->FindProperty("vStartPoint")->SetFromText(ranges->GetElementAddress(&m, 1), 0, "0,0,30"));
    EXPECT_TRUE(Range::GetMetaClass()->FindProperty("vEndPoint")->SetFromText(ranges->GetElementAddress(&m, 1), 0, "0,0,35"));
    CXR_SampledSpline s;
    SurfaceTest::MakeStraightSpline(s, 51);
    // Setting the spline turns the points into distances along it: z = 30 and z = 35 on samples 1
    // apart become start 30 and length 5.
    m.SetSpline(&s);
    ASSERT_EQ(m.GetRanges().Count(), 2u);
    EXPECT_EQ(m.GetRanges()[1]->fStartPos, 30.0f);
    EXPECT_EQ(m.GetRanges()[1]->fLength, 5.0f);
}

TEST(SplineRangeMapperMetadata, DerivedCameraRangesResolveByTheirClassId)
{
    Class* base = Range::GetMetaClass();
    EXPECT_STREQ(base->GetStructIdPropertyName(), "ClassID");
    // The search covers the class it starts from as well as those derived from it, as the next
    // line shows.
    EXPECT_EQ(base->FindSubclassByStructId(ZUN::Hash64("TestCameraRange")), CameraRange::GetMetaClass());
    EXPECT_EQ(base->FindSubclassByStructId(ZUN::Hash64("SplineRangeMapperRange")), base);

    CameraRange camera;
    Range plain;
    // The cast hides the static type, so the class has to be found from the object itself.
    EXPECT_EQ(base->ResolveDynamicClass(static_cast<Range*>(&camera)), CameraRange::GetMetaClass());
    EXPECT_EQ(base->ResolveDynamicClass(&plain), base);
}

// Camera data in a folder of its own, made the working directory for the test.
class CameraData : public SurfaceTest::WorkingFolderTest {
protected:
    CameraData() : WorkingFolderTest("qel_ranges_") {}
    // The document is closed first, before the base class leaves the folder and removes it with
    // the file inside.
    void TearDown() override
    {
        if (m_doc) GetXmlManager()->Close(m_doc);
        WorkingFolderTest::TearDown();
    }
    // Meant to be called once per test: m_doc keeps a single document, and a second call would
    // overwrite the pointer that TearDown closes. The returned element belongs to that document.
    const CXR_XmlElement* Parse(const char* text)
    {
        // The stream is a temporary that is closed at the end of this statement, so the text is on
        // disk before Open looks for it.
        std::ofstream("Ranges.xml") << text;
        m_doc = GetXmlManager()->Open("Ranges.xml", true);
        EXPECT_TRUE(GetXmlManager()->Reparse(m_doc, false)) << m_doc->GetLastError();
        return m_doc->GetRootElement();
    }

    CXR_XmlDoc* m_doc = nullptr;
};

TEST_F(CameraData, MapperAndItsRangesLoadFromMemberNames)
{
    // The first range has its points in falling order and the second starts earlier on the curve,
    // so both the direction and the order of the ranges have to be put right after loading.
    const CXR_XmlElement* root = Parse(R"(<SplineRangeMapper>
  <m_oRanges eRangeType="OnlyLeft" vStartPoint="0,0,60" vEndPoint="0,0,40"/>
  <m_oRanges ClassID="TestCameraRange" vStartPoint="0,0,10" vEndPoint="0,0,20" fFov="55"/>
</SplineRangeMapper>)");
    ASSERT_NE(root, nullptr);
    XmlMetadataSerializer loader;
    auto* m = static_cast<SplineRangeMapper*>(loader.ReadRootObject(root, SplineRangeMapper::GetMetaClass()));
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->GetRanges().Count(), 2u);

    CXR_SampledSpline s;
    SurfaceTest::MakeStraightSpline(s, 101);
    // Afterwards the ranges are sorted by start: the camera range at 10 moves to index 0 although
    // the file names it second.
    m->SetSpline(&s);
    ASSERT_EQ(m->GetRanges().Count(), 2u);
    const auto* camera = dynamic_cast<const CameraRange*>(m->GetRanges()[0]);
    ASSERT_NE(camera, nullptr) << "the ClassID attribute picked the camera range";
    EXPECT_FLOAT_EQ(camera->m_fFov, 55.0f);
    EXPECT_EQ(camera->fStartPos, 10.0f);
    EXPECT_EQ(camera->fLength, 10.0f);
    const Range& left = *m->GetRanges()[1];
    EXPECT_EQ(left.eRangeType, SplineRangeMapper::OnlyLeft);
    // The points at 60 and 40 were swapped, giving start 40 and length 20.
    EXPECT_EQ(left.fStartPos, 40.0f);
    EXPECT_EQ(left.fLength, 20.0f);
    // The second argument is a side, with the enumeration's values: a left-only range covers 50
    // for side 1 and is passed over for side -1.
    EXPECT_EQ(m->FindRange(50.0f, -1), nullptr);
    EXPECT_EQ(m->FindRange(50.0f, 1), &left);

    // The mapper owns what the loader made for it.
    SplineRangeMapper::GetMetaClass()->GetInstancer()->Destroy(m);
}

TEST_F(CameraData, ARangeNamedButNotDefinedLeavesAnEmptySlotThatIsDropped)
{
    const CXR_XmlElement* root = Parse(R"(<SplineRangeMapper m_oRanges="Nowhere;AlsoNowhere"/>)");
    ASSERT_NE(root, nullptr);
    XmlMetadataSerializer loader;
    auto* m = static_cast<SplineRangeMapper*>(loader.ReadRootObject(root, SplineRangeMapper::GetMetaClass()));
    ASSERT_NE(m, nullptr);
    // The attribute lists two names separated by a semicolon. Neither is defined, so both count as
    // unresolved and each leaves a null slot.
    EXPECT_EQ(loader.GetUnresolvedCount(), 2u);
    ASSERT_EQ(m->GetRanges().Count(), 2u);
    EXPECT_EQ(m->GetRanges()[0], nullptr);
    EXPECT_EQ(m->FindRange(0.0f, 0), nullptr) << "an empty slot is passed over";
    EXPECT_FALSE(m->RemoveRange(0.0f, 0));

    // Adding a range also clears the two null slots, so the count goes from 2 to 1 and not to 3.
    // The mapper takes the new range over, and the test does not free it.
    m->AddRange(MemNew<Range>(ZUN::GVector3{0, 0, 1}, ZUN::GVector3{0, 0, 2}));
    ASSERT_EQ(m->GetRanges().Count(), 1u) << "empty slots are dropped";
    CXR_SampledSpline s;
    SurfaceTest::MakeStraightSpline(s, 11);
    m->SetSpline(&s);
    // The added range runs from 1 to 2 on the spline, so 1.5 lies inside it, and it is found for
    // side 0.
    EXPECT_NE(m->FindRange(1.5f, 0), nullptr);
    SplineRangeMapper::GetMetaClass()->GetInstancer()->Destroy(m);
}
