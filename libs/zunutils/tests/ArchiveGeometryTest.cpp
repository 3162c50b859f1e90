// Archives of version 3: textures with their pixels, materials with their effect, values
// and textures, meshes with their geometry; written and read back byte for byte, refused
// with the reason and the offset when damaged, built into worlds whose meshes draw from
// buffers. Archives of versions 1 and 2 (the fuzz corpus keeps some) read as before.
// Version 4 adds a world's animation clips and animators.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <tuple>
#include <string>
#include <vector>

#include "cmake/TestTempFolder.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/FileSystem.h"
#include "platform/engine/Hash.h"
#include "platform/render/Animation.h"
#include "platform/render/Animator.h"
#include "platform/render/Archive.h"
#include "platform/render/InstancingLODModel3d.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Manager.h"
#include "platform/render/Object3d.h"
#include "platform/render/Texture.h"
#include "platform/render/World.h"

using ZUN::Archive;

namespace {

// Appends each float as its four raw bytes in the machine's own byte order, so the result serves
// both as vertex data for a record and as the expected run of bytes in a pinned archive. What
// `out` already holds is kept, so calls can follow one another; {0, 1} adds eight bytes.
void PutFloats(std::vector<uint8_t>& out, std::initializer_list<float> values)
{
    for (float v : values) {
        uint8_t b[4];
        std::memcpy(b, &v, 4);
        out.insert(out.end(), b, b + 4);
    }
}

// A world of one grey texture with two levels, a material drawing with it and an effect,
// a quad of four vertices (position and texture coordinates) drawn by six 16-bit indices,
// a line strip of 32-bit indices, and one object showing the quad.
Archive::Contents GeometryWorld()
{
    Archive::Contents c;
    Archive::TextureRecord t;
    t.name = "Grey";
    t.width = 2;
    t.height = 2;
    t.levels = 2;
    t.format = ZUN::kFormatL8;
    // This format takes one byte a texel: four for the 2 x 2 level, one for the 1 x 1 level. Parse
    // holds each level to the size its dimensions need, so a change of width, height or levels
    // must change these runs too.
    t.pixels = {{0, 64, 128, 255}, {99}};
    c.textures.push_back(t);
    Archive::MaterialRecord m;
    m.name = "Road";
    // The name has to match the effect file that ArchiveWorld writes under Media/Shaders. The
    // tests that only write and parse need no such file.
    m.effect = "Plain.fx";
    m.technique = "Main";
    m.renderFlags = 5;
    // The effect file gives Wetness a default of 0, so a 0.75 found in a built material shows that
    // the record's value was applied.
    m.params = {{"Diffuse", {1.0f, 0.5f, 0.25f, 1.0f}}, {"Wetness", {0.75f}}};
    // The 0 is an index into the list of textures, just as the quad's material and the object's
    // meshes below are indices into their lists.
    m.textures = {{"DiffuseMap", 0}};
    c.materials.push_back(m);
    Archive::MeshRecord quad;
    quad.name = "Quad";
    quad.material = 0;
    quad.primitiveType = ZUN::CMesh::kTriangleList;
    // A vertex takes 20 bytes: three floats of position from offset 0, two of texture coordinates
    // from offset 12. Four vertices make the 80 bytes that the later checks and messages name.
    quad.layout = {{0, ZUN::CVertexDeclaration::kTypeFloat3, ZUN::CVertexDeclaration::kUsagePosition, 0},
                   {12, ZUN::CVertexDeclaration::kTypeFloat2, ZUN::CVertexDeclaration::kUsageTexCoord, 0}};
    quad.vertexCount = 4;
    PutFloats(quad.vertices, {0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0, 1, 1, 1});
    quad.indexSize = 2;
    quad.indexCount = 6;
    // Low byte first, these are the indices 0 1 2 and 2 1 3. The last one stands at bytes 10 and
    // 11, where a damage case overwrites it.
    quad.indices = {0, 0, 1, 0, 2, 0, 2, 0, 1, 0, 3, 0};
    c.meshes.push_back(quad);
    Archive::MeshRecord line;
    line.name = "Line";
    line.primitiveType = ZUN::CMesh::kLineStrip;
    line.layout = {{0, ZUN::CVertexDeclaration::kTypeFloat1, ZUN::CVertexDeclaration::kUsagePosition, 0}};
    line.vertexCount = 2;
    PutFloats(line.vertices, {0, 1});
    line.indexSize = 4;
    line.indexCount = 3;
    // Three 32-bit indices, 0 1 0: the strip runs along the line and back, which makes two
    // segments out of two vertices.
    line.indices = {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
    c.meshes.push_back(line);
    Archive::ObjectRecord o;
    o.name = "Ground";
    for (int i = 0; i < 4; ++i) o.matrix.m[i][i] = 1.0f;
    o.meshes = {0};
    c.objects.push_back(o);
    return c;
}

// Where a run of bytes first stands.
size_t FindBytes(const std::vector<uint8_t>& haystack, const std::vector<uint8_t>& needle)
{
    // A needle that isn't there gives the haystack's size, which is no valid index, so callers
    // must look for a run they know is written.
    return size_t(std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) - haystack.begin());
}

// Finds the first item of the wanted class whose name id is the hash of `name`; items of another
// class are passed over by the dynamic_cast. The default suits mesh lists, and other lists name
// their class. The pointer is returned without adding a reference, so it must not be used after
// the world is released. No match gives null.
template <typename Wanted = ZUN::CMesh, typename T>
Wanted* Named(const ZUN::TManager<T>& list, const char* name)
{
    for (size_t i = 0; i < list.GetSize(); ++i) {
        auto* item = dynamic_cast<Wanted*>(list.GetAt(i));
        if (item && item->GetNameId() == ZUN::Hash64(name)) return item;
    }
    return nullptr;
}

// A file that can't be opened gives an empty vector and no error, so callers have to check for
// that themselves.
std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

// Checks the format in two ways. Writing, parsing and writing again must give the same bytes, but
// a writer and a reader changed together would still pass that, so a small texture list is also
// compared with bytes spelled out by hand.
TEST(ArchiveGeometry, Version3RoundTripsByteForByte)
{
    const std::vector<uint8_t> bytes = Archive::Write(GeometryWorld());
    ASSERT_GE(bytes.size(), 8u);
    // Four letters, then two 16-bit numbers: the version, 3 because these records carry pixels, an
    // effect and geometry, and the kind, 1 for this world where the texture list below has 2.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8), (std::vector<uint8_t>{'Q', 'B', 'I', 'N', 3, 0, 1, 0}));
    Archive::Contents back;
    std::string error;
    ASSERT_TRUE(Archive::Parse(bytes.data(), bytes.size(), back, &error)) << error;
    EXPECT_EQ(back.version, Archive::kVersionGeometry);
    ASSERT_EQ(back.textures.size(), 1u);
    EXPECT_EQ(back.textures[0].pixels, (std::vector<std::vector<uint8_t>>{{0, 64, 128, 255}, {99}}));
    ASSERT_EQ(back.materials.size(), 1u);
    EXPECT_EQ(back.materials[0].effect, "Plain.fx");
    EXPECT_EQ(back.materials[0].technique, "Main");
    EXPECT_EQ(back.materials[0].renderFlags, 5u);
    ASSERT_EQ(back.materials[0].params.size(), 2u);
    EXPECT_EQ(back.materials[0].params[1].values, std::vector<float>{0.75f});
    EXPECT_EQ(back.materials[0].textures[0].semantic, "DiffuseMap");
    ASSERT_EQ(back.meshes.size(), 2u);
    EXPECT_EQ(back.meshes[0].layout.size(), 2u);
    EXPECT_EQ(back.meshes[0].layout[1].offset, 12u);
    EXPECT_EQ(back.meshes[0].vertices.size(), 80u);
    EXPECT_EQ(back.meshes[1].indexSize, 4u);
    // The second writing also covers the fields that have no check of their own above, such as the
    // indices and the object's matrix.
    EXPECT_EQ(Archive::Write(back), bytes);

    // A texture list of one grey texel, pinned byte for byte.
    Archive::Contents list;
    list.kind = Archive::kKindTextures;
    list.textures.push_back({"T", 1, 1, 1, ZUN::kFormatL8, {{0x7F}}});
    // In order: the header with kind 2, a count of one texture, a 16-bit name length and the name,
    // then width, height, levels and format in 32 bits each, a byte saying that pixels follow, the
    // level's size of 1, and its single texel.
    const std::vector<uint8_t> pinned = {'Q', 'B', 'I', 'N', 3, 0, 2, 0, 1, 0, 0, 0, 1, 0, 'T', 1, 0, 0, 0, 1, 0, 0, 0,
                                         1, 0, 0, 0, 50, 0, 0, 0, 1, 1, 0, 0, 0, 0x7F};
    EXPECT_EQ(Archive::Write(list), pinned);
    // Without pixels, effects or geometry a list stays of the first version.
    list.textures[0].pixels.clear();
    // The version follows from what the records hold. Byte 4 is its low byte, and with the pixels
    // gone nothing in the list asks for more than 1.
    EXPECT_EQ(Archive::Write(list)[4], 1u);
}

// Runs of a few megabytes (a terrain's vertices and indices) are read into memory of their
// own kind (large pages): they come back whole, byte for byte.
TEST(ArchiveGeometry, LargeGeometryReadsBackWhole)
{
    Archive::Contents c;
    Archive::MeshRecord m;
    m.name = "Terrain";
    m.primitiveType = ZUN::CMesh::kTriangleList;
    m.layout = {{0, ZUN::CVertexDeclaration::kTypeFloat4, ZUN::CVertexDeclaration::kUsagePosition, 0}};
    // 524288 vertices of 16 bytes are 8388608 bytes, and the count stays within the 1048576 that
    // Parse allows a mesh.
    m.vertexCount = 1u << 19; // 8 MB of vertices
    m.vertices.resize(size_t(m.vertexCount) * 16);
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(7);
    for (uint8_t& b : m.vertices) b = uint8_t(random());
    m.indexSize = 4;
    // Three indices for each of 524288 triangles are 1572864, or 6291456 bytes at four bytes each.
    m.indexCount = 3u << 19; // 6 MB of indices
    m.indices.resize(size_t(m.indexCount) * 4);
    for (uint32_t i = 0; i < m.indexCount; ++i) {
        // The remainder keeps each index below the vertex count, as Parse refuses any index past
        // the vertices. The vertices themselves may hold any bit pattern and are compared as
        // bytes, so a pattern that reads as no number does no harm.
        const uint32_t v = uint32_t(random()) % m.vertexCount;
        std::memcpy(&m.indices[size_t(i) * 4], &v, 4);
    }
    c.meshes.push_back(m);
    const std::vector<uint8_t> bytes = Archive::Write(c);
    Archive::Contents back;
    std::string error;
    ASSERT_TRUE(Archive::Parse(bytes.data(), bytes.size(), back, &error)) << error;
    ASSERT_EQ(back.meshes.size(), 1u);
    EXPECT_TRUE(back.meshes[0].vertices == m.vertices);
    EXPECT_TRUE(back.meshes[0].indices == m.indices);
    EXPECT_TRUE(Archive::Write(back) == bytes);
}

// Each case breaks one thing, either in the records before they are written or in the finished
// bytes. The first way works because Write puts down what it is given without refusing it, which
// leaves the refusal to Parse.
TEST(ArchiveGeometry, DamagedGeometryOrPixelsAreRefusedWithTheReasonAndOffset)
{
    const std::vector<uint8_t> good = Archive::Write(GeometryWorld());
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* why;
    };
    std::vector<Case> cases;
    {
        Archive::Contents c = GeometryWorld();
        // Index 5 takes bytes 10 and 11, and 4 is the first number past the vertices 0 to 3, so
        // this tests the exact limit.
        c.meshes[0].indices[10] = 4; // the last index names a fifth vertex
        cases.push_back({"an index past the vertices", Archive::Write(c),
                         "mesh \"Quad\" index 5 is 4, past its 4 vertices (offset "});
    }
    {
        Archive::Contents c = GeometryWorld();
        c.textures[0].pixels[0].pop_back();
        cases.push_back({"a short level", Archive::Write(c), "texture \"Grey\" level 0 of 3 bytes, its size needs 4"});
    }
    {
        std::vector<uint8_t> cut = good;
        // The eight bytes sought are the quad's vertex count and its first float, a zero, so the
        // match begins at the count. Keeping 40 bytes from there leaves the count and 36 of the 80
        // bytes of vertices.
        cut.resize(FindBytes(good, {4, 0, 0, 0, 0, 0, 0, 0}) + 40); // inside the quad's vertices
        cases.push_back({"vertices past the end", cut, "mesh \"Quad\" vertices past the end: 80 bytes"});
    }
    {
        std::vector<uint8_t> huge = good;
        const size_t at = FindBytes(good, {4, 0, 0, 0, 0, 0, 0, 0});
        // The reason expected gives the allowed range, so the count has to be refused as a number
        // and not for the bytes it would need.
        huge[at] = huge[at + 1] = huge[at + 2] = huge[at + 3] = 0xFF;
        cases.push_back({"a 4 GiB vertex count", huge, "mesh \"Quad\" vertex count 4294967295 outside 1..1048576"});
    }
    {
        std::vector<uint8_t> huge = good;
        // The texture count follows the eight-byte header directly, in bytes 8 to 11. The offset
        // 12 in the message is the place just after it.
        huge[8] = huge[9] = huge[10] = huge[11] = 0xFF;
        cases.push_back({"a 4 GiB texture count", huge, "texture count (offset 12)"});
    }
    for (const Case& c : cases) {
        Archive::Contents out;
        std::string error;
        EXPECT_FALSE(Archive::Parse(c.bytes.data(), c.bytes.size(), out, &error)) << c.what;
        // Only a part of the message is compared, so most cases don't depend on the exact offset;
        // the check after this one asks that an offset is given at all.
        EXPECT_NE(error.find(c.why), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find("offset "), std::string::npos) << c.what << ": " << error;
        EXPECT_TRUE(out.textures.empty() || !error.empty());
    }
}

// Gives BuildWorld an install root with the one effect file that the material "Road" names. The
// root set here outlasts a test, so the former one is kept and put back.
class ArchiveWorld : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZUN::IFileSystem::MountDefaultFileSystem();
        m_savedRoot = ZUN::GetInstallRoot();
        // The random number keeps test runs at the same time out of one another's folder, which
        // matters because TearDown deletes it with all it holds.
        m_folder = QelTest::TempFolder() + "archive-" + std::to_string(std::random_device{}()) + "/";
        std::filesystem::create_directories(m_folder + "Media/Shaders");
        // The sampler and the uniform bear the names that the record "Road" gives its texture and
        // its colour. The stream is a temporary and closes at the end of the statement, so the
        // file is complete before a world is built.
        std::ofstream(m_folder + "Media/Shaders/Plain.fx") << "effect 1\nparam Wetness float 0\ntechnique Main\npass\n"
                                                              "sampler 0 DiffuseMap linear wrap\nuniform Diffuse float4\n";
        ASSERT_TRUE(ZUN::SetInstallRoot(m_folder.c_str()));
    }
    void TearDown() override
    {
        // The root is put back before the folder is deleted, so it doesn't name a folder that is
        // gone. TearDown also runs after a failed assertion in the test, so the next test starts
        // from the former root either way.
        ZUN::SetInstallRoot(m_savedRoot.empty() ? nullptr : m_savedRoot.c_str());
        std::error_code ignored;
        // With an error code, remove_all reports a failure instead of throwing, so a folder that
        // can't be deleted doesn't fail the test.
        std::filesystem::remove_all(m_folder, ignored);
    }
    std::string m_savedRoot, m_folder;
};

// Follows the indices of the records into the built objects: from the quad to its buffers and its
// material, and from the material to its effect, its values and its texture.
TEST_F(ArchiveWorld, BuildingAWorldMakesBuffersPixelsAndTheMaterialsEffect)
{
    ZUN::CWorld* world = Archive::BuildWorld(GeometryWorld(), Archive::kFileWorldClassId);
    ASSERT_NE(world, nullptr);
    ZUN::CMesh* quad = Named(world->GetMeshManager(), "Quad");
    ASSERT_NE(quad, nullptr);
    ASSERT_EQ(quad->GetVertexBufferCount(), 1u);
    EXPECT_EQ(quad->GetVertexBuffer(0)->GetVertexCount(), 4u);
    EXPECT_EQ(quad->GetVertexBuffer(0)->GetStride(), 20u);
    float u;
    // Vertex 3 begins at byte 60 and its texture coordinates 12 bytes later, so byte 72 holds the
    // fourth float of 1, 0, 1, 1, 1. Copying the bytes avoids reading a float through a byte
    // pointer.
    std::memcpy(&u, quad->GetVertexBuffer(0)->GetData() + 3 * 20 + 12, 4);
    EXPECT_EQ(u, 1.0f);
    ASSERT_NE(quad->GetIndexBuffer(), nullptr);
    EXPECT_EQ(quad->GetIndexBuffer()->GetIndexCount(), 6u);
    // Six indices of a triangle list make two triangles. The line strip's three indices also make
    // two primitives, as each index after the first adds a segment.
    EXPECT_EQ(quad->GetNumPrimitives(), 2u);
    EXPECT_EQ(quad->GetNumVertices(), 4u);
    ZUN::CMesh* line = Named(world->GetMeshManager(), "Line");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetIndexBuffer()->GetIndexSize(), 4u);
    EXPECT_EQ(line->GetNumPrimitives(), 2u);

    ZUN::ITexture* grey = Named<ZUN::ITexture>(world->GetTextureManager(), "Grey");
    ASSERT_NE(grey, nullptr);
    ASSERT_NE(grey->GetLevelData(1), nullptr);
    EXPECT_EQ(grey->GetLevelData(0)[1], 64);
    EXPECT_EQ(grey->GetLevelData(1)[0], 99);

    ZUN::Material* road = quad->GetMaterial();
    ASSERT_NE(road, nullptr);
    ASSERT_NE(road->GetEffect(), nullptr);
    EXPECT_EQ(road->GetEffect()->GetTechniqueCount(), 1u);
    EXPECT_NE(road->GetActiveTechniqueHandle(), nullptr);
    EXPECT_EQ(road->GetRenderFlags(), 5u);
    ZUN::GVector4 diffuse;
    ASSERT_TRUE(road->FindVector4Param(ZUN::Graphics::kSemanticDiffuse, &diffuse));
    EXPECT_EQ(diffuse.y, 0.5f);
    float wetness = 0;
    ASSERT_TRUE(road->GetUnknownParamRaw(ZUN::Graphics::ParamSemantic("Wetness"), &wetness, 4));
    EXPECT_EQ(wetness, 0.75f);
    // Compares pointers: the index 0 in the record must lead to the very texture in the world's
    // list, not to a second one with the same pixels.
    EXPECT_EQ(road->GetResource(ZUN::Graphics::kSemanticDiffuseMap), grey);
    // This comes last because the meshes, the texture and the material above were reached through
    // the world without taking references of their own.
    ZUN::ObjectRef::Release(world);
}

// Lower texture detail (the launcher's "Hi-Res Textures" off): a texture whose larger side
// reaches the size asked for is made from its second level on, half as wide and high with
// one level fewer; smaller ones, ones of a single level and every texture while no size is
// asked for keep all their levels.
TEST(ArchiveGeometry, TexturesFromTheSkippedSizeOnLoseTheirFirstLevel)
{
    struct Case {
        uint32_t skipFrom, width, height, levels;
        uint32_t madeWidth, madeHeight, madeLevels;
    };
    // 1024 x 256 and 256 x 512 show that the larger side decides, be it the width or the height:
    // they become 512 x 128 and 128 x 256. 256 x 256 stays below the limit, a texture of one level
    // has none to spare, and 0 turns the skipping off.
    const Case cases[] = {{512, 512, 512, 3, 256, 256, 2},  {512, 1024, 256, 2, 512, 128, 1},
                          {512, 256, 512, 2, 128, 256, 1},   {512, 256, 256, 3, 256, 256, 3},
                          {512, 512, 512, 1, 512, 512, 1},   {0, 512, 512, 3, 512, 512, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << ", " << c.levels << " level(s), skipped from "
                                        << c.skipFrom);
        Archive::Contents contents;
        Archive::TextureRecord t;
        t.name = "Wide";
        t.width = c.width;
        t.height = c.height;
        t.levels = c.levels;
        t.format = ZUN::kFormatL8;
        // Each level filled with its own number, so that the level a texture starts at shows.
        for (uint32_t level = 0; level < c.levels; ++level)
            t.pixels.emplace_back(size_t(std::max(1u, c.width >> level)) * std::max(1u, c.height >> level),
                                  uint8_t(level + 1));
        contents.textures.push_back(t);
        // The counts run on across builds, so only the difference between before and after belongs
        // to this case.
        const ZUN::CDX9Archive::STextureCounts before = ZUN::CDX9Archive::GetTextureCounts();
        ZUN::CDX9Archive::SkipTexture2dFirstMipmapLevel(c.skipFrom);
        std::vector<ZUN::ITexture*> made;
        const bool built = Archive::BuildTextures(contents, made);
        // The setting outlasts the call, so it goes back to 0 before the first ASSERT. A failed
        // ASSERT leaves the test at once and would otherwise carry the setting into the tests that
        // follow.
        ZUN::CDX9Archive::SkipTexture2dFirstMipmapLevel(0);
        ASSERT_TRUE(built);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0]->GetWidth(), c.madeWidth);
        EXPECT_EQ(made[0]->GetHeight(), c.madeHeight);
        EXPECT_EQ(made[0]->GetLevels(), c.madeLevels);
        // 1 if a level was dropped, else 0. As the source's levels are filled with 1, 2, 3, a
        // texture that lost its first level begins with a 2.
        const uint32_t firstKept = c.levels - c.madeLevels;
        ASSERT_NE(made[0]->GetLevelData(0), nullptr);
        EXPECT_EQ(made[0]->GetLevelData(0)[0], firstKept + 1) << "the first level made is the source's level " << firstKept;
        const ZUN::CDX9Archive::STextureCounts after = ZUN::CDX9Archive::GetTextureCounts();
        EXPECT_EQ(after.built, before.built + 1);
        EXPECT_EQ(after.dropped, before.dropped + firstKept);
        for (ZUN::ITexture* texture : made) ZUN::ObjectRef::Release(texture);
    }
}

// Writing the parsed contents must give the file's own bytes again, so this also holds the writer
// to the old layouts: records that need nothing newer must still come out as version 1 or 2.
TEST(ArchiveGeometry, ArchivesOfTheFirstTwoVersionsReadAsBefore)
{
    const struct {
        const char* file;
        uint16_t version;
    } cases[] = {{"world", 1}, {"small_scene", 1}, {"placed_cone", 2}};
    for (const auto& c : cases) {
        const std::vector<uint8_t> bytes = ReadFile(std::string(QEL_ARCHIVE_CORPUS) + "/" + c.file);
        // Stops a wrong corpus path here, where it would otherwise look like a refused archive.
        ASSERT_FALSE(bytes.empty()) << c.file;
        Archive::Contents contents;
        std::string error;
        ASSERT_TRUE(Archive::Parse(bytes.data(), bytes.size(), contents, &error)) << c.file << ": " << error;
        EXPECT_EQ(contents.version, c.version) << c.file;
        ASSERT_FALSE(contents.objects.empty()) << c.file;
        EXPECT_EQ(Archive::Write(contents), bytes) << c.file;
        ZUN::CWorld* world = Archive::BuildWorld(contents, Archive::kFileWorldClassId);
        ASSERT_NE(world, nullptr);
        EXPECT_EQ(world->GetObjectManager().GetSize(), contents.objects.size()) << c.file;
        EXPECT_EQ(world->GetMeshManager().GetSize(), contents.meshes.size()) << c.file;
        for (const Archive::MeshRecord& m : contents.meshes) {
            ZUN::CMesh* mesh = Named(world->GetMeshManager(), m.name.c_str());
            ASSERT_NE(mesh, nullptr) << c.file;
            EXPECT_EQ(mesh->GetVertexBufferCount(), 0u) << "no geometry: drawn without buffers";
        }
        ZUN::ObjectRef::Release(world);
    }
}

namespace {

// Version 4: a world's animation clips and animators. One object, one clip ("Bump", 0.5 s,
// played from 0.1 to 0.4 s, moving target 0 from 0.1 to 0.3 s) and one animator ("Crew").
Archive::Contents AnimatedWorld()
{
    Archive::Contents c;
    Archive::ObjectRecord o;
    o.name = "Body";
    o.matrix = ZUN::GMatrix::IDENTITY;
    c.objects.push_back(o);
    // The times are the length, then the start and end of the part played, then the track's own
    // start and end. They keep the order Parse asks for, 0 <= 0.1 <= 0.4 <= 0.5, which the damage
    // cases break one at a time.
    c.animations.push_back({"Bump", 0.5f, 0.1f, 0.4f, {{0, 0.1f, 0.3f}}});
    c.animators.push_back("Crew");
    return c;
}

} // namespace

TEST(ArchiveAnimations, ClipsAndAnimatorsRoundTripByteForByteAndBuildIntoTheWorld)
{
    const std::vector<uint8_t> bytes = Archive::Write(AnimatedWorld());
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8), (std::vector<uint8_t>{'Q', 'B', 'I', 'N', 4, 0, 1, 0}));
    // The two lists after the objects, pinned byte for byte.
    std::vector<uint8_t> tail = {1, 0, 0, 0, 4, 0, 'B', 'u', 'm', 'p'};
    // The clip's length, start and end, in that order, come right after its name.
    PutFloats(tail, {0.5f, 0.1f, 0.4f});
    // A 16-bit track count of 1 and a 32-bit target of 0. With its two times the track takes 12
    // bytes, a size the damage test relies on.
    tail.insert(tail.end(), {1, 0, 0, 0, 0, 0});
    PutFloats(tail, {0.1f, 0.3f});
    // A 32-bit count of animators, then a 16-bit length and the name: the last 10 bytes of the
    // file.
    tail.insert(tail.end(), {1, 0, 0, 0, 4, 0, 'C', 'r', 'e', 'w'});
    ASSERT_GE(bytes.size(), tail.size());
    // Comparing from the end spares working out how long the object records before these lists
    // are.
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - ptrdiff_t(tail.size()), bytes.end()), tail);
    Archive::Contents back;
    std::string error;
    ASSERT_TRUE(Archive::Parse(bytes.data(), bytes.size(), back, &error)) << error;
    EXPECT_EQ(back.version, Archive::kVersionAnimations);
    ASSERT_EQ(back.animations.size(), 1u);
    EXPECT_EQ(back.animations[0].name, "Bump");
    ASSERT_EQ(back.animations[0].tracks.size(), 1u);
    EXPECT_EQ(back.animators, std::vector<std::string>{"Crew"});
    EXPECT_EQ(Archive::Write(back), bytes);
    // Without clips or animators the world stays of the version its other records need.
    Archive::Contents plain = AnimatedWorld();
    plain.animations.clear();
    plain.animators.clear();
    EXPECT_EQ(Archive::Write(plain)[4], 1u);

    ZUN::CWorld* world = Archive::BuildWorld(back, Archive::kFileWorldClassId);
    ASSERT_NE(world, nullptr);
    ASSERT_EQ(world->GetAnimationManager().GetSize(), 1u);
    auto* clip = dynamic_cast<ZUN::CAnimation*>(world->GetAnimationManager().GetAt(0));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->GetId(), ZUN::Hash64("Bump"));
    EXPECT_FLOAT_EQ(clip->GetLength(), 0.5f);
    EXPECT_FLOAT_EQ(clip->GetStartTime(), 0.1f);
    EXPECT_FLOAT_EQ(clip->GetEndTime(), 0.4f);
    ASSERT_NE(clip->FindAnimTrackByTargetIndex(0), nullptr);
    EXPECT_FLOAT_EQ(clip->FindAnimTrackByTargetIndex(0)->endTime, 0.3f);
    ASSERT_EQ(world->GetAnimatorManager().GetSize(), 1u);
    auto* animator = dynamic_cast<ZUN::CAnimator*>(world->GetAnimatorManager().GetAt(0));
    ASSERT_NE(animator, nullptr);
    ZUN::ObjectRef::Release(world);
}

// By the numbers: a start of 0.45 lies past the end 0.4, an end of 0.6 past the length 0.5, 7200 s
// past the limit of 3600, and a track end of 0 before its start 0.1. A length of no number fails
// too, since no ordered comparison with it holds.
TEST(ArchiveAnimations, ClipsWithTimesOutOfOrderOrDamagedListsAreRefusedWithTheReason)
{
    struct Case {
        const char* what;
        void (*damage)(Archive::Contents&);
        const char* why;
    };
    const Case cases[] = {
        {"a start after the end", [](Archive::Contents& c) { c.animations[0].start = 0.45f; },
         "animation 0 \"Bump\" times (0 <= start <= end <= length <= 3600 s)"},
        {"an end past the length", [](Archive::Contents& c) { c.animations[0].end = 0.6f; }, "animation 0 \"Bump\" times"},
        {"a length of no number", [](Archive::Contents& c) { c.animations[0].length = std::nanf(""); },
         "animation 0 \"Bump\" times"},
        {"a clip of two hours", [](Archive::Contents& c) { c.animations[0].length = c.animations[0].end = 7200.0f; },
         "animation 0 \"Bump\" times"},
        {"a track ending before it starts", [](Archive::Contents& c) { c.animations[0].tracks[0].end = 0.0f; },
         "animation 0 \"Bump\" track times"},
    };
    for (const Case& k : cases) {
        Archive::Contents c = AnimatedWorld();
        k.damage(c);
        const std::vector<uint8_t> bytes = Archive::Write(c);
        Archive::Contents out;
        std::string error;
        EXPECT_FALSE(Archive::Parse(bytes.data(), bytes.size(), out, &error)) << k.what;
        EXPECT_NE(error.find(k.why), std::string::npos) << k.what << ": " << error;
        EXPECT_NE(error.find("offset "), std::string::npos) << k.what << ": " << error;
    }
    // A track count past the bytes, and an animator name cut short.
    const std::vector<uint8_t> good = Archive::Write(AnimatedWorld());
    std::vector<uint8_t> many = good;
    // Counted back from the end: 10 bytes of animators, 12 of the one track, 2 of the count
    // itself. Any change to AnimatedWorld or to these layouts moves the place. Two bytes of 0xFF
    // then claim 65535 tracks.
    const size_t tracks = good.size() - 10 - 12 - 2; // the clip's track count
    many[tracks] = many[tracks + 1] = 0xFF;
    // Leaves "Cr" behind a length that still says 4.
    std::vector<uint8_t> cut(good.begin(), good.end() - 2);
    for (const auto& [what, bytes, why] :
         {std::tuple{"many tracks", many, "animation 0 track count 65535"}, std::tuple{"a cut name", cut, "animator name"}}) {
        Archive::Contents out;
        std::string error;
        EXPECT_FALSE(Archive::Parse(bytes.data(), bytes.size(), out, &error)) << what;
        EXPECT_NE(error.find(why), std::string::npos) << what << ": " << error;
    }
}

namespace {

// Version 6: a clip whose track has keys and an animator that plays it on an object. The
// object "Heli" (with a child "Rotor") flies from x 0 to x 10 over 2 s while turning a
// quarter round about the vertical; the animator "Flight" plays it looping.
Archive::Contents KeyedWorld()
{
    Archive::Contents c;
    Archive::ObjectRecord heli;
    heli.name = "Heli";
    heli.matrix = ZUN::GMatrix::IDENTITY;
    c.objects.push_back(heli);
    // Copied from its parent, the child has an identity matrix too. It therefore sits exactly at
    // the parent's place, and the test can expect the same x of both.
    Archive::ObjectRecord rotor = heli;
    rotor.name = "Rotor";
    rotor.parent = 0;
    c.objects.push_back(rotor);
    // Sine and cosine of 45 degrees, half the turn wanted: the quaternion {0, s, 0, s} turns by 90
    // degrees about y, and 0.5 + 0.5 gives it the length 1 that Parse demands.
    const float s = std::sqrt(0.5f);
    // The first 0 isn't an object's index. It is a place in the target list of the animator that
    // plays the clip, and the play below puts object 0 there.
    Archive::TrackRecord track{0, 0.0f, 2.0f, {}};
    track.keys.push_back({0.0f, {0.0f, 20.0f, 0.0f}, ZUN::GQuaternion::IDENTITY});
    track.keys.push_back({2.0f, {10.0f, 20.0f, 0.0f}, {0.0f, s, 0.0f, s}});
    c.animations.push_back({"Fly", 2.0f, 0.0f, 2.0f, {track}});
    c.animators.push_back("Flight");
    // The entry belongs to the animator at the same place in the list of animators. Mode 1 is the
    // looping one; the two lists hold an index each, for the object moved and the clip played.
    c.animatorPlays.push_back({1, {0}, {0}});
    return c;
}

} // namespace

TEST(ArchiveAnimations, KeyedTracksAndAnimatorsPlaysRoundTripAndMoveTheirTargetInTheBuiltWorld)
{
    const std::vector<uint8_t> bytes = Archive::Write(KeyedWorld());
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_EQ(bytes[4], 6u);
    // After the (empty) instanced objects: the track's two keys, then the animator's play.
    std::vector<uint8_t> tail = {0, 0, 0, 0, 2, 0};
    const float s = std::sqrt(0.5f);
    // Eight floats a key: its time, its place, and its rotation as x, y, z, w.
    PutFloats(tail, {0.0f, 0.0f, 20.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 2.0f, 10.0f, 20.0f, 0.0f, 0.0f, s, 0.0f, s});
    // Thirteen bytes: one for the mode, then two lists, each with a 16-bit count of 1 and a 32-bit
    // index of 0.
    tail.insert(tail.end(), {1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0});
    ASSERT_GE(bytes.size(), tail.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - ptrdiff_t(tail.size()), bytes.end()), tail);
    Archive::Contents back;
    std::string error;
    ASSERT_TRUE(Archive::Parse(bytes.data(), bytes.size(), back, &error)) << error;
    EXPECT_EQ(back.version, Archive::kVersionKeys);
    ASSERT_EQ(back.animations[0].tracks[0].keys.size(), 2u);
    ASSERT_EQ(back.animatorPlays.size(), 1u);
    EXPECT_EQ(back.animatorPlays[0].targets, std::vector<uint32_t>{0});
    EXPECT_EQ(Archive::Write(back), bytes);

    ZUN::CWorld* world = Archive::BuildWorld(back, Archive::kFileWorldClassId);
    ASSERT_NE(world, nullptr);
    auto* animator = dynamic_cast<ZUN::CAnimator*>(world->GetAnimatorManager().GetAt(0));
    ASSERT_NE(animator, nullptr);
    ASSERT_EQ(animator->GetTargets(), 1);
    ZUN::CObject3d* heli = animator->GetTarget(0);
    EXPECT_EQ(heli->GetId(), ZUN::Hash64("Heli"));
    EXPECT_EQ(animator->GetPlayMode(), ZUN::CAnimator::kPlayLoop);
    // Nothing moves until the animator plays; then each advance places the object on its way
    // (looping: 3 s in stands where 1 s does), turned part of the quarter between the keys
    // (the normalised blend of the two rotations), its child carried along.
    animator->Update(0.5f);
    EXPECT_EQ(heli->GetWorldPosition().x, 0.0f);
    animator->Play(1);
    struct Step {
        float advance, x, turned; // turned: the object's forward axis's x (sin of the turn)
    };
    // Ten units in 2 s put x 5 at 1 s of the clip and 7.5 at 1.5 s. The expected places count the
    // 0.5 s passed before Play as well: 0.5 + 0.5 is 1 s, then 1.5 s, then 3 s, which wraps round
    // to 1 s.
    for (const Step& step : {Step{0.5f, 5.0f, s}, Step{0.5f, 7.5f, 0.9298f}, Step{1.5f, 5.0f, s}}) {
        animator->Update(step.advance);
        const ZUN::GVector3 at = heli->GetWorldPosition();
        EXPECT_NEAR(at.x, step.x, 1e-4f) << animator->GetTime();
        EXPECT_NEAR(at.y, 20.0f, 1e-4f);
        // At 1.5 s the blend is a quarter of the first rotation and three quarters of the second,
        // (0, 0.530, 0, 0.780), or (0, 0.562, 0, 0.827) at length 1. Twice 0.562 x 0.827 is
        // 0.9298. A turn at an even rate would give sin 67.5° = 0.9239, which this tolerance tells
        // apart.
        EXPECT_NEAR(heli->GetWorldMatrix()(2, 0), step.turned, 1e-3f) << animator->GetTime();
        ZUN::CObject3d* rotor = heli->GetChild(0);
        EXPECT_NEAR(rotor->GetWorldPosition().x, step.x, 1e-4f);
    }
    ZUN::ObjectRef::Release(world);
}

TEST(ArchiveAnimations, ClipTimesFollowThePlayMode)
{
    ZUN::CAnimation clip(4.0f);
    // Only the 2 s from 1 to 3 are played. Once: 5 s stops at 3. Looping: 2.5 s is 0.5 s into the
    // second round, so 1.5, and 4.25 s gives 1.25. Reverse runs down from 3 and stops at 1. An
    // elapsed time of no number gives the start.
    clip.SetTimeRange(1.0f, 3.0f);
    struct Case {
        int mode;
        float elapsed, time;
    };
    for (const Case& k : {Case{ZUN::CAnimator::kPlayOnce, 0.5f, 1.5f}, Case{ZUN::CAnimator::kPlayOnce, 5.0f, 3.0f},
                          Case{ZUN::CAnimator::kPlayLoop, 2.5f, 1.5f}, Case{ZUN::CAnimator::kPlayLoop, 4.25f, 1.25f},
                          Case{ZUN::CAnimator::kPlayReverse, 0.5f, 2.5f}, Case{ZUN::CAnimator::kPlayReverse, 9.0f, 1.0f},
                          Case{ZUN::CAnimator::kPlayLoop, std::nanf(""), 1.0f}})
        EXPECT_FLOAT_EQ(ZUN::CAnimator::ClipTime(clip, k.elapsed, k.mode), k.time) << k.mode << " " << k.elapsed;
}

// The indices are checked against different lists. Object 7 isn't among the two objects and clip 1
// isn't among the one clip, but a track's target 1 is refused although object 1 exists, because
// the animator playing the clip has a single target, number 0.
TEST(ArchiveAnimations, DamagedKeysAndAnimatorPlaysAreRefusedWithTheReason)
{
    struct Case {
        const char* what;
        void (*damage)(Archive::Contents&);
        const char* why;
    };
    const Case cases[] = {
        {"keys out of order", [](Archive::Contents& c) { c.animations[0].tracks[0].keys[1].time = -1.0f; },
         "animation 0 \"Fly\" track 0 key 1 (finite, its time rising within the track's"},
        {"a key past the track", [](Archive::Contents& c) { c.animations[0].tracks[0].keys[1].time = 2.5f; },
         "track 0 key 1"},
        {"a place of no number", [](Archive::Contents& c) { c.animations[0].tracks[0].keys[0].position.y = std::nanf(""); },
         "track 0 key 0"},
        {"a rotation not of length 1", [](Archive::Contents& c) { c.animations[0].tracks[0].keys[0].rotation.w = 2.0f; },
         "track 0 key 0"},
        {"an unknown mode", [](Archive::Contents& c) { c.animatorPlays[0].mode = 3; }, "animator 0 \"Flight\" play mode"},
        {"a target not in the list", [](Archive::Contents& c) { c.animatorPlays[0].targets[0] = 7; },
         "animator 0 \"Flight\" target object 7 not in the list"},
        {"a clip not in the list", [](Archive::Contents& c) { c.animatorPlays[0].clips[0] = 1; },
         "animator 0 \"Flight\" clip 1 not in the list"},
        {"a track naming no target", [](Archive::Contents& c) { c.animations[0].tracks[0].target = 1; },
         "animator 0 \"Flight\" plays \"Fly\", whose track moves its target 1 of 1"},
    };
    for (const Case& k : cases) {
        Archive::Contents c = KeyedWorld();
        k.damage(c);
        const std::vector<uint8_t> bytes = Archive::Write(c);
        Archive::Contents out;
        std::string error;
        EXPECT_FALSE(Archive::Parse(bytes.data(), bytes.size(), out, &error)) << k.what;
        EXPECT_NE(error.find(k.why), std::string::npos) << k.what << ": " << error;
        EXPECT_NE(error.find("offset "), std::string::npos) << k.what << ": " << error;
    }
}

namespace {

// A world of one instanced object (two copies of its mesh) and a plain object beside it.
Archive::Contents InstancedWorld()
{
    Archive::Contents c;
    Archive::MeshRecord post;
    post.name = "Post";
    post.primitiveType = 1;
    post.layout = {{0, ZUN::CVertexDeclaration::kTypeFloat3, ZUN::CVertexDeclaration::kUsagePosition, 0}};
    post.vertexCount = 3;
    // Three positions of 12 bytes. Their values don't matter to these tests, but the size must fit
    // the vertex count and the layout.
    post.vertices.assign(36, 0);
    c.meshes.push_back(post);
    Archive::ObjectRecord posts;
    posts.name = "Posts";
    posts.matrix = ZUN::GMatrix::IDENTITY;
    posts.meshes = {0};
    // A copy is a position, a rotation and a scale. The second rotation has length 1, as 0.36 +
    // 0.64 = 1, and its values differ from the first copy's, so a field read into the wrong place
    // shows.
    posts.instances = {{{1.0f, 0.0f, 2.0f}, ZUN::GQuaternion::IDENTITY, 1.0f},
                       {{-1.0f, 0.5f, 4.0f}, ZUN::GQuaternion{0.0f, 0.6f, 0.0f, 0.8f}, 1.5f}};
    c.objects.push_back(posts);
    // Without instances this one must build into a plain object. The refusal cases also use it as
    // the second owner of the post's mesh.
    Archive::ObjectRecord sign;
    sign.name = "Sign";
    sign.matrix = ZUN::GMatrix::IDENTITY;
    c.objects.push_back(sign);
    return c;
}

} // namespace

TEST(ArchiveInstances, InstancedObjectsRoundTripByteForByteAndBuildIntoModelsDrawnOncePerCopy)
{
    const std::vector<uint8_t> bytes = Archive::Write(InstancedWorld());
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8), (std::vector<uint8_t>{'Q', 'B', 'I', 'N', 5, 0, 1, 0}));
    // After the (empty) clips and animators: one instanced object, object 0, of two copies.
    std::vector<uint8_t> tail = {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0};
    // Eight floats or 32 bytes a copy: position, rotation as x, y, z, w, then scale.
    PutFloats(tail, {1.0f, 0.0f, 2.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, -1.0f, 0.5f, 4.0f, 0.0f, 0.6f, 0.0f, 0.8f, 1.5f});
    ASSERT_GE(bytes.size(), tail.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - ptrdiff_t(tail.size()), bytes.end()), tail);
    Archive::Contents back;
    std::string error;
    ASSERT_TRUE(Archive::Parse(bytes.data(), bytes.size(), back, &error)) << error;
    EXPECT_EQ(back.version, Archive::kVersionInstances);
    ASSERT_EQ(back.objects[0].instances.size(), 2u);
    EXPECT_FLOAT_EQ(back.objects[0].instances[1].scale, 1.5f);
    EXPECT_TRUE(back.objects[1].instances.empty());
    EXPECT_EQ(Archive::Write(back), bytes);

    ZUN::CWorld* world = Archive::BuildWorld(back, Archive::kFileWorldClassId);
    ASSERT_NE(world, nullptr);
    ASSERT_EQ(world->GetObjectManager().GetSize(), 2u);
    ZUN::CObject3d* object = world->GetObjectManager().GetAt(0);
    // The class id is asserted before the static_cast below, which checks nothing itself.
    ASSERT_EQ(object->GetClassId(), ZUN::CInstancingLODModel3d::kClassInstancingLODModel);
    auto* model = static_cast<ZUN::CInstancingLODModel3d*>(object);
    EXPECT_EQ(world->GetObjectManager().GetAt(1)->GetClassId(), ZUN::CObject3d().GetClassId());
    // One level holding the mesh, which draws both copies from the buffer drawn; both
    // buffers hold the copies' places.
    ASSERT_EQ(model->GetNumLodMeshes(0), 1u);
    ZUN::CMesh* mesh = model->GetMesh(0, 0);
    EXPECT_EQ(mesh->GetInstanceBuffer(), model->GetDrawnInstanceBuffer());
    EXPECT_EQ(mesh->GetNumInstances(), 2u);
    for (bool previous : {false, true}) {
        const ZUN::CInstanceBuffer* buffer = model->GetInstanceBuffer(previous);
        ASSERT_NE(buffer, nullptr);
        ASSERT_EQ(buffer->GetEntries().size(), 2u);
        EXPECT_FLOAT_EQ(buffer->GetEntries()[1].translation.z, 4.0f);
        EXPECT_FLOAT_EQ(buffer->GetEntries()[1].rotation.y, 0.6f);
        EXPECT_FLOAT_EQ(buffer->GetEntries()[1].uniformScale, 1.5f);
        // An exact comparison, so a buffer that held any further part for each copy would fail as
        // well.
        EXPECT_EQ(buffer->GetFormat(), ZUN::InstanceData::kTranslation | ZUN::InstanceData::kRotation |
                                           ZUN::InstanceData::kUniformScale);
    }
    ZUN::ObjectRef::Release(world);
}

// A built mesh carries the instance buffer itself, so it can serve only one object: sharing is
// refused whether the second owner is plain or instanced. The limits of a copy are tried from both
// sides, a scale of 0 and one of 1000 against the allowed 100.
TEST(ArchiveInstances, CopiesOfNoNumberOrOutOfRangeAndSharedMeshesAreRefusedWithTheReason)
{
    struct Case {
        const char* what;
        void (*damage)(Archive::Contents&);
        const char* why;
    };
    const Case cases[] = {
        {"a position of no number", [](Archive::Contents& c) { c.objects[0].instances[1].position.x = std::nanf(""); },
         "object 0 \"Posts\" instance 1 (finite position"},
        {"a rotation not of length 1", [](Archive::Contents& c) { c.objects[0].instances[0].rotation.w = 2.0f; },
         "object 0 \"Posts\" instance 0"},
        {"a scale of 0", [](Archive::Contents& c) { c.objects[0].instances[1].scale = 0.0f; }, "object 0 \"Posts\" instance 1"},
        {"a scale of a thousand", [](Archive::Contents& c) { c.objects[0].instances[0].scale = 1000.0f; },
         "scale above 0 up to 100"},
        {"an infinite scale", [](Archive::Contents& c) { c.objects[0].instances[0].scale = INFINITY; }, "instance 0"},
        {"a mesh the plain object shares", [](Archive::Contents& c) { c.objects[1].meshes = {0}; },
         "mesh 0 of instanced object 0 also on object 1"},
        {"a mesh another instanced object shares",
         [](Archive::Contents& c) {
             c.objects[1].meshes = {0};
             c.objects[1].instances = c.objects[0].instances;
         },
         "mesh 0 of instanced object 0 also on object 1"},
    };
    for (const Case& k : cases) {
        Archive::Contents c = InstancedWorld();
        k.damage(c);
        const std::vector<uint8_t> bytes = Archive::Write(c);
        Archive::Contents out;
        std::string error;
        EXPECT_FALSE(Archive::Parse(bytes.data(), bytes.size(), out, &error)) << k.what;
        EXPECT_NE(error.find(k.why), std::string::npos) << k.what << ": " << error;
    }
    // Damaged lists: an object past the list, one instanced twice, no copies, too many.
    const std::vector<uint8_t> good = Archive::Write(InstancedWorld());
    // Two copies of 32 bytes end the file, and three 32-bit numbers stand before them: the count
    // of instanced objects at `list`, the object's index at `list + 4` and its number of copies at
    // `list + 8`.
    const size_t list = good.size() - 2 * 32 - 12; // the instanced object count
    auto with = [&](size_t at, uint32_t value) {
        // Each call starts from a fresh copy of the good bytes, so the changes don't add up.
        std::vector<uint8_t> b = good;
        std::memcpy(b.data() + at, &value, 4);
        return b;
    };
    std::vector<uint8_t> twice = with(list, 2);
    // The list now claims two entries, and the first is appended again from its object index on.
    // All the bytes promised are there, which leaves the repeated object 0 as the reason for
    // refusal.
    twice.insert(twice.end(), good.begin() + ptrdiff_t(list) + 4, good.end());
    // The number of copies is held against the range and against the bytes left. Three copies are
    // within 1 to 4096 but need 96 bytes where 64 follow, and after the cut the two copies have 61
    // of their 64.
    for (const auto& [what, bytes, why] :
         {std::tuple{"an object past the list", with(list + 4, 7), "instanced object 7 not in the list"},
          std::tuple{"no copies", with(list + 8, 0), "instance count 0 outside 1..4096"},
          std::tuple{"more copies than bytes", with(list + 8, 3), "instance count 3"},
          std::tuple{"too many copies", with(list + 8, 5000), "instance count 5000 outside 1..4096"},
          std::tuple{"an object instanced twice", twice, "object 0 \"Posts\" instanced twice"},
          std::tuple{"a cut copy", std::vector<uint8_t>(good.begin(), good.end() - 3), "instance count 2"}}) {
        Archive::Contents out;
        std::string error;
        EXPECT_FALSE(Archive::Parse(bytes.data(), bytes.size(), out, &error)) << what;
        EXPECT_NE(error.find(why), std::string::npos) << what << ": " << error;
    }
}

namespace {

// The instanced world with a second mesh on its instanced object and levels by distance in
// its properties.
Archive::Contents LevelledWorld(const char* distances, const char* meshes)
{
    Archive::Contents c = InstancedWorld();
    // The same geometry under another name, as only the sharing out of meshes among levels is
    // tested.
    Archive::MeshRecord far = c.meshes[0];
    far.name = "PostFar";
    c.meshes.push_back(far);
    c.objects[0].meshes = {0, 1};
    // A null argument leaves the property out altogether, which is how the tests ask for an object
    // without levels or for mesh counts without distances.
    if (distances) c.objects[0].properties.push_back({"InstanceLevels", distances, Archive::kValueText, 0.0f});
    if (meshes) c.objects[0].properties.push_back({"InstanceLevelMeshes", meshes, Archive::kValueText, 0.0f});
    return c;
}

} // namespace

// An instanced object's properties "InstanceLevels" (each level's reach from the eye) and
// "InstanceLevelMeshes" (how many of its meshes each level takes) make the model's levels;
// without them every mesh is at level 0, reaching any distance.
TEST(ArchiveInstances, AnInstancedObjectsLevelPropertiesGiveTheModelItsLevelsAndTheirReach)
{
    // "40 300" alone gives two levels of a mesh each, the default when no counts are given. "500"
    // with "2" puts both meshes into one level. Without either property there is still one level,
    // but its list of distances is empty.
    const struct {
        const char *what, *distances, *meshes;
        std::vector<uint32_t> perLevel;
        std::vector<float> reach;
    } cases[] = {{"a mesh a level", "40 300", nullptr, {1, 1}, {40.0f, 300.0f}},
                 {"both meshes at one level", "500", "2", {2}, {500.0f}},
                 {"no levels", nullptr, nullptr, {2}, {}}};
    for (const auto& k : cases) {
        const std::vector<uint8_t> bytes = Archive::Write(LevelledWorld(k.distances, k.meshes));
        Archive::Contents back;
        std::string error;
        ASSERT_TRUE(Archive::Parse(bytes.data(), bytes.size(), back, &error)) << k.what << ": " << error;
        ZUN::CWorld* world = Archive::BuildWorld(back, Archive::kFileWorldClassId);
        ASSERT_NE(world, nullptr) << k.what;
        auto* model = static_cast<ZUN::CInstancingLODModel3d*>(world->GetObjectManager().GetAt(0));
        ASSERT_EQ(model->GetClassId(), ZUN::CInstancingLODModel3d::kClassInstancingLODModel) << k.what;
        ASSERT_EQ(model->GetLODCount(), k.perLevel.size()) << k.what;
        for (uint32_t l = 0; l < model->GetLODCount(); ++l) EXPECT_EQ(model->GetNumLodMeshes(l), k.perLevel[l]) << k.what;
        EXPECT_EQ(model->GetLevelDistances(), k.reach) << k.what;
        // Until a camera chooses, every copy is drawn at level 0 and none at the others.
        EXPECT_EQ(model->GetLevelInstances(0), 2u) << k.what;
        // A model of a single level has no level 1 to ask about.
        if (model->GetLODCount() > 1) EXPECT_EQ(model->GetLevelInstances(1), 0u) << k.what;
        ZUN::ObjectRef::Release(world);
    }
}

// The levels have to use up the object's two meshes exactly: three distances ask for a mesh too
// many, and the counts "1 2" add up to 3. "300 40" fails because each level must reach farther
// than the one before it.
TEST(ArchiveInstances, LevelPropertiesThatDoNotFitTheObjectAreRefusedNamingTheObjectAndTheProperty)
{
    const struct {
        const char *what, *distances, *meshes, *why;
    } cases[] = {
        {"a level without its mesh", "40 300 900", nullptr,
         "object 0 \"Posts\" property \"InstanceLevels\" gives 3 level(s) to the object's 2 meshes"},
        {"distances not rising", "300 40", nullptr, "object 0 \"Posts\" property \"InstanceLevels\" needs distances above 0"},
        {"a distance of no number", "40 nan", nullptr, "\"InstanceLevels\" needs 1 to 8 distances"},
        {"meshes without distances", nullptr, "1 1", "\"InstanceLevelMeshes\" without \"InstanceLevels\""},
        {"meshes not adding up", "40 300", "1 2", "\"InstanceLevelMeshes\" counts 3 meshes of the object's 2"},
    };
    for (const auto& k : cases) {
        const std::vector<uint8_t> bytes = Archive::Write(LevelledWorld(k.distances, k.meshes));
        Archive::Contents out;
        std::string error;
        EXPECT_FALSE(Archive::Parse(bytes.data(), bytes.size(), out, &error)) << k.what;
        EXPECT_NE(error.find(k.why), std::string::npos) << k.what << ": " << error;
    }
}
