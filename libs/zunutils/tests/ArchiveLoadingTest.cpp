/*
 * Checks the archive format on its own bytes, then the loading functions that read such archives
 * from disk. The format tests write contents out, parse them back and build worlds from them, and
 * also feed the parser damaged bytes whose refusal must give a reason. The loading tests use a
 * fixture that writes a small world to a temporary file and installs a result hook. That hook
 * takes its answers from a shared script and counts the attempts, so both are reset before every
 * fixture test. Tests outside the fixture run without the hook.
 */
#include "libs/zunutils/ArchiveLoading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <string>
#include <thread>

#include "platform/render/Archive.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/Threads.h"
#include "platform/engine/Hash.h"
#include "platform/engine/Variant.h"
#include "platform/render/Mesh.h"
#include "platform/render/Object3d.h"
#include "platform/render/World.h"
#include "cmake/TestTempFolder.h"

using ZUN::Archive;

namespace {

// Parent values are indexes into the object list, so "Sign" with parent 0 hangs under "Root".
// Several tests count on this exact make-up: one texture, one material, one mesh and two objects,
// the first with a single text property.
Archive::Contents SmallWorld()
{
    Archive::Contents c;
    c.textures.push_back({"Sky", 4, 2, 1, 21});
    c.materials.push_back({"Road", 0});
    c.meshes.push_back({"RoadMesh"});
    Archive::ObjectRecord root;
    root.name = "Root";
    root.matrix.m[0][0] = root.matrix.m[1][1] = root.matrix.m[2][2] = root.matrix.m[3][3] = 1.0f;
    root.hasBox = true;
    root.box.max = ZUN::GVector3{1.0f, 2.0f, 3.0f};
    root.properties.push_back({"Surface", "Gravel"});
    // Copied after the root is complete, so the child has the same matrix and box. Its properties
    // are cleared to leave one object with a property and one without.
    Archive::ObjectRecord child = root;
    child.name = "Sign";
    child.parent = 0;
    child.properties.clear();
    c.objects = {root, child};
    return c;
}

// The stream is a temporary, closed at the end of its statement, so the bytes are in the file
// before the path is returned to a caller that opens it. A file already there under that name is
// replaced.
std::string WriteFile(const char* name, const std::vector<uint8_t>& bytes)
{
    std::string path = QelTest::TempFolder() + name;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}

// Scripted device answers, one per streaming or in-memory attempt.
std::vector<int> g_script;
// Counts calls of the hook, whether or not the script still had an answer for them.
size_t g_attempts = 0;
// Streaming and in-memory attempts draw from the same script in the order they happen; which of
// the two is asking is ignored. An empty script answers -1, which lets the real reading decide:
// after {kResultDeviceLost} the second attempt gets -1 and succeeds on an intact file.
int Scripted(bool inMemory)
{
    ++g_attempts;
    if (g_script.empty()) return -1;
    int r = g_script.front();
    g_script.erase(g_script.begin());
    // 99 is a marker private to these tests and is not handed to the loader. The application has
    // to end up active again, since a load waits while it is inactive, and the loader is told of
    // an interruption just as it would be without the focus change.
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
    // The hook is global to the archive code, so it is taken out again before a test outside this
    // fixture can run into it.
    void TearDown() override { Archive::SetResultHook(nullptr); }
    // Loads whatever `path` names at the time of the call, so a test can point it at another name
    // first. On success the caller owns one reference to the world and has to release it.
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
    // Numbers are little-endian: the version in two bytes at offset 4, the texture count in four
    // at offset 8. The name is a two-byte length and its characters with no terminator, followed
    // by the texture's four numbers at four bytes each. That makes 31 bytes, and a change to any
    // of them would make existing archives unreadable or differently read.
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
    // Writing the parsed contents again and comparing bytes covers every field the writer stores,
    // including those not compared by hand above.
    EXPECT_EQ(Archive::Write(back), bytes);

    // Every proper prefix, from no bytes at all to one byte short, has to be refused, so no count
    // or length in the archive may be believed without checking what is left.
    for (size_t cut = 0; cut < bytes.size(); ++cut)
        EXPECT_FALSE(Archive::Parse(bytes.data(), cut, back, &error)) << "cut at " << cut;
    // The contents must end exactly where the bytes do; one byte left over is damage too.
    std::vector<uint8_t> extra = bytes;
    extra.push_back(0);
    EXPECT_FALSE(Archive::Parse(extra.data(), extra.size(), back, &error));
    std::vector<uint8_t> version = bytes;
    version[4] = 7; // the first version not known
    EXPECT_FALSE(Archive::Parse(version.data(), version.size(), back, &error));
    EXPECT_NE(error.find("version"), std::string::npos);
    // With object 1 already under object 0 this closes a loop. The writer stores it as given and
    // the parser refuses it: a parent has to come earlier in the list, which rules out loops
    // without a search for them.
    Archive::Contents loop = SmallWorld();
    loop.objects[0].parent = 1; // a parent after its child
    std::vector<uint8_t> looped = Archive::Write(loop);
    EXPECT_FALSE(Archive::Parse(looped.data(), looped.size(), back, &error));
}

namespace {

// A world of `count` objects, each the child of the one before when chained.
Archive::Contents ObjectWorld(size_t count, bool chained)
{
    Archive::Contents c;
    c.objects.resize(count);
    for (size_t i = 0; i < count; ++i) {
        c.objects[i].name = "O" + std::to_string(i);
        // With three chained objects the parents are -1, 0 and 1; -1 means no parent. The depth of
        // the last object then equals the count.
        c.objects[i].parent = chained ? int32_t(i) - 1 : -1;
    }
    return c;
}

// Overwrites four bytes in place, lowest first, and needs `at` + 4 to lie within the vector.
// 262145 (0x00040001) becomes 01 00 04 00.
void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

} // namespace

TEST(ArchiveFormat, BoundsRefuseDeepHierarchiesLongListsAndCrowdedObjects)
{
    Archive::Contents back;
    std::string error;
    // As deep as allowed: read and built, the last object under every other.
    const std::vector<uint8_t> deepest = Archive::Write(ObjectWorld(Archive::kMaxDepth, true));
    ASSERT_TRUE(Archive::Parse(deepest.data(), deepest.size(), back, &error)) << error;
    ZUN::CWorld* world = Archive::BuildWorld(back, Archive::kFileWorldClassId);
    ASSERT_NE(world, nullptr);
    // Index 255 is the 256th level, and reaching object 0 from it shows that the whole chain was
    // linked.
    ZUN::CObject3d* last = world->GetObjectManager().GetAt(Archive::kMaxDepth - 1);
    EXPECT_EQ(last->GetRoot(), world->GetObjectManager().GetAt(0));
    ZUN::ObjectRef::Release(world);

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        std::string said;
    };
    std::vector<Case> cases;
    // One level more, then the same depth reached by a later branch.
    cases.push_back({"a chain one deeper", Archive::Write(ObjectWorld(Archive::kMaxDepth + 1, true)),
                     "object 256 deeper than 256 levels"});
    // Object 256 moves up to the second level, and object 257 goes under object 255, which is on
    // level 256. So 256 passes and 257 is refused, which a depth worked out from the position in
    // the list, or from the object just before, would get wrong.
    Archive::Contents branched = ObjectWorld(Archive::kMaxDepth + 3, true);
    branched.objects[Archive::kMaxDepth].parent = 0;
    branched.objects[Archive::kMaxDepth + 1].parent = int32_t(Archive::kMaxDepth) - 1;
    cases.push_back({"a branch from deep down", Archive::Write(branched), "object 257 deeper than 256 levels"});
    // More meshes than a list may hold, every one of them there (an empty name each).
    std::vector<uint8_t> meshes = Archive::Write(Archive::Contents());
    // An archive without records ends in the mesh count and the object count, four bytes each, so
    // the mesh count starts 8 bytes from the end. It has to be patched before the insertion below
    // moves the end.
    PutU32(meshes, meshes.size() - 8, Archive::kMaxRecords + 1);
    // Each mesh here is just a two-byte name length of zero, so 524290 zero bytes go in ahead of
    // the object count. With all the records present, the count itself is the one thing wrong, and
    // not a shortage of bytes.
    meshes.insert(meshes.end() - 4, size_t(Archive::kMaxRecords + 1) * 2, uint8_t(0));
    cases.push_back({"too many meshes", meshes, "mesh count 262145 above 262144"});
    Archive::Contents crowded = ObjectWorld(1, false);
    crowded.objects[0].properties.resize(Archive::kMaxProperties + 1);
    cases.push_back({"too many properties", Archive::Write(crowded), "object 0 property count 257 above 256"});
    for (const Case& c : cases) {
        EXPECT_FALSE(Archive::Parse(c.bytes.data(), c.bytes.size(), back, &error)) << c.what;
        EXPECT_NE(error.find(c.said), std::string::npos) << c.what << ": " << error;
        // The reason also has to tell where in the bytes the reading stopped.
        EXPECT_NE(error.find("(offset "), std::string::npos) << c.what << ": " << error;
    }
    // The limit is inclusive: 257 properties were refused above, exactly 256 are read.
    crowded.objects[0].properties.resize(Archive::kMaxProperties);
    const std::vector<uint8_t> full = Archive::Write(crowded);
    EXPECT_TRUE(Archive::Parse(full.data(), full.size(), back, &error)) << error;
}

TEST_F(ArchiveLoads, ARefusalNamesTheArchiveAndWhatWasWrong)
{
    std::string error;
    ZUN::CWorld* world = nullptr;
    // Unlike the fixture's Load this passes the error text on and takes any name. The world
    // pointer is shared by the calls, so a refusal that left something in it would show.
    auto loadWorld = [&](const std::string& name) {
        return LoadWorldArchive(nullptr, name.c_str(), &world, nullptr, ArchiveLoadSettings(), 0x2A22B0F8u, &error);
    };
    const std::vector<uint8_t> bytes = Archive::Write(SmallWorld());
    const std::string damaged = WriteFile("Damaged.bin", std::vector<uint8_t>(bytes.begin(), bytes.end() - 3));
    EXPECT_FALSE(loadWorld(damaged));
    EXPECT_EQ(world, nullptr);
    // rfind with position 0 can match at the very start alone, so this asks whether the message
    // begins with the file's name and the kind of failure. The detail after it is left open.
    EXPECT_EQ(error.rfind(damaged + ": damaged archive: ", 0), 0u) << error;

    EXPECT_FALSE(loadWorld(QelTest::TempFolder() + "Missing.xml"));
    // The name was given with .xml, but the message names the .bin file that was really looked
    // for.
    EXPECT_EQ(error, QelTest::TempFolder() + "Missing.bin: cannot be read");

    // The world lives on the stack, so the test holds a reference it does not give back;
    // references taken and released during a load then cannot bring the count down to zero.
    ZUN::CWorld holder;
    ZUN::ObjectRef::AddRef(&holder);
    EXPECT_FALSE(LoadTextureArchive(nullptr, damaged.c_str(), holder.GetTextureManager(), nullptr,
                                    ArchiveLoadSettings(), &error));
    EXPECT_EQ(error.rfind(damaged + ": damaged archive: ", 0), 0u) << error;
    // A refused archive must not leave some of its textures behind in the manager.
    EXPECT_EQ(holder.GetTextureManager().GetSize(), 0u);

    // A device that keeps failing: the in-memory reader's finding is the reason.
    g_script = {Archive::kResultDeviceLost};
    EXPECT_FALSE(loadWorld(damaged));
    EXPECT_EQ(error.rfind(damaged + ": damaged archive: ", 0), 0u) << error;
    // The file at `path` is intact, so the interruption is the sole reason there is to report.
    g_script = {Archive::kResultInterrupted};
    EXPECT_FALSE(loadWorld(path));
    EXPECT_EQ(error, path + ": interrupted by the window losing focus");
    holder.RemoveAllResources();
}

namespace {

// A stage's placed cone: a drawn mesh, a collision shape child with a box mesh of its own,
// a mass, a yes/no and a text key.
Archive::Contents PlacedCone()
{
    // The small world already takes objects 0 and 1 and mesh 0, so the cone becomes object 2, its
    // shape object 3, and their meshes 1 and 2. The indexes below and in the tests depend on this.
    Archive::Contents c = SmallWorld();
    // The number after the name is a material index: 0 is "Road", and the shape's mesh below has
    // -1 instead.
    c.meshes.push_back({"Cone", 0, true, ZUN::GBox{{-0.2f, -0.5f, -0.2f}, {0.2f, 0.5f, 0.2f}}});
    c.meshes.push_back({"ConeShape", -1, true, ZUN::GBox{{-0.3f, -0.5f, -0.3f}, {0.3f, 0.5f, 0.3f}}});
    Archive::ObjectRecord cone;
    cone.name = "TrafficCone1";
    cone.matrix = c.objects[0].matrix;
    cone.matrix.m[3][2] = 40.0f;
    cone.meshes = {1};
    cone.properties.push_back({"CollidableObject", "A"});
    cone.properties.push_back({"PhyMass", "", Archive::kValueNumber, 5.0f});
    // A yes/no travels in the same number field as a mass does, as 1 for yes; the type is what
    // tells them apart.
    cone.properties.push_back({"PhyIgnoreCameraCollision", "", Archive::kValueBool, 1.0f});
    Archive::ObjectRecord shape;
    shape.name = "COLLISIONSHAPE";
    shape.parent = 2;
    shape.matrix = cone.matrix;
    shape.meshes = {2};
    // The cone goes in before its shape, because the shape names it as parent 2 and a parent must
    // come first.
    c.objects.push_back(cone);
    c.objects.push_back(shape);
    return c;
}

} // namespace

TEST(ArchiveFormat, PlacedObjectsKeepTheirMeshesAndTypedKeysInTheNewerVersionOnly)
{
    // Nothing only the newer version can say: the older one is written, as before.
    EXPECT_EQ(Archive::VersionFor(SmallWorld()), Archive::kVersion);
    const Archive::Contents placed = PlacedCone();
    ASSERT_EQ(Archive::VersionFor(placed), Archive::kVersionPlacedObjects);
    const std::vector<uint8_t> bytes = Archive::Write(placed);
    EXPECT_EQ(bytes[4], Archive::kVersionPlacedObjects);
    Archive::Contents back;
    std::string error;
    ASSERT_TRUE(Archive::Parse(bytes.data(), bytes.size(), back, &error)) << error;
    EXPECT_EQ(back.version, Archive::kVersionPlacedObjects);
    ASSERT_EQ(back.meshes.size(), 3u);
    EXPECT_EQ(back.meshes[1].material, 0);
    EXPECT_TRUE(back.meshes[2].hasBox);
    EXPECT_EQ(back.meshes[2].box.max.x, 0.3f);
    EXPECT_EQ(back.objects[2].meshes, std::vector<uint32_t>{1});
    EXPECT_EQ(back.objects[2].properties[1].type, Archive::kValueNumber);
    EXPECT_EQ(back.objects[2].properties[1].number, 5.0f);
    EXPECT_EQ(back.objects[2].properties[2].type, Archive::kValueBool);
    EXPECT_EQ(Archive::Write(back), bytes);
    // Read as the newer version, written as it even without anything new in it.
    Archive::Contents plain = SmallWorld();
    plain.version = Archive::kVersionPlacedObjects;
    const std::vector<uint8_t> plainBytes = Archive::Write(plain);
    ASSERT_TRUE(Archive::Parse(plainBytes.data(), plainBytes.size(), back, &error)) << error;
    // Without the version kept in the contents, these would be written in the older form, and an
    // archive read and saved unchanged would come out with different bytes.
    EXPECT_EQ(Archive::Write(back), plainBytes);

    for (size_t cut = 0; cut < bytes.size(); ++cut)
        EXPECT_FALSE(Archive::Parse(bytes.data(), cut, back, &error)) << "cut at " << cut;

    // What a world built from it holds: the objects' meshes with their boxes and materials,
    // the keys as numbers and yes/no.
    ZUN::CWorld* world = Archive::BuildWorld(placed, Archive::kFileWorldClassId);
    ASSERT_NE(world, nullptr);
    ASSERT_EQ(world->GetObjectManager().GetSize(), 4u);
    ZUN::CObject3d* cone = world->GetObjectManager().GetAt(2);
    ASSERT_NE(cone->GetMeshArray(), nullptr);
    ASSERT_EQ(cone->GetMeshArray()->size(), 1u);
    const ZUN::CMesh* drawn = cone->GetMeshArray()->front().Get();
    EXPECT_EQ(drawn->GetMaterial(), world->GetMaterialManager().GetAt(0));
    ZUN::GBox box;
    ASSERT_TRUE(drawn->GetLocalBoundingBoxSingleInstance(&box));
    EXPECT_EQ(box.min.y, -0.5f);
    const ZUN::CObject3d* shape = world->GetObjectManager().GetAt(3);
    EXPECT_EQ(shape->GetParent(), cone);
    ASSERT_NE(shape->GetMeshArray(), nullptr);
    EXPECT_EQ(shape->GetMeshArray()->front().Get(), world->GetMeshManager().GetAt(2)) << "meshes are shared, not copied";
    // Properties are looked up by the 64-bit hash of their key, not by the text.
    const ZUN::GVariant* mass = cone->GetProperty(ZUN::Hash64("PhyMass"));
    ASSERT_NE(mass, nullptr);
    EXPECT_TRUE(mass->IsNumeric());
    EXPECT_EQ(mass->GetFloat(), 5.0f);
    const ZUN::GVariant* ignore = cone->GetProperty(ZUN::Hash64("PhyIgnoreCameraCollision"));
    ASSERT_NE(ignore, nullptr);
    EXPECT_EQ(ignore->GetType(), ZUN::GVariant::kBool);
    EXPECT_TRUE(ignore->GetBool());
    const ZUN::GVariant* lod = cone->GetProperty(ZUN::Hash64("CollidableObject"));
    ASSERT_NE(lod, nullptr);
    EXPECT_EQ(lod->GetStringRef(), "A");
    ZUN::ObjectRef::Release(world);
}

TEST(ArchiveFormat, DamagedPlacedObjectsAreRefusedWithTheirReason)
{
    const std::vector<uint8_t> good = Archive::Write(PlacedCone());
    struct Case {
        const char* what;
        Archive::Contents contents;
        std::string said;
    };
    std::vector<Case> cases;
    Archive::Contents c = PlacedCone();
    // Three meshes are listed, so 2 is the last index that exists and 3 is the first past the end.
    c.objects[2].meshes = {3};
    cases.push_back({"a mesh past the list", c, "object 2 mesh 3 not in the list"});
    c = PlacedCone();
    c.meshes[1].material = 1;
    cases.push_back({"a material past the list", c, "mesh material"});
    c = PlacedCone();
    c.objects[2].properties[1].number = std::numeric_limits<float>::infinity();
    cases.push_back({"an endless mass", c, "object 2 property \"PhyMass\" not a finite number"});
    c = PlacedCone();
    c.objects[2].properties[1].number = std::numeric_limits<float>::quiet_NaN();
    cases.push_back({"a mass not a number", c, "not a finite number"});
    c = PlacedCone();
    // Every entry names mesh 0, which exists, so the count of 257 is all that can be refused.
    c.objects[3].meshes.assign(Archive::kMaxObjectMeshes + 1, 0);
    cases.push_back({"too many meshes on one object", c, "object 3 mesh count 257 above 256"});
    for (const Case& k : cases) {
        const std::vector<uint8_t> bytes = Archive::Write(k.contents);
        Archive::Contents back;
        std::string error;
        EXPECT_FALSE(Archive::Parse(bytes.data(), bytes.size(), back, &error)) << k.what;
        EXPECT_NE(error.find(k.said), std::string::npos) << k.what << ": " << error;
    }
    // A type byte the reader does not know, and a yes/no that is neither.
    Archive::Contents back;
    std::string error;
    const std::string key = "PhyIgnoreCameraCollision";
    // The type byte follows the key's characters directly, so the end of the match is its
    // position. The search finds the first occurrence; the key must not turn up earlier in the
    // archive.
    auto at = std::search(good.begin(), good.end(), key.begin(), key.end()) + ptrdiff_t(key.size());
    for (uint8_t type : {uint8_t(3), uint8_t(0xFF)}) {
        std::vector<uint8_t> bytes = good;
        bytes[size_t(at - good.begin())] = type;
        EXPECT_FALSE(Archive::Parse(bytes.data(), bytes.size(), back, &error));
        EXPECT_NE(error.find("unknown type"), std::string::npos) << error;
    }
    std::vector<uint8_t> maybe = good;
    // The value of a yes/no is the single byte after the type, and 2 is neither of its two values.
    maybe[size_t(at - good.begin()) + 1] = 2;
    EXPECT_FALSE(Archive::Parse(maybe.data(), maybe.size(), back, &error));
    EXPECT_NE(error.find("not a yes/no"), std::string::npos) << error;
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

    // Without m_bKeepObjects the load still succeeds, but the world comes without objects.
    ZUN::CWorld* stripped = nullptr;
    ASSERT_TRUE(Load(&stripped, nullptr, false));
    EXPECT_EQ(stripped->GetObjectManager().GetSize(), 0u);
    ZUN::ObjectRef::Release(stripped);

    path = QelTest::TempFolder() + "Stage.xml";
    ZUN::CWorld* byXml = nullptr;
    EXPECT_TRUE(Load(&byXml)) << "the archive is found under the name with .bin";
    ZUN::ObjectRef::Release(byXml);
    // The dot in the folder name is no extension: cutting at the last dot of the whole path would
    // give "Data\a.bin".
    EXPECT_EQ(ArchiveFileName("Data\\a.b\\Stage"), "Data\\a.b\\Stage.bin");
}

TEST_F(ArchiveLoads, InterruptedIsNotRetriedWhileActive)
{
    g_script = {Archive::kResultInterrupted};
    ZUN::CWorld* world = nullptr;
    EXPECT_FALSE(Load(&world));
    // A second attempt would have found the script empty and succeeded, so both the count and the
    // failure show that the loader gave up at once.
    EXPECT_EQ(g_attempts, 1u);
    EXPECT_EQ(world, nullptr);
}

TEST_F(ArchiveLoads, DeviceLostFallsBackToMemoryAndFocusLossRetries)
{
    // One answer for the streaming attempt; the in-memory attempt that follows gets -1 and reads
    // the file for real.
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
    // The loads above were counted too, so the count starts again for this one.
    g_attempts = 0;
    world = nullptr;
    EXPECT_TRUE(Load(&world)) << "a focus loss during the load: tried again";
    EXPECT_EQ(g_attempts, 2u);
    ZUN::ObjectRef::Release(world);

    // A retry would get -1 and load the intact file, so a failure here means that bad data is
    // final.
    g_script = {Archive::kResultBadData};
    EXPECT_FALSE(Load(&world));
}

TEST_F(ArchiveLoads, ALoadWaitsForTheApplicationToBeActive)
{
    SetApplicationActive(false, 1);
    ZUN::CWorld* world = nullptr;
    bool done = false;
    // The load blocks while the application is inactive, so it needs a thread of its own for this
    // one to wake it.
    std::thread loader([&] { done = Load(&world); });
    ZUN::Sleep(20);
    // The hook has not been called yet, so the wait comes before the first attempt and not between
    // attempts.
    EXPECT_EQ(g_attempts, 0u);
    SetApplicationActive(true, 50);
    // `done` and `world` are written by the loader thread and may be read once it has been joined.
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
