/*
 * Exercises the file cache of ResourcesManager: loading by path, handles that die on removal, and
 * freeing files once nobody refers to them. The fixture tests put a fake loader behind the
 * manager, so they can count loads and force refusals without touching the disk; one later test
 * writes real files and uses the engine's own readers. The remaining tests drive the parts below
 * the manager directly: the handle table, a cached record, the object index and the base name
 * helper. Reference counts decide most outcomes, so the order of AddRef, Release, RemoveFile and
 * the purge calls is part of what is tested.
 */
#include "game3d/resources/ResourceTypeEntry.h"
#include "game3d/resources/ResourcesManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "libs/genericlib/Memory.h"
#include "platform/render/Archive.h"
#include "platform/render/WorldManager.h"
#include "cmake/TestTempFolder.h"

using ZUN::CWorld;
using ZUN::ObjectRef;
using Handle = ResourcesManager::FileHandle;

namespace {

// The caller owns the reference a created texture starts with and must release it after adding the
// texture to a world, unless it means to stay a holder.
ZUN::CTexture2D* NamedTexture(const char* name)
{
    auto* t = static_cast<ZUN::CTexture2D*>(ZUN::CTextureManager::Create(ZUN::kClassTexture2D));
    t->SetNameId(ZUN::Hash64(name));
    return t;
}

// Builds file worlds of named textures and counts what it was asked for.
class FakeLoader : public ResourcesManager::FileLoader {
public:
    CWorld* LoadWorldArchive(const char* path, bool keepLights, std::string* error) override
    {
        // Counted before the failure check, so a refused load is counted as well.
        ++loads[path];
        if (failing) {
            *error = std::string(path) + ": refused by the fake";
            return nullptr;
        }
        CWorld* w = ZUN::CWorldManager::Create(ResourcesManager::kFileWorldClassId);
        // Unlike a texture, a created world needs an explicit AddRef here; that reference goes to
        // the caller with the returned pointer.
        ObjectRef::AddRef(w);
        for (const char* name : {"A", "B"}) {
            ZUN::CTexture2D* t = NamedTexture(name);
            w->GetTextureManager().Add(t);
            // Drops the creating reference, which leaves the world as the only holder. Without
            // this the textures would look held from outside and no purge could free them.
            ObjectRef::Release(t);
        }
        return w;
    }
    // Adds nothing to the world, so a texture archive loaded through the fake succeeds with an
    // empty texture list.
    bool LoadTextureArchive(CWorld* world, const char* path, std::string* error) override
    {
        ++loads[path];
        if (failing) *error = std::string(path) + ": refused by the fake";
        return !failing;
    }
    ZUN::ITexture* LoadTexture(const char* path, const char* name, std::string* error) override
    {
        ++loads[path];
        // Keeps the name the manager derived from the path, which is how a test can check that
        // derivation.
        lastName = name;
        if (failing) *error = std::string(path) + ": refused by the fake";
        // The new texture is returned with its creating reference still on it, for the caller to
        // take over.
        return failing ? nullptr : NamedTexture(name);
    }
    std::map<std::string, int> loads;
    std::string lastName;
    bool failing = false;
};

class FileCache : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(manager.Initialize(nullptr, 200));
        manager.SetFileLoader(&loader);
    }
    // Declared before the manager because members are destroyed in reverse order: the manager goes
    // first and its pointer to the loader stays valid for its whole life.
    FakeLoader loader;
    ResourcesManager manager;
};

ResourceManagement::FileEntry File(const char* path, bool texture = false)
{
    // The entry id is the same for every path, so tests that load several files also show that
    // records are told apart by path and not by this id.
    return {ZUN::CObjectId("ScnFile0"), path, texture, false};
}

} // namespace

TEST_F(FileCache, OnePathTwiceGivesOneHandleAndOneLoad)
{
    Handle a = manager.LoadFile(File("Data\\Tracks\\T.bin"));
    Handle b = manager.LoadFile(File("Data\\Tracks\\T.bin"));
    ASSERT_FALSE(a.IsInvalid());
    EXPECT_EQ(a, b);
    EXPECT_EQ(loader.loads["Data\\Tracks\\T.bin"], 1);
    EXPECT_EQ(manager.GetFileWorld(a)->GetTextureManager().GetSize(), 2u);
    // The cache is searched by the id made from the path, not by the "ScnFile0" id the entry
    // carried.
    EXPECT_EQ(manager.FindFile(ZUN::CObjectId("Data\\Tracks\\T.bin")), a);
}

TEST_F(FileCache, ExtensionsChooseTheLoad)
{
    // The extension is matched without regard to case, but the paths are not folded together:
    // Sky.DDS and Sky.dds become two records, which the count of 3 below relies on.
    Handle upper = manager.LoadFile(File("Data\\Sky.DDS"));
    Handle lower = manager.LoadFile(File("Data\\Sky.dds"));
    EXPECT_FALSE(upper.IsInvalid());
    EXPECT_FALSE(lower.IsInvalid());
    EXPECT_EQ(loader.lastName, "Sky");
    EXPECT_TRUE(manager.LoadFile(File("Data\\Sky.tga")).IsInvalid());
    EXPECT_TRUE(manager.LoadFile(File("Data\\Sky")).IsInvalid());
    // The same .bin extension serves worlds and texture archives; the flag in the entry picks
    // which.
    Handle archive = manager.LoadFile(File("Data\\Textures.bin", true));
    EXPECT_FALSE(archive.IsInvalid());
    EXPECT_EQ(loader.loads["Data\\Textures.bin"], 1);
    loader.failing = true;
    EXPECT_TRUE(manager.LoadFile(File("Data\\Other.bin")).IsInvalid());
    EXPECT_TRUE(manager.LoadFile(File("Data\\Other.dds")).IsInvalid());
    std::vector<Handle> handles;
    manager.ListFiles(handles);
    // The three are Sky.DDS, Sky.dds and Textures.bin. The two unsupported names and the two
    // refused loads left no record behind.
    EXPECT_EQ(handles.size(), 3u) << "failed loads cache nothing";
    EXPECT_TRUE(manager.LoadFile(File((std::string(256, 'a') + ".bin").c_str())).IsInvalid()) << "too long";
}

TEST_F(FileCache, RemovedWhileHeldIsReleasedThenRevivedUnderANewSerial)
{
    Handle a = manager.LoadFile(File("Data\\Car.bin"));
    // Acquiring adds a reference that the test must release; GetFileWorld, used elsewhere here, is
    // never paired with a release.
    CWorld* held = manager.AcquireFileWorld(a);
    ASSERT_NE(held, nullptr);
    EXPECT_FALSE(manager.RemoveFile(a)) << "still in use: released, not dropped";
    EXPECT_FALSE(manager.IsValidHandle(a));
    EXPECT_EQ(manager.GetFileWorld(a), nullptr);
    EXPECT_EQ(manager.GetReleasedCount(), 1u);

    // Loading the path again while its released record still exists takes that record out of the
    // released list. The serial changes, so the handle from before the removal stays dead although
    // the world is the same object.
    Handle revived = manager.LoadFile(File("Data\\Car.bin"));
    ASSERT_FALSE(revived.IsInvalid());
    EXPECT_NE(revived.serial, a.serial);
    EXPECT_FALSE(manager.IsValidHandle(a));
    EXPECT_EQ(manager.GetFileWorld(revived), held) << "the same record comes back";
    // The world had A and B before the removal and still has two textures, not four, after the
    // second load.
    EXPECT_EQ(held->GetTextureManager().GetSize(), 2u) << "nothing merged twice by name";
    EXPECT_EQ(manager.GetReleasedCount(), 0u);
    // Has to come before the next removal; with this reference alive the file would move to the
    // released list again instead of being dropped.
    ObjectRef::Release(held);

    EXPECT_TRUE(manager.RemoveFile(revived)) << "nothing else holds it: dropped at once";
    EXPECT_EQ(manager.GetReleasedCount(), 0u);
}

TEST_F(FileCache, CollectEmptiesReleasedWorldsOnceTheirHoldersLetGo)
{
    Handle a = manager.LoadFile(File("Data\\Car.bin"));
    CWorld* held = manager.AcquireFileWorld(a);
    ZUN::ITexture* sharedTexture = held->GetTextureManager().GetAt(0);
    // A reference on one texture alone, not on its world, is enough to keep the released file from
    // being collected.
    ObjectRef::AddRef(sharedTexture);
    manager.RemoveFile(a);
    ObjectRef::Release(held);
    // Letting go of the world does not drop the record by itself; that waits for a call to
    // Collect.
    EXPECT_EQ(manager.GetReleasedCount(), 1u);
    manager.Collect();
    EXPECT_EQ(manager.GetReleasedCount(), 1u) << "a texture is still held by someone else";
    ObjectRef::Release(sharedTexture);
    manager.Collect();
    EXPECT_EQ(manager.GetReleasedCount(), 0u);
}

TEST_F(FileCache, ThePurgeFreesOnlyReleasedFilesNobodyHoldsAndCountsThem)
{
    Handle a = manager.LoadFile(File("Data\\CarA.bin"));
    Handle b = manager.LoadFile(File("Data\\CarB.bin"));
    // Nobody acquires this world, yet it must survive each purge, because it was never removed and
    // so is not in the released list.
    Handle kept = manager.LoadFile(File("Data\\Track.bin"));
    CWorld* heldA = manager.AcquireFileWorld(a);
    CWorld* heldB = manager.AcquireFileWorld(b);
    ASSERT_NE(heldA, nullptr);
    ASSERT_NE(heldB, nullptr);
    manager.RemoveFile(a);
    manager.RemoveFile(b);
    ASSERT_EQ(manager.GetReleasedCount(), 2u);
    EXPECT_EQ(manager.PurgeUnused(), 0u) << "both still held";

    ObjectRef::Release(heldA);
    // Only CarA has lost its holder at this point, so one file is freed and CarB stays in the
    // list.
    EXPECT_EQ(manager.PurgeUnused(), 1u);
    EXPECT_EQ(manager.GetReleasedCount(), 1u);
    EXPECT_EQ(manager.PurgeUnused(), 0u) << "a second pass finds nothing more";

    ObjectRef::Release(heldB);
    EXPECT_EQ(manager.PurgeUnused(), 1u);
    EXPECT_EQ(manager.GetReleasedCount(), 0u);
    EXPECT_TRUE(manager.IsValidHandle(kept)) << "a cached file stays for the users holding its handle";
}

TEST_F(FileCache, HandlesOfAnotherManagerDoNotResolve)
{
    ResourcesManager other;
    // Set up with the same arguments as the fixture's manager, so the handle is refused because of
    // who issued it and not because of a different table size.
    other.Initialize(nullptr, 200);
    Handle a = manager.LoadFile(File("Data\\Car.bin"));
    EXPECT_FALSE(other.IsValidHandle(a));
    EXPECT_FALSE(manager.IsValidHandle(ResourcesManager::kInvalidHandle));
    ResourcesManager idle;
    EXPECT_TRUE(idle.LoadFile(File("Data\\Car.bin")).IsInvalid()) << "not initialised";
    // A second Initialize on a manager already set up, with another size, still reports success.
    EXPECT_TRUE(other.Initialize(nullptr, 5));
}

TEST(FileCacheTable, TheFreedFifthSlotComesBackAndItsOldHandleIsDead)
{
    ResourcesManager::HandleTable table(77);
    table.Initialize(1, 1.0f);
    table.CreateSlots(0, 200);
    std::vector<ResourcesManager::HandleTable::Slot*> slots;
    // Uses up all 200 slots, so the next request has to fail, and the slot freed later is the only
    // one that can be handed out.
    for (int i = 0; i < 200; ++i) slots.push_back(table.Allocate(nullptr));
    size_t bucket = 0;
    EXPECT_EQ(table.Allocate(&bucket), nullptr);
    // A failed allocation also writes through the pointer: the value moves from 0 to 1.
    EXPECT_EQ(bucket, 1u);
    const int32_t oldSerial = slots[4]->record.GetSerial();
    // Free takes the pointer by reference and nulls it on success. Freeing through a copy keeps
    // slots[4] usable for the checks that follow.
    ResourcesManager::HandleTable::Slot* fifth = slots[4];
    EXPECT_TRUE(table.Free(fifth));
    EXPECT_EQ(fifth, nullptr);
    ResourcesManager::HandleTable::Slot* again = slots[4];
    EXPECT_FALSE(table.Free(again)) << "freed twice";
    ResourcesManager::HandleTable::Slot* back = table.Allocate(nullptr);
    ASSERT_EQ(back, slots[4]);
    EXPECT_EQ(back->slotIndex, 4);
    // The slot and its index are reused, so the serial is the only thing that tells an old handle
    // from a new one.
    EXPECT_NE(back->record.GetSerial(), oldSerial);

    ResourcesManager::HandleTable otherTable(78);
    // A slot of the first table, still allocated there; a table must refuse to free a slot it did
    // not hand out.
    ResourcesManager::HandleTable::Slot* foreign = slots[7];
    EXPECT_FALSE(otherTable.Free(foreign));
}

TEST(FileCacheRecords, PurgeAndMerge)
{
    CWorld* world = ZUN::CWorldManager::Create(ResourcesManager::kFileWorldClassId);
    ResourcesManager::CachedFile record(world);
    ZUN::CTexture2D* a = NamedTexture("A");
    ZUN::CTexture2D* b = NamedTexture("B");
    world->GetTextureManager().Add(a);
    world->GetTextureManager().Add(b);

    CWorld* other = ZUN::CWorldManager::Create(ResourcesManager::kFileWorldClassId);
    ObjectRef::AddRef(other);
    ZUN::CTexture2D* a2 = NamedTexture("A");
    ZUN::CTexture2D* c = NamedTexture("C");
    other->GetTextureManager().Add(a2);
    other->GetTextureManager().Add(c);
    // The first world has A and B, the other A and C. The second A is skipped by name although it
    // is a different object, so one texture is added and the total becomes 3.
    EXPECT_EQ(record.MergeWorld(other), 1u) << "only the texture of a new name";
    EXPECT_EQ(world->GetTextureManager().GetSize(), 3u);

    ResourcesManager::CachedFile emptyRecord(ZUN::CWorldManager::Create(ResourcesManager::kFileWorldClassId));
    EXPECT_EQ(emptyRecord.MergeWorld(other), 2u) << "an empty list takes the other whole";
    ObjectRef::Release(other);
    // From here the test holds only its reference to the first A; B and C are left to the worlds.
    ObjectRef::Release(a2);
    ObjectRef::Release(c);
    ObjectRef::Release(b);

    // This world took C as well, so it is let go first; the unload below expects to keep A alone.
    emptyRecord.ReleaseWorld();
    // Texture A is also held outside: the world keeps it and cannot unload.
    EXPECT_FALSE(record.TryUnload());
    // A failed unload still removes what it can: B and C are gone, and only the texture with an
    // outside holder remains.
    EXPECT_EQ(world->GetTextureManager().GetSize(), 1u);
    EXPECT_EQ(world->GetTextureManager().GetAt(0), a);
    ObjectRef::Release(a);
    EXPECT_TRUE(record.PurgeWorld());
    EXPECT_TRUE(record.TryUnload());
    EXPECT_EQ(record.GetWorld(), nullptr);
    EXPECT_TRUE(emptyRecord.TryUnload());
}

TEST(FileCacheIndex, PurgeReleasedKeepsAnObjectAResourceStillHolds)
{
    CWorld* released = ZUN::CWorldManager::Create(ResourcesManager::kFileWorldClassId);
    ObjectRef::AddRef(released);
    CWorld* live = ZUN::CWorldManager::Create(ResourcesManager::kFileWorldClassId);
    ObjectRef::AddRef(live);
    ZUN::CTexture2D* shared = NamedTexture("Shared");   // held by the released world and a resource
    ZUN::CTexture2D* alone = NamedTexture("Alone");     // held by the released world only
    ZUN::CTexture2D* withLive = NamedTexture("Live");   // held by both worlds
    released->GetTextureManager().Add(shared);
    released->GetTextureManager().Add(alone);
    released->GetTextureManager().Add(withLive);
    live->GetTextureManager().Add(withLive);
    // The creating reference of the shared texture is kept on purpose and plays the part of the
    // resource; the other two are left to the worlds.
    ObjectRef::Release(alone);
    ObjectRef::Release(withLive);

    ResourcesManager::ObjectIndex index;
    index.Prepare();
    index.AddReleasedWorld(released);
    // Adding the same world twice must not count its objects twice; the index still ends with
    // three entries.
    index.AddReleasedWorld(released);
    index.AddLiveWorld(live);
    EXPECT_EQ(index.GetEntryCount(), 3u);
    // The shared texture and the one in both worlds have two holders each. Both holders of the
    // latter are worlds in the index, so it can leave the released world; the former has a holder
    // the index does not know, so it stays. With the lone texture that makes 2 removed.
    EXPECT_EQ(index.PurgeReleased(), 2u);
    ASSERT_EQ(released->GetTextureManager().GetSize(), 1u);
    EXPECT_EQ(released->GetTextureManager().GetAt(0), shared);
    // The purge takes objects out of released worlds only; the live world keeps its texture.
    EXPECT_EQ(live->GetTextureManager().GetSize(), 1u);
    // The texture is in this world, yet kind 7 removes nothing, so the result depends on the kind
    // passed as well as on the object.
    EXPECT_FALSE(RemoveObjectByKind(released, shared, 7));
    ObjectRef::Release(shared);
    ObjectRef::Release(released);
    ObjectRef::Release(live);
}

TEST(FileCacheNames, FileBaseName)
{
    EXPECT_EQ(ResourcesManager::FileBaseName("C:\\Data\\Tracks\\Sky.dds"), "Sky");
    // Both slash styles separate folders, and a dot in a folder name is not taken for an
    // extension.
    EXPECT_EQ(ResourcesManager::FileBaseName("Data/a.b/Sky"), "Sky");
    // Only the last extension is cut off.
    EXPECT_EQ(ResourcesManager::FileBaseName("Sky.tar.dds"), "Sky.tar");
}

TEST(FileCacheEngineFiles, ArchivesAndTexturesLoadThroughTheEngineReaders)
{
    ZUN::Archive::Contents c;
    c.textures.push_back({"Sky", 4, 4, 1, 21});
    ZUN::Archive::ObjectRecord root;
    root.name = "Root";
    c.objects.push_back(root);
    const std::vector<uint8_t> world = ZUN::Archive::Write(c);
    const std::string folder = QelTest::TempFolder();
    const std::string worldPath = folder + "CacheStage.bin";
    // The stream is a temporary, closed at the end of the statement, so the file is complete on
    // disk before anything reads it.
    std::ofstream(worldPath, std::ios::binary).write(reinterpret_cast<const char*>(world.data()), std::streamsize(world.size()));
    const std::string damagedPath = folder + "CacheDamaged.bin";
    // Only the first 20 bytes of the valid archive, so the reader starts normally and then runs
    // into a bad texture count at offset 12.
    std::ofstream(damagedPath, std::ios::binary).write(reinterpret_cast<const char*>(world.data()), 20);
    const std::string ddsPath = folder + "CacheSky.dds";
    // Four bytes only: the signature is there but the header behind it is missing.
    std::ofstream(ddsPath, std::ios::binary).write("DDS ", 4);

    ResourcesManager manager;
    manager.Initialize(nullptr, 200);
    std::string error;
    // No loader was set on this manager, so the load goes through the engine's readers.
    Handle h = manager.LoadFile({ZUN::CObjectId("ScnFile0"), worldPath, false, true}, &error);
    ASSERT_FALSE(h.IsInvalid()) << error;
    EXPECT_EQ(manager.GetFileWorld(h)->GetObjectManager().GetSize(), 1u);

    // Each refusal says which file and what its reader found there.
    struct Refusal {
        ResourceManagement::FileEntry file;
        std::vector<std::string> said;
    };
    const Refusal refusals[] = {
        {{ZUN::CObjectId("ScnFile0"), damagedPath, false, false},
         {damagedPath, "damaged archive", "texture count", "offset 12"}},
        {{ZUN::CObjectId("ScnFile0"), damagedPath, true, false}, {damagedPath, "damaged archive"}},
        {{ZUN::CObjectId("Sky"), ddsPath, true, false}, {ddsPath, "damaged texture header", "truncated: 4 bytes"}},
        {{ZUN::CObjectId("Gone"), folder + "Gone.bin", false, false}, {folder + "Gone.bin", "cannot be read"}},
        {{ZUN::CObjectId("Gone"), folder + "Gone.dds", true, false}, {folder + "Gone.dds", "cannot be read"}},
        {{ZUN::CObjectId("Tga"), folder + "Sky.tga", true, false}, {folder + "Sky.tga", "\".bin\" or \".dds\""}},
    };
    for (const Refusal& r : refusals) {
        // Cleared for each case, so text left by the previous refusal cannot satisfy the search
        // below.
        error.clear();
        EXPECT_TRUE(manager.LoadFile(r.file, &error).IsInvalid()) << r.file.path;
        for (const std::string& part : r.said) EXPECT_NE(error.find(part), std::string::npos) << error << " / " << part;
    }
    std::vector<Handle> handles;
    manager.ListFiles(handles);
    // The one handle is the intact world loaded first.
    EXPECT_EQ(handles.size(), 1u) << "damaged files leave the cache unchanged";
}

TEST_F(FileCache, AReaderRefusalReachesTheCaller)
{
    loader.failing = true;
    std::string error;
    EXPECT_TRUE(manager.LoadWorldFile("Data\\Tracks\\T.bin", false, &error).IsInvalid());
    EXPECT_EQ(error, "Data\\Tracks\\T.bin: refused by the fake");
    error.clear();
    EXPECT_TRUE(manager.LoadTextureArchiveFile("Data\\Tex.bin", &error).IsInvalid());
    EXPECT_EQ(error, "Data\\Tex.bin: refused by the fake");
    error.clear();
    EXPECT_TRUE(manager.LoadFile(File("Data\\Sky.dds", true), &error).IsInvalid());
    EXPECT_EQ(error, "Data\\Sky.dds: refused by the fake");
    // The fake would have reported a refusal of its own, so this message comes from the manager's
    // check of the path.
    EXPECT_TRUE(manager.LoadWorldFile("", false, &error).IsInvalid());
    EXPECT_EQ(error, "no file name");

    ResourcesManager uninitialised;
    EXPECT_TRUE(uninitialised.LoadWorldFile("Data\\T.bin", false, &error).IsInvalid());
    EXPECT_EQ(error, "the resources manager is not initialised");
}
