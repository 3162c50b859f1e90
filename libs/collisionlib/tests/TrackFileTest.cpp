// Track files and materials files read through the file layer by data path: terrain kind
// by extension, paths kept inside the data root, reloads, and the materials documents of
// the sample installation.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "SurfaceTestSupport.h"
#include "libs/collisionlib/HeighMapTerrain.h"
#include "libs/collisionlib/SampledSpline.h"
#include "libs/collisionlib/Terrain.h"
#include "libs/xmllib/XmlMng.h"

// A data root of its own, made the working directory for the test.
class DataRoot : public SurfaceTest::WorkingFolderTest {
protected:
    DataRoot() : WorkingFolderTest("qel_surface_") {}
    void SetUp() override
    {
        SurfaceTest::EnsureTestMaterials();
        // The override replaces the base's SetUp, so it has to be called here; it readies the
        // folder into which the tests write.
        WorkingFolderTest::SetUp();
    }
};

namespace {

namespace fs = std::filesystem;

// Writes the bytes under the path, making its folders first. An existing file is replaced, which
// the reload test uses to change a map on disk.
void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Terrains handed out by LoadTrackTerrain belong to the caller and go back through
// MemDeleteObject, so a unique_ptr needs this in place of its plain delete.
struct TerrainDeleter {
    void operator()(CollisionLib::Terrain* t) const { MemDeleteObject(t); }
};

} // namespace

TEST_F(DataRoot, TrackTerrainKindFollowsTheExtensionInAnyCase)
{
    EXPECT_EQ(CollisionLib::GetTerrainFileKind("Data\\Tracks\\A\\A.ADJ"), CollisionLib::TerrainFileKind::AdjacencyMap);
    EXPECT_EQ(CollisionLib::GetTerrainFileKind("a.Hmt"), CollisionLib::TerrainFileKind::HeightMap);
    EXPECT_EQ(CollisionLib::GetTerrainFileKind("a.mht"), CollisionLib::TerrainFileKind::MultiHeightMap);
    // The whole extension has to match; one that merely begins with a known one is unknown.
    EXPECT_EQ(CollisionLib::GetTerrainFileKind("a.adjx"), CollisionLib::TerrainFileKind::Unknown);

    WriteFile(m_root / "Data/Tracks/Strip/Strip.adj", SurfaceTest::BuildStrip(2, 2, 5.0f, {"TARMAC", "GRASS"}));
    ZUN::TString error;
    std::unique_ptr<CollisionLib::Terrain, TerrainDeleter> terrain(
        CollisionLib::LoadTrackTerrain("Data/Tracks/Strip/Strip.adj", &error));
    ASSERT_TRUE(terrain) << error;
    // The class id shows that the terrain is an adjacency map, which the cast in the next check
    // relies on. Its 8 triangles are 2 by 2 cells of two each.
    EXPECT_EQ(terrain->GetClassId(), CollisionLib::GetAdjTerrainClassId());
    EXPECT_EQ(static_cast<CXR_AdjMap*>(terrain.get())->GetTriangleCount(), 8);

    // A failed load returns null, so there is nothing to free. The first path has an extension of
    // no terrain kind, the second a good extension but no file.
    EXPECT_FALSE(CollisionLib::LoadTrackTerrain("Data/Tracks/Strip/Strip.scn", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(CollisionLib::LoadTrackTerrain("Data/Tracks/Strip/Missing.adj", &error));
    EXPECT_FALSE(error.empty());
}

TEST_F(DataRoot, TrackFileNamesFromDataStayInsideTheDataRoot)
{
    WriteFile(m_root / "Inside.adj", SurfaceTest::BuildStrip(1, 1, 5.0f, {"TARMAC"}));
    // A sound map is put beside the root so that the refusals below can't come from a missing or
    // damaged file.
    WriteFile(m_root.parent_path() / "Outside.adj", SurfaceTest::BuildStrip(1, 1, 5.0f, {"TARMAC"}));
    const std::string outside = (m_root.parent_path() / "Outside.adj").string();
    // The paths climb out with either slash, go one folder down and two up, or are absolute, one
    // of them with a drive letter.
    for (const std::string& path : {std::string("../Outside.adj"), std::string("..\\Outside.adj"),
                                    std::string("Data\\..\\..\\Outside.adj"), outside, std::string("C:\\Outside.adj")}) {
        CXR_AdjMap map;
        EXPECT_EQ(map.Load(path.c_str()), -1) << path;
        // The reason is checked too, since -1 alone would also be the answer for a file that isn't
        // there.
        EXPECT_NE(map.GetLoadError().find("data root"), std::string::npos) << path << ": " << map.GetLoadError();
    }
    // This file lies outside the test's own folder, so the test removes it itself.
    fs::remove(m_root.parent_path() / "Outside.adj");
    CXR_AdjMap map;
    EXPECT_EQ(map.Load("Inside.adj"), 0) << map.GetLoadError();
}

TEST_F(DataRoot, ReloadKeepsTheSurfaceTablesOfTheFirstLoad)
{
    WriteFile(m_root / "Map.adj", SurfaceTest::BuildStrip(2, 2, 5.0f, {"TARMAC", "GRASS"}));
    CXR_AdjMap map;
    ASSERT_EQ(map.Load("Map.adj"), 0) << map.GetLoadError();
    EXPECT_EQ(map.GetPath(), "Map.adj");
    // The address is kept to show later that the table was not built anew: pointers to surfaces
    // taken before a reload still point into the table in use.
    const CollisionLib::TerrainSurface* first = map.GetSurfaces().Data();
    // The file now names other materials, so a table filled again from it would show GRAVEL in the
    // last check.
    WriteFile(m_root / "Map.adj", SurfaceTest::BuildStrip(2, 2, 5.0f, {"GRAVEL", "GRAVEL"}));
    map.MarkReleased();
    EXPECT_FALSE(map.IsAvailable());
    EXPECT_EQ(map.Reload(), 0) << map.GetLoadError();
    EXPECT_TRUE(map.IsAvailable());
    EXPECT_EQ(map.GetSurfaces().Data(), first);
    EXPECT_EQ(map.GetSurfaces()[0].materialName.view(), "TARMAC");
}

TEST_F(DataRoot, AFailedLoadKeepsThePathOfTheMapThatLoaded)
{
    WriteFile(m_root / "Good.adj", SurfaceTest::BuildStrip(2, 2, 5.0f, {"TARMAC", "GRASS"}));
    std::vector<uint8_t> damaged = SurfaceTest::BuildStrip(1, 1, 5.0f, {"GRAVEL"});
    // Spoiling the first byte gives a file that can be read but not accepted, while Missing.adj
    // below fails before there is anything to parse.
    damaged[0] = 'X';
    WriteFile(m_root / "Damaged.adj", damaged);
    CXR_AdjMap map;
    ASSERT_EQ(map.Load("Good.adj"), 0) << map.GetLoadError();
    for (const char* path : {"Damaged.adj", "Missing.adj"}) {
        EXPECT_EQ(map.Load(path), -1) << path;
        EXPECT_EQ(map.GetPath(), "Good.adj") << path;
    }
    // Photo mode's reload reads the map in use, not the file that failed.
    map.MarkReleased();
    EXPECT_EQ(map.Reload(), 0) << map.GetLoadError();
    // 8 triangles are those of Good.adj with its 2 by 2 cells; the single cell of Damaged.adj
    // would give 2.
    EXPECT_EQ(map.GetTriangleCount(), 8);
}

TEST_F(DataRoot, SplinePackageLoadsByPathAndAnEmptyPathFails)
{
    CXR_SplineInfo samples[2];
    samples[1].m_vPosition = ZUN::GVector3{0, 0, 5};
    CXR_SampledSpline s;
    s.Assign(samples, 2, 5.0f, false);
    // WritePackage takes an array of pointers to splines, here with one entry.
    const CXR_SampledSpline* list[] = {&s};
    ZUN::CGrowableArray<uint8_t> bytes;
    CXR_SampledSpline::WritePackage(list, 1, nullptr, bytes);
    WriteFile(m_root / "Data/Tracks/Strip/Strip.buf", std::vector<uint8_t>(bytes.begin(), bytes.end()));
    CXR_SampledSpline loaded[5];
    ZUN::TString error;
    // The result is the number of splines read, 1 of the 5 there is room for, and not the number
    // of samples. Failures give -1, so they can't be mistaken for a count.
    EXPECT_EQ(CXR_SampledSpline::LoadPackage("Data/Tracks/Strip/Strip.buf", loaded, 5, nullptr, &error), 1) << error;
    EXPECT_EQ(loaded[0].GetSampleCount(), 2);
    EXPECT_EQ(CXR_SampledSpline::LoadPackage("", loaded, 5, nullptr, &error), -1);
    EXPECT_EQ(CXR_SampledSpline::LoadPackage("Data/Tracks/None.buf", loaded, 5, nullptr, &error), -1);
}

TEST_F(DataRoot, SampleInstallationMaterialsAndGroupsLoad)
{
    // The text documents are read as such (the game reads their binary images, which the
    // installation build makes); copies, since reading writes the image beside the file.
    const uint32_t options = GetXmlManager()->GetOptions();
    // The manager is shared beyond this test, so the options saved above are put back at the end.
    GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
    const std::string data = (m_root / "Data").string() + "/";
    fs::create_directories(data);
    for (const char* name : {"Materials.xml", "MaterialsGroups.xml"})
        fs::copy_file(std::string(QEL_SAMPLE_DIR) + "/installation/files/Data/" + name, data + name);
    CollisionLib::MaterialsCatalog c;
    // The catalogue's loaders return true on failure, so ASSERT_FALSE here means that the load
    // worked.
    ASSERT_FALSE(c.LoadMaterials((data + "Materials.xml").c_str())) << c.GetLastError();
    EXPECT_GE(c.GetMaterials().Count(), 3u);
    ASSERT_FALSE(c.LoadGroups((data + "MaterialsGroups.xml").c_str())) << c.GetLastError();
    const CollisionLib::MaterialGroup* hard = c.FindGroup(ZUN::CObjectId("HardTerrains"));
    ASSERT_TRUE(hard);
    // The materials found are dereferenced, so the sample's Materials.xml must define both TARMAC
    // and GRASS.
    EXPECT_TRUE(hard->Contains(*c.FindMaterial(ZUN::CObjectId("TARMAC"))));
    EXPECT_FALSE(hard->Contains(*c.FindMaterial(ZUN::CObjectId("GRASS"))));
    // The same groups again: the first group is already there.
    EXPECT_TRUE(c.LoadGroups((data + "MaterialsGroups.xml").c_str()));
    // A missing file and an empty path are reported as failures in the same way as a repeated
    // group.
    EXPECT_TRUE(c.LoadGroups((data + "NoSuchFile.xml").c_str()));
    EXPECT_TRUE(c.LoadGroups(""));
    GetXmlManager()->SetOptions(options);
}
