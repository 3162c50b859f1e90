// Tyre catalogues: the collection and catalogue files, copies by "overrides", defaults,
// the derived grip curves, blending, and the files the loaders refuse.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "libs/collisionlib/PhysicsWorldData.h"
#include "libs/physics/TyresCatalogCollection.h"
#include "ScratchDataRoot.h"

using namespace Physics;
using TSP = TyreProperties::TerrainSpecificProperties;
using Grip = TyreProperties::GripProperties::Grip;

namespace {

using PhysicsTest::DataRoot;

// Surface ids shared by the tests below. They are built from the same text the catalogue files use
// in a Terrain's name, so a changed spelling here would make the lookups miss.
const ZUN::CObjectId kTarmac("TARMAC"), kGrass("GRASS"), kGravel("GRAVEL");

// The 64-bit form of an id, which is what FindTyre takes as its key and what FirstTyre is compared
// by.
uint64_t Id(const char* name) { return ZUN::CObjectId(name).Get64(); }

// Evaluates peak * sin(shape * atan(x / threshold)) from the three final values, so
// ComputeFinalValues must have run on g first. For a very large x the arctangent nears 90 degrees
// and the curve settles at peak * sin(shape * 90 degrees).
float Curve(const Grip& g, float x) { return g.finalPeakValue * std::sin(g.finalGripReduction * std::atan(x / g.finalSlipThreshold)); }

} // namespace

TEST(TyresCatalog, CollectionLoadsItsCataloguesInOrder)
{
    // The scratch root has to exist before anything is loaded, because the loaders' relative paths
    // are looked up under it. This test writes no file of its own and reads the ones found there.
    DataRoot root;
    TyresCatalogCollection collection;
    // The loaders return true on failure, so ASSERT_FALSE is the success check here and
    // GetLastError holds the reason. AddTyre, SetName and SetDefault follow the same convention
    // further down.
    ASSERT_FALSE(collection.LoadCollection("Data/Physics/TyresCatalogCollection.xml")) << collection.GetLastError();
    ASSERT_EQ(collection.GetCatalogCount(), 2u);
    // Loading leaves the first catalogue of the file as the current one. The rest of the test
    // reads its tyres through that pointer.
    EXPECT_EQ(collection.GetCurrent(), collection.GetCatalog(0));
    EXPECT_TRUE(collection.GetCatalog(0)->GetId() == ZUN::CObjectId("Tarmac"));
    EXPECT_EQ(collection.GetCatalog(1)->GetTyres().size(), 1u) << "a path in other letter case";

    const TyresCatalog& tarmac = *collection.GetCurrent();
    const TyreProperties* soft = tarmac.FindTyre(Id("SoftSlick"));
    ASSERT_NE(soft, nullptr);
    // An entry is found by the pair of terrain and condition, so one terrain can hold separate Dry
    // and Wet values.
    const TSP* dry = soft->Find(kTarmac, kDryCondition);
    ASSERT_NE(dry, nullptr);
    EXPECT_EQ(dry->m_grip.longitudinalGrip.peakValue, 1.2f);
    EXPECT_FLOAT_EQ(dry->m_grip.coldTyreGripPercentage, 0.8f);
    // Percentages are kept as fractions and held at 1, so a file cannot raise a worn tyre's grip
    // above its full value this way.
    EXPECT_EQ(dry->m_grip.wornOutTyreGripPercentage, 1.0f) << "150 % is stored as 1";
    EXPECT_FLOAT_EQ(dry->m_heating.coolingSpeedSkidding, 0.1f);
    EXPECT_EQ(dry->m_decay.startDistance, 500.0f);
    EXPECT_FLOAT_EQ(dry->m_dirt.gripPercentage, 0.4f);
    EXPECT_EQ(dry->m_dirt.distanceToCover, 25.0f) << "the second TARMAC entry goes on from the first";
    EXPECT_EQ(dry->m_grip.sideGrip.peakValue, 1.1f) << "and keeps what it does not name";

    // The default was taken when the first entry was read ("TRUE").
    const TSP* byDefault = soft->FindDefault(kDryCondition);
    ASSERT_NE(byDefault, nullptr);
    // The default still has 30 while the TARMAC entry found above has 25. It is a copy taken
    // before the second TARMAC entry was read, so later changes to the entry do not reach it.
    EXPECT_EQ(byDefault->m_dirt.distanceToCover, 30.0f);

    // GRASS copies TARMAC and changes one value; its Wet entry copies its Dry one.
    const TSP* grass = soft->Find(kGrass, kDryCondition);
    ASSERT_NE(grass, nullptr);
    EXPECT_TRUE(grass->m_name == kGrass);
    EXPECT_EQ(grass->m_grip.longitudinalGrip.peakValue, 0.6f);
    // These two values come over from TARMAC with the copy; only the peak differs, 0.6 against
    // 1.2.
    EXPECT_EQ(grass->m_grip.longitudinalGrip.slipThreshold, 0.1f);
    EXPECT_EQ(grass->m_decay.linearity, 2.0f);
    const TSP* grassWet = soft->Find(kGrass, kWetCondition);
    ASSERT_NE(grassWet, nullptr);
    // A copied entry must take its own condition. If it kept Dry from its source, the tyre would
    // hold two entries for the same pair.
    EXPECT_TRUE(grassWet->m_condition == kWetCondition);
    EXPECT_EQ(grassWet->m_grip.longitudinalGrip.peakValue, 0.6f);
    // TARMAC was only given for Dry. A missing condition is not filled in from the terrain's other
    // one.
    EXPECT_EQ(soft->Find(kTarmac, kWetCondition), nullptr);

    // A tyre without children that overrides another is its copy under a new name.
    const TyreProperties* hard = tarmac.FindTyre(Id("HardSlick"));
    ASSERT_NE(hard, nullptr);
    // The copy brings over the entries and also the default checked below; only the id is the new
    // tyre's own.
    EXPECT_EQ(hard->GetEntryCount(), soft->GetEntryCount());
    EXPECT_TRUE(hard->GetId() == ZUN::CObjectId("HardSlick"));
    EXPECT_NE(hard->FindDefault(kDryCondition), nullptr);
    // The first tyre is the one with the smaller 64-bit id, not the one read first, so the
    // expected pointer is worked out from the ids.
    EXPECT_EQ(tarmac.FirstTyre(), Id("HardSlick") < Id("SoftSlick") ? hard : soft);
}

// Checks the values derived from peak, slip threshold and grip reduction by putting them back into
// the curve: it must pass through the peak at the threshold and settle at the expected level far
// beyond it.
TEST(TyresCatalog, DerivedCurves)
{
    struct Case {
        float reduction;
        float shape;
        float peakAtThreshold; // F(T) for P = 1, T = 0.1
        float farAway;         // F at a very large slip
    };
    // The shapes fit 2 - asin(reduction) / 90 degrees. For 0.5 the arcsine is 30 degrees, the
    // shape 1.6667, and the far value sin(150 degrees) = 0.5. For 0 the shape is 2 and the grip
    // fades to sin(180 degrees) = 0. For 1 the shape is 1 and the curve never falls: it passes 1
    // at the threshold and goes on towards 1.4142.
    const Case cases[] = {
        {0.5f, 1.6667f, 1.0f, 0.5f},
        {1.0f, 1.0f, 1.0f, 1.4142f},
        {0.0f, 2.0f, 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        Grip g;
        g.peakValue = 1.0f;
        g.slipThreshold = 0.1f;
        g.gripReduction = c.reduction;
        g.ComputeFinalValues();
        EXPECT_NEAR(g.finalGripReduction, c.shape, 1e-4f) << c.reduction;
        EXPECT_NEAR(Curve(g, 0.1f), c.peakAtThreshold, 1e-4f) << c.reduction;
        EXPECT_NEAR(Curve(g, 1e6f), c.farAway, 1e-3f) << c.reduction;
    }
    Grip g;
    g.slipThreshold = 0.1f;
    g.gripReduction = 0.5f;
    g.ComputeFinalValues();
    // With shape 1.6667 the sine peaks where the arctangent is 90 / 1.6667 = 54 degrees. Putting
    // that at a slip of 0.1 needs a final threshold of 0.1 / tan(54 degrees) = 0.0727.
    EXPECT_NEAR(g.finalSlipThreshold, 0.0727f, 1e-4f);
    g.gripReduction = 5.0f; // beyond the arcsine's range: clamped, still finite
    g.ComputeFinalValues();
    // An arcsine of a value above 1 is not a number, and it would spread through every force
    // computed from the curve.
    EXPECT_TRUE(std::isfinite(g.finalPeakValue));
}

// The weight is the share of the second source: 0 gives a, 1 gives b. One number from each of the
// four records is checked, so a record left out of the blend shows up.
TEST(TyresCatalog, BlendMixesEveryNumberAndKeepsTheIds)
{
    TSP a, b, out;
    a.m_grip.sideGrip.finalPeakValue = 1.0f;
    b.m_grip.sideGrip.finalPeakValue = 3.0f;
    a.m_heating.maxHeating = 1.0f;
    b.m_heating.maxHeating = 2.0f;
    b.m_decay.burnOutDecayFactor = 4.0f;
    b.m_dirt.distanceToCover = 11.0f;
    b.m_name = kGravel;
    out.m_name = kTarmac;
    out.Blend(0.25f, a, b);
    // 0.75 * 1 + 0.25 * 3 = 1.5. The derived values are blended directly, not computed again from
    // blended inputs.
    EXPECT_FLOAT_EQ(out.m_grip.sideGrip.finalPeakValue, 1.5f);
    EXPECT_FLOAT_EQ(out.m_heating.maxHeating, 1.25f);
    EXPECT_FLOAT_EQ(out.m_decay.burnOutDecayFactor, 1.0f);
    // a's distance was not set above and starts at 1, so the result is 0.75 * 1 + 0.25 * 11 = 3.5.
    EXPECT_FLOAT_EQ(out.m_dirt.distanceToCover, 3.5f);
    // b is named GRAVEL, yet the target keeps the name it had before the call.
    EXPECT_TRUE(out.m_name == kTarmac);
}

TEST(TyresCatalog, FilesTheLoadersRefuse)
{
    DataRoot root;
    const auto write = [&](const char* name, const std::string& text) { root.Write(name, text); };
    // The smallest terrain the loader accepts: an empty Grip already counts as a record. Cases
    // built around it fail for the fault they name and not for a missing part.
    const std::string terrain = R"(<Terrain name="TARMAC" condition="Dry"><Grip/></Terrain>)";
    // Taken from the loader's constant, so the files and the expected messages follow if the
    // element is renamed.
    const std::string rootName = TyresCatalog::kRootElement;
    // A catalogue file around the tyres given.
    const auto catalogFile = [&](const std::string& tyres) { return "<" + rootName + ">" + tyres + "</" + rootName + ">"; };
    // A tyre whose one grip curve has the attributes given.
    const auto gripCurve = [&](const std::string& attributes) {
        // The attributes go into the element as they are, so callers pass them complete with their
        // quotes. Attributes not given are left out of the file.
        return catalogFile("<Tyre name='A'><Terrain name='TARMAC' condition='Dry'><Grip><LongitudinalGrip " + attributes +
                           "/></Grip></Terrain></Tyre>");
    };

    // The message is only a part of the expected error text. tyresKept is the number of tyres the
    // catalogue still holds after the failed load.
    struct Case {
        const char* what;
        std::string catalog;
        std::string message;
        size_t tyresKept;
    };
    // Tyres are added as they are read and reading stops at the first fault, with nothing taken
    // back. That is why the duplicate name keeps 1 tyre, while B overriding the later A keeps 0: A
    // is never reached.
    const Case cases[] = {
        {"another root", "<Tyres><Tyre name='A'>" + terrain + "</Tyre></Tyres>", "Tyres: the root must be " + rootName, 0},
        {"an empty root", "<" + rootName + "/>", rootName + ": no Tyre", 0},
        {"another element", catalogFile("<Tire name='A'/>"), "Tire: only Tyre elements", 0},
        {"a tyre without a name", catalogFile("<Tyre>" + terrain + "</Tyre>"), "Tyre: a Tyre needs a name", 0},
        {"a tyre without terrains", catalogFile("<Tyre name='A'/>"), "must override another", 0},
        {"overriding a tyre read later",
         catalogFile("<Tyre name='B' overrides='A'/><Tyre name='A'>" + terrain + "</Tyre>"),
         "overrides a tyre not read before it: A", 0},
        {"a second tyre of one name",
         catalogFile("<Tyre name='A'>" + terrain + "</Tyre><Tyre name='A'>" + terrain + "</Tyre>"),
         "a second tyre named A", 1},
        {"a terrain without a condition",
         catalogFile("<Tyre name='A'><Terrain name='TARMAC'><Grip/></Terrain></Tyre>"),
         "Terrain: a Terrain needs a name and a condition", 0},
        {"a terrain overriding itself",
         catalogFile("<Tyre name='A'>" + terrain +
             "<Terrain name='TARMAC' condition='Dry' overridesTerrain='TARMAC'/></Tyre>"),
         "a Terrain cannot override itself", 0},
        {"a terrain overriding one read later",
         catalogFile("<Tyre name='A'><Terrain name='GRASS' condition='Dry' overridesTerrain='TARMAC'/>" + terrain +
             "</Tyre>"),
         "overrides a terrain not read before it: TARMAC", 0},
        {"a terrain without records",
         catalogFile("<Tyre name='A'><Terrain name='TARMAC' condition='Dry'/></Tyre>"),
         "a Terrain without records must override another", 0},
        {"an unknown record",
         catalogFile("<Tyre name='A'><Terrain name='TARMAC' condition='Dry'><Wear/></Terrain></Tyre>"),
         "Wear: only Grip, Heating, Decay and Dirt", 0},
        {"an unknown grip part",
         catalogFile("<Tyre name='A'><Terrain name='TARMAC' condition='Dry'><Grip><Peak/></Grip></Terrain></Tyre>"),
         "Peak: not a part of a Grip", 0},
        {"an unknown heating part",
         catalogFile("<Tyre name='A'><Terrain name='TARMAC' condition='Dry'><Heating><Max/></Heating></Terrain></Tyre>"),
         "Max: not a part of a Heating", 0},
        {"an unknown decay part",
         catalogFile("<Tyre name='A'><Terrain name='TARMAC' condition='Dry'><Decay><Rate/></Decay></Terrain></Tyre>"),
         "Rate: not a part of a Decay", 0},
        {"an unknown dirt part",
         catalogFile("<Tyre name='A'><Terrain name='TARMAC' condition='Dry'><Dirt><Mud/></Dirt></Terrain></Tyre>"),
         "Mud: not a part of a Dirt", 0},
        // Values out of the range a tyre can drive with, refused by key.
        {"a grip peak that is no number", gripCurve("gripPeak='nan'"), "LongitudinalGrip: \"gripPeak\" is nan", 0},
        {"a grip peak below 0", gripCurve("gripPeak='-1'"), "\"gripPeak\" is -1, not within", 0},
        {"a grip peak of 1e9", gripCurve("gripPeak='1e9'"), "\"gripPeak\" is 1e+09, not within", 0},
        {"a slip threshold of 0", gripCurve("slipThreshold='0'"), "\"slipThreshold\" is 0, not within", 0},
        {"a grip reduction above 1", gripCurve("gripReduction='3'"), "\"gripReduction\" is 3, not within", 0},
        {"a heating below 0",
         catalogFile("<Tyre name='A'><Terrain name='TARMAC' condition='Dry'><Heating><MaxHeating>-1</MaxHeating>"
                     "</Heating></Terrain></Tyre>"),
         "MaxHeating: \"MaxHeating\" is -1", 0},
        {"a decay distance that is no number",
         catalogFile("<Tyre name='A'><Terrain name='TARMAC' condition='Dry'><Decay><StartDistance>inf</StartDistance>"
                     "</Decay></Terrain></Tyre>"),
         "\"StartDistance\" is inf", 0},
        {"a dirt distance below 0",
         catalogFile("<Tyre name='A'><Terrain name='TARMAC' condition='Dry'><Dirt><DistanceToCover>-5</DistanceToCover>"
                     "</Dirt></Terrain></Tyre>"),
         "\"DistanceToCover\" is -5", 0},
    };
    for (const Case& c : cases) {
        // Each case overwrites the same file and loads it into a new catalogue, so no tyre or
        // error text carries over from the case before.
        write("Catalog.xml", c.catalog);
        TyresCatalog catalog;
        EXPECT_TRUE(catalog.Load("Catalog.xml")) << c.what;
        EXPECT_NE(catalog.GetLastError().find(c.message), std::string::npos) << c.what << ": " << catalog.GetLastError().c_str();
        // rfind with position 0 can only match at the start, so this checks that the error begins
        // with the file's name.
        EXPECT_EQ(catalog.GetLastError().rfind("Catalog.xml: ", 0), 0u) << c.what;
        EXPECT_EQ(catalog.GetTyres().size(), c.tyresKept) << c.what;
    }

    struct CollectionCase {
        const char* what;
        std::string text;
        const char* message;
        size_t catalogues;
    };
    // The loop above left its last refused text in this file. A good catalogue has to be put back,
    // or catalogue A in the cases below would fail to load and hide the fault under test.
    write("Catalog.xml", catalogFile("<Tyre name='A'>" + terrain + "</Tyre>"));
    // Catalogues read before the fault stay in the collection: where A is good and B's path is
    // refused, the count is 1.
    const CollectionCase collections[] = {
        {"another root", "<Tyres/>", "the root must be TyresCatalogCollection", 0},
        {"no catalogue", "<TyresCatalogCollection><!-- none --></TyresCatalogCollection>", "no TyresCatalog", 0},
        {"no file", "<TyresCatalogCollection><TyresCatalog id='A'/></TyresCatalogCollection>", "needs an id and a file", 0},
        {"no id", "<TyresCatalogCollection><TyresCatalog file='Catalog.xml'/></TyresCatalogCollection>", "needs an id and a file", 0},
        {"a file above the data root",
         "<TyresCatalogCollection><TyresCatalog id='A' file='Catalog.xml'/><TyresCatalog id='B' file='..\\secret.xml'/></TyresCatalogCollection>",
         "the file leaves the data root: ..\\secret.xml", 1},
        {"an absolute file", "<TyresCatalogCollection><TyresCatalog id='A' file='/etc/passwd'/></TyresCatalogCollection>",
         "leaves the data root", 0},
        {"a drive", "<TyresCatalogCollection><TyresCatalog id='A' file='C:\\Catalog.xml'/></TyresCatalogCollection>",
         "leaves the data root", 0},
        {"another element", "<TyresCatalogCollection><Catalog id='A' file='Catalog.xml'/></TyresCatalogCollection>",
         "only TyresCatalog elements", 0},
    };
    for (const CollectionCase& c : collections) {
        write("Collection.xml", c.text);
        TyresCatalogCollection collection;
        EXPECT_TRUE(collection.LoadCollection("Collection.xml")) << c.what;
        EXPECT_NE(collection.GetLastError().find(c.message), std::string::npos) << c.what << ": " << collection.GetLastError();
        EXPECT_EQ(collection.GetCatalogCount(), c.catalogues) << c.what;
    }
    TyresCatalogCollection missing;
    EXPECT_TRUE(missing.LoadCollection("NoSuchFile.xml"));
    EXPECT_TRUE(missing.LoadCollection(""));
}

TEST(TyresCatalog, EveryTyreMustReachADryEntryOnEveryBoundTerrain)
{
    DataRoot root;
    // SoftSlick and HardSlick have a default "Dry" entry, the gravel tyre too: every terrain
    // is reached. Without defaults, the first terrain that lacks a "Dry" entry is named.
    WorldData data;
    const char* names[] = {"TARMAC", "GRASS", "SNOW"};
    // Binds the first three terrain slots. Load is given this world data along with the path, so
    // it can check the tyres against the terrains in use, which LoadCollection is not given.
    for (int i = 0; i < 3; ++i) {
        data.terrains[i].material.id = ZUN::CObjectId(names[i]);
        data.terrains[i].material.index = i;
    }
    TyresCatalogCollection collection;
    EXPECT_FALSE(collection.Load(data, "Data/Physics/TyresCatalogCollection.xml")) << collection.GetLastError();

    TyresCatalog catalog;
    TyreProperties tyre;
    ASSERT_FALSE(tyre.SetName("Knobbly"));
    TSP grass;
    grass.m_name = kGrass;
    grass.m_condition = kDryCondition;
    // The tyre now has a GRASS entry for Dry and no default, so any other terrain is out of its
    // reach.
    tyre.Set(grass);
    ASSERT_FALSE(catalog.AddTyre(tyre));
    EXPECT_TRUE(catalog.AddTyre(tyre)) << "a second of the same name";
    TyresCatalogCollection strict;
    // The file does not exist and the catalogue is still added, as the count shows. Its tyre is
    // put in by hand below.
    strict.AddCatalog(ZUN::CObjectId("Strict"), "NoSuchFile.xml");
    ASSERT_EQ(strict.GetCatalogCount(), 1u);
    ASSERT_FALSE(strict.GetCatalog(0)->AddTyre(tyre));
    const ZUN::CObjectId onlyGrass[] = {kGrass};
    // Null is the good result here: no tyre lacks a Dry entry on the terrains given.
    EXPECT_EQ(strict.FindTyreWithoutDryEntry(onlyGrass, 1), nullptr);
    const ZUN::CObjectId both[] = {kGrass, kTarmac};
    ZUN::CObjectId missing;
    // GRASS is reached through the tyre's own entry and TARMAC is not, so the call returns the
    // tyre and writes TARMAC to the last argument.
    const TyreProperties* lacking = strict.FindTyreWithoutDryEntry(both, 2, &missing);
    ASSERT_NE(lacking, nullptr);
    EXPECT_EQ(lacking->GetName(), "Knobbly");
    EXPECT_TRUE(missing == kTarmac);
    // A default is chosen from the entries the tyre already has, so the entry must be set first.
    // GRASS with Dry exists; TARMAC does not.
    ASSERT_FALSE(tyre.SetDefault(kGrass, kDryCondition));
    EXPECT_TRUE(tyre.SetDefault(kTarmac, kDryCondition)) << "no entry for the pair";
}

// The sample's rally tyre on the road surfaces its stages are made of (tarmac, gravel, mud and
// snow): each has an entry of its own, and the looser the surface the less the tyre grips,
// along the car and across it.
TEST(TyresCatalog, TheSampleTyreGripsLessOnEachLooserRoadSurface)
{
    DataRoot root;
    std::ifstream in(std::string(QEL_SAMPLE_FILES) + "/Data/Physics/Tyres/Tarmac.xml", std::ios::binary);
    ASSERT_TRUE(in) << "the sample's tyre catalogue";
    // The sample lies outside the scratch root, so it is copied in under a path the loader can
    // take. The stream is binary to keep the bytes unchanged.
    root.Write("Data/SampleTarmac.xml", std::string(std::istreambuf_iterator<char>(in), {}));
    TyresCatalog catalog;
    ASSERT_FALSE(catalog.Load("Data/SampleTarmac.xml")) << catalog.GetLastError().c_str();
    const TyreProperties* soft = catalog.FindTyre(Id("SoftSlick"));
    ASSERT_NE(soft, nullptr);
    // Start values above the first surface's expected peaks, so TARMAC passes and then sets the
    // bound for the next one.
    float along = 10.0f, across = 10.0f;
    // The order matters: each surface is compared with the one before it, from firm to loose, and
    // equal grip fails too.
    for (const char* surface : {"TARMAC", "GRAVEL", "MUD", "SNOW"}) {
        const TSP* entry = soft->Find(ZUN::CObjectId(surface), kDryCondition);
        ASSERT_NE(entry, nullptr) << surface;
        // A non-null pointer alone would not show that the entry belongs to this surface; its name
        // does.
        EXPECT_TRUE(entry->m_name == ZUN::CObjectId(surface)) << surface << ": an entry of its own";
        EXPECT_LT(entry->m_grip.longitudinalGrip.peakValue, along) << surface;
        EXPECT_LT(entry->m_grip.sideGrip.peakValue, across) << surface;
        along = entry->m_grip.longitudinalGrip.peakValue;
        across = entry->m_grip.sideGrip.peakValue;
    }
}
