// The terrains file: terrain records by material, the bump generators and their table,
// and what each generator kind evaluates.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ScratchDataRoot.h"
#include "libs/collisionlib/MaterialsCatalog.h"
#include "libs/collisionlib/PhysicsWorldData.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/physics/BumpGeneratorTable.h"
#include "libs/physics/TerrainBumpPerlin.h"
#include "libs/physics/TerrainBumpRandomCheckers.h"
#include "libs/physics/TerrainBumpSawTooth.h"
#include "libs/physics/TyresCatalogCollection.h"

using namespace Physics;
using PhysicsTest::DataRoot;
using ZUN::GVector3;

namespace {

// The materials the test files name, in the program's catalogue.
const CollisionLib::MaterialEntry& Material(const char* name)
{
    // The catalogue is shared by the whole process, so the name is looked up before it is added:
    // several tests ask for TARMAC, and only the first request adds it. The second lookup then
    // answers for both cases, and the reference returned points into the catalogue, not to a copy.
    CollisionLib::MaterialsCatalog* catalog = CollisionLib::MaterialsCatalog::GetInstance();
    if (!catalog->FindMaterial(ZUN::CObjectId(name))) catalog->AddMaterial(ZUN::CObjectId(name));
    return *catalog->FindMaterial(ZUN::CObjectId(name));
}

// Runs one generator at a point and returns the height it writes. The generator answers through
// its last argument, so the start value of 12345 lies far outside every height expected here and
// shows up if a generator leaves the argument alone.
float Evaluate(const TerrainBumpFunction& g, const GVector3& p, float speed = 10.0f)
{
    float h = 12345.0f;
    g.Evaluate(p, {1.0f, 0.0f, 0.0f}, TerrainProperties(), speed, h);
    return h;
}

// A saw tooth that counts its deletions.
struct CountedSaw : TerrainBumpSawTooth {
    // The destructor overrides a virtual one, so a deletion through a base pointer, as the table
    // does it, is counted too. The count is static because the object is gone by the time the test
    // reads it.
    explicit CountedSaw(const char* key) : TerrainBumpSawTooth(key) {}
    ~CountedSaw() override { ++deleted; }
    static inline int deleted = 0;
};

// Tells only whether the generator's name is bound in the global registry, not to which object.
// Tests that care about the holder compare pObject themselves.
bool Registered(const char* key)
{
    return GetGlobalMetadataRegistry()->Find((std::string("Physics.TerrainBumpSettings.") + key).c_str()) != nullptr;
}

} // namespace

TEST(Terrains, RecordsAndGeneratorsFromTheFile)
{
    // The materials must be in the catalogue before the file is loaded, because the loader refuses
    // a terrain whose material it does not know.
    const CollisionLib::MaterialEntry& tarmac = Material("TARMAC");
    const CollisionLib::MaterialEntry& gravel = Material("GRAVEL");
    const CollisionLib::MaterialEntry& grass = Material("GRASS");
    DataRoot root;
    WorldData data;
    // This call puts the bump generator table and the tyre catalogues into the world data. The
    // cast below relies on it, and the two assertions stop the test if either is absent.
    SetUpVehicleWorldData(data);
    auto* table = static_cast<BumpGeneratorTable*>(data.bumpGenerators);
    ASSERT_NE(table, nullptr);
    ASSERT_NE(dynamic_cast<TyresCatalogCollection*>(data.tyreCatalogues), nullptr);
    // Load answers true on failure, so the success case is asserted false here and the refusals
    // further down are expected true.
    ASSERT_FALSE(table->Load(data, "Data/Physics/Terrains.xml")) << table->GetLastError();

    // TARMAC appears twice in the file. The later element changes just the keys it names: friction
    // ends at 0.3, while the speeds 10 and 20 remain from before.
    const TerrainProperties& t = data.TerrainForMaterial(tarmac);
    EXPECT_TRUE(t.IsBound());
    EXPECT_TRUE(t.material.id == tarmac.id);
    EXPECT_FLOAT_EQ(t.fFriction, 0.3f) << "the second element overwrites";
    EXPECT_FLOAT_EQ(t.fMinSpeed, 10.0f) << "and keeps what it does not name";
    EXPECT_FLOAT_EQ(t.fMaxSpeed, 20.0f);
    EXPECT_FLOAT_EQ(t.m_bumpIntensity, 0.1f);
    EXPECT_FLOAT_EQ(t.fBumpLength, 3.0f);
    EXPECT_FLOAT_EQ(t.m_maxDirt, 0.4f);
    EXPECT_STREQ(t.DirtType.c_str(), "Dust");
    EXPECT_EQ(t.SpeedWithHighestRumble, 1.0f);
    EXPECT_EQ(t.m_bumpGenerator, nullptr);

    // A generator listed after the terrains is found.
    const TerrainProperties& g = data.TerrainForMaterial(gravel);
    ASSERT_NE(g.m_bumpGenerator, nullptr);
    EXPECT_NE(dynamic_cast<TerrainBumpSawTooth*>(g.m_bumpGenerator), nullptr) << "the first known kind counts";
    EXPECT_FLOAT_EQ(g.m_bumpMultiplier, 0.5f);
    EXPECT_FLOAT_EQ(g.fLeanThreshold, 4.0f);
    // An unresolved generator key is no load error: the terrain keeps a null generator and still
    // counts as bound, so users of a terrain must test the pointer.
    EXPECT_EQ(data.TerrainForMaterial(grass).m_bumpGenerator, nullptr) << "a key without a generator";
    EXPECT_TRUE(data.TerrainForMaterial(grass).IsBound());

    EXPECT_EQ(table->GetCount(), 3u) << "a generator without a key or a kind makes nothing";
    auto* stones = dynamic_cast<TerrainBumpRandomCheckers*>(table->FindBumpGenerator(ZUN::CObjectId("Stones")));
    ASSERT_NE(stones, nullptr);
    EXPECT_FLOAT_EQ(stones->highLevel, 0.03f);
    EXPECT_FLOAT_EQ(stones->coverageRatio, 0.5f);
    auto* ruts = dynamic_cast<TerrainBumpPerlin*>(table->FindBumpGenerator(ZUN::CObjectId("Ruts")));
    ASSERT_NE(ruts, nullptr);
    EXPECT_EQ(ruts->PerlinNoiseGenerator.octaveCount, 30) << "40 octaves are used as 30";
    EXPECT_EQ(ruts->PerlinNoiseGenerator.noiseQuality, 2);
    EXPECT_EQ(ruts->PerlinNoiseGenerator.seed, 7);
    EXPECT_FLOAT_EQ(ruts->PerlinNoiseGenerator.lacunarity, 2.0f);
    EXPECT_STREQ(ruts->key, "Ruts");

    // Tools find each generator by its name, with its own class.
    const ZUN::RegistryBinding* b = GetGlobalMetadataRegistry()->Find("Physics.TerrainBumpSettings.Stones");
    ASSERT_NE(b, nullptr);
    // The binding holds the very object the table returns, not a copy, so a change made through
    // the registry reaches the generator in use.
    EXPECT_EQ(b->pObject, stones);
    EXPECT_EQ(b->pClass, TerrainBumpRandomCheckers::GetMetaClass());
    // The table owns its generators, and each gives up its registry name when it is deleted. The
    // pointer is cleared at once so that the world data does not keep the address of a deleted
    // table.
    MemDeleteObject(data.bumpGenerators);
    data.bumpGenerators = nullptr;
    EXPECT_FALSE(Registered("Stones")) << "the table deletes its generators";
}

// Each case holds one fault in an otherwise readable file, and the message must name the element
// or key at fault. World data and table are made anew for each case, so no record or error text
// carries over from the one before.
TEST(Terrains, FilesTheLoaderRefuses)
{
    // With TARMAC known, a case about a value cannot fail early on its material. LAVA must stay
    // out of the catalogue for the unknown material case to work.
    Material("TARMAC");
    DataRoot root;
    const std::string terrain = "<TerrainsList><Terrain material='TARMAC'/></TerrainsList>";
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    };
    // The messages are beginnings, not whole texts: "fFriction is nan" stops before the range that
    // the friction of 100 spells out.
    const Case cases[] = {
        {"two generator lists", "<T><BumpGeneratorsList/><BumpGeneratorsList/>" + terrain + "</T>",
         "BumpGeneratorsList: a second BumpGeneratorsList"},
        {"two terrain lists", "<T>" + terrain + terrain + "</T>", "TerrainsList: a second TerrainsList"},
        {"another element", "<T>" + terrain + "<Extra/></T>", "Extra: only TerrainsList and BumpGeneratorsList"},
        {"an empty terrain list", "<T><TerrainsList/></T>", "TerrainsList: an empty TerrainsList"},
        {"a terrain in lower case", "<T><TerrainsList><terrain material='TARMAC'/></TerrainsList></T>",
         "terrain: only Terrain elements"},
        {"a terrain without material", "<T><TerrainsList><Terrain/></TerrainsList></T>", "Terrain: a Terrain needs a material"},
        {"an unknown material", "<T><TerrainsList><Terrain material='LAVA'/></TerrainsList></T>",
         "Terrain: an unknown material: LAVA"},
        // Values out of their range, refused by key.
        {"a friction of 100", "<T><TerrainsList><Terrain material='TARMAC'><fFriction>100</fFriction></Terrain></TerrainsList></T>",
         "fFriction: \"fFriction\" is 100, not within 0 to 2"},
        {"a friction that is no number",
         "<T><TerrainsList><Terrain material='TARMAC'><fFriction>nan</fFriction></Terrain></TerrainsList></T>",
         "fFriction: \"fFriction\" is nan"},
        {"a negative top speed",
         "<T><TerrainsList><Terrain material='TARMAC'><fMaxSpeed>-10</fMaxSpeed></Terrain></TerrainsList></T>",
         "fMaxSpeed: \"fMaxSpeed\" is -10"},
        {"a generator multiplier of 1e9",
         "<T><TerrainsList><Terrain material='TARMAC'><UseBumpGenerator key='A' multiplier='1e9'/></Terrain></TerrainsList></T>",
         "UseBumpGenerator: \"multiplier\" is 1e+09"},
    };
    for (const Case& c : cases) {
        root.Write("Terrains.xml", c.text);
        WorldData data;
        BumpGeneratorTable table;
        EXPECT_TRUE(table.Load(data, "Terrains.xml")) << c.what;
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means the error begins with the file name and the expected message. Text after that is
        // left open.
        EXPECT_EQ(table.GetLastError().rfind("Terrains.xml: " + std::string(c.message), 0), 0u)
            << c.what << ": " << table.GetLastError();
    }
    // Read all the same: another root name, a root without children.
    for (const char* text : {"<Other><TerrainsList><Terrain material='TARMAC'/></TerrainsList></Other>", "<Empty/>"}) {
        // The root's name is not checked, and a root without children has no list to find fault
        // with. An empty TerrainsList, in contrast, is refused above.
        root.Write("Terrains.xml", text);
        WorldData data;
        BumpGeneratorTable table;
        EXPECT_FALSE(table.Load(data, "Terrains.xml")) << text << ": " << table.GetLastError();
    }
    BumpGeneratorTable table;
    WorldData data;
    // A file that cannot be found is a failure like the others and must leave a reason as well.
    EXPECT_TRUE(table.Load(data, "NoSuchFile.xml"));
    EXPECT_FALSE(table.GetLastError().empty());
}

TEST(Terrains, ALaterGeneratorOfTheSameKeyReplacesAndTakesTheName)
{
    CountedSaw::deleted = 0; // this run's count
    BumpGeneratorTable table;
    auto* first = MemNew<CountedSaw>("Twice");
    table.Store(ZUN::CObjectId("Twice"), first);
    EXPECT_TRUE(first->IsRegistered());
    auto* second = MemNew<TerrainBumpSawTooth>("Twice");
    // The table owns what it stores, so first dangles after this line. The name has to be free
    // before the second can register: a held name is not taken over, as the "Taken" part below
    // shows.
    table.Store(ZUN::CObjectId("Twice"), second);
    EXPECT_EQ(CountedSaw::deleted, 1) << "the replaced one is deleted";
    EXPECT_EQ(table.FindBumpGenerator(ZUN::CObjectId("Twice")), second);
    EXPECT_TRUE(second->IsRegistered());
    EXPECT_EQ(GetGlobalMetadataRegistry()->Find("Physics.TerrainBumpSettings.Twice")->pObject, second);

    // A name someone else holds stays theirs, also when the generator goes.
    int other = 0;
    // The name is bound to a plain local variable, standing for a holder that is no generator. The
    // table still stores the generator under its key; only the registration fails.
    GetGlobalMetadataRegistry()->Insert("Physics.TerrainBumpSettings.Taken", &other, nullptr, 0);
    auto* taken = MemNew<TerrainBumpSawTooth>("Taken");
    table.Store(ZUN::CObjectId("Taken"), taken);
    EXPECT_FALSE(taken->IsRegistered());
    auto* replacement = MemNew<TerrainBumpSawTooth>("Taken");
    // Replacing deletes a generator that did not get the name. Its destructor must leave the
    // binding alone, or the other holder would lose a name it still uses.
    table.Store(ZUN::CObjectId("Taken"), replacement);
    const ZUN::RegistryBinding* b = GetGlobalMetadataRegistry()->Find("Physics.TerrainBumpSettings.Taken");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->pObject, &other);
    // The registry outlives this test, so the name is removed by hand; otherwise it would keep
    // pointing to a local variable that is gone.
    GetGlobalMetadataRegistry()->Unregister("Physics.TerrainBumpSettings.Taken");
}

// At x 1.5 the point lies three quarters into a tooth of length 2, and three quarters of the
// intensity 0.2 is 0.15, the depth reached at speed 25. At speed 10 half of it is left, 0.075. An
// intensity of zero gives exactly zero.
TEST(TerrainBumps, SawTooth)
{
    TerrainBumpSawTooth g("Saw");
    g.length = 2.0f;
    g.intensity = 0.2f;
    EXPECT_NEAR(Evaluate(g, {1.5f, 0.0f, 9.0f}), -0.075f, 1e-6f);
    EXPECT_NEAR(Evaluate(g, {1.5f, 0.0f, 9.0f}, 25.0f), -0.15f, 1e-6f);
    g.intensity = 0.0f;
    EXPECT_EQ(Evaluate(g, {1.5f, 0.0f, 9.0f}), 0.0f);
}

TEST(TerrainBumps, CheckersByStripe)
{
    TerrainBumpRandomCheckers g("Checkers");
    g.density = 1.0f;
    g.lowLevel = -0.02f;
    g.highLevel = 0.03f;
    for (float x : {0.5f, 1.5f, 2.5f, -0.5f, -1.5f}) {
        // floor, not a plain cast, keeps the stripes alternating below zero: -0.5 lies in cell -1,
        // which is odd and high, and -1.5 in cell -2, which is even and low. A cast would put -0.5
        // into cell 0 together with 0.5.
        const int cell = int(std::floor(x));
        EXPECT_FLOAT_EQ(Evaluate(g, {x, 0.0f, 0.0f}), (cell & 1) ? 0.03f : -0.02f) << x;
    }
    // A deviation of 5 is far beyond the allowed height, so the bounds of 0.1 on either side are
    // really put to use.
    g.standardDeviation = 5.0f;
    bool differ = false;
    for (int i = 0; i < 200; ++i) {
        const float x = float(i) * 0.37f - 30.0f;
        const float h = Evaluate(g, {x, 0.0f, 0.1f});
        EXPECT_GE(h, -0.1f);
        EXPECT_LE(h, 0.1f);
        EXPECT_EQ(h, Evaluate(g, {x - 0.05f, 0.0f, 0.15f})) << "one stripe, one height";
        // Neighbouring stripes may reach the same height, for example when both end at the same
        // bound, so a single differing pair among the 200 is enough.
        differ |= h != Evaluate(g, {x + 1.0f, 0.0f, 0.1f});
    }
    EXPECT_TRUE(differ);
}

// Gradient noise is zero at whole points, hence the exact comparison. The fractional point after
// them must be nonzero, which rules out a generator that returns zero everywhere.
TEST(TerrainBumps, Noise)
{
    PerlinNoise n;
    for (const GVector3& p : {GVector3{1.0f, 2.0f, 3.0f}, GVector3{7.0f, 1.0f, 12.0f}})
        EXPECT_EQ(n.SampleNoise(p.x, p.y, p.z), 0.0f) << "whole positive points";
    const float a = n.SampleNoise(1.3f, 2.7f, 0.4f);
    EXPECT_NE(a, 0.0f);
    EXPECT_EQ(n.SampleNoise(1.3f, 2.7f, 0.4f), a) << "repeatable";
    // Written straight to the field, past the setter's limits: with no octave there is nothing to
    // add up. The setter itself holds the count within 0 to 30, so 40 becomes 30 and -3 becomes 0.
    n.octaveCount = 0;
    EXPECT_EQ(n.SampleNoise(1.3f, 2.7f, 0.4f), 0.0f);
    n.SetOctaveCount(40);
    EXPECT_EQ(n.octaveCount, 30);
    n.SetOctaveCount(-3);
    EXPECT_EQ(n.octaveCount, 0);

    // The limit is 2 to the 30th, 1073741824. One below it comes back unchanged, while one and a
    // half times the limit, 1610612736, folds to 0 with either sign.
    EXPECT_EQ(PerlinNoise::FoldToIntRange(1610612736.0), 0.0);
    EXPECT_EQ(PerlinNoise::FoldToIntRange(1073741823.0), 1073741823.0);
    EXPECT_EQ(PerlinNoise::FoldToIntRange(-1610612736.0), 0.0);

    // One octave is bounded by the gradients' reach, and the generator clamps to 0.1.
    TerrainBumpPerlin g("Noise");
    g.PerlinNoiseGenerator.maxHeight = 100.0f;
    float largest = 0.0f;
    for (int i = 0; i < 100; ++i) largest = std::fmax(largest, std::fabs(Evaluate(g, {i * 0.731f, 0.2f, i * 0.113f})));
    // Equality checks two things at once: no sample passes 0.1, and at least one reaches it, so
    // the clamp has worked.
    EXPECT_EQ(largest, 0.1f);
    EXPECT_EQ(n.SampleNoise(NAN, 0.0f, 0.0f), 0.0f);
}
