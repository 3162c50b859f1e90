// Classes, properties and accessors: member look-up through parents, element addresses,
// dynamic subclass resolution, resizing of array members, and the runtime's own
// description of itself.
#include "libs/genericlib/Metadata.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace ZUN::Metadata;

namespace Reflected {

struct Base {
    // The defaults 1 and 2 let the tests recognise a constructed Base: new elements of the Items
    // array are expected to hold exactly these numbers.
    int32_t m_iShared = 1;
    int32_t m_iBaseOnly = 2;
    ZUN_METADATA_DECLARE(Base);
};
struct Derived : Base {
    int32_t m_iShared2 = 3;
    int16_t m_aShorts[4] = {};
    float m_aVectors[6] = {};
    ZUN_METADATA_DECLARE(Derived);
};

ZUN_METADATA_DEFINE(Base, "Reflected::Base")
{
    c.Member("Shared", &Base::m_iShared);
    c.Member("BaseOnly", &Base::m_iBaseOnly);
}
ZUN_METADATA_DEFINE(Derived, "Reflected::Derived")
{
    c.Parent<Base>();
    c.Member("Shared", &Derived::m_iShared2); // hides the base member of that name
    c.Member("Shorts", &Derived::m_aShorts);
    // Kind changes how the six floats are divided: 24 bytes at 12 bytes per vector make two
    // elements, so index 1 starts at m_aVectors[3].
    c.Member("Vectors", &Derived::m_aVectors).Kind(kTypeVector);
}

// A family resolved through a 32-bit struct-id member.
struct Shape {
    uint32_t m_uiKind = 0;
    ZUN_METADATA_DECLARE(Shape);
};
struct Circle : Shape {
    float m_fRadius = 0;
    ZUN_METADATA_DECLARE(Circle);
};
struct Square : Shape {
    float m_fSide = 0;
    ZUN_METADATA_DECLARE(Square);
};
struct Disc : Circle {
    ZUN_METADATA_DECLARE(Disc);
};
ZUN_METADATA_DEFINE(Shape, "Reflected::Shape")
{
    // Names the member by its text, which lets this line come before the member is registered. The
    // value found there is compared with the ids given through StructId.
    c.StructIdProperty("Kind").StructId(0x10);
    c.Member("Kind", &Shape::m_uiKind);
}
ZUN_METADATA_DEFINE(Circle, "Reflected::Circle")
{
    // The low word is 0x20 and the high word does not fit in the 32-bit m_uiKind, so a match with
    // kind 0x20 has to leave the upper half out.
    c.Parent<Shape>().StructId(0x1111111100000020ull);
    c.Member("Radius", &Circle::m_fRadius);
}
ZUN_METADATA_DEFINE(Square, "Reflected::Square")
{
    c.Parent<Shape>().StructId(0x30);
    c.Member("Side", &Square::m_fSide);
}
ZUN_METADATA_DEFINE(Disc, "Reflected::Disc")
{
    // Adds no members of its own. Its root is still Shape, two steps up, and a search that starts
    // there must find this id.
    c.Parent<Circle>().StructId(0x40);
}

// Pointer-and-count arrays and growable arrays of several element kinds.
struct Tables {
    Base* m_pasItems = nullptr;
    int32_t m_iItemCount = 0;
    ZUN::CGrowableArray<uint32_t> m_auValues;
    ZUN::CGrowableArray<ZUN::TString> m_aNames;
    ZUN::CGrowableArray<Base*> m_apLinks;
    SortedIdMap<int32_t> m_mapScores;
    const char* m_szLabel = nullptr;
    ZUN::CObjectId m_aoIds[2];
    // Frees the elements that Resize made. When a test has resized Items to 0, the pointer passed
    // here is null.
    ~Tables() { FreeDynArray(m_pasItems, size_t(m_iItemCount)); }
    ZUN_METADATA_DECLARE(Tables);
};
ZUN_METADATA_DEFINE(Tables, "Reflected::Tables")
{
    c.DynArray("Items", &Tables::m_pasItems, &Tables::m_iItemCount);
    c.Member("Values", &Tables::m_auValues);
    c.Member("Names", &Tables::m_aNames);
    c.Member("Links", &Tables::m_apLinks);
    c.Member("Scores", &Tables::m_mapScores);
    c.Member("Label", &Tables::m_szLabel);
    c.Member("Ids", &Tables::m_aoIds);
}

} // namespace Reflected

TEST(MetadataClass, MemberLookupIsExactAndSearchesParentsAfterTheClass)
{
    Class* derived = Reflected::Derived::GetMetaClass();
    Reflected::Derived d;
    const Property* shared = derived->FindProperty("Shared");
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->GetElementAddress(&d, 0), &d.m_iShared2) << "the derived member wins";
    const Property* baseOnly = derived->FindProperty("BaseOnly");
    ASSERT_NE(baseOnly, nullptr) << "a base member is found when the class has none of that name";
    EXPECT_EQ(baseOnly->GetElementAddress(&d, 0), &d.m_iBaseOnly);
    EXPECT_EQ(derived->FindProperty("baseonly"), nullptr) << "names compare case-sensitively";
    EXPECT_EQ(derived->FindProperty("Base"), nullptr) << "whole names only";
    EXPECT_EQ(derived->FindProperty(static_cast<const char*>(nullptr)), nullptr);

    // Two base members plus three own ones. The hidden base "Shared" still counts and sits at
    // index 0, so a walk by index can meet a name twice while FindProperty reaches just the
    // derived one.
    EXPECT_EQ(derived->GetPropertyCount(), 5);
    EXPECT_STREQ(derived->GetPropertyAt(0)->szName, "Shared");
    EXPECT_EQ(derived->GetPropertyAt(0), Reflected::Base::GetMetaClass()->GetOwnProperties()) << "the root's first member comes first";
    EXPECT_STREQ(derived->GetPropertyAt(4)->szName, "Vectors");
    EXPECT_EQ(derived->GetPropertyAt(5), nullptr);
    EXPECT_EQ(derived->GetPropertyAt(-1), nullptr);
    EXPECT_TRUE(derived->IsA(Reflected::Base::GetMetaClass()));
    EXPECT_FALSE(Reflected::Base::GetMetaClass()->IsA(derived));
}

TEST(MetadataClass, ElementAddressesAdvanceByTheElementSize)
{
    Class* derived = Reflected::Derived::GetMetaClass();
    Reflected::Derived d;
    const Property* shorts = derived->FindProperty("Shorts");
    ASSERT_NE(shorts, nullptr);
    EXPECT_EQ(shorts->eType, kTypeShort);
    EXPECT_EQ(shorts->iCardinality, 4);
    EXPECT_EQ(shorts->GetElementCount(&d), 4u);
    EXPECT_EQ(static_cast<char*>(shorts->GetElementAddress(&d, 1)) - static_cast<char*>(shorts->GetElementAddress(&d, 0)), 2);
    EXPECT_EQ(shorts->GetElementAddress(&d, 4), nullptr) << "past the fixed array there is no element";

    const Property* vectors = derived->FindProperty("Vectors");
    ASSERT_NE(vectors, nullptr);
    EXPECT_EQ(vectors->eType, kTypeVector);
    EXPECT_EQ(vectors->GetElementSize(), 12u);
    EXPECT_EQ(vectors->iCardinality, 2);
    // Element 0 covers floats 0 to 2, so the third number of the text lands in m_aVectors[2].
    ASSERT_TRUE(vectors->SetFromText(&d, 0, "1,2,3"));
    EXPECT_EQ(d.m_aVectors[2], 3.0f);
    EXPECT_EQ(vectors->GetText(&d, 0), "1,2,3");
    EXPECT_FALSE(shorts->Resize(&d, 9)) << "fixed members keep their size";
}

TEST(MetadataClass, DynamicResolutionReadsTheStructIdMember)
{
    Class* shape = Reflected::Shape::GetMetaClass();
    Class* circle = Reflected::Circle::GetMetaClass();
    Class* square = Reflected::Square::GetMetaClass();
    Class* disc = Reflected::Disc::GetMetaClass();
    ASSERT_EQ(disc->GetRootClass(), shape);

    struct Case { uint32_t kind; const Class* expected; const char* why; };
    const Case cases[] = {
        {0x20, circle, "the low word of a 64-bit struct id is matched by a 4-byte member"},
        {0x30, square, "a subclass"},
        {0x40, disc, "a grandchild is linked to the root"},
        {0x10, shape, "the root is a candidate before its subclasses"},
        {0x99, shape, "no match keeps the class asked about"},
        {0, shape, "a zero id is never resolved"},
    };
    for (const Case& c : cases) {
        // Each case uses a plain Shape, not a real Circle or Disc, so the answer can come from
        // m_uiKind alone and not from the object's C++ type.
        Reflected::Shape s;
        s.m_uiKind = c.kind;
        EXPECT_EQ(shape->ResolveDynamicClass(&s), c.expected) << c.why;
    }
    Reflected::Shape s;
    s.m_uiKind = 0x30;
    // Square is not derived from Circle, so the answer can be a sibling of the class asked. A
    // caller must check the result before treating the object as a Circle.
    EXPECT_EQ(circle->ResolveDynamicClass(&s), square) << "asked through a subclass, the root's member still names the class";
    EXPECT_EQ(Reflected::Base::GetMetaClass()->ResolveDynamicClass(&s), Reflected::Base::GetMetaClass())
        << "a class without struct-id member resolves to itself";
}

TEST(MetadataClass, ArrayMembersResizeKeepingTheirElements)
{
    Class* cls = Reflected::Tables::GetMetaClass();
    Reflected::Tables t;
    const Property* items = cls->FindProperty("Items");
    ASSERT_NE(items, nullptr);
    EXPECT_TRUE(items->bDynamicArray);
    EXPECT_EQ(items->psStruct, Reflected::Base::GetMetaClass());
    EXPECT_EQ(items->GetElementAddress(&t, 0), nullptr) << "no storage, no element";

    // Read before Items gets storage and compared before the other arrays are resized; moving
    // either reading past those calls would count unrelated blocks.
    int64_t before = ZUN::GetAllocatorStats().liveBytes;
    ASSERT_TRUE(items->Resize(&t, 3));
    EXPECT_EQ(t.m_iItemCount, 3);
    EXPECT_EQ(t.m_pasItems[2].m_iShared, 1) << "new elements are constructed";
    t.m_pasItems[0].m_iBaseOnly = 70;
    t.m_pasItems[2].m_iBaseOnly = 72;
    // Resize may replace the block, so elements are reached again through t.m_pasItems after each
    // call; a pointer kept from before could be left dangling.
    ASSERT_TRUE(items->Resize(&t, 5));
    EXPECT_EQ(t.m_pasItems[0].m_iBaseOnly, 70) << "growing keeps the elements";
    EXPECT_EQ(t.m_pasItems[2].m_iBaseOnly, 72);
    EXPECT_EQ(t.m_pasItems[4].m_iBaseOnly, 2);
    ASSERT_TRUE(items->Resize(&t, 1));
    EXPECT_EQ(t.m_pasItems[0].m_iBaseOnly, 70) << "shrinking keeps the first elements";
    EXPECT_EQ(items->GetElementCount(&t), 1u);
    ASSERT_TRUE(items->Resize(&t, 0));
    EXPECT_EQ(t.m_pasItems, nullptr);
    EXPECT_EQ(ZUN::GetAllocatorStats().liveBytes, before) << "replaced storage is freed";

    const Property* values = cls->FindProperty("Values");
    ASSERT_TRUE(values->Resize(&t, 3));
    EXPECT_EQ(values->eType, kTypeInteger);
    ASSERT_TRUE(values->SetFromText(&t, 2, "17"));
    EXPECT_EQ(t.m_auValues[2], 17u);
    EXPECT_EQ(t.m_auValues[0], 0u) << "new numbers are zero";
    // Three elements mean indexes 0 to 2. Writing text does not grow the array, so Resize has to
    // come first.
    EXPECT_FALSE(values->SetFromText(&t, 3, "1")) << "past the count there is no element";

    const Property* names = cls->FindProperty("Names");
    ASSERT_TRUE(names->Resize(&t, 2));
    ASSERT_TRUE(names->SetFromText(&t, 1, "Finland"));
    EXPECT_EQ(t.m_aNames[1], "Finland");
    ASSERT_TRUE(names->Resize(&t, 1));
    EXPECT_EQ(t.m_aNames.Count(), 1u);

    const Property* links = cls->FindProperty("Links");
    EXPECT_TRUE(links->bPointer);
    ASSERT_TRUE(links->Resize(&t, 2));
    Reflected::Base target;
    // For a pointer member the value passed is the address of the object itself, not the address
    // of a pointer to it. The array then refers to target and does not copy it.
    ASSERT_TRUE(links->SetElement(&t, 1, &target));
    EXPECT_EQ(links->GetElementAddress(&t, 1), &target) << "a pointer element answers the object it points to";
    EXPECT_EQ(links->GetElementAddress(&t, 0), nullptr);

    t.m_mapScores.InsertOrAssign(ZUN::CObjectId("b"), 2);
    t.m_mapScores.InsertOrAssign(ZUN::CObjectId("a"), 1);
    const Property* scores = cls->FindProperty("Scores");
    ASSERT_EQ(scores->GetElementCount(&t), 2u);
    // Index 0 answers the address of the value inside the first map entry; the key beside it is
    // not part of the element.
    EXPECT_EQ(scores->GetElementAddress(&t, 0), &t.m_mapScores[0].value) << "values in key order";

    const Property* label = cls->FindProperty("Label");
    EXPECT_TRUE(label->bPointer);
    ASSERT_TRUE(label->SetFromText(&t, 0, "Stage 1"));
    EXPECT_STREQ(t.m_szLabel, "Stage 1");
    EXPECT_EQ(label->GetText(&t), "Stage 1");
    // SetFromText allocated this copy of the text and the destructor of Tables does not free it.
    // The cast is needed since the member is declared const char*.
    MemFree(const_cast<char*>(t.m_szLabel));

    const Property* ids = cls->FindProperty("Ids");
    EXPECT_EQ(ids->iCardinality, 2);
    ASSERT_TRUE(ids->SetFromText(&t, 1, "Sweden"));
    EXPECT_EQ(t.m_aoIds[1], ZUN::CObjectId("Sweden"));
    EXPECT_TRUE(t.m_aoIds[0].IsEmpty());
}

TEST(MetadataClass, TheRuntimeDescribesItself)
{
    for (const char* name : {"Class", "Property", "XmlEnum", "XmlEnumItem"}) EXPECT_NE(FindClass(name), nullptr) << name;
    Class* classClass = FindClass("Class");
    Class* propertyClass = FindClass("Property");
    ASSERT_EQ(classClass, Class::GetMetaClass());

    // Read a class's own description through the machinery: its member table.
    Class* derived = Reflected::Derived::GetMetaClass();
    const Property* table = classClass->FindProperty("pasProperties");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->psStruct, propertyClass);
    // Here derived is the object being read, since a class description is itself a Class. The
    // count is 3, its own members, while GetPropertyCount answers 5 with the parent's.
    ASSERT_EQ(table->GetElementCount(derived), 3u);
    const void* second = table->GetElementAddress(derived, 1);
    // second points at a Property record, so the members of the property class read it like
    // ordinary data: index 1 is "Shorts", type Short, four elements.
    EXPECT_EQ(propertyClass->FindProperty("szName")->GetText(second), "Shorts");
    EXPECT_EQ(propertyClass->FindProperty("eType")->GetText(second), "Short");
    EXPECT_EQ(propertyClass->FindProperty("iCardinality")->GetText(second), "4");
    EXPECT_EQ(propertyClass->FindProperty("bDynamicArray")->GetText(second), "false");
    // psParent is a pointer, so the element address is the parent class itself, not the place
    // where the pointer is stored.
    EXPECT_EQ(classClass->FindProperty("psParent")->GetElementAddress(derived, 0), Reflected::Base::GetMetaClass());

    // Every type code has its item, in the order the data uses.
    const XmlEnum* codes = propertyClass->FindProperty("eType")->psEnum;
    ASSERT_NE(codes, nullptr);
    ASSERT_EQ(codes->iItemCount, 20);
    EXPECT_STREQ(codes->pasEnumItems[15].szName, "Vector2");
    EXPECT_STREQ(codes->pasEnumItems[17].szName, "Color");

    Class* enumClass = FindClass("XmlEnum");
    Class* itemClass = FindClass("XmlEnumItem");
    ASSERT_NE(enumClass, nullptr);
    EXPECT_EQ(enumClass->FindProperty("pasEnumItems")->psStruct, itemClass);
    EXPECT_EQ(enumClass->FindProperty("pasEnumItems")->GetElementCount(codes), 20u);
    // Position and value differ in this table: the item at index 18 has the value 16. Look a code
    // up by its value instead of using it as an index.
    EXPECT_EQ(itemClass->FindProperty("iValue")->GetText(&codes->pasEnumItems[18]), "16");

    // A description can be built from data: a new enumeration table filled member by member.
    auto* made = static_cast<XmlEnum*>(CreateInstance("XmlEnum"));
    ASSERT_NE(made, nullptr);
    const Property* items = enumClass->FindProperty("pasEnumItems");
    ASSERT_TRUE(items->Resize(made, 2));
    ASSERT_TRUE(itemClass->FindProperty("iValue")->SetFromText(items->GetElementAddress(made, 1), 0, "5"));
    EXPECT_EQ(made->pasEnumItems[1].iValue, 5);
    // The array is emptied while made still exists, through the property that created its storage;
    // after Destroy there is no object left to reach it by.
    items->Resize(made, 0);
    enumClass->GetInstancer()->Destroy(made);
    EXPECT_EQ(CreateInstance("Class"), nullptr) << "a class cannot be instanced without its record";
}

TEST(MetadataClass, DeclarationsAndTypeCodeMembersDescribeTheirKind)
{
    Property count = Declare<int32_t>("Count");
    EXPECT_EQ(count.eType, kTypeInteger);
    // A declaration has a type but no accessor, in contrast to the properties set up by
    // InitByTypeCode below, which are released with FreeAccessor.
    EXPECT_EQ(count.pAccessor, nullptr);
    Property dlc = Declare<Reflected::Base*>("DlcList");
    EXPECT_TRUE(dlc.bPointer);
    EXPECT_EQ(dlc.psStruct, Reflected::Base::GetMetaClass());
    Property flag;
    Property::InitBoolDeclaration(flag, "IsShowRoomInUse");
    EXPECT_EQ(flag.GetValueClass(), GetBoolTypeHandler());

    struct Camera {
        float m_fFov;
        float m_afLimits[2];
    } cam{};
    Property fov, limits;
    // Camera registers nothing, so the field is described by its offset, byte size and type code
    // instead of a member pointer.
    Property::InitByTypeCode(fov, "Fov", offsetof(Camera, m_fFov), sizeof(float), kTypeAngle);
    // The size covers the whole array: 8 bytes at 4 bytes per angle give the two elements checked
    // below.
    Property::InitByTypeCode(limits, "Limits", offsetof(Camera, m_afLimits), sizeof(cam.m_afLimits), kTypeAngle);
    // Angle text is in degrees and the field holds radians: "180" is stored as pi, and "90" as pi
    // / 2.
    ASSERT_TRUE(fov.SetFromText(&cam, 0, "180"));
    EXPECT_FLOAT_EQ(cam.m_fFov, 3.14159265f);
    EXPECT_EQ(limits.GetElementCount(&cam), 2u);
    ASSERT_TRUE(limits.SetFromText(&cam, 1, "90"));
    EXPECT_FLOAT_EQ(cam.m_afLimits[1], 3.14159265f / 2);
    fov.FreeAccessor();
    limits.FreeAccessor();
    EXPECT_EQ(fov.pAccessor, nullptr);
}
