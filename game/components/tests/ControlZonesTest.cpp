// A vehicle's control zones: the sample file read through its binary image, the reserved
// names resolved once, every zone fitted to the owner's box, the planes of each kind, the
// observers told, and the zero vector for what no zone carries.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "cmake/TestTempFolder.h"
#include "game/components/ControlPlane.h"
#include "game/components/ControlPoint.h"
#include "game/components/ControlZonesSettings.h"
#include "libs/genericlib/Memory.h"
#include "libs/xmllib/XmlDoc.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/render/Object3d.h"

namespace {

// Counts the notices it hears. The subscription is built with this object as its listener, but
// hears nothing until a test gives it a publisher.
class ZoneListener : public ControlZoneObserver {
public:
    void OnControlZonesChanged() override { ++told; }
    int told = 0;
    SubscriberHelper<ControlZoneObserver> subscription{this};
};

// Zones are appended, so a zone's index in the settings is its place in the order of calls. Tests
// rely on that when they check which index a name resolves to.
template <typename Zone>
Zone* AddNamedZone(ControlZonesSettings& settings, const char* name)
{
    auto* zone = MemNew<Zone>();
    zone->ID = ZUN::CObjectId(name);
    settings.Zones.PushBack(zone);
    return zone;
}

// A body box from (-1, 0, -2) to (1, 1.5, 2): centred on x = 0.
struct ZoneBody {
    // The extents are 2 across x, 1.5 across y and 4 across z. They differ on purpose of the
    // checks, so a radius or offset scaled by the wrong axis gives a wrong figure.
    ZoneBody() { object.SetBoundingBox(ZUN::GBox{{-1.0f, 0.0f, -2.0f}, {1.0f, 1.5f, 2.0f}}); }
    ZUN::CObject3d object;
};

// The sample file as the game reads it: its binary image in the test's folder.
ControlZonesSettings* LoadSampleZones(std::string* reason)
{
    const std::string image = QelTest::TempFolder() + "controlzones_Sample";
    CXR_XmlDoc* source = GetXmlManager()->Open(QEL_SAMPLE_FILES "/Data/ControlZonesSettings.xml", true);
    if (!source) return nullptr;
    // The steps run left to right and stop at the first failure, so no image is written from a
    // document that was not parsed. The source is closed either way before the image is loaded.
    const bool written = GetXmlManager()->Reparse(source, false) && source->PrecomputeBinaryData() &&
                         source->WriteBinaryData((image + ".bml").c_str());
    GetXmlManager()->Close(source);
    return written ? ControlZonesSettings::Load((image + ".xml").c_str(), reason) : nullptr;
}

} // namespace

TEST(ControlZones, APointLandsInTheBoxAndItsRadiusFollowsTheExtentItsFlagChooses)
{
    ControlZonesSettings settings;
    auto* centre = AddNamedZone<ControlPoint>(settings, "TOP_CENTER");
    // Positions are shares of the box. This one lands at x = -1 + 0.5 × 2 = 0, y = 0.5 × 1.5 =
    // 0.75 and z = -2 + 0.5 × 4 = 0, and its radius is 0.5 × 2 = 1.
    centre->Position = {0.5f, 0.5f, 0.5f};
    centre->Radius = 0.5f;
    auto* side = AddNamedZone<ControlPoint>(settings, "MIDDLE_LEFT");
    // Here x = -1 + 0 × 2 = -1, y = 1 × 1.5 = 1.5 and z = -2 + 0.25 × 4 = -1. The radius is taken
    // from z: 0.5 × 4 = 2.
    side->Position = {0.0f, 1.0f, 0.25f};
    side->Radius = 0.5f;
    ZoneBody body;
    settings.SetOwner(&body.object);
    settings.Update();

    // The number is the reserved position of the name, not the order in which zones were added.
    // For a point, a, b and c hold the place and d stays 0.
    const ZUN::GPlane* top = settings.GetZoneVector(8);
    EXPECT_FLOAT_EQ(top->a, 0.0f);
    EXPECT_FLOAT_EQ(top->b, 0.75f);
    EXPECT_FLOAT_EQ(top->c, 0.0f);
    EXPECT_FLOAT_EQ(top->d, 0.0f);
    EXPECT_FLOAT_EQ(centre->GetRadius(), 1.0f) << "half the x extent";

    const ZUN::GPlane* left = settings.GetZoneVector(3);
    EXPECT_FLOAT_EQ(left->a, -1.0f);
    EXPECT_FLOAT_EQ(left->b, 1.5f);
    EXPECT_FLOAT_EQ(left->c, -1.0f);
    EXPECT_FLOAT_EQ(side->GetRadius(), 2.0f) << "a sideways zone's radius follows the z extent";
}

TEST(ControlZones, EachPlaneFacesItsAxis)
{
    ControlZonesSettings settings;
    // The offset d is a share of the box along the plane's axis. The rear plane at 0.25 lies at z
    // = -2 + 0.25 × 4 = -1, and with normal +z its fitted d is 1; the front plane at 1 lies at z =
    // 2, so its d is -2.
    AddNamedZone<ControlPlane>(settings, "MEDIAN")->d = 0.5f;
    AddNamedZone<ControlPlane>(settings, "FRONT")->d = 1.0f;
    AddNamedZone<ControlPlane>(settings, "REAR")->d = 0.25f;
    ZoneBody body;
    settings.SetOwner(&body.object);
    settings.Update();
    struct Case {
        size_t position;
        ZUN::GPlane plane;
    } const cases[] = {
        {ControlZonesSettings::kMedianPlane, {-1.0f, 0.0f, 0.0f, 0.0f}}, // box centred on x = 0
        {ControlZonesSettings::kFrontPlane, {0.0f, 0.0f, 1.0f, -2.0f}},  // minus the maximum z
        {ControlZonesSettings::kRearPlane, {0.0f, 0.0f, 1.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        const ZUN::GPlane* p = settings.GetZoneVector(c.position);
        EXPECT_FLOAT_EQ(p->a, c.plane.a) << c.position;
        EXPECT_FLOAT_EQ(p->b, c.plane.b) << c.position;
        EXPECT_FLOAT_EQ(p->c, c.plane.c) << c.position;
        EXPECT_FLOAT_EQ(p->d, c.plane.d) << c.position;
        const ZUN::GPlane read = settings.GetZoneValue(c.position);
        EXPECT_FLOAT_EQ(read.d, c.plane.d) << "the behaviours read the fitted plane";
    }
}

TEST(ControlZones, WhatNoZoneCarriesIsTheZeroVector)
{
    ControlZonesSettings settings;
    // A zone with an unreserved name takes index 0 in the list, so FRONT_LEFT has index 1 although
    // its reserved position is 0. That keeps the two numberings apart in the checks below.
    AddNamedZone<ControlPoint>(settings, "NOT_RESERVED")->Position = {1.0f, 1.0f, 1.0f};
    AddNamedZone<ControlPoint>(settings, "FRONT_LEFT")->Position = {1.0f, 1.0f, 1.0f};
    ZoneBody body;
    settings.SetOwner(&body.object);
    settings.Update();
    EXPECT_FLOAT_EQ(settings.GetZoneVector(0)->a, 1.0f);
    // Reserved positions that no zone carries and positions past the reserved ones get the same
    // answer: a pointer to a zero vector that can be read, not null.
    for (size_t position : {size_t(1), size_t(11), size_t(12), size_t(40)}) {
        const ZUN::GPlane* p = settings.GetZoneVector(position);
        EXPECT_EQ(p->a, 0.0f) << position;
        EXPECT_EQ(p->b, 0.0f) << position;
        EXPECT_EQ(p->c, 0.0f) << position;
        EXPECT_EQ(p->d, 0.0f) << position;
    }
    // kZoneCount doubles as the mark for "no zone", while a found zone is given by its index in
    // Zones.
    EXPECT_EQ(settings.GetNamedZone(1), ControlZonesSettings::kZoneCount);
    EXPECT_EQ(settings.GetNamedZone(0), 1u);
}

TEST(ControlZones, NamesResolveOnceAndALaterZoneOfTheSameNameWins)
{
    ControlZonesSettings settings;
    EXPECT_FALSE(settings.AreNamesResolved());
    for (size_t p = 0; p < ControlZonesSettings::kZoneCount; ++p)
        EXPECT_EQ(settings.GetNamedZone(p), ControlZonesSettings::kZoneCount) << p;
    AddNamedZone<ControlPlane>(settings, "REAR");
    AddNamedZone<ControlPlane>(settings, "REAR");
    ZoneBody body;
    settings.SetOwner(&body.object);
    // SetOwner resolves the names, before any Update has run.
    EXPECT_TRUE(settings.AreNamesResolved());
    EXPECT_EQ(settings.GetNamedZone(ControlZonesSettings::kRearPlane), 1u);

    // This zone is added after the names were resolved, so it stays unknown by name even when an
    // owner is set again. Zones must be in place before the first SetOwner.
    AddNamedZone<ControlPlane>(settings, "MEDIAN");
    settings.SetOwner(&body.object);
    EXPECT_EQ(settings.GetNamedZone(ControlZonesSettings::kMedianPlane), ControlZonesSettings::kZoneCount)
        << "a second owner resolves nothing again";
}

TEST(ControlZones, TheObserversHearEachFittingAndNothingWithoutAnOwnerOrABox)
{
    ControlZonesSettings settings;
    AddNamedZone<ControlPlane>(settings, "FRONT")->d = 1.0f;
    ZoneListener counter;
    counter.subscription.SetPublisher(&settings.GetPublisher());
    settings.Update();
    EXPECT_EQ(counter.told, 0) << "no owner";
    ZUN::CObject3d boxless;
    settings.SetOwner(&boxless);
    settings.Update();
    EXPECT_EQ(counter.told, 0) << "no box";
    ZoneBody body;
    settings.SetOwner(&body.object);
    // The box is the same for both calls, yet each is announced: observers hear every fitting, not
    // just a changed result.
    settings.Update();
    settings.Update();
    EXPECT_EQ(counter.told, 2);
    counter.subscription.Detach();
}

TEST(ControlZones, TheSampleFileGivesTheTwelveReservedZones)
{
    // The manager is shared, so its options are saved, widened for the load and put back before
    // the first assertion. A failed ASSERT leaves the test at once and would otherwise leave the
    // option on for later tests.
    const uint32_t options = GetXmlManager()->GetOptions();
    GetXmlManager()->SetOptions(options | CXR_XmlMng::kOptionParseXml);
    std::string reason;
    ControlZonesSettings* settings = LoadSampleZones(&reason);
    GetXmlManager()->SetOptions(options);
    ASSERT_NE(settings, nullptr) << reason;
    ASSERT_EQ(settings->Zones.Count(), 12u);
    EXPECT_EQ(settings->Zones[0]->GetClassId(), ControlPoint::kClassId);
    EXPECT_EQ(settings->Zones[11]->GetClassId(), ControlPlane::kClassId);
    ZoneBody body;
    settings->SetOwner(&body.object);
    // The sample lists its zones in the reserved order, so each position resolves to the same
    // index.
    for (size_t p = 0; p < ControlZonesSettings::kZoneCount; ++p) EXPECT_EQ(settings->GetNamedZone(p), p) << p;
    settings->Update();
    const ZUN::GPlane* median = settings->GetZoneVector(ControlZonesSettings::kMedianPlane);
    EXPECT_FLOAT_EQ(median->a, -1.0f);
    EXPECT_FLOAT_EQ(median->d, 0.0f);
    const ZUN::GPlane* front = settings->GetZoneVector(ControlZonesSettings::kFrontPlane);
    // The front plane stands at share 0.7: z = -2 + 4 × 0.7 = 0.8, so d is -0.8, with a small
    // tolerance for float rounding.
    EXPECT_NEAR(front->d, -(4.0f * 0.7f - 2.0f), 1e-5f);
    MemDeleteObject(settings);
}

TEST(ControlZones, AFileThatCannotBeReadOrHoldsABadValueIsRefusedWithItsReason)
{
    std::string reason;
    EXPECT_EQ(ControlZonesSettings::Load((QelTest::TempFolder() + "missing.xml").c_str(), &reason), nullptr);
    EXPECT_NE(reason.find("missing.xml"), std::string::npos) << reason;

    // A plane's offset that is no number, and a point's place written with the lists'
    // separator instead of commas (which would read as its first number alone).
    const struct {
        const char* zone;
        const char* bad;
    } cases[] = {
        {"ZoneType=\"Plane\" ID=\"FRONT\" d=\"six\"", "six"},
        {"ZoneType=\"Point\" ID=\"FRONT_LEFT\" Position=\"0.1;0.5;0.95\" Radius=\"0.2\"", "Position"},
    };
    const uint32_t options = GetXmlManager()->GetOptions();
    GetXmlManager()->SetOptions(options | CXR_XmlMng::kOptionParseXml);
    // No image is written here: with the parse option on, Load is given the XML text itself. The
    // loop uses non-fatal checks, so the options are restored after it even when a case fails.
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::string path = QelTest::TempFolder() + "controlzones_bad" + std::to_string(i) + ".xml";
        std::ofstream(path) << "<GraphicsManager.ControlZonesSettings><ControlZone " << cases[i].zone
                            << "/></GraphicsManager.ControlZonesSettings>";
        // Cleared for each case, or a text left from the one before could satisfy the search
        // below.
        reason.clear();
        EXPECT_EQ(ControlZonesSettings::Load(path.c_str(), &reason), nullptr) << cases[i].zone;
        EXPECT_NE(reason.find(cases[i].bad), std::string::npos) << reason;
    }
    GetXmlManager()->SetOptions(options);
}
