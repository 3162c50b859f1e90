#include "libs/zunutils/ArchiveLoading.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>

#include "platform/render/Archive.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/Threads.h"
#include "platform/render/World.h"
#include "cmake/TestTempFolder.h"

using ZUN::Archive;

namespace {

Archive::Contents SmallWorld()
{
    Archive::Contents c;
    c.textures.push_back({"Sky", 4, 2, 1, 21});
    c.materials.push_back({"Road", 0});
    c.meshes.push_back("RoadMesh");
    Archive::ObjectRecord root;
    root.name = "Root";
    root.matrix.m[0][0] = root.matrix.m[1][1] = root.matrix.m[2][2] = root.matrix.m[3][3] = 1.0f;
    root.hasBox = true;
    root.box.max = ZUN::GVector3{1.0f, 2.0f, 3.0f};
    root.properties.push_back({"Surface", "Gravel"});
    Archive::ObjectRecord child = root;
    child.name = "Sign";
    child.parent = 0;
    child.properties.clear();
    c.objects = {root, child};
    return c;
}

std::string WriteFile(const char* name, const std::vector<uint8_t>& bytes)
{
    std::string path = QelTest::TempFolder() + name;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}

// Scripted device answers, one per streaming or in-memory attempt.
std::vector<int> g_script;
size_t g_attempts = 0;
int Scripted(bool inMemory)
{
    ++g_attempts;
    if (g_script.empty()) return -1;
    int r = g_script.front();
    g_script.erase(g_script.begin());
    if (r == 99) { // a focus loss and regain during this attempt
        SetApplicationActive(false, 1);
        SetApplicationActive(true, 1);
        return Archive::kResultInterrupted;
    }
    return r;
}

class ArchiveLoads : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetApplicationActive(true, 1);
        g_script.clear();
        g_attempts = 0;
        Archive::SetResultHook(&Scripted);
        path = WriteFile("Stage.bin", Archive::Write(SmallWorld()));
    }
    void TearDown() override { Archive::SetResultHook(nullptr); }
    bool Load(ZUN::CWorld** world, std::vector<uint8_t>* memory = nullptr, bool keepObjects = true)
    {
        ArchiveLoadSettings s;
        s.m_bKeepObjects = keepObjects;
        return LoadWorldArchive(nullptr, path.c_str(), world, memory, s, 0x2A22B0F8u);
    }
    std::string path;
};

} // namespace

TEST(ArchiveFormat, BytesArePinned)
{
    Archive::Contents c;
    c.kind = Archive::kKindTextures;
    c.textures.push_back({"A", 2, 1, 1, 21});
    const std::vector<uint8_t> expected = {'Q', 'B', 'I', 'N', 1, 0, 2, 0, 1, 0, 0, 0, 1, 0, 'A',
                                           2,   0,   0,   0,   1, 0, 0, 0, 1, 0, 0, 0, 21, 0, 0, 0};
    EXPECT_EQ(Archive::Write(c), expected);
}

TEST(ArchiveFormat, RoundTripAndDamagedBytes)
{
    const std::vector<uint8_t> bytes = Archive::Write(SmallWorld());
    Archive::Contents back;
    std::string error;
    ASSERT_TRUE(Archive::Parse(bytes.data(), bytes.size(), back, &error)) << error;
    ASSERT_EQ(back.objects.size(), 2u);
    EXPECT_EQ(back.objects[1].parent, 0);
    EXPECT_EQ(back.objects[0].properties[0].value, "Gravel");
    EXPECT_EQ(Archive::Write(back), bytes);

    for (size_t cut = 0; cut < bytes.size(); ++cut)
        EXPECT_FALSE(Archive::Parse(bytes.data(), cut, back, &error)) << "cut at " << cut;
    std::vector<uint8_t> extra = bytes;
    extra.push_back(0);
    EXPECT_FALSE(Archive::Parse(extra.data(), extra.size(), back, &error));
    std::vector<uint8_t> version = bytes;
    version[4] = 2;
    EXPECT_FALSE(Archive::Parse(version.data(), version.size(), back, &error));
    EXPECT_NE(error.find("version"), std::string::npos);
    Archive::Contents loop = SmallWorld();
    loop.objects[0].parent = 1; // a parent after its child
    std::vector<uint8_t> looped = Archive::Write(loop);
    EXPECT_FALSE(Archive::Parse(looped.data(), looped.size(), back, &error));
}

TEST_F(ArchiveLoads, WorldComesWithItsHierarchyAndAReference)
{
    ZUN::CWorld* world = nullptr;
    ASSERT_TRUE(Load(&world));
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->GetRefCount(), 1);
    EXPECT_EQ(world->GetTextureManager().GetSize(), 1u);
    EXPECT_EQ(world->GetMaterialManager().GetSize(), 1u);
    ASSERT_EQ(world->GetObjectManager().GetSize(), 2u);
    EXPECT_EQ(world->GetObjectManager().GetAt(1)->GetParent(), world->GetObjectManager().GetAt(0));
    ZUN::ObjectRef::Release(world);

    ZUN::CWorld* stripped = nullptr;
    ASSERT_TRUE(Load(&stripped, nullptr, false));
    EXPECT_EQ(stripped->GetObjectManager().GetSize(), 0u);
    ZUN::ObjectRef::Release(stripped);

    path = QelTest::TempFolder() + "Stage.xml";
    ZUN::CWorld* byXml = nullptr;
    EXPECT_TRUE(Load(&byXml)) << "the archive is found under the name with .bin";
    ZUN::ObjectRef::Release(byXml);
    EXPECT_EQ(ArchiveFileName("Data\\a.b\\Stage"), "Data\\a.b\\Stage.bin");
}

TEST_F(ArchiveLoads, InterruptedIsNotRetriedWhileActive)
{
    g_script = {Archive::kResultInterrupted};
    ZUN::CWorld* world = nullptr;
    EXPECT_FALSE(Load(&world));
    EXPECT_EQ(g_attempts, 1u);
    EXPECT_EQ(world, nullptr);
}

TEST_F(ArchiveLoads, DeviceLostFallsBackToMemoryAndFocusLossRetries)
{
    g_script = {Archive::kResultDeviceLost};
    ZUN::CWorld* world = nullptr;
    std::vector<uint8_t> memory;
    EXPECT_TRUE(Load(&world, &memory));
    EXPECT_FALSE(memory.empty()) << "the block is handed out";
    ZUN::ObjectRef::Release(world);

    g_script = {Archive::kResultDeviceLost, Archive::kResultDeviceLost};
    world = nullptr;
    EXPECT_FALSE(Load(&world)) << "memory fails too, no focus change: given up";

    g_script = {99, -1};
    g_attempts = 0;
    world = nullptr;
    EXPECT_TRUE(Load(&world)) << "a focus loss during the load: tried again";
    EXPECT_EQ(g_attempts, 2u);
    ZUN::ObjectRef::Release(world);

    g_script = {Archive::kResultBadData};
    EXPECT_FALSE(Load(&world));
}

TEST_F(ArchiveLoads, ALoadWaitsForTheApplicationToBeActive)
{
    SetApplicationActive(false, 1);
    ZUN::CWorld* world = nullptr;
    bool done = false;
    std::thread loader([&] { done = Load(&world); });
    ZUN::Sleep(20);
    EXPECT_EQ(g_attempts, 0u);
    SetApplicationActive(true, 50);
    loader.join();
    EXPECT_TRUE(done);
    EXPECT_EQ(g_attempts, 1u);
    ZUN::ObjectRef::Release(world);
}

TEST_F(ArchiveLoads, TexturesGoToTheManager)
{
    Archive::Contents c;
    c.kind = Archive::kKindTextures;
    c.textures = {{"A", 2, 2, 1, 21}, {"B", 8, 8, 4, 21}};
    std::string texPath = WriteFile("Tex.bin", Archive::Write(c));
    ZUN::CWorld holder;
    ZUN::ObjectRef::AddRef(&holder);
    EXPECT_TRUE(LoadTextureArchive(nullptr, texPath.c_str(), holder.GetTextureManager(), nullptr, ArchiveLoadSettings()));
    EXPECT_EQ(holder.GetTextureManager().GetSize(), 2u);
    EXPECT_FALSE(LoadTextureArchive(nullptr, (QelTest::TempFolder() + "None.bin").c_str(), holder.GetTextureManager(),
                                    nullptr, ArchiveLoadSettings()));
    holder.RemoveAllResources();
}
