// Checked down-casts and the module tables of the macro controllers rest on the parent
// graph of type descriptors.
#include "libs/genericlib/MapArray.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/TypeDescriptor.h"

#include <gtest/gtest.h>

namespace {

using ZUN::TypeDescriptor;

constexpr TypeDescriptor kRoot{"IObject", nullptr};
constexpr TypeDescriptor kView{"View", &kRoot};
constexpr TypeDescriptor kListener{"IListener", nullptr};
constexpr TypeDescriptor kPage{"PageView", &kView, &kListener};
constexpr TypeDescriptor kMenuPage{"MenuPage", &kPage};
constexpr TypeDescriptor kNullParents{"Lonely", nullptr, nullptr};

// Modules as the macro controllers see them.
struct IModule {
    virtual ~IModule() = default;
    virtual const TypeDescriptor* GetTypeDescriptor() const = 0;
};
constexpr TypeDescriptor kAudio{"IGameAudioModule", &ZUN::kIModuleTypeDescriptor};
constexpr TypeDescriptor kSave{"ISaveSystemModule", &ZUN::kIModuleTypeDescriptor};
constexpr TypeDescriptor kGameAudio{"GameAudioModule", &kAudio, &kSave};
constexpr TypeDescriptor kOtherAudio{"OtherAudioModule", &kAudio};
constexpr TypeDescriptor kQuery{"DataQueryModule", &ZUN::kIDataQueryModuleTypeDescriptor};
constexpr TypeDescriptor kNotAModule{"Widget", &kRoot};

struct Module : IModule {
    explicit Module(const TypeDescriptor* d) : descriptor(d) {}
    const TypeDescriptor* GetTypeDescriptor() const override { return descriptor; }
    const TypeDescriptor* descriptor;
};

} // namespace

TEST(TypeDescriptor, IsAFollowsEveryParentPath)
{
    struct Case { const TypeDescriptor* type; const char* asked; bool expected; };
    const Case cases[] = {
        {&kMenuPage, "MenuPage", true},  {&kMenuPage, "PageView", true}, {&kMenuPage, "View", true},
        {&kMenuPage, "IObject", true},   {&kMenuPage, "IListener", true}, {&kPage, "MenuPage", false},
        {&kListener, "IObject", false},  {&kRoot, "IObject", true},       {&kNullParents, "Lonely", true},
        {&kNullParents, "", false},      {&kMenuPage, "menupage", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.type->IsA(ZUN::CObjectId(c.asked)), c.expected) << c.type->GetParentCount() << " " << c.asked;
    EXPECT_TRUE(kMenuPage.IsA(kView));
    EXPECT_EQ(kPage.GetParentCount(), 2u);
    EXPECT_EQ(kPage.GetParent(1), &kListener);
    EXPECT_EQ(kPage.GetParent(2), nullptr);
    // A descriptor built from an id answers like one built from the name.
    static constexpr TypeDescriptor byId{ZUN::CObjectId("View"), &kRoot};
    EXPECT_TRUE(kMenuPage.IsA(byId));
    EXPECT_TRUE(ZUN::GetIDataQueryModuleTypeDescriptor().IsA(ZUN::GetIModuleTypeDescriptor()));
}

TEST(MapArray, ModulesAreFiledUnderTheInterfacesTheyDeriveFrom)
{
    ZUN::MapArray table(32);
    Module audio(&kGameAudio), other(&kOtherAudio), query(&kQuery), widget(&kNotAModule);
    ASSERT_TRUE(table.RegisterByInterfaces<IModule>(&audio));
    EXPECT_EQ(table.Count(), 2u);
    EXPECT_EQ(table.Find(kAudio.GetId()), &audio);
    EXPECT_EQ(table.Find(kSave.GetId()), &audio);
    EXPECT_EQ(table.Find(kGameAudio.GetId()), nullptr) << "not under its own class";
    EXPECT_EQ(table.Find(ZUN::GetIModuleTypeDescriptor().GetId()), nullptr) << "never under IModule";

    ASSERT_TRUE(table.RegisterByInterfaces<IModule>(&other));
    EXPECT_EQ(table.Find(kAudio.GetId()), &other) << "the later module wins an interface";
    EXPECT_EQ(table.Find(kSave.GetId()), &audio) << "and the earlier keeps its others";

    ASSERT_TRUE(table.RegisterByInterfaces<IModule>(&query));
    EXPECT_EQ(table.Find(ZUN::GetIDataQueryModuleTypeDescriptor().GetId()), &query);

    size_t count = table.Count();
    EXPECT_FALSE(table.RegisterByInterfaces<IModule>(&widget));
    EXPECT_FALSE(table.RegisterByInterfaces<IModule>(nullptr));
    EXPECT_EQ(table.Count(), count) << "refused objects change nothing";
}

TEST(MapArray, FindOrInsertKeepsIdOrderAndCreatesByClassId)
{
    ZUN::MapArray map;
    const char* names[] = {"Options", "Race", "Career", "Online", "Academy"};
    for (const char* n : names) {
        void** slot = map.FindOrInsert(ZUN::CObjectId(n));
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(*slot, nullptr) << "a new id starts with no object";
        *slot = const_cast<char*>(n);
    }
    EXPECT_EQ(*map.FindOrInsert(ZUN::CObjectId("Race")), names[1]) << "an existing id is found, not added";
    EXPECT_EQ(map.Count(), 5u);
    for (size_t i = 1; i < map.Count(); ++i) EXPECT_TRUE(map.begin()[i - 1].key.IsLess(map.begin()[i].key));

    ZUN::MapArray::Entry e;
    ZUN::MapArray::MakeEntry(e, ZUN::CObjectId("Race"), const_cast<char*>(names[0]));
    EXPECT_EQ(map.InsertAtHint(map.begin(), e)->value, names[0]) << "a wrong hint still lands on the right entry";
    EXPECT_EQ(map.Count(), 5u);
    EXPECT_TRUE(map.Erase(ZUN::CObjectId("Race")));
    EXPECT_EQ(map.Find(ZUN::CObjectId("Race")), nullptr);

    ZUN::MapArray classes;
    classes.InsertOrAssign(ZUN::CObjectId("GInt"), ZUN::Metadata::GetIntTypeHandler());
    void* made = classes.CreateInstanceById(ZUN::CObjectId("GInt"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(*static_cast<int32_t*>(made), 0);
    ZUN::Metadata::GetIntTypeHandler()->GetInstancer()->Destroy(made);
    EXPECT_EQ(classes.CreateInstanceById(ZUN::CObjectId("Nothing")), nullptr);
}
