// Creation by class id: the XML name tables, the five registries, what "Null" and an
// unknown id give, and kinds registered at the first world construction.
#include "libs/renderlib/sections/ClassIds.h"
#include "libs/renderlib/sections/RenderRegistries.h"

#include <gtest/gtest.h>

#include <set>

using namespace RenderLib;

namespace {

// Test kinds, registered under ids no real kind uses.
constexpr uint32_t kTestSection = 0x7E570001u;
// The deferred ids go through the TWorld registrars, which hand their kinds over when
// RegisterWorldConstructionKinds runs.
constexpr uint32_t kTestDeferredSection = 0x7E570002u;
constexpr uint32_t kTestPlugIn = 0x7E570003u;
constexpr uint32_t kTestSorter = 0x7E570004u;
constexpr uint32_t kTestDeferredSorter = 0x7E570005u;
constexpr uint32_t kTestScene = 0x7E570006u;
constexpr uint32_t kTestFunction = 0x7E570007u;

// The id is a template argument, so one body serves several kinds. Each id makes a distinct type,
// which the registrars below need.
template <uint32_t kId>
struct TestSection : CWorldRenderSection {
    uint32_t GetClassId() const override { return kId; }
    int Render(ZUN::CRenderDevice*, ZUN::CCamera*, const uint32_t*, uint32_t, float, float) override { return 1; }
};
// GetDrawList returns a reference to its own member, so the list is valid only as long as the
// plug-in lives.
struct TestPlugIn : CWRSPlugInInterface {
    uint32_t GetClassId() const override { return kTestPlugIn; }
    const SectionDrawList& GetDrawList(const uint32_t*, uint32_t, uint32_t, ZUN::CRenderDevice*,
                                       ZUN::CCamera*) override
    {
        return list;
    }
    SectionDrawList list;
};
template <uint32_t kId>
struct TestSorter : CSorter {
    uint32_t GetClassId() const override { return kId; }
};
struct TestScene : CWorldScene {
    uint32_t GetClassId() const override { return kTestScene; }
};
struct TestFunction : IRenderFunction {
    uint32_t GetClassId() const override { return kTestFunction; }
    int Render(ZUN::CRenderDevice*, ZUN::CCamera*, float, float) override { return 1; }
};

// These registrars are namespace-scope objects, constructed from top to bottom before a test runs.
// The direct ones therefore come before the deferred ones that follow.
ZUN::TRegistrar<CWorldRenderSection, TestSection<kTestSection>, unsigned int> s_section(kTestSection);
ZUN::TRegistrar<CWorldRenderSection, TestSection<kSectionAfxWaterDrops>, unsigned int>
    s_waterDrops(kSectionAfxWaterDrops);
ZUN::TRegistrar<CWRSPlugInInterface, TestPlugIn, unsigned int> s_plugIn(kTestPlugIn);
ZUN::TRegistrar<CSorter, TestSorter<kTestSorter>, unsigned int> s_sorter(kTestSorter);
ZUN::TRegistrar<CWorldScene, TestScene, unsigned int> s_scene(kTestScene);
ZUN::TRegistrar<IRenderFunction, TestFunction, unsigned int> s_function(kTestFunction);
TWorldSectionRegistrar<TestSection<kTestDeferredSection>> s_deferred(kTestDeferredSection);
// The water-drops id is registered a second time on purpose, directly above and deferred here, so
// that a test can check that one entry remains.
TWorldSectionRegistrar<TestSection<kSectionAfxWaterDrops>> s_waterDropsAgain(kSectionAfxWaterDrops);
TWorldSorterRegistrar<TestSorter<kTestDeferredSorter>> s_deferredSorter(kTestDeferredSorter);

// Holds what the creation gave for the length of a test.
template <typename T>
struct Held {
    explicit Held(T* p) : object(p) { ZUN::ObjectRef::AddRef(object); }
    // Releasing in the destructor also covers a failed ASSERT, which leaves the test at once. Do
    // not copy a Held: the copy would release a reference it never took.
    ~Held() { ZUN::ObjectRef::Release(object); }
    T* object;
};

} // namespace

TEST(ClassIds, XmlNamesOfSectionsPlugInsSortersAndReflection)
{
    // Three of these names, "Null" and two in $(...) form, share one id. The test on null ids
    // below relies on that.
    struct Case {
        const char* name;
        uint32_t id;
    } sections[] = {
        {"Default", 0xBE811119u},       {"AfxWaterDrops", 0xA031572Bu},  {"PVS", 0x0C9C58E9u},
        {"Grass", 0x93A35543u},         {"Null", 0x6283B2D3u},           {"$(PostMotionBlur)", 0x6283B2D3u},
        {"$(BlitTextureToViewportForMotionBlur)", 0x6283B2D3u},          {"$(PhotoModeUpscaler)", 0xDB3C4934u},
        {"PlixFront", 0x63FCDDE2u},     {"Upscaler", 0x423CE660u},
    };
    for (const Case& c : sections) {
        // Reset for each case so that a value from the previous lookup cannot pass for this one.
        uint32_t id = 0;
        EXPECT_TRUE(SectionClassIdFromName(c.name, &id)) << c.name;
        EXPECT_EQ(c.id, id) << c.name;
    }
    size_t count = 0;
    const SectionClassName* names = GetSectionClassNames(&count);
    EXPECT_EQ(36u, count);
    std::set<uint32_t> distinct;
    for (size_t i = 0; i < count; ++i) distinct.insert(names[i].id);
    // Three names share the null id, which accounts for the whole gap: 36 names less 2 repeats is
    // 34. Another collision between names would lower the count.
    EXPECT_EQ(34u, distinct.size());

    uint32_t id = 0;
    EXPECT_TRUE(PlugInClassIdFromName("RealtimePresort", &id));
    EXPECT_EQ(0x9C36841Bu, id);
    // "None" is a known name whose id is 0, so the return value, not the id, tells whether a name
    // was found.
    EXPECT_TRUE(PlugInClassIdFromName("None", &id));
    EXPECT_EQ(0u, id);
    EXPECT_TRUE(SorterClassIdFromName("SortMeshesByInverseCameraDistance", &id));
    EXPECT_EQ(0x70E04B83u, id);
    int32_t mode = -1;
    EXPECT_TRUE(ReflectionModeFromName("Dynamic", &mode));
    EXPECT_EQ(2, mode);
    // Lookups respect case, and an empty string names no sorter.
    EXPECT_FALSE(SectionClassIdFromName("default", &id));
    EXPECT_FALSE(SorterClassIdFromName("", &id));
    EXPECT_FALSE(ReflectionModeFromName("Static", &mode));
}

TEST(ClassIds, SceneAndFunctionIdsAreTheHashesOfTheirNames)
{
    // The length passed to the hash leaves out the terminating zero: "Default" has 7 characters.
    EXPECT_EQ(ZUN::Hash32("Default", 7), kSceneDefault);
    EXPECT_EQ(ZUN::Hash32("RearviewMirror", 14), kSceneRearviewMirror);
    EXPECT_EQ(ZUN::Hash32("InvalidateAllTextureBlits", 25), kRenderFunctionInvalidateAllTextureBlits);
    EXPECT_NE(kSceneDefault, kSceneEnvMap);
}

TEST(RenderRegistries, EveryRegisteredIdCreatesAnObjectReportingIt)
{
    // Needed before the deferred ids below can be created. It is called here so that the test does
    // not depend on another one having run first.
    RegisterWorldConstructionKinds();
    for (uint32_t id : {kTestSection, kTestDeferredSection, uint32_t(kSectionAfxWaterDrops)}) {
        Held<CWorldRenderSection> s(CreateRenderSectionById(id, kPlugInNone, kSorterNone, kReflectionNone));
        ASSERT_NE(nullptr, s.object) << id;
        EXPECT_EQ(id, s.object->GetClassId());
    }
    Held<CWorldScene> plain(CreateScene(kSceneDefault));
    ASSERT_NE(nullptr, plain.object);
    EXPECT_EQ(kSceneDefault, plain.object->GetClassId());
    Held<CWorldScene> scene(CreateScene(kTestScene));
    ASSERT_NE(nullptr, scene.object);
    EXPECT_EQ(kTestScene, scene.object->GetClassId());
    // The hook name goes in at creation and can be read back from the function object.
    Held<IRenderFunction> function(CreateRenderFunction(kTestFunction, nullptr, nullptr, "Hook"));
    ASSERT_NE(nullptr, function.object);
    EXPECT_EQ(kTestFunction, function.object->GetClassId());
    EXPECT_EQ("Hook", function.object->GetName());
    for (uint32_t id : {kTestSorter, kTestDeferredSorter}) {
        Held<CSorter> sorter(CreateSorter(id));
        ASSERT_NE(nullptr, sorter.object) << id;
        EXPECT_EQ(id, sorter.object->GetClassId());
    }
}

TEST(RenderRegistries, NullAndUnknownIdsCreateNothing)
{
    uint32_t id = 0;
    // These names are known to the lookup yet create no section, even when a plug-in is asked for,
    // so callers must accept a null result for a valid name.
    for (const char* name : {"Null", "$(PostMotionBlur)", "$(BlitTextureToViewportForMotionBlur)"}) {
        ASSERT_TRUE(SectionClassIdFromName(name, &id));
        EXPECT_EQ(nullptr, CreateRenderSectionById(id, kPlugInSort, kSorterNone, kReflectionNone)) << name;
    }
    EXPECT_EQ(nullptr, CreateRenderSectionById(0x0BADC0DEu, kPlugInNone, kSorterNone, kReflectionNone));
    EXPECT_EQ(nullptr, CreateScene(0x0BADC0DEu));
    EXPECT_EQ(nullptr, CreateRenderFunction(0x0BADC0DEu));
    EXPECT_EQ(nullptr, CreateSorter(kSorterNone));
    EXPECT_EQ(nullptr, CreateSorter(0x0BADC0DEu));
}

TEST(RenderRegistries, SectionGetsItsPlugInSorterAndReflectionMode)
{
    {
        // Asking for no plug-in still yields one, of the kPlugInSort kind, but the sorter passed
        // along with it is dropped.
        Held<CWorldRenderSection> s(CreateRenderSectionById(kTestSection, kPlugInNone, kTestSorter, kReflectionDynamic));
        ASSERT_NE(nullptr, s.object);
        ASSERT_NE(nullptr, s.object->GetPlugIn());
        EXPECT_EQ(uint32_t(kPlugInSort), s.object->GetPlugIn()->GetClassId());
        // "None" as plug-in takes no sorter.
        EXPECT_EQ(nullptr, s.object->GetPlugIn()->GetSorter());
        // The plug-in points back to the section that owns it.
        EXPECT_EQ(s.object, s.object->GetPlugIn()->GetSection());
        EXPECT_EQ(kReflectionDynamic, s.object->GetReflectionMode());
    }
    // With a plug-in named explicitly, the same sorter argument is honoured and attached to the
    // plug-in, not to the section.
    Held<CWorldRenderSection> s(CreateRenderSectionById(kTestSection, kTestPlugIn, kTestSorter, kReflectionNone));
    ASSERT_NE(nullptr, s.object->GetPlugIn());
    EXPECT_EQ(kTestPlugIn, s.object->GetPlugIn()->GetClassId());
    ASSERT_NE(nullptr, s.object->GetPlugIn()->GetSorter());
    EXPECT_EQ(kTestSorter, s.object->GetPlugIn()->GetSorter()->GetClassId());
    // A count of 1 means that the section alone holds the plug-in, and the plug-in alone holds the
    // sorter. Releasing the section therefore lets both go.
    EXPECT_EQ(1, s.object->GetPlugIn()->GetRefCount());
    EXPECT_EQ(1, s.object->GetPlugIn()->GetSorter()->GetRefCount());
}

TEST(RenderRegistries, WorldConstructionRegistersEachKindOnceAndKeepsOneEntry)
{
    SectionRegistry* sections = SectionRegistry::GetInstance();
    ASSERT_NE(nullptr, sections);
    // Brings the registry to its settled state whatever ran before, so the counts below measure
    // the second call alone.
    RegisterWorldConstructionKinds();
    const size_t entries = sections->Count();
    auto waterDrops = sections->Find(kSectionAfxWaterDrops);
    ASSERT_NE(nullptr, waterDrops);
    // The return value is the number of kinds newly registered. A second world adds none, and the
    // water-drops entry found before must still be the one in place.
    EXPECT_EQ(0u, RegisterWorldConstructionKinds());
    EXPECT_EQ(entries, sections->Count());
    EXPECT_EQ(waterDrops, sections->Find(kSectionAfxWaterDrops));
    EXPECT_NE(nullptr, SorterRegistry::GetInstance()->Find(kTestDeferredSorter));
}
