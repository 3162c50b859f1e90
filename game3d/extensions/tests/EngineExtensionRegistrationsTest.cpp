// The engine-extension layer's start-up registrations: every listed creator is there before
// the first test runs and makes an object of its class; the names it lists are those the
// extension classes use.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "game3d/extensions/EngineExtensionRegistrations.h"
#include "game3d/graphic_component/cockpit/HandsBehaviour.h"
#include "game3d/graphic_component/cockpit/SteeringBehaviour.h"
#include "game3d/graphic_component/gclib/GraphicBehaviourInterface.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/Registry.h"
#include "libs/zunutils/ComposedTexture.h"
#include "libs/zunutils/WheelOcclusion.h"

namespace {

using EngineExtension::CreatorRow;
using EngineExtension::Registry;

// The class names joined here become the failure message, so a failed start-up says which classes
// lack a creator instead of just reporting a non-empty list.
TEST(EngineExtensionRegistrations, EveryListedCreatorIsRegisteredAtStart)
{
    const std::vector<CreatorRow> missing = EngineExtension::FindUnregistered();
    std::string names;
    for (const CreatorRow& row : missing) names += std::string(row.className) + " ";
    EXPECT_TRUE(missing.empty()) << names;
    // The count is pinned on purpose: adding or dropping a creator row means changing this number
    // as well.
    EXPECT_EQ(EngineExtension::GetCreatorRows().size(), 26u);
    // The key is the pair of registry and class id, so one id may stand in two registries. A pair
    // listed twice collapses in the set and leaves it smaller than the row list.
    std::set<std::pair<int, uint32_t>> ids;
    for (const CreatorRow& row : EngineExtension::GetCreatorRows()) ids.insert({int(row.registry), row.classId});
    EXPECT_EQ(ids.size(), EngineExtension::GetCreatorRows().size()) << "each id once per registry";
}

// The casts below are unchecked: they rely on each id making exactly the class it is cast to, so
// an id given to another class would be undefined behaviour here, not a clean test failure.
TEST(EngineExtensionRegistrations, TheGraphicBehavioursAreMadeWithTheirVariants)
{
    auto* registry = ZUN::TRegistry<GCLib::GraphicBehaviourInterface>::GetInstance();
    ASSERT_NE(registry, nullptr);
    for (const CreatorRow& row : EngineExtension::GetCreatorRows()) {
        if (row.registry != Registry::GraphicBehaviour) continue;
        GCLib::GraphicBehaviourInterface* made = registry->Create(row.classId);
        ASSERT_NE(made, nullptr) << row.className;
        // What the registry creates belongs to the caller, so each object is deleted as soon as it
        // has been looked at.
        MemDeleteObject(made);
    }
    // Each id is tied to its own axis code. The codes do not simply count up: they run 0, 1, 2 and
    // then 5, 4, 3.
    struct Steering {
        uint32_t id;
        int axis;
    } steering[] = {{0x846F630Du, 0}, {0x13D793AEu, 1}, {0xE4A864AEu, 2},
                    {0x48897F3Du, 5}, {0x3CD4203Du, 4}, {0x311EC13Du, 3}};
    for (const Steering& s : steering) {
        auto* made = static_cast<GCLib::SteeringBehaviour*>(registry->Create(s.id));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetAxisCode(), s.axis) << std::hex << s.id;
        MemDeleteObject(made);
    }
    auto* car = static_cast<GCLib::HandsBehaviour*>(registry->Create(0x04B4149Cu));
    auto* bike = static_cast<GCLib::HandsBehaviour*>(registry->Create(0xC5892BCDu));
    ASSERT_NE(car, nullptr);
    ASSERT_NE(bike, nullptr);
    // typeid throws on a null pointer to a polymorphic class, so both strategies are checked
    // before they are dereferenced.
    ASSERT_NE(car->GetStrategy(), nullptr);
    ASSERT_NE(bike->GetStrategy(), nullptr);
    // Applied to the dereferenced strategies, typeid gives their dynamic types, which is how the
    // car and bike variants are told apart.
    EXPECT_NE(typeid(*car->GetStrategy()), typeid(*bike->GetStrategy()));
    MemDeleteObject(car);
    MemDeleteObject(bike);
}

TEST(EngineExtensionRegistrations, TheExtensionClassesAnswerTheirIds)
{
    ZUN::ITexture* texture = ZUN::TRegistry<ZUN::ITexture, unsigned int>::GetInstance()->Create(CComposedTexture::kClassId);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetClassId(), CComposedTexture::kClassId);
    // The holder takes its reference before the creator's is released. In the other order the
    // count could reach zero and the texture be gone before anything held it.
    ZUN::TRef<ZUN::ITexture> textureRef(texture);
    ZUN::ObjectRef::Release(texture); // the reference the creator gave; the holder keeps one
    ZUN::CObject3d* occlusion = ZUN::TRegistry<ZUN::CObject3d>::GetInstance()->Create(CWheelOcclusion::kClassId);
    ASSERT_NE(occlusion, nullptr);
    EXPECT_EQ(occlusion->GetClassId(), CWheelOcclusion::kClassId);
    ZUN::TRef<ZUN::CObject3d> occlusionRef(occlusion);
    // Registering again replaces the creator and changes nothing else.
    EngineExtension::RegisterExtensionClasses();
    EXPECT_TRUE(EngineExtension::FindUnregistered().empty());
}

// The object-list callback: the class hidden by moving it stays where it is once parked.
TEST(EngineExtensionRegistrations, HideObjectParksTheMovedClassOnceAndHidesTheRest)
{
    // Overriding the class id is enough to make the callback treat this object as the moved class;
    // everything else stays plain CObject3d.
    class Moved : public ZUN::CObject3d {
    public:
        uint32_t GetClassId() const override { return 0x0D70B9A2u; }
    };
    const EngineExtension::ObjectVisitor hide = EngineExtension::GetHideObject();
    ASSERT_NE(hide, nullptr);
    // The limit is inclusive: -90000 stays put, while -89999 is still above it and drops by 100000
    // to -189999. A start of 10 ends at -99990, below the limit, so a second call would leave it
    // there.
    struct Case {
        float from, to;
    } cases[] = {{-95000.0f, -95000.0f}, {-90000.0f, -90000.0f}, {-89999.0f, -189999.0f}, {10.0f, -99990.0f}};
    for (const Case& c : cases) {
        ZUN::TRef<Moved> o(new Moved());
        ZUN::GMatrix m = ZUN::GMatrix::IDENTITY;
        // Row 3 of the matrix holds the translation, so [3][1] is the height.
        m.m[3][1] = c.from;
        o->SetLocalMatrix(m);
        EXPECT_TRUE(hide(o.Get()));
        EXPECT_FLOAT_EQ(o->GetLocalMatrix().m[3][1], c.to) << c.from;
        // Parking replaces the flag for this class, so its hidden bit has to stay clear.
        EXPECT_FALSE(o->IsHidden());
    }
    ZUN::TRef<ZUN::CObject3d> plain(new ZUN::CObject3d());
    EXPECT_TRUE(hide(plain.Get()));
    EXPECT_TRUE(plain->IsHidden());
    // A null entry in an object list also answers true, so the walk goes on past it.
    EXPECT_TRUE(hide(nullptr));
}

TEST(EngineExtensionRegistrations, TheListedNamesAreTheOnesInUse)
{
    // The entries are copied into strings so that the comparison goes by text; comparing const
    // char* values would compare addresses.
    const std::vector<std::string> blends(EngineExtension::GetBlendModeNames().begin(),
                                          EngineExtension::GetBlendModeNames().end());
    EXPECT_EQ(blends, (std::vector<std::string>{"Normal", "Multiply"}));
    const std::vector<std::string> colours(EngineExtension::GetColourParameterNames().begin(),
                                           EngineExtension::GetColourParameterNames().end());
    EXPECT_EQ(colours, (std::vector<std::string>{"DIFFUSE", "AMBIENT", "SPECULAR", "ENV_REFLECTIVITY", "FADING_COLOR",
                                                 "FADING_RATIO"}));
    // The size is asserted, not just expected, because the next line indexes into the list.
    ASSERT_EQ(EngineExtension::GetMorphSemantics().size(), 8u);
    EXPECT_STREQ(EngineExtension::GetMorphSemantics()[5], "g_vMorphPoint");
}

} // namespace
