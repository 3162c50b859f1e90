// The labels over cars: the anchored page turns with the car's heading when slow and its
// travel when fast (or towards the camera), the 3D overprint rides flat over its car with a
// gauge and cycling texts, and the data source lists the cars next to the followed one.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "HudRaceSupport.h"
#include "game/overprints/OverprintDataSource.h"
#include "game/overprints/VeihicleAnchorPageBehaviour.h"
#include "game/overprints/Vehicle3DOverprint.h"
#include "game3d/graphic_component/cameras/RaceViewManger.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/genericlib/Memory.h"
#include "libs/xmllib/fuzz/RamXmlDocument.h"
#include "ui/page/ComboWidget.h"
#include "ui/page/PageLoader.h"
#include "ui/page/TransformWidget.h"

namespace {

// Only the quarter-turn tilt case uses this, so float precision is enough against the 1e-4
// tolerance of ExpectNear.
constexpr float kPi = 3.14159265f;

// A car nobody races, placed and moving as a test says.
struct LoneCar {
    LoneCar()
    {
        car.SetPhysicsComponent(&physics);
        physics.m_oReference.m_mRotation.SetIdentity(); // nose along +z
    }
    // The speed is set apart from the velocity's length, so a test can keep the travel direction
    // at +x and change just the speed that picks between heading and travel. It is given in km/h
    // and stored in m/s: 7.2 becomes 2.
    void Move(const ZUN::GVector3& at, const ZUN::GVector3& velocity, float speedKmh)
    {
        physics.m_oReference.m_vPos = at;
        physics.m_oReference.m_vSpeed = velocity;
        physics.m_fSpeed = speedKmh / 3.6f;
    }
    // Declared before the car, which is handed its address, so it is built first and destroyed
    // last.
    CXR_PhysicsComponent physics;
    CXR_BaseVehicle car{nullptr};
};

// Rows 0 to 2 hold the page's axes including any scale, and row 3 holds its position; the tests
// read placement and facing through this.
ZUN::GVector3 Row(const ZUN::GMatrix& m, int r) { return {m(r, 0), m(r, 1), m(r, 2)}; }

void ExpectNear(const ZUN::GVector3& a, const ZUN::GVector3& b, const char* what)
{
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

// An anchored page over a published car.
struct AnchorRig {
    // The anchor is given a name and not a pointer: the car must be in the global registry under
    // that name by the time the page updates. The rig does not free the behaviour itself after
    // handing it to the page.
    AnchorRig()
    {
        GetGlobalMetadataRegistry()->InsertObject(kName, &car.car);
        anchor = MemNew<VeihicleAnchorPageBehaviour>();
        anchor->TargetName = kName;
        page.AddBehaviour(anchor);
    }
    // The registry is global and holds a pointer to a member of this rig, so the name must go
    // before the car does. A destructor's body runs ahead of its members' destruction, which gives
    // that order.
    ~AnchorRig() { GetGlobalMetadataRegistry()->Unregister(kName); }
    static constexpr const char* kName = "Test.AnchoredCar";

    LoneCar car;
    UI::Page page;
    VeihicleAnchorPageBehaviour* anchor = nullptr;
};

// With the second speed below the first (6 and 4) there is no range to blend over: the facing
// jumps from heading to travel past 6. With 2 and 10 it swings smoothly, by u = (s - 2) / 8 and h
// = u * u * (3 - 2u). At s = 4, u is 0.25 and h is 0.15625, leaving 0.84375 of the heading. The
// blend is not brought back to unit length: halfway it is (0.5, 0, 0.5).
TEST(VehicleAnchor, FiveKmhFacesTheHeadingSevenTheTravelAndTheSwingNeedsALargerSecondSpeed)
{
    const ZUN::GVector3 f{0, 0, 1}, v{1, 0, 0};
    const struct {
        float maxSpeed, minSpeed, s;
        ZUN::GVector3 expected;
    } cases[] = {
        {6, 4, 5, f}, {6, 4, 7, v}, {2, 10, 2, f}, {2, 10, 10, v}, {2, 10, 6, {0.5f, 0, 0.5f}},
        {2, 10, 4, {0.15625f, 0, 0.84375f}}, // u = 0.25, h = 2.5 * 0.0625
    };
    for (const auto& c : cases) {
        // A behaviour without page or car will do here, because the facing is worked out from the
        // arguments and the two speed limits alone.
        VeihicleAnchorPageBehaviour b;
        b.AlignToDirMaxSpeed = c.maxSpeed;
        b.AlignToSpeedMinSpeed = c.minSpeed;
        ExpectNear(b.FacingDirection(f, v, c.s), c.expected, "facing");
    }
}

TEST(VehicleAnchor, ThePageFacesAwayAlongItsDirectionAtItsOffsetAndTiltsAboutItsX)
{
    // The default limits of 6 and 4 apply, so 5 km/h gives the heading and 7 the travel. The
    // physics stores m/s, and 7 km/h is about 1.94 there, so the travel case passes only if the
    // anchor compares in km/h.
    AnchorRig r;
    r.anchor->Offset = {0, 2, 0};
    const ZUN::GVector3 at{10, 1, 5};
    const struct {
        float kmh;
        float tilt;
        ZUN::GVector3 back, position;
    } cases[] = {
        {5, 0, {0, 0, -1}, {10, 3, 5}},     // heading +z
        {7, 0, {-1, 0, 0}, {10, 3, 5}},     // travel +x
        {5, kPi / 2, {0, 0, -1}, {10, 1, 7}}, // the offset tilts forward
    };
    for (const auto& c : cases) {
        r.car.Move(at, {1, 0, 0}, c.kmh);
        r.anchor->XRotation = c.tilt;
        r.page.Update(0.02f);
        const ZUN::GMatrix& w = r.page.GetWorldTransform();
        // A tilt turns the page's z axis as well, so the axis is compared just for the untilted
        // cases. The tilted one is checked through its position: the offset (0, 2, 0) turns to (0,
        // 0, 2), which moves the page from (10, 1, 5) to (10, 1, 7).
        if (c.tilt == 0) ExpectNear(Row(w, 2), c.back, "the page's z points against its direction");
        ExpectNear(Row(w, 3), c.position, "placed at the offset");
    }
}

TEST(VehicleAnchor, LookingAtTheCameraScalesWithItsDistanceAndKeepsTheOffsetInMetres)
{
    AnchorRig r;
    CXR_RaceViewManger views;
    r.anchor->Offset = {0, 2, 0};
    r.anchor->LookAtCamera = true;
    r.anchor->DistFactor = 0.5f;
    r.car.Move({0, 0, 0}, {0, 0, 0}, 0);
    // Taken as a copy, so that the update which follows cannot change the matrix it is compared
    // with.
    const ZUN::GMatrix before = r.page.GetWorldTransform();
    r.page.Update(0.02f);
    EXPECT_TRUE(r.page.GetWorldTransform().Equals(before)) << "no cameras: the page stays";

    r.anchor->SetRaceViewManager(&views);
    views.GetContext().position = {0, 0, -10};
    r.page.Update(0.02f);
    const ZUN::GMatrix& w = r.page.GetWorldTransform();
    // The distance is measured from the car and not from the raised page: 10 * 0.5 gives 5, while
    // from (0, 2, 0) it would be about 10.2 and give 5.1, well outside the tolerance.
    ExpectNear(Row(w, 0), {-5, 0, 0}, "scaled by distance times factor, facing the camera");
    ExpectNear(Row(w, 3), {0, 2, 0}, "the offset stays in metres");

    // At distance zero the scale would be zero and the page's axes would collapse, so the anchor
    // must leave the last good transform in place.
    views.GetContext().position = {0, 0, 0};
    const ZUN::GMatrix placed = r.page.GetWorldTransform();
    r.page.Update(0.02f);
    EXPECT_TRUE(r.page.GetWorldTransform().Equals(placed)) << "a camera on the car gives no scale";
}

TEST(VehicleAnchor, NothingIsPlacedBeforeTheCarIsPublishedAndThePageFollowsItAfter)
{
    // Declared before the page so that it outlives it: the anchor goes on using the car after its
    // name has left the registry.
    LoneCar car;
    UI::Page page;
    auto* anchor = MemNew<VeihicleAnchorPageBehaviour>();
    anchor->TargetName = "Test.LateCar";
    page.AddBehaviour(anchor);
    car.Move({3, 0, 0}, {0, 0, 0}, 0);
    page.Update(0.02f);
    ExpectNear(Row(page.GetWorldTransform(), 3), {0, 0, 0}, "unplaced");
    GetGlobalMetadataRegistry()->InsertObject("Test.LateCar", &car.car);
    page.Update(0.02f);
    ExpectNear(Row(page.GetWorldTransform(), 3), {3, 0, 0}, "over the car");
    // The name is needed just until the first successful lookup. After that the anchor keeps the
    // car it found, so taking the name away does not stop the page from following.
    GetGlobalMetadataRegistry()->Unregister("Test.LateCar");
    car.Move({4, 0, 0}, {0, 0, 0}, 0);
    page.Update(0.02f);
    ExpectNear(Row(page.GetWorldTransform(), 3), {4, 0, 0}, "still following once found");
}

// The page sits 0.2 below the car and 1 behind it along the chosen direction: from (10, 1, 5) the
// heading +z gives (10, 0.8, 4) and the travel +x gives (9, 0.8, 5). The limit here is in m/s,
// unlike the anchor's, and 3.6 km/h lies exactly on it, which shows that the speed has to exceed 1
// before the travel is taken.
TEST(Vehicle3DOverprint, ThePageLiesOverItsCarAlongItsHeadingOrItsTravelAbove1)
{
    LoneCar car;
    Vehicle3DOverprint page;
    page.Update(0.02f);
    EXPECT_EQ(page.m_uiTimer, 0u) << "without a target nothing happens";
    page.m_pTarget = &car.car;
    const struct {
        float kmh;
        ZUN::GVector3 position;
    } cases[] = {{3.6f, {10, 0.8f, 4}}, {7.2f, {9, 0.8f, 5}}}; // 1 m/s: heading; 2 m/s: travel
    for (const auto& c : cases) {
        car.Move({10, 1, 5}, {1, 0, 0}, c.kmh);
        page.Update(0.02f);
        ExpectNear(Row(page.GetWorldTransform(), 3), c.position, "placed below and behind");
        ExpectNear(Row(page.GetWorldTransform(), 1), c.kmh > 3.6f ? ZUN::GVector3{1, 0, 0} : ZUN::GVector3{0, 0, 1},
                   "lying flat, its top towards the direction");
    }
}

// The timer counts updates and not seconds. It stands at 30 after thirty of them with the first
// text still selected; the next one advances the text and sets the timer back to 0. A combo with a
// single text goes through the same count and reset without a change of selection.
TEST(Vehicle3DOverprint, TheTextsChangeAtTheThirtyFirstUpdateAndTheNeedleReadsTheRevs)
{
    LoneCar car;
    // Chosen so that the field times 9.549296 gives 8000 again, the reading for which the needle
    // is expected at -3.
    car.physics.GetEngine().m_sData.fRps = 8000.0f / 9.549296f;
    UI::ComboWidget combo, single;
    for (const char* t : {"A", "B"}) combo.AddChoice(t);
    single.AddChoice("A");
    UI::TransformWidget needle;
    Vehicle3DOverprint page, lonely;
    page.m_pTarget = lonely.m_pTarget = &car.car;
    page.m_poComboWidget = &combo;
    page.m_poTransformWidget = &needle;
    // This page gets no needle, so its updates also show that an unset widget handle is passed
    // over.
    lonely.m_poComboWidget = &single;
    for (int i = 0; i < 30; ++i) {
        page.Update(0.02f);
        lonely.Update(0.02f);
    }
    EXPECT_EQ(combo.GetSelectedIndex(), 0u);
    EXPECT_EQ(page.m_uiTimer, 30u);
    EXPECT_NEAR(needle.Z_Angle, -3.0f, 1e-4f);
    page.Update(0.02f);
    lonely.Update(0.02f);
    EXPECT_EQ(combo.GetSelectedIndex(), 1u);
    EXPECT_EQ(page.m_uiTimer, 0u);
    EXPECT_EQ(single.GetSelectedIndex(), 0u) << "one text never changes";
    EXPECT_EQ(lonely.m_uiTimer, 0u);
}

TEST(Vehicle3DOverprint, ThePageLetsItsCarGoWhenTheRaceEnds)
{
    LoneCar car;
    Vehicle3DOverprint page;
    page.m_pTarget = &car.car;
    page.Update(0.02f);
    EXPECT_EQ(page.m_uiTimer, 1u);
    { RaceTest::TestRace race; }
    // The target is dropped before the update does its work, so the timer stays at 1 as it does
    // for a page that never had a car.
    page.Update(0.02f);
    EXPECT_EQ(page.m_pTarget, nullptr);
    EXPECT_EQ(page.m_uiTimer, 1u);
    page.m_pTarget = &car.car; // a car of the next race
    page.Update(0.02f);
    // The end of a race is acted on once: the new target survives this update. The timer carries
    // on from 1, since letting a car go does not reset it.
    EXPECT_EQ(page.m_uiTimer, 2u);
}

// The page's handles on its combo and needle name widgets of its own tree: as attributes or
// as the text of their elements they are taken; a widget described in their place would
// belong to nothing, and the document is refused with the member named.
TEST(Vehicle3DOverprint, ItsWidgetHandlesNameWidgetsOfItsTreeAndADescribedOneIsRefused)
{
    const std::string tree = "<Widget ClassID=\"Container\"><Widget ClassID=\"ComboWidget\" ID=\"Texts\"/>"
                             "<Widget ClassID=\"TransformWidget\" ID=\"Needle\"/></Widget>";
    struct Case {
        std::string document;
        const char* refused; // the member the reason names; null when taken
    } cases[] = {
        {"<Page ClassID=\"Vehicle3DOverprint\" m_poComboWidget=\"Texts\" m_poTransformWidget=\"Needle\">" + tree +
             "</Page>",
         nullptr},
        {"<Page ClassID=\"Vehicle3DOverprint\"><m_poComboWidget>Texts</m_poComboWidget>"
         "<m_poTransformWidget>Needle</m_poTransformWidget>" + tree + "</Page>",
         nullptr},
        {"<Page ClassID=\"Vehicle3DOverprint\" m_poTransformWidget=\"Needle\"><m_poComboWidget ClassID=\"ComboWidget\" "
         "ID=\"Loose\"/>" + tree + "</Page>",
         "m_poComboWidget"},
        {"<Page ClassID=\"Vehicle3DOverprint\" m_poComboWidget=\"Texts\"><m_poTransformWidget ClassID=\"TransformWidget\">"
         "<Widget ClassID=\"TextWidget\"/></m_poTransformWidget>" + tree + "</Page>",
         "m_poTransformWidget"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        ASSERT_TRUE(PutXmlDocument("Overprint3D.xml", reinterpret_cast<const uint8_t*>(c.document.data()), c.document.size()));
        std::string error;
        UI::Page* loaded = UI::PageLoader::LoadPage("Overprint3D.xml", &error);
        // Taken off the drive before the checks, because the cases share one file name and a
        // failed ASSERT leaves the test at once.
        CXR_RamDrive::GetInstance()->RemoveFile("Overprint3D.xml");
        if (c.refused) {
            EXPECT_EQ(loaded, nullptr);
            // The quote after the member's name is part of the message, so the match ties the
            // refusal to this member and not to a mention of it elsewhere in the text.
            EXPECT_NE(error.find(std::string(c.refused) + "\" refers to another object"), std::string::npos) << error;
            continue;
        }
        ASSERT_NE(loaded, nullptr) << error;
        auto* page = dynamic_cast<Vehicle3DOverprint*>(loaded);
        ASSERT_NE(page, nullptr);
        UI::Widget* root = page->GetRootWidget();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(page->m_poComboWidget, root->FindById(ZUN::CObjectId("Texts")));
        EXPECT_EQ(page->m_poTransformWidget, root->FindById(ZUN::CObjectId("Needle")));
        // Without this the comparison with FindById above could pass with null on both sides.
        EXPECT_NE(page->m_poComboWidget, nullptr);
        // A loaded page belongs to the caller. The refused cases skip this because they returned
        // no page.
        MemDeleteObject(loaded);
    }
}

// Four cars in a line up +z, the first followed by the cameras; each car's neighbour ahead
// is the next one and behind the previous one.
struct NearRig {
    NearRig()
    {
        for (int i = 0; i < 4; ++i) {
            hud.rig.Place(i, {0, 0, 10.0f * float(i)});
            hud.rig.Physics(i).m_oReference.m_mRotation.SetIdentity();
            // The first argument is the car ahead and the second the car behind, wrapped into a
            // ring. Car 0 has car 1 ahead and car 3 behind, though car 3 stands furthest up the
            // line: the source goes by these neighbours and not by the positions.
            hud.rig.plays[i].SetNeighbours((i + 1) % 4, (i + 3) % 4);
        }
        views.LoadRaceCameras(&hud.Race(), nullptr, nullptr, "Sunny");
        views.SetTargetVehicle(hud.Car(0), false);
        CameraAt({0, 2, -5});
        source.SetRace(&hud.Race(), &views);
    }
    void CameraAt(const ZUN::GVector3& at)
    {
        // The interest stays on the origin, where car 0 stands with its nose along +z. The sign of
        // the camera's z therefore decides the view: from -5 it looks along the car's heading,
        // from +5 against it.
        views.GetContext().position = at;
        views.GetContext().interest = {0, 0, 0};
    }
    // Gives the cars' indices in the order of the source's list, so the comparisons check order as
    // well as membership.
    std::vector<int> Listed() const
    {
        std::vector<int> out;
        for (const auto& info : source.NearVehicles)
            for (int i = 0; i < 4; ++i)
                if (info.Vehicle == hud.rig.manager->GetVehicle(i)) out.push_back(i);
        return out;
    }
    // The source is given pointers to the race and the cameras, so it is declared after both and
    // destroyed before them.
    HudTest::HudRace hud{4};
    CXR_RaceViewManger views;
    OverprintDataSource source;
};

TEST(OverprintDataSource, BeforeTheStartTheListIsEmptyAndTheSourceLooksAhead)
{
    NearRig r;
    r.hud.rig.race.SetStateType(2);
    // The same camera makes the source look behind once the race runs, so the true result below
    // comes from the race state and not from the view.
    r.CameraAt({0, 2, 5}); // facing the car: it would look behind
    r.source.Update(0.02f);
    EXPECT_TRUE(r.source.NearVehicles.Empty());
    EXPECT_TRUE(r.source.IsLookingAhead());
    EXPECT_EQ(r.source.GetNearSet().GetUsedCount(), 0u);
}

TEST(OverprintDataSource, RacingItListsTheTwoCarsAheadOrBehindWithTheirDistances)
{
    NearRig r;
    r.hud.rig.race.SetStateType(3);
    r.source.Update(0.02f);
    EXPECT_TRUE(r.source.IsLookingAhead());
    ASSERT_EQ(r.Listed(), (std::vector<int>{2, 1})) << "listed from the last car to the first";
    const OverprintDataSource::NearVehicleInfo& two = r.source.NearVehicles[0];
    // Car 2 stands at z = 20 and the camera at (0, 2, -5), so the offsets are 2 in height and 25
    // in depth, about 25.08 in all. The distance to the followed car at the origin is plainly 20.
    EXPECT_NEAR(two.DistFromCamera, std::sqrt(4.0f + 25.0f * 25.0f), 1e-3f);
    EXPECT_NEAR(two.DistFromHuman, 20.0f, 1e-4f);
    EXPECT_STREQ(two.DriverName, "");
    EXPECT_EQ(two.Nationality, "gauge_9000nt");
    EXPECT_EQ(r.source.GetFirstVehicle(), r.hud.Car(2));
    EXPECT_EQ(r.source.GetSecondVehicle(), r.hud.Car(1));

    r.CameraAt({0, 2, 5}); // the camera now faces the car: the cars behind
    r.source.Update(0.02f);
    EXPECT_FALSE(r.source.IsLookingAhead());
    // Turning the view replaces the list within one update of 0.02 s. Car 1 is gone at once,
    // without the lingering that a change of neighbours gives.
    EXPECT_EQ(r.Listed(), (std::vector<int>{3, 2}));

    r.hud.rig.race.SetStateType(4);
    r.source.Update(0.02f);
    EXPECT_TRUE(r.source.NearVehicles.Empty());
    EXPECT_TRUE(r.source.IsLookingAhead());
    // The two vehicle pointers still name the cars last listed, so a filled pointer does not mean
    // that the list has an entry for it.
    EXPECT_EQ(r.source.GetFirstVehicle(), r.hud.Car(3)) << "kept when the list shrinks";
    EXPECT_EQ(r.source.GetSecondVehicle(), r.hud.Car(2));
}

TEST(OverprintDataSource, ACarThatLeavesLingersUntilOlderThanFourTenths)
{
    NearRig r;
    r.hud.rig.race.SetStateType(3);
    // Steps of 0.125 are exact in binary, so the ages carry no rounding error: 0.125, 0.25 and
    // 0.375 stay under the limit and 0.5 passes it.
    r.source.Update(0.125f); // cars 1 and 2 taken at age 0
    // From here the cars ahead are 3 and then 1. Car 3 still has to wait until the old entries
    // have aged out.
    r.hud.rig.plays[0].SetNeighbours(3, 3);
    r.hud.rig.plays[3].SetNeighbours(1, 0);
    for (int i = 0; i < 3; ++i) {
        r.source.Update(0.125f);
        EXPECT_EQ(r.Listed(), (std::vector<int>{2, 1})) << "age " << 0.125f * float(i + 1);
    }
    r.source.Update(0.125f);
    EXPECT_EQ(r.Listed(), (std::vector<int>{3, 1})) << "at 0.5 s both went; car 3 and car 1 came in";
}

TEST(OverprintDataSource, NothingHappensWithoutARaceAndItsNamesGoWithIt)
{
    NearRig r;
    r.hud.rig.race.SetStateType(3);
    OverprintDataSource idle;
    idle.Update(0.02f);
    EXPECT_TRUE(idle.NearVehicles.Empty());
    EXPECT_EQ(idle.NearVehicles.Capacity(), 2u) << "room for two at construction";
    ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry();
    {
        OverprintDataSource source;
        // The test registers the names itself and this source never gets a race, yet its
        // destructor removes them. The rig's own source is still alive at that point, so the names
        // do not wait for the last source to go.
        registry->InsertObject(OverprintDataSource::kFirstVehicleName, r.hud.Car(1));
        registry->InsertObject(OverprintDataSource::kSecondVehicleName, r.hud.Car(2));
    }
    EXPECT_EQ(registry->Find(OverprintDataSource::kFirstVehicleName), nullptr);
    EXPECT_EQ(registry->Find(OverprintDataSource::kSecondVehicleName), nullptr);
}

TEST(VehicleLabels, TheClassesAreReflectedUnderTheirNamesWithTheirKeysAndDefaults)
{
    const struct {
        const ZUN::Metadata::Class* meta;
        const char* name;
        std::vector<const char*> keys;
    } cases[] = {
        {VeihicleAnchorPageBehaviour::GetMetaClass(), "VeihicleAnchorPageBehaviour",
         {"TargetName", "Offset", "AlignToDirMaxSpeed", "AlignToSpeedMinSpeed", "LookAtCamera", "FixedDistance",
          "DistFactor", "XRotation"}},
        {Vehicle3DOverprint::GetMetaClass(), "Vehicle3DOverprint", {"m_uiTimer", "m_pTarget"}},
        {OverprintDataSource::GetMetaClass(), "OverprintDataSource", {"NearVehicles"}},
        {OverprintDataSource::NearVehicleInfo::GetMetaClass(),
         "OverprintDataSource::NearVehicleInfo",
         {"DriverName", "Vehicle", "DistFromHuman", "DistFromCamera", "Nationality"}},
    };
    for (const auto& c : cases) {
        // Lookup by name must return the very same class object. The names keep the code's
        // spelling, since page documents choose their classes by these strings. The key check is
        // one-sided: a missing key fails, an extra one does not.
        EXPECT_EQ(ZUN::Metadata::FindClass(c.name), c.meta) << c.name;
        for (const char* key : c.keys) EXPECT_NE(c.meta->FindProperty(key), nullptr) << c.name << "." << key;
    }
    const VeihicleAnchorPageBehaviour anchor;
    EXPECT_EQ(anchor.GetClassId(), ZUN::Hash64("VeihicleAnchorPageBehaviour"));
    // With these defaults the second speed lies below the first, so an anchor left as it is
    // switches at 6 km/h without a swing.
    EXPECT_FLOAT_EQ(anchor.AlignToDirMaxSpeed, 6.0f);
    EXPECT_FLOAT_EQ(anchor.AlignToSpeedMinSpeed, 4.0f);
    EXPECT_FLOAT_EQ(anchor.DistFactor, 1.0f);
    EXPECT_FALSE(anchor.LookAtCamera);
    EXPECT_EQ(Vehicle3DOverprint().GetClassId(), ZUN::Hash64("Vehicle3DOverprint"));
}

} // namespace
