// The game's lamp: its material found by side and car, its colour by kind of lamp; dimmed
// and lit with its glow, kept dark while broken or loose, its glass swapped when it breaks
// or is repaired.
#include <gtest/gtest.h>

#include <vector>

#include "game3d/graphic_component/gclib/BufferController.h"
#include "game3d/graphic_component/gclib/BufferControllersManager.h"
#include "game3d/graphic_component/gclib/GraphicConfigHandle.h"
#include "game3d/graphic_component/gclib/GraphicConfigRecords.h"
#include "game3d/graphic_component/vehicle/QEL_VehicleLightItem.h"
#include "libs/genericlib/Memory.h"
#include "platform/engine/ThreadManager.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

using namespace GCLib;
using ZUN::CObjectId;
using ZUN::GVector4;

namespace {

// The colour each material starts with. It differs from kDark in red, green and blue, so a
// comparison cannot confuse the two.
constexpr GVector4 kLit{1.0f, 0.9f, 0.7f, 1.0f};
// Alpha stays at 1: a lamp that is off is black, not transparent.
constexpr GVector4 kDark{0.0f, 0.0f, 0.0f, 1.0f};

// Exact comparison is enough here, because the colours are set and read back, not computed.
bool Same(const GVector4& a, const GVector4& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

// Builds a small lamp model by tag and lets the tests read what the item changed. Glows and glass
// parts are checked through values waiting in their buffer controllers, the colour through the
// material itself.
class Lamp : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Started before any object is made, since the checks rely on the controllers it manages.
        BufferControllersManager::Instance().Start(&threads, 64);
        // The decoration "Car12" is what the part after @ in a material's name must match.
        config.Adopt("Car.xml", MemNew<sGraphicConfig>(), "Car12");
    }
    // gtest calls this before it destroys the fixture, so the manager stops while the threads and
    // the objects still exist.
    void TearDown() override { BufferControllersManager::Instance().Stop(); }

    ZUN::CObject3d* Object(const char* tag, ZUN::GVector3 at = {0, 0, 0})
    {
        objects.emplace_back(new ZUN::CObject3d());
        ZUN::CObject3d* o = objects.back().Get();
        // The size after the insertion, so ids start at 1 and never repeat within a test.
        o->SetId(objects.size());
        ZUN::GMatrix m = ZUN::GMatrix::IDENTITY;
        m.SetTranslation(at);
        o->SetLocalMatrix(m);
        item.AddObject(o, tag);
        // Stays valid as the vector grows, because only the references move and not the objects.
        return o;
    }
    // A material named `name` with the colour parameter of `param` set to kLit.
    ZUN::Material* Material(const char* name, uint32_t param)
    {
        materials.emplace_back(new ZUN::Material());
        ZUN::Material* m = materials.back().Get();
        m->SetNameId(CObjectId::HashOf(name));
        // 16 bytes are the four floats of kLit.
        m->AddParam(ZUN::Graphics::ParamSemantic::FromId(param), 16, &kLit);
        return m;
    }
    // The lamp's glass holding the materials of both sides, as a car's shared lamp mesh does.
    void Glass(uint32_t param)
    {
        // The right side comes first and another car's left lamp last, so taking the first or the
        // last material would fail the left-lamp test.
        ZUN::CObject3d* glass = Object("LIGHT");
        for (const char* name : {"R_Light@Car12", "L_Light@Car12", "L_Light@Car7"})
            glass->AddMesh(ZUN::TRef<ZUN::CMesh>(new ZUN::CMesh(Material(name, param))).Get());
    }
    // The whole lamp: glass, root, two glow effects and the two parts of the glass.
    void FullLamp(const char* tags)
    {
        // The tags and the configuration must be in place before Build, which uses them to look
        // for the material.
        item.SetTag(tags);
        item.SetGraphicConfig(&config);
        // Always the headlight parameter, even for a stop lamp. The lookup in Build must therefore
        // succeed by material name alone.
        Glass(QEL_VehicleLightItem::kHeadlightParam);
        root = Object("LIGHT_ROOT");
        glows[0] = Object("LIGHT_EFFECT");
        glows[1] = Object("LIGHT_EFFECT");
        // The two parts differ only in z, 1.0 for the broken one and 1.5 for the whole one, which
        // tells them apart in the checks.
        Object("Broken", {0.5f, 0.25f, 1.0f});
        Object("Whole", {0.5f, 0.25f, 1.5f});
        ASSERT_TRUE(item.Build());
        ASSERT_NE(item.GetLightMaterial(), nullptr);
    }
    GVector4 Colour() const
    {
        GVector4 c;
        item.GetLightMaterial()->FindVector4Param(ZUN::Graphics::ParamSemantic::FromId(item.GetLightParamId()), &c);
        return c;
    }
    // The hidden value waiting on a glow, -1 for none.
    static int32_t Hidden(const ZUN::CObject3d* o)
    {
        // Reads the buffered value, not the object's own state.
        const int32_t* v = BufferController::Get(o)->GetBufferedValue(BufferController::kValueHidden);
        return v ? *v : -1;
    }
    // Where a part of the glass is being moved (its pending translation).
    ZUN::GVector3 PartAt(int part) const
    {
        // With no pending matrix the result is -1 on each axis, which is neither a rest position
        // nor the height of a hidden part.
        const ZUN::GMatrix* m = item.GetPart(part).controller->GetBufferedMatrix(0);
        return m ? ZUN::GVector3{m->m[3][0], m->m[3][1], m->m[3][2]} : ZUN::GVector3{-1, -1, -1};
    }

    // Declared first and therefore destroyed last, after everything that may rely on it.
    ZUN::CThreadManager threads;
    GraphicConfigHandle config;
    std::vector<ZUN::TRef<ZUN::Material>> materials;
    std::vector<ZUN::TRef<ZUN::CObject3d>> objects;
    QEL_VehicleLightItem item;
    ZUN::CObject3d* root = nullptr;
    ZUN::CObject3d* glows[2] = {};
};

TEST_F(Lamp, TheMaterialIsTheSidesLampOfTheCarsDecorationAndItsColourTheLampKinds)
{
    FullLamp("LIGHT,FRONT,LEFT");
    EXPECT_EQ(item.GetLightMaterial()->GetNameId(), CObjectId::HashOf("L_Light@Car12"));
    // Written as a number and not as the named constant, so a change to the constant is noticed.
    EXPECT_EQ(item.GetLightParamId(), 0x0F3B3468u);
    EXPECT_TRUE(Same(item.GetLitColour(), kLit));
    // The saved colour is what the lamp returns to when it is lit again.
    EXPECT_TRUE(Same(item.GetSavedColour(), kLit));
    EXPECT_EQ(item.GetLightRoot(), root);
    EXPECT_EQ(item.GetEffectControllers().size(), 2u);
    EXPECT_EQ(item.GetPart(QEL_VehicleLightItem::kBrokenPart).rest.z, 1.0f);
    EXPECT_EQ(item.GetPart(QEL_VehicleLightItem::kWholePart).rest.z, 1.5f);
}

// Needs no fixture, because the kind follows from the tags alone and nothing is built.
TEST(LampKind, TheColourParameterFollowsTheFirstMatchingTags)
{
    struct Case {
        const char* tags;
        uint32_t param;
    };
    // FRONT wins over REAR and LIGHT_STOP over LIGHT_BACKUP. LIGHT without an end of the car gives
    // 0, and so does an end without a LIGHT tag.
    const Case cases[] = {
        {"LIGHT,FRONT,RIGHT", 0x0F3B3468u}, {"LIGHT,REAR,LEFT", 0x6918144Bu}, {"LIGHT_STOP,REAR", 0x2D2F7F09u},
        {"LIGHT_BACKUP,REAR", 0x4B23C9AAu}, {"LIGHT,FRONT,REAR", 0x0F3B3468u}, {"LIGHT_STOP,LIGHT_BACKUP", 0x2D2F7F09u},
        {"LIGHT", 0u},                      {"FRONT,LEFT", 0u},
    };
    for (const Case& c : cases) {
        QEL_VehicleLightItem item;
        item.SetTag(c.tags);
        EXPECT_EQ(item.GetLightKind(), c.param) << c.tags;
    }
}

TEST_F(Lamp, ARightLampTakesTheRightMaterial)
{
    FullLamp("LIGHT_STOP,REAR,RIGHT");
    EXPECT_EQ(item.GetLightMaterial()->GetNameId(), CObjectId::HashOf("R_Light@Car12"));
    // The kind comes from the tags, even though the glass here only carries the headlight
    // parameter.
    EXPECT_EQ(item.GetLightParamId(), QEL_VehicleLightItem::kStopLightParam);
}

// Switches the lamp off and on again, checking that colour and glow change together.
TEST_F(Lamp, OffDimsTheLampAndHidesItsGlowOnLightsItAgain)
{
    FullLamp("LIGHT,FRONT,LEFT");
    item.SetLightState(0);
    EXPECT_TRUE(Same(Colour(), kDark));
    for (const ZUN::CObject3d* g : glows) EXPECT_EQ(Hidden(g), 1);
    item.SetLightState(1);
    EXPECT_TRUE(Same(Colour(), kLit));
    for (const ZUN::CObject3d* g : glows) EXPECT_EQ(Hidden(g), 0);
}

// Takes a lit lamp through breaking, an attempt to light it, a repair and a second attempt. State
// and colour are checked separately, because they can differ.
TEST_F(Lamp, ABrokenLampStaysDarkWhenLitAndARepairDoesNotRelightIt)
{
    FullLamp("LIGHT,FRONT,LEFT");
    item.SetLightState(1);
    // 0 is whole and 1 is broken. Each change puts one part at its rest position and moves the
    // other far below.
    item.SetDamageState(0);
    EXPECT_EQ(PartAt(QEL_VehicleLightItem::kWholePart).z, 1.5f) << "whole glass at rest";
    EXPECT_EQ(PartAt(QEL_VehicleLightItem::kBrokenPart).y, -10000.0f) << "broken glass out of sight";

    item.SetDamageState(1);
    EXPECT_EQ(item.GetLightState(), 0) << "breaking switches the lamp off";
    EXPECT_TRUE(Same(Colour(), kDark));
    EXPECT_EQ(PartAt(QEL_VehicleLightItem::kBrokenPart).z, 1.0f);
    EXPECT_EQ(PartAt(QEL_VehicleLightItem::kWholePart).y, -10000.0f);

    item.SetLightState(1);
    EXPECT_EQ(item.GetLightState(), 1) << "the state is kept";
    EXPECT_TRUE(Same(Colour(), kDark)) << "but a broken lamp does not shine";
    for (const ZUN::CObject3d* g : glows) EXPECT_EQ(Hidden(g), 1);

    item.SetDamageState(0);
    EXPECT_TRUE(Same(Colour(), kDark)) << "a repair does not light the lamp";
    EXPECT_EQ(PartAt(QEL_VehicleLightItem::kWholePart).z, 1.5f);
    // Only a new call to SetLightState brings the colour back after a repair.
    item.SetLightState(1);
    EXPECT_TRUE(Same(Colour(), kLit));
}

TEST_F(Lamp, ALooseOrTornOffLampCannotShineAndMissingPropertiesCountAsTrue)
{
    FullLamp("LIGHT,FRONT,LEFT");
    EXPECT_TRUE(item.IsUsable()) << "no properties";
    struct Case {
        const char* property;
        bool value;
        bool usable;
    };
    // Properties stay on the root from one case to the next. SWINGING is therefore set back to
    // true before ATTACHED goes false, so the last case tests ATTACHED alone.
    const Case cases[] = {{"SWINGING", true, true}, {"ATTACHED", true, true}, {"SWINGING", false, false},
                          {"SWINGING", true, true}, {"ATTACHED", false, false}};
    for (const Case& c : cases) {
        root->SetProperty(CObjectId::HashOf(c.property), ZUN::GVariant::FromBool(c.value));
        EXPECT_EQ(item.IsUsable(), c.usable) << c.property << " " << c.value;
        // Starts each case dark, so that a colour left from the case before cannot pass for a lamp
        // that shines.
        item.SetLightState(0);
        item.SetLightState(1);
        EXPECT_EQ(Same(Colour(), kLit), c.usable) << c.property << " " << c.value;
    }
}

TEST_F(Lamp, WithoutItsMaterialALampIgnoresLightStatesAndWithoutPartsOnlyStoresDamage)
{
    item.SetTag("LIGHT,FRONT,LEFT");
    item.SetGraphicConfig(&config);
    // Changes the decoration through the same handle the item was given. None of the glass's
    // materials ends in @Car99.
    config.Adopt("Car.xml", MemNew<sGraphicConfig>(), "Car99");
    Glass(QEL_VehicleLightItem::kHeadlightParam);
    ASSERT_TRUE(item.Build());
    EXPECT_EQ(item.GetLightMaterial(), nullptr) << "no lamp material of this car";
    item.SetLightState(1);
    // Without a material the request is dropped and not even stored, unlike the damage state
    // below.
    EXPECT_EQ(item.GetLightState(), VehicleLightItem::kStateNotSet);
    item.SetDamageState(1);
    EXPECT_EQ(item.GetDamageState(), 1);
    for (const ZUN::TRef<ZUN::Material>& m : materials) {
        GVector4 c;
        m->FindVector4Param(ZUN::Graphics::ParamSemantic::FromId(QEL_VehicleLightItem::kHeadlightParam), &c);
        EXPECT_TRUE(Same(c, kLit)) << "no material was touched";
    }
}

TEST_F(Lamp, AnItemWithoutAConfigurationBuildsWithoutLookingForAnything)
{
    item.SetTag("LIGHT,FRONT,LEFT");
    // Everything Build could look for is present, so the null results come from the missing
    // configuration alone.
    Glass(QEL_VehicleLightItem::kHeadlightParam);
    Object("LIGHT_ROOT");
    Object("Broken");
    Object("Whole");
    EXPECT_TRUE(item.Build());
    EXPECT_EQ(item.GetLightMaterial(), nullptr);
    EXPECT_EQ(item.GetLightRoot(), nullptr);
    EXPECT_EQ(item.GetPart(QEL_VehicleLightItem::kWholePart).object, nullptr);
}

} // namespace
