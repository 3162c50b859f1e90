// The body's sectors and its damage graphics: sector values reach the sector-aware materials
// merged by channel and held to 0..1, scratches follow the damage zones, cracked glass its
// windows and sectors, planes come from the control zones, events wait for the next frame.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "cmake/TestTempFolder.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

#include "game/components/ControlZonesSettings.h"
#include "game/components/DamageComponent.h"
#include "game3d/graphic_component/gclib/GraphicBehaviourInterface.h"
#include "game3d/graphic_component/vehicle/DamageBehaviour.h"
#include "game3d/graphic_component/vehicle/SectorBasedBehaviour.h"
#include "game3d/graphic_component/vehicle/tests/SurfaceTestSupport.h"
#include "platform/engine/Variant.h"

using namespace GCLib;
using surfacetest::Car;

namespace {

constexpr uint32_t kSector0 = 0x0FD6BE00u;

const uint32_t (&kSectors)[6] = SectorBasedBehaviour::kSectorParameterIds;

} // namespace

TEST(SectorLevels, MinusOneStaysAndEverythingElseIsHeldToOne)
{
    struct Case {
        float in, out;
    };
    for (const Case& c : {Case{-1.0005f, -1.0f}, Case{-0.5f, 0.0f}, Case{2.5f, 1.0f}, Case{0.25f, 0.25f},
                          Case{-0.998f, 0.0f}, Case{-1.0f, -1.0f}})
        EXPECT_FLOAT_EQ(SectorBasedBehaviour::Level(c.in), c.out) << c.in;
}

TEST(SectorBasedBehaviour, OnlySectorAwareMaterialsAreDriven)
{
    Car car;
    auto body = surfacetest::MakeSectorMaterial("Body");
    auto plain = surfacetest::MakeMaterial("Plain", {{0x7B73FD5Eu, {1, 1, 1, 1}}});
    auto otherClass = surfacetest::MakeMaterial("Other", {{kSector0, {0.5f, 0.5f, 0.5f, 0.5f}}}, 0x1234u);
    EXPECT_TRUE(SectorBasedBehaviour::IsSectorAware(body.Get()));
    EXPECT_FALSE(SectorBasedBehaviour::IsSectorAware(plain.Get()));
    EXPECT_FALSE(SectorBasedBehaviour::IsSectorAware(otherClass.Get()));
    SectorBasedBehaviour sectors;
    sectors.AddItem(car.Item("Body", "", {{car.Object("CHASSIS", {body.Get(), plain.Get(), otherClass.Get(), body.Get()}), ""}}));
    ASSERT_TRUE(sectors.Initialize(&car.owner));
    ASSERT_EQ(sectors.GetRecordCount(), 1u);
    for (size_t s = 0; s < 6; ++s) EXPECT_EQ(sectors.GetRecord(0).handles[s].size(), 1u) << s;
    // The planes start as (1, 1, 1, 1), then the stored (zero) planes are written.
    EXPECT_EQ(car.Pending(body.Get(), SectorBasedBehaviour::kPlaneParameterIds[0]).x, 0.0f);
    EXPECT_EQ(car.Pending(plain.Get(), kSector0).x, -9.0f);
    // The plain behaviour drives no component: the material's own values stay, held to 0..1.
    sectors.GetRecord(0).sectors[0].c[0] = 0.9f;
    sectors.Update(nullptr);
    EXPECT_FLOAT_EQ(car.Pending(body.Get(), kSector0).x, 0.5f);
    // Reset writes zeros through the same rule.
    sectors.Reset();
    EXPECT_EQ(sectors.GetRecord(0).sectors[0].c[0], 0.0f);
}

TEST(SectorBasedBehaviour, PlanesReachEachObjectInItsOwnSpace)
{
    Car car;
    auto body = surfacetest::MakeSectorMaterial("Body");
    ZUN::CObject3d* chassis = car.Object("CHASSIS", {body.Get()});
    ZUN::GMatrix shifted = ZUN::GMatrix::IDENTITY;
    shifted.m[3][2] = 2.0f; // the object stands 2 m ahead
    chassis->SetLocalMatrix(shifted);
    SectorBasedBehaviour sectors;
    sectors.AddItem(car.Item("Body", "", {{chassis, ""}}));
    ASSERT_TRUE(sectors.Initialize(&car.owner));
    // The front plane z = 1 in the world: z - 1 = 0.
    const ZUN::GPlane planes[3] = {{0, 0, 1, -1}, {0, 0, -1, -3}, {1, 0, 0, 0}};
    sectors.SetPlanes(planes);
    // In the object's space the front plane lies 1 m behind its origin: z + 1 = 0.
    const ZUN::GVector4 front = car.Pending(body.Get(), SectorBasedBehaviour::kPlaneParameterIds[0]);
    EXPECT_FLOAT_EQ(front.z, 1.0f);
    EXPECT_FLOAT_EQ(front.w, 1.0f);
    const ZUN::GVector4 median = car.Pending(body.Get(), SectorBasedBehaviour::kPlaneParameterIds[2]);
    EXPECT_FLOAT_EQ(median.x, 1.0f);
    EXPECT_FLOAT_EQ(median.w, 0.0f);
    // Without an owner nothing is stored.
    SectorBasedBehaviour alone;
    alone.SetPlanes(planes);
    EXPECT_EQ(alone.GetPlane(0).d, 0.0f);
}

namespace {

// A body of one sector-aware material per item: scratchable panels and windows.
struct DamagedBody {
    DamagedBody()
    {
        damage.GetObservers();
        behaviour.AddItem(car.Item("Door", "SCRATCHABLE", {{car.Object("DOOR", {door.Get()}), ""}}));
        behaviour.AddItem(car.Item("Bonnet", "SCRATCHABLE,ATTACHABLE", {{bonnetObject, ""}}));
        behaviour.AddItem(car.Item("SideGlass", "GLASS_CRACKABLE,DAMAGE_GLASS_F,DAMAGE_GLASS_FL,SECTOR_FL,SECTOR_ML",
                                   {{car.Object("GLASS_L", {sideGlass.Get()}), ""}}));
        behaviour.AddItem(car.Item("Windscreen", "GLASS_CRACKABLE,DAMAGE_GLASS_F,SECTOR_FL,SECTOR_MR",
                                   {{car.Object("GLASS_F", {windscreen.Get()}), ""}}));
        EXPECT_TRUE(behaviour.Initialize(&car.owner));
    }
    float Damage(const ZUN::Material* m, size_t sector) { return car.Pending(m, kSectors[sector]).w; }

    Car car;
    ZUN::TRef<ZUN::Material> door = surfacetest::MakeSectorMaterial("Door");
    ZUN::TRef<ZUN::Material> bonnet = surfacetest::MakeSectorMaterial("Bonnet");
    ZUN::TRef<ZUN::Material> sideGlass = surfacetest::MakeSectorMaterial("SideGlass");
    ZUN::TRef<ZUN::Material> windscreen = surfacetest::MakeSectorMaterial("Windscreen");
    ZUN::CObject3d* bonnetObject = car.Object("BONNET", {bonnet.Get()});
    DamageComponent damage;
    DamageBehaviour behaviour;
};

} // namespace

TEST(DamageBehaviour, GlassGetsItsWindowsInTheSectorsItCovers)
{
    DamagedBody b;
    ASSERT_EQ(b.behaviour.GetGlassItems().size(), 2u);
    EXPECT_EQ(b.behaviour.GetGlassItems()[0].m_uiSectorMask, 0x1Au);
    EXPECT_EQ(b.behaviour.GetGlassItems()[1].m_uiSectorMask, 0x3Au);
    EXPECT_EQ(b.behaviour.GetGlassItems()[0].m_uiWindowMask, 0x3u);
    b.behaviour.SetDamageComponent(&b.damage);
    b.damage.GlassesBroken[0] = 0.7f;
    b.damage.GlassesBroken[1] = 0.6f;
    b.behaviour.OnGlassChanged(1);
    b.behaviour.Update(nullptr);
    // 0x1A: front left and middle left; the sum 1.3 is written as 1; -1 elsewhere reaches 0.
    const float side[6] = {1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f};
    const float screen[6] = {0.7f, 0.7f, 0.7f, 0.7f, 0.0f, 0.0f};
    for (size_t s = 0; s < 6; ++s) {
        EXPECT_FLOAT_EQ(b.Damage(b.sideGlass.Get(), s), side[s]) << s;
        EXPECT_FLOAT_EQ(b.Damage(b.windscreen.Get(), s), screen[s]) << s;
    }
    EXPECT_EQ(b.behaviour.GetRecord(2).sectors[1].c[2], -1.0f);
    EXPECT_EQ(b.behaviour.GetRecord(3).sectors[4].c[2], -1.0f);
    // The other components keep what the material holds.
    EXPECT_FLOAT_EQ(b.car.Pending(b.sideGlass.Get(), kSectors[0]).x, 0.5f);
}

TEST(DamageBehaviour, TheGlassSwitchClassCollectsNoGlass)
{
    DamageBehaviour noGlass(true);
    EXPECT_EQ(noGlass.GetClassId(), 0xF4204E93u);
    Car car;
    auto glass = surfacetest::MakeSectorMaterial("Glass");
    noGlass.AddItem(car.Item("Glass", "GLASS_CRACKABLE,SECTOR_FL", {{car.Object("G", {glass.Get()}), ""}}));
    ASSERT_TRUE(noGlass.Initialize(&car.owner));
    EXPECT_TRUE(noGlass.GetGlassItems().empty());
    noGlass.OnGlassChanged(0);
    noGlass.Update(nullptr);
    EXPECT_EQ(noGlass.GetRecord(0).sectors[0].c[2], 0.0f);
    for (uint32_t id : {0xF4204E93u, 0x335C3CBCu, 0xABDD6ABDu}) {
        GraphicBehaviourInterface* made = CreateBehaviour(id);
        ASSERT_NE(made, nullptr) << std::hex << id;
        EXPECT_EQ(made->GetClassId(), id);
        MemDeleteObject(made);
    }
}

TEST(DamageBehaviour, ADetachedPartShowsNoScratches)
{
    DamagedBody b;
    b.behaviour.OnScratch();
    b.behaviour.Update(nullptr);
    // Attachable without an "ATTACHED" property: inactive.
    EXPECT_EQ(b.behaviour.GetRecord(1).sectors[0].c[2], -1.0f);
    EXPECT_EQ(b.behaviour.GetRecord(0).sectors[0].c[2], 0.0f);
    b.bonnetObject->SetProperty("ATTACHED", ZUN::GVariant::FromInt(1));
    b.behaviour.OnScratch();
    b.behaviour.Update(nullptr);
    EXPECT_EQ(b.behaviour.GetRecord(1).sectors[0].c[2], 0.0f);
    b.bonnetObject->SetProperty("ATTACHED", ZUN::GVariant::FromInt(0));
    b.behaviour.OnScratch();
    b.behaviour.Update(nullptr);
    EXPECT_EQ(b.behaviour.GetRecord(1).sectors[5].c[2], -1.0f);
    EXPECT_FLOAT_EQ(b.Damage(b.bonnet.Get(), 5), 0.0f);
}

TEST(DamageBehaviour, EventsOnlyMarkAndTheNextFrameRecomputesOnce)
{
    DamagedBody b;
    b.behaviour.OnScratch();
    b.behaviour.OnScratch();
    EXPECT_EQ(b.behaviour.GetScratchUpdateCount(), 0u);
    b.behaviour.Update(nullptr);
    EXPECT_EQ(b.behaviour.GetScratchUpdateCount(), 1u);
    b.behaviour.Update(nullptr);
    EXPECT_EQ(b.behaviour.GetScratchUpdateCount(), 1u);
    // A reset without a damage component leaves the resync pending.
    b.behaviour.OnDamagesReset();
    b.behaviour.Update(nullptr);
    EXPECT_TRUE(b.behaviour.IsResyncPending());
}

TEST(DamageBehaviour, ControlZonePlanesAreWrittenOnceAndFollowChanges)
{
    DamagedBody b;
    ControlZonesSettings zones;
    zones.SetZoneValue(ControlZonesSettings::kFrontPlane, {0, 0, 1, -2});
    b.behaviour.SetControlZones(&zones);
    EXPECT_FLOAT_EQ(b.behaviour.GetPlane(0).d, -2.0f);
    zones.SetZoneValue(ControlZonesSettings::kMedianPlane, {1, 0, 0, 0.5f});
    EXPECT_FLOAT_EQ(b.behaviour.GetPlane(2).d, 0.5f);
    EXPECT_FLOAT_EQ(b.car.Pending(b.door.Get(), SectorBasedBehaviour::kPlaneParameterIds[2]).w, 0.5f);
    // The same damage component twice refreshes the planes once.
    zones.GetPublisher().Destroy();
    b.behaviour.SetDamageComponent(&b.damage);
    EXPECT_EQ(b.damage.GetObservers().Count(), 1u);
    b.behaviour.SetDamageComponent(&b.damage);
    EXPECT_EQ(b.damage.GetObservers().Count(), 1u);
}

namespace {

// Reads the damage settings of a source file through its binary image, as the game does.
void InitDamage(DamageComponent& damage, const std::string& source, const std::string& name)
{
    const std::string base = QelTest::TempFolder() + "damagebehaviour_" + name;
    // Files are named from the disk's root.
    const std::string root = ZUN::GetInstallRoot();
    ZUN::SetInstallRoot("/");
    std::string error;
    EXPECT_TRUE(GetXmlManager()->WriteImage(source.c_str(), (base + ".bml").c_str(), false, &error)) << error;
    damage.Init((base + ".xml").c_str());
    ZUN::SetInstallRoot(root.empty() ? nullptr : root.c_str());
}

} // namespace

TEST(DamageBehaviour, ScratchesFollowTheSixZonesHeldToOne)
{
    // Settings with the six scratch zones, scratches up to 300 %.
    const std::string source = QelTest::TempFolder() + "damagebehaviour_Settings_src.xml";
    std::ofstream(source) << R"(<DamageComponentSettings ScratchMaxValue="300">
  <ScratchEffect ID="SCR_FRONT_LEFT"/><ScratchEffect ID="SCR_FRONT_RIGHT"/><ScratchEffect ID="SCR_MIDDLE_LEFT"/>
  <ScratchEffect ID="SCR_MIDDLE_RIGHT"/><ScratchEffect ID="SCR_REAR_LEFT"/><ScratchEffect ID="SCR_REAR_RIGHT"/>
</DamageComponentSettings>)";
    DamagedBody b;
    InitDamage(b.damage, source, "Settings");
    ASSERT_NE(b.damage.GetSettings(), nullptr);
    b.behaviour.SetDamageComponent(&b.damage);
    // 250 % and 30 %; the others untouched.
    b.damage.SetDamages({{ZUN::CObjectId("SCR_FRONT_LEFT").Get64(), 250.0f / 300.0f},
                         {ZUN::CObjectId("SCR_REAR_RIGHT").Get64(), 30.0f / 300.0f}});
    // Setting damages replaces them wholesale: the next frame resynchronises everything.
    b.behaviour.Update(nullptr);
    EXPECT_FLOAT_EQ(b.Damage(b.door.Get(), 0), 1.0f);
    EXPECT_FLOAT_EQ(b.Damage(b.door.Get(), 5), 0.3f);
    EXPECT_FLOAT_EQ(b.Damage(b.door.Get(), 2), 0.0f);
    EXPECT_FALSE(b.behaviour.IsResyncPending());
    // The damage channel only: the other three keep the material's 0.5.
    EXPECT_FLOAT_EQ(b.car.Pending(b.door.Get(), kSectors[0]).x, 0.5f);
    EXPECT_FLOAT_EQ(b.car.Pending(b.door.Get(), kSectors[0]).z, 0.5f);
}

// The sample's damage settings: a scrape along the body (the contact's speed all along it)
// scratches the paint of the sector it lands on by (1 - the zone's resistance) × the
// settings' 4 × the speed, and no other sector. Headless, the zones are fractions of the
// box: x across, the left below a half; z along, the front above 0.7, the rear below 0.3.
TEST(DamageBehaviour, AScrapeOnTheSampleCarScratchesTheSectorItLandsOn)
{
    DamagedBody b;
    InitDamage(b.damage, QEL_SAMPLE_FILES "/Data/DamageComponentSettings.xml", "Sample");
    ASSERT_NE(b.damage.GetSettings(), nullptr);
    b.behaviour.SetDamageComponent(&b.damage);
    const struct {
        const char* what;
        float x, z;
        size_t sector;
        float level;
    } cases[] = {
        {"the front left wing", 0.05f, 0.9f, 0, 0.8f * 4.0f * 10.0f / 100.0f},
        {"the right door", 0.95f, 0.5f, 3, 0.5f * 4.0f * 10.0f / 100.0f},
        {"the rear left quarter", 0.05f, 0.1f, 4, 0.7f * 4.0f * 10.0f / 100.0f},
        {"the front right bumper", 0.7f, 1.0f, 1, 0.8f * 4.0f * 10.0f / 100.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        b.damage.ResetDamages();
        DamageComponent::Collision scrape;
        scrape.Point[0] = c.x;
        scrape.Point[1] = 0.5f;
        scrape.Point[2] = c.z;
        scrape.RelativeVelocity[2] = 10.0f;
        scrape.Normal[0] = 1.0f;
        scrape.Impulse = 800.0f;
        b.damage.OnCollision(scrape);
        b.damage.Update(0.04f);
        b.behaviour.Update(nullptr);
        for (size_t s = 0; s < 6; ++s)
            EXPECT_NEAR(b.Damage(b.door.Get(), s), s == c.sector ? c.level : 0.0f, 1e-5f) << "sector " << s;
    }
}
