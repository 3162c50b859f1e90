// The test stage of the sample installation read through the game's layers: the materials
// catalogue, the stage's adjacency map and its spline package, driven with a terrain
// follower and a curve follower.
#include "tools/sampleload/SampleStage.h"

#include <cstdio>
#include <memory>
#include <string>

#include "libs/collisionlib/AdjMap.h"
#include "libs/collisionlib/CurveFollower.h"
#include "libs/collisionlib/MaterialsCatalog.h"
#include "libs/collisionlib/PhysicsWorldFactory.h"
#include "libs/collisionlib/SampledSpline.h"
#include "libs/collisionlib/Terrain.h"
#include "libs/collisionlib/TerrainFollower.h"
#include "libs/genericlib/Memory.h"
#include "libs/physics/BumpGeneratorTable.h"
#include "libs/physics/TyresCatalogCollection.h"
#include "tools/sampleload/SampleReport.h"

using CollisionLib::MaterialsCatalog;
using SampleReport::Fail;

namespace {

// These paths are passed to the loaders and also printed, so a failure message names exactly what
// was asked for.
constexpr const char kMaterialsFile[] = "Data\\Materials.xml";
constexpr const char kGroupsFile[] = "Data\\MaterialsGroups.xml";
constexpr const char kStageGround[] = "Data\\Tracks\\TestStage\\TestStage.adj";
constexpr const char kStageLines[] = "Data\\Tracks\\TestStage\\TestStage.buf";
// These three are aliases of the factory's own constants and serve only the printed lines and
// messages here. LoadData takes no path, so changing an alias would change the report and not the
// file that is read.
constexpr const char* kTerrainsFile = Physics::WorldFactory::kTerrainsPath;
constexpr const char* kMaterialPhysicsFile = Physics::WorldFactory::kMaterialPhysicsPath;
constexpr const char* kTyresFile = Physics::WorldFactory::kTyresPath;
// A race loads this many lines from a track's package.
constexpr int kSplineSlots = 5;

// Objects handed out by the collision library are released through MemDeleteObject instead of
// plain delete. unique_ptr skips its deleter for a null pointer, so a failed load or clone needs
// no special case.
struct EngineDelete {
    template <typename T>
    void operator()(T* p) const { MemDeleteObject(p); }
};
template <typename T>
using EnginePtr = std::unique_ptr<T, EngineDelete>;

// The terrain surface naming the material (terrains keep the names they asked for).
std::string MaterialName(const CollisionLib::Terrain& terrain, const CollisionLib::MaterialEntry* material)
{
    // A follower with no surface under it gives a null material, which still has to print as
    // something.
    if (!material) return "(none)";
    // The match is by address, not by name, so it works because a surface and a follower point at
    // the same catalogue entry. If two surfaces share an entry, the first one listed gives the
    // name.
    for (const CollisionLib::TerrainSurface& s : terrain.GetSurfaces())
        if (s.material == material) return s.materialName.c_str();
    // Reached when the entry exists but none of this terrain's surfaces points at it.
    return "(unnamed)";
}

// Looks the group up by id in the shared catalogue, so the groups must have been loaded first. An
// unknown group and a null material both give false, which callers cannot tell apart from a
// material outside the group.
bool InGroup(const char* group, const CollisionLib::MaterialEntry* material)
{
    const CollisionLib::MaterialGroup* g = MaterialsCatalog::GetInstance()->FindGroup(ZUN::CObjectId(group));
    return g && material && g->Contains(*material);
}

// A car driving the centre line sample by sample, 1 m above it, as a race steps it: a
// wheel's terrain follower gives the ground under it and race progress a curve follower.
// At five points the ground's material and height and the distance driven are reported;
// halfway, a second wheel steps onto the verge.
void DriveTheStage(CollisionLib::Terrain& ground, const CXR_SampledSpline& line)
{
    // The y axis points up. The same lift is applied to the start and to each later position, so
    // the followers begin exactly where the first step of the loop puts the car.
    const ZUN::GVector3 lift{0.0f, 1.0f, 0.0f};
    const ZUN::GVector3 start = line.GetSample(0).m_vPosition + lift;
    EnginePtr<CollisionLib::TerrainFollower> wheel(ground.CreateFollowerAt(start.x, start.z));
    if (!wheel) {
        Fail("no terrain follower on the stage");
        return;
    }
    CXR_CurveFollower progress;
    progress.Initialize(&line, nullptr, start);
    // The caller guarantees at least two samples, so this index is at least 1.
    const int last = line.GetSampleCount() - 1;
    int nextReport = 0;
    // Starts below zero so that a first report at distance 0 still counts as an advance.
    float lastDistance = -1.0f;
    std::printf("  driving the centre line:\n");
    for (int i = 0; i <= last; ++i) {
        const ZUN::GVector3 car = line.GetSample(i).m_vPosition + lift;
        // Update returns true when the wheel was stopped at an edge. The drive ends there, since
        // later readings would no longer belong to the ground under the car.
        if (wheel->Update(car)) {
            Fail("the wheel stopped at an edge on the centre line at sample " + std::to_string(i));
            return;
        }
        progress.Update(car);
        // Both followers have already moved by this point, so samples that are not reported still
        // advance them. The targets are last * k / 4 in whole numbers: with last at 10, the
        // reports fall on samples 0, 2, 5, 7 and 10.
        if (i != last * nextReport / 4) continue;
        ++nextReport;
        const CollisionLib::MaterialEntry* material = wheel->GetSurfaceMaterial();
        // The height difference runs from the car to the ground, so it is added: a car at y 1.00
        // with a difference of -1.00 stands over ground at 0.00.
        std::printf("    z %5.1f: %-6s ground height %.2f, %6.2f m from the start, %6.2f m to the end\n",
                    double(car.z), MaterialName(ground, material).c_str(),
                    double(car.y + wheel->GetHeightDifference()), double(progress.GetDistanceFromStart()),
                    double(progress.GetDistanceToEnd()));
        if (!InGroup("TrackTerrains", material)) Fail("the centre line is not on a track surface");
        // Written as a negated comparison so that a distance that is not a number fails too.
        if (!(progress.GetDistanceFromStart() > lastDistance)) Fail("race progress did not advance");
        lastDistance = progress.GetDistanceFromStart();
        // The third target, last * 2 / 4, equals last / 2 in whole numbers, so this sample is sure
        // to be among those reported.
        if (i == last / 2) {
            // The side step is made on a clone, which leaves the wheel on the centre line where it
            // was for the remaining samples.
            EnginePtr<CollisionLib::TerrainFollower> verge(wheel->Clone());
            // A clone that could not be made counts as stopped, and the short circuit keeps Update
            // from being called on null. The 8 m are taken along the world's x axis.
            const bool stopped = !verge || verge->Update(car + ZUN::GVector3{-8.0f, 0.0f, 0.0f});
            const CollisionLib::MaterialEntry* under = verge ? verge->GetSurfaceMaterial() : nullptr;
            // Soft here means no more than not being in HardTerrains, so a missing material prints
            // as soft as well; the check that follows reports that case.
            std::printf("    z %5.1f, 8 m left of the line: %s (%s)\n", double(car.z), MaterialName(ground, under).c_str(),
                        InGroup("HardTerrains", under) ? "hard" : "soft");
            if (stopped || !under) Fail("no surface on the verge");
        }
    }
}

} // namespace

// Fills the catalogue singleton that InGroup and the other two functions rely on, so it has to run
// before them.
void ShowMaterials()
{
    MaterialsCatalog* catalog = MaterialsCatalog::GetInstance();
    // The load calls return true on failure, and the reason is then read from the catalogue.
    if (catalog->LoadMaterials(kMaterialsFile)) {
        Fail(std::string(kMaterialsFile) + " (its image) cannot be loaded: " + catalog->GetLastError());
        return;
    }
    if (catalog->LoadGroups(kGroupsFile)) {
        Fail(std::string(kGroupsFile) + " (its image) cannot be loaded: " + catalog->GetLastError());
        return;
    }
    std::printf("%s, %s (read from their images in an archive): %zu materials, %zu groups\n", kMaterialsFile,
                kGroupsFile, catalog->GetMaterials().Count(), catalog->GetGroups().Count());
    // A load can succeed and still bring in nothing, so empty lists are counted as faults of their
    // own.
    if (catalog->GetMaterials().Count() == 0) Fail("the catalogue has no materials");
    if (catalog->GetGroups().Count() == 0) Fail("the catalogue has no groups");
}

// Checks the ground first and the lines second, and drives only when both are usable, because the
// followers need a terrain and a line together.
void ShowTestStage()
{
    ZUN::TString error;
    EnginePtr<CollisionLib::Terrain> ground(CollisionLib::LoadTrackTerrain(kStageGround, &error));
    if (!ground) {
        Fail(std::string(kStageGround) + " cannot be loaded: " + error);
        return;
    }
    // The cast below has no run-time check, so the class id must prove the type before the
    // triangle count is read through it.
    if (!(ground->GetClassId() == CollisionLib::GetAdjTerrainClassId())) {
        Fail(std::string(kStageGround) + " did not give an adjacency map");
        return;
    }
    const auto& map = static_cast<const CXR_AdjMap&>(*ground);
    const ZUN::GVector3& lo = ground->GetBoundsMin();
    const ZUN::GVector3& hi = ground->GetBoundsMax();
    std::string surfaces;
    // A surface keeps the name it asked for even when its material pointer is null. The loop
    // carries on after a fault, so one run names each missing surface.
    for (const CollisionLib::TerrainSurface& s : ground->GetSurfaces()) {
        surfaces += (surfaces.empty() ? "" : ", ") + std::string(s.materialName.c_str());
        if (!s.material) Fail(std::string("the catalogue lacks the stage's surface ") + s.materialName.c_str());
    }
    std::printf("%s: %d triangles, bounds (%.1f, %.1f, %.1f) to (%.1f, %.1f, %.1f), surfaces %s\n", kStageGround,
                map.GetTriangleCount(), double(lo.x), double(lo.y), double(lo.z), double(hi.x), double(hi.y),
                double(hi.z), surfaces.c_str());
    if (map.GetTriangleCount() == 0) Fail("the stage's ground has no triangles");

    CXR_SampledSpline lines[kSplineSlots];
    // The result is the number of lines read, or a negative value with the reason in error.
    const int loaded = CXR_SampledSpline::LoadPackage(kStageLines, lines, kSplineSlots, nullptr, &error);
    // Two samples are the least that give the drive a start and an end. The error text is used
    // only for a negative result; too few lines or samples are reported as "no line".
    if (loaded < 1 || lines[0].GetSampleCount() < 2) {
        Fail(std::string(kStageLines) + " cannot be loaded: " + (loaded < 0 ? error : ZUN::TString("no line")));
        return;
    }
    const CXR_SampledSpline& line = lines[0];
    std::printf("%s: %d line(s); centre line %.2f m, %d samples, %s\n", kStageLines, loaded, double(line.GetLength()),
                line.GetSampleCount(), line.IsClosed() ? "closed" : "open");
    // The ground and the array of lines belong to this function and so outlive the followers that
    // work on them.
    DriveTheStage(*ground, line);
}

// The physics data every race world shares, loaded as start-up loads it: the vehicle
// simulation's parts first, then the factory's load of terrains, material physics and tyre
// catalogues over the catalogue read above.
void ShowPhysicsData()
{
    Physics::WorldFactory factory;
    Physics::WorldData& data = factory.GetData();
    // Must come before the two pointers below are read, since they are taken from what it sets up.
    Physics::SetUpVehicleWorldData(data);
    // Both casts are unchecked and hold only while the set-up stores objects of these types.
    auto* generators = static_cast<Physics::BumpGeneratorTable*>(data.bumpGenerators);
    auto* tyres = static_cast<Physics::TyresCatalogCollection*>(data.tyreCatalogues);
    // LoadData returns true on failure, and the loaded flags tell which step it was, tested in the
    // order of loading. With terrains loaded and material physics not, the message names the
    // material physics file; with both loaded, the tyre collection gives the reason.
    if (factory.LoadData()) {
        ZUN::TString why = !data.terrainsLoaded ? generators->GetLastError()
                           : !data.materialPhysicsLoaded ? ZUN::TString(kMaterialPhysicsFile) + " cannot be read"
                                                         : tyres->GetLastError();
        Fail("the physics data cannot be loaded: " + why);
        return;
    }
    // Only records bound to a material are counted, so a table full of unbound records shows as 0
    // and fails below.
    size_t terrains = 0;
    for (const Physics::TerrainProperties& t : data.terrains)
        if (t.IsBound()) ++terrains;
    std::printf("%s: %zu terrains, %zu bump generators; %s: %zu materials given, %zu defaulted\n", kTerrainsFile,
                terrains, generators->GetCount(), kMaterialPhysicsFile, data.materialPhysicsReport.applied,
                data.materialPhysicsReport.defaultedMaterials.Count());
    size_t tyreTypes = 0;
    for (size_t i = 0; i < tyres->GetCatalogCount(); ++i) tyreTypes += tyres->GetCatalog(i)->GetTyres().size();
    std::printf("%s: %zu catalogue(s), %zu tyre types\n", kTyresFile, tyres->GetCatalogCount(), tyreTypes);
    // The soft slick as a wheel reads it on the stage's road and on its verge.
    const Physics::TyresCatalog* current = tyres->GetCurrent();
    // Each lookup is guarded by the one before, so a missing catalogue, tyre or entry ends as a
    // null pointer and in the single failure below.
    const Physics::TyreProperties* soft = current ? current->FindTyre(ZUN::CObjectId::HashOf("SoftSlick")) : nullptr;
    const auto* road = soft ? soft->FindDefault(Physics::kDryCondition) : nullptr;
    const auto* verge = soft ? soft->Find(ZUN::CObjectId("GRASS"), Physics::kDryCondition) : nullptr;
    // The default entry must exist and also be the one for TARMAC; a default naming another
    // surface fails just as a missing one does.
    if (!road || !(road->m_name == ZUN::CObjectId("TARMAC")) || !verge) {
        Fail("the current catalogue lacks SoftSlick's default Dry TARMAC entry or its Dry GRASS entry");
    } else {
        std::printf("SoftSlick: Dry on TARMAC by default (slip %.2f, wear from %.0f m), Dry on GRASS (slip %.2f, wear "
                    "from %.0f m)\n",
                    double(road->m_grip.longitudinalGrip.slipThreshold), double(road->m_decay.startDistance),
                    double(verge->m_grip.longitudinalGrip.slipThreshold), double(verge->m_decay.startDistance));
    }
    // These checks follow the printing, so the counts are on screen even when one of them fails.
    if (terrains == 0) Fail("no terrain record is bound to a material");
    if (generators->GetCount() == 0) Fail("no bump generator was loaded");
    if (!tyres->GetCurrent() || tyreTypes == 0) Fail("no tyre type was loaded");
    // Ids the catalogue does not know are a fault, whereas materials that fell back to defaults
    // are merely printed above.
    if (data.materialPhysicsReport.unknownIds.Count() != 0) Fail("the material physics name unknown materials");
}
