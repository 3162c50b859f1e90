// Built resources: counting with their children, files attached by label, copies with their
// own file-world references, hand-over to a render world, unloading, the graphic component
// kind that spares shared sub-components, the work-texture pool and the files-only work.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game3d/graphic_component/gclib/GraphicComponentComposite.h"
#include "game3d/resources/CustomTexturePoolResource.h"
#include "game3d/resources/GraphicComponentResource.h"
#include "game3d/resources/LoadFilesWork.h"
#include "game3d/resources/ResourceNames.h"
#include "game3d/resources/TextureResource.h"
#include "game3d/resources/WorldResource.h"
#include "libs/renderlib/world/Base3dWorld.h"
#include "libs/renderlib/world/WorldResourceTransfer.h"
#include "platform/engine/ThreadManager.h"
#include "platform/render/WorldManager.h"

using namespace ResourceManagement;
using Handle = ResourcesManager::FileHandle;
using ZUN::CObjectId;
using ZUN::ObjectRef;

namespace {

// The instance is -1, the value a fresh resource's alias also reports, so the ids made here differ
// by name alone.
ResourceId Id(const char* name) { return {CObjectId(name), -1}; }

// A file cache holding worlds made here, each with one texture so a hand-over is seen.
class Files : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a cache
    // that did not start.
    void SetUp() override { ASSERT_TRUE(manager.Initialize(nullptr, 64)); }
    // A file world registered under the path; the cache holds its one reference.
    Handle AddWorld(const char* path, ZUN::CWorld** out = nullptr)
    {
        ZUN::CWorld* w = ZUN::CWorldManager::Create(ResourcesManager::kFileWorldClassId);
        auto* t = new ZUN::CTexture2D();
        // The world's texture manager ends up with the texture's single reference, which the copy
        // test reads back as 1.
        w->GetTextureManager().Add(t);
        if (out) *out = w;
        // With the cache as the one holder the world's count is 1. An entry that attaches the file
        // makes it 2, and the counts in the tests below are built up from there.
        return manager.AddFileWorld(w, path);
    }
    ResourcesManager manager;
};

// A render world that counts the hand-overs it is asked for and which file world they came
// from (by its first texture).
class CountingWorld : public RenderLib::Base3dWorld {
public:
    int TransferResources(const RenderLib::WorldResources& r) override { return Note("in", r); }
    int RemoveResources(const RenderLib::WorldResources& r) override { return Note("out", r); }
    // Both directions end here so that one list keeps their order. The texture pointer stands for
    // the file world, since each world made by AddWorld has a texture of its own.
    int Note(const char* what, const RenderLib::WorldResources& r)
    {
        // A complete hand-over names seven lists and leaves the skeletons null. If one of the
        // seven is missing, or skeletons are given, the call is still noted but with a null
        // texture, so it cannot match an expected call.
        const bool full = r.objects && r.alphaObjects && r.meshes && r.materials && r.textures && r.animations &&
                          r.animators && !r.skeletons;
        calls.push_back({what, full && r.textures->GetSize() ? r.textures->GetAt(0) : nullptr});
        return 1;
    }
    std::vector<std::pair<std::string, ZUN::ITexture*>> calls;
};

// Index 0 exists because AddWorld puts one texture into each world; the answer is the same pointer
// that CountingWorld::Note records for that world.
ZUN::ITexture* FirstTexture(ZUN::CWorld* w) { return w->GetTextureManager().GetAt(0); }

// Builds each kind through its own constructor and checks it through the base class, so one set of
// expectations covers them all and a kind that starts in another state is named in the failure.
TEST(Resources, ANewResourceIsUnreferencedChildlessWithoutFilesAndAnswersItsKind)
{
    struct Case {
        const char* kind;
        // A std::function hides the different constructors: each lambda returns its own type and
        // the pointer is converted to Resource*.
        std::function<Resource*()> make;
        CObjectId classId;
    };
    // Three kinds answer the undefined class id: the plain resource, the composite and the texture
    // pool. The bare ResourceImpl over a world answers the same id as WorldResource, so the class
    // id follows the object type there, not the derived class.
    const Case cases[] = {
        {"Resource", [] { return new Resource(Id("r"), nullptr); }, CObjectId("UNDEFINED_RESOURCE")},
        {"ResourceComposite", [] { return new ResourceComposite(Id("r"), nullptr); }, CObjectId("UNDEFINED_RESOURCE")},
        {"TextureResource", [] { return new TextureResource(Id("r"), nullptr); }, CObjectId("TextureResource")},
        {"WorldResource", [] { return new WorldResource(Id("r"), nullptr); }, CObjectId("WorldResource")},
        {"ResourceImpl<CWorld>", [] { return new ResourceImpl<ZUN::CWorld>(Id("r"), nullptr); },
         CObjectId("WorldResource")},
        {"GraphicComponentResource", [] { return new GraphicComponentResource(Id("r"), nullptr); },
         CObjectId("GraphicComponentResource")},
        {"CustomTexturePoolResource", [] { return new CustomTexturePoolResource(Id("r"), nullptr); },
         CObjectId("UNDEFINED_RESOURCE")},
    };
    for (const Case& c : cases) {
        // The object is deleted through a Resource pointer, which needs a virtual destructor in
        // the base class.
        std::unique_ptr<Resource> r(c.make());
        EXPECT_FALSE(r->IsReferenced()) << c.kind;
        EXPECT_EQ(r->GetChildCount(), 0u) << c.kind;
        // No file has been added, so index 0 is already out of range; the answer is an invalid
        // handle with -1 in both parts.
        EXPECT_TRUE(r->GetFileHandle(0).IsInvalid()) << c.kind;
        EXPECT_EQ(r->GetFileHandle(0).index, -1) << c.kind;
        EXPECT_EQ(r->GetFileHandle(0).serial, -1) << c.kind;
        EXPECT_EQ(r->GetClassId(), c.classId) << c.kind;
        EXPECT_TRUE(r->GetAlias().id.IsEmpty()) << c.kind;
        EXPECT_EQ(r->GetAlias().instance, -1) << c.kind;
        EXPECT_FALSE(r->IsSealed()) << c.kind;
    }
    EXPECT_EQ(Resource(Id("r"), nullptr).GetChild(0), nullptr);
    // The pool tells its kind through its type id, although its class id in the table above is the
    // undefined one.
    EXPECT_EQ(CustomTexturePoolResource(Id("r"), nullptr).GetTypeId(), CObjectId("CustomTexturePoolResource"));
}

// Follows the counts by hand: a child gets one reference from being added and another each time
// the composite is acquired, and both have to be given back.
TEST(Resources, AcquiringACompositeCountsItsChildrenAndAChildWithoutHolderLeavesItUnreferenced)
{
    Resource a(Id("a"), nullptr), b(Id("b"), nullptr), late(Id("late"), nullptr);
    ResourceComposite car(Id("car"), nullptr);
    // Adding a child seals it and takes one reference. The null in the next call is ignored, so
    // three calls leave two children.
    car.AddChild(&a);
    car.AddChild(nullptr);
    car.AddChild(&b);
    EXPECT_EQ(car.GetChildCount(), 2u);
    EXPECT_TRUE(a.IsSealed()) << "a child's files are complete";
    EXPECT_EQ(a.GetRefCount(), 1) << "the composite holds its children";
    EXPECT_EQ(car.FindChild(CObjectId("b")), &b);
    // The search covers the children and not the composite itself.
    EXPECT_EQ(car.FindChild(CObjectId("car")), nullptr);

    // Acquiring the composite is passed on to its children: each goes from 1 to 2 here, and the
    // release below takes each back to 1.
    car.AddRef();
    EXPECT_EQ(car.GetRefCount(), 1);
    EXPECT_EQ(a.GetRefCount(), 2);
    EXPECT_EQ(b.GetRefCount(), 2);
    EXPECT_TRUE(car.IsReferenced());
    car.Release();
    EXPECT_EQ(car.GetRefCount(), 0);
    EXPECT_EQ(a.GetRefCount(), 1);
    EXPECT_EQ(b.GetRefCount(), 1);

    // With the composite held again b stands at 2. The two direct releases bring it to 0 while the
    // composite's own count stays 1, which shows that IsReferenced asks the children as well as
    // the own count.
    car.AddRef();
    b.Release();
    b.Release();
    EXPECT_EQ(b.GetRefCount(), 0);
    EXPECT_FALSE(car.IsReferenced()) << "a child nobody holds";

    // Sealing closes the list of children too: the late child is not taken and gets no reference.
    car.Seal();
    car.AddChild(&late);
    EXPECT_EQ(car.GetChildCount(), 2u);
    EXPECT_EQ(late.GetRefCount(), 0);

    // Giving back the contents drops the reference taken when a was added, from 2 to 1. The one
    // left comes from the AddRef on the composite, which has not been released.
    car.ReleaseContents();
    EXPECT_EQ(car.GetChildCount(), 0u);
    EXPECT_EQ(a.GetRefCount(), 1);
}

// Walks one resource through attaching, refusal, replacement and detaching. The reference counts
// of the two worlds show at each step who holds them.
TEST_F(Files, FilesAreAddedUntilSealedAndAttachedToTheFirstEntryOfTheirLabel)
{
    ZUN::CWorld* first = nullptr;
    ZUN::CWorld* second = nullptr;
    const Handle h1 = AddWorld("one", &first);
    const Handle h2 = AddWorld("two", &second);
    Resource r(Id("r"), &manager);
    // A label may occur twice. The two equal entries are needed below to tell the first match from
    // a later one.
    r.AddFile(CObjectId("Scene"));
    r.AddFile(CObjectId("Scene"));
    r.AddFile(CObjectId("Textures"));
    r.Seal();
    // An entry added after sealing is dropped silently: the count stays 3 and the label is not
    // found.
    r.AddFile(CObjectId("Late"));
    EXPECT_EQ(r.GetFileCount(), 3u);
    EXPECT_EQ(r.FindFileEntry(CObjectId("Late")), nullptr);

    // The entry takes its own reference beside the cache's, so the world's count goes from 1 to 2.
    EXPECT_TRUE(r.ReplaceFile(CObjectId("Scene"), h1, true));
    EXPECT_EQ(r.GetFileAt(0).world, first);
    EXPECT_EQ(r.GetFileAt(0).handle, h1);
    EXPECT_TRUE(r.GetFileAt(0).transfer);
    EXPECT_EQ(r.GetFileAt(1).world, nullptr) << "the second entry of the label is left";
    EXPECT_EQ(first->GetRefCount(), 2);
    EXPECT_EQ(r.GetFileWorldByLabel(CObjectId("Scene")), first);
    EXPECT_EQ(r.GetFileHandle(0), h1);

    // Refused: an unknown label or a handle the cache does not know; nothing changes.
    EXPECT_FALSE(r.ReplaceFile(CObjectId("Nothing"), h2, true));
    // The index is right but the serial is 1000 too high, so the handle does not match what the
    // cache has at that index. An index alone is not enough to attach a file.
    EXPECT_FALSE(r.ReplaceFile(CObjectId("Scene"), Handle{h2.index, h2.serial + 1000}, false));
    EXPECT_EQ(r.GetFileAt(0).world, first);
    EXPECT_TRUE(r.GetFileAt(0).transfer);

    // Replacing moves the entry's reference: the first world drops from 2 to 1, where only the
    // cache holds it, and the second rises from 1 to 2.
    EXPECT_TRUE(r.ReplaceFile(CObjectId("Scene"), h2, false));
    EXPECT_EQ(first->GetRefCount(), 1) << "the world replaced is released";
    EXPECT_EQ(second->GetRefCount(), 2);

    // Detaching searches by handle, and the entry that held h1 now holds h2.
    EXPECT_FALSE(r.DetachFile(h1)) << "no entry holds it any more";
    // The whole entry goes, not just its world, even though the resource is sealed. Of Scene,
    // Scene, Textures the first is removed, so the second Scene moves to index 0 and Textures to
    // index 1.
    EXPECT_TRUE(r.DetachFile(h2));
    EXPECT_EQ(second->GetRefCount(), 1);
    EXPECT_EQ(r.GetFileCount(), 2u);
    EXPECT_EQ(r.GetFileAt(0).label, CObjectId("Scene")) << "later entries move down in order";
    EXPECT_EQ(r.GetFileAt(1).label, CObjectId("Textures"));
}

TEST_F(Files, ACopyHoldsItsOwnFileWorldReferences)
{
    ZUN::CWorld* world = nullptr;
    const Handle h = AddWorld("scene", &world);
    // Made on the heap so that it can be deleted while the copy lives on. The third argument is
    // the class id that the copy has to repeat.
    auto* source = new Resource(Id("r"), &manager, Names::kWorldResource);
    source->AddFile(CObjectId("Scene"));
    source->Seal();
    ASSERT_TRUE(source->ReplaceFile(CObjectId("Scene"), h, true));
    // The source is held once when it is copied, and the copy answers 1 as well: the holder count
    // is carried over and does not start at 0.
    source->AddRef();
    source->SetAlias(Id("alias"));
    Resource copy(*source);
    // Three holders: the cache, the source and the copy. Deleting the source gives back its own
    // reference and leaves 2.
    EXPECT_EQ(world->GetRefCount(), 3);
    delete source;
    EXPECT_EQ(world->GetRefCount(), 2);
    EXPECT_EQ(copy.GetFileWorldByLabel(CObjectId("Scene")), world);
    EXPECT_EQ(FirstTexture(world)->GetRefCount(), 1) << "the world and its content live";
    EXPECT_EQ(copy.GetRefCount(), 1);
    EXPECT_EQ(copy.GetClassId(), Names::kWorldResource);
    EXPECT_EQ(copy.GetAlias().id, CObjectId("alias"));
    EXPECT_TRUE(copy.IsSealed());
}

// The order of the calls matters as much as their number: own files come before the children's,
// and removal runs in the same order as hand-over, not in reverse.
TEST_F(Files, HandOverVisitsFlaggedFilesWithWorldsThenTheChildren)
{
    ZUN::CWorld* own = nullptr;
    ZUN::CWorld* child = nullptr;
    const Handle hOwn = AddWorld("own", &own);
    const Handle hChild = AddWorld("child", &child);
    ResourceComposite car(Id("car"), &manager);
    Resource textures(Id("textures"), &manager);
    // Three entries for three cases: one with a world but no flag, one with no world at all, and
    // one with both. Just the last may lead to a call.
    car.AddFile(CObjectId("Unflagged"));
    car.AddFile(CObjectId("Empty"));
    car.AddFile(CObjectId("Scene"));
    textures.AddFile(CObjectId("Textures"));
    car.AddChild(&textures);
    // The unflagged entry comes first and carries the child's world, so visiting it by mistake
    // would show the child's texture ahead of the own one.
    ASSERT_TRUE(car.ReplaceFile(CObjectId("Unflagged"), hChild, false));
    ASSERT_TRUE(car.ReplaceFile(CObjectId("Scene"), hOwn, true));
    ASSERT_TRUE(textures.ReplaceFile(CObjectId("Textures"), hChild, true));

    CountingWorld world;
    car.TransferTo(&world);
    car.RemoveFrom(&world);
    // A null world is accepted and adds nothing to the calls.
    car.TransferTo(nullptr);
    using Call = std::pair<std::string, ZUN::ITexture*>;
    // One call per flagged file and direction: two files in, then the same two out, which makes
    // four.
    const std::vector<Call> expected = {
        {"in", FirstTexture(own)}, {"in", FirstTexture(child)}, {"out", FirstTexture(own)}, {"out", FirstTexture(child)}};
    EXPECT_EQ(world.calls, expected);

    // A world no engine runs would never run a posted hand-over: it takes the lists at once.
    world.calls.clear();
    // The posted calls below are expected to run at once because there is no engine; with one set,
    // the check after them would not follow.
    ASSERT_EQ(world.GetEngine(), nullptr);
    car.PostTransferTo(&world);
    car.PostRemoveFrom(&world);
    EXPECT_EQ(world.calls, expected);

    world.calls.clear();
    // The entry has a world but no flag, so both directions skip it and the render world is not
    // asked at all.
    Resource quiet(Id("quiet"), &manager);
    quiet.AddFile(CObjectId("Scene"));
    ASSERT_TRUE(quiet.ReplaceFile(CObjectId("Scene"), hOwn, false));
    quiet.TransferTo(&world);
    quiet.RemoveFrom(&world);
    EXPECT_TRUE(world.calls.empty()) << "no flagged entry, no engine call";
}

// A component child that notes its deletion.
class Part : public GCLib::GraphicComponentInterface {
public:
    // The id is set in the base class's member, since the composite is given its children by that
    // id. The list is borrowed and has to outlive the part, because the destructor writes to it.
    Part(const char* name, std::vector<std::string>* deleted) : m_name(name), m_pDeleted(deleted)
    {
        m_id = CObjectId(name);
    }
    ~Part() override { m_pDeleted->push_back(m_name); }

private:
    std::string m_name;
    std::vector<std::string>* m_pDeleted;
};

// The names in the deletion list show what died with the car and in what order; the reference
// counts of the child resources decide which parts are spared.
TEST(GraphicComponentResources, SharedSubComponentsSurviveTheComponentEvenSideBySide)
{
    // The thread manager takes the car's deferred deletion and carries it out in RunFrame, so it
    // has to exist before the release.
    ZUN::CThreadManager threads;
    std::vector<std::string> deleted;
    auto* car = MemNew<GCLib::GraphicComponentComposite>();
    Part* body = MemNew<Part>("Body", &deleted);
    Part* driver = MemNew<Part>("Driver", &deleted);
    Part* codriver = MemNew<Part>("Codriver", &deleted);
    Part* wheel = MemNew<Part>("Wheel", &deleted);
    // Driver and codriver stand next to each other at 1 and 2. Taking out the driver moves the
    // codriver down to 1, so a walk that stepped on to 2 would miss it and reach the wheel.
    for (Part* p : {body, driver, codriver, wheel}) car->AddChild(p, p->GetId());
    car->SetThreadManager(&threads);

    // The crew are resources other cars use too; the wheel's resource has only this car.
    Resource driverRes(Id("Driver"), nullptr), codriverRes(Id("Codriver"), nullptr), wheelRes(Id("Wheel"), nullptr);
    GraphicComponentResource resource(Id("Car"), nullptr);
    // Each child resource gets one reference here. The crew's two get another below, so when this
    // resource gives its own back the crew stay at 1 and the wheel falls to 0. That remainder
    // marks a part as shared.
    for (Resource* r : {&driverRes, &codriverRes, &wheelRes}) resource.AddChild(r);
    driverRes.AddRef();
    codriverRes.AddRef();
    resource.SetObject(car);

    // The shared parts are taken out of the car before it is handed over for deletion. The body
    // has no resource of its own and stays in the car, as does the wheel.
    resource.ReleaseContents();
    EXPECT_EQ(resource.GetObject(), nullptr);
    EXPECT_EQ(car->GetChildCount(), 2u);
    EXPECT_EQ(car->GetChildAt(0), body);
    EXPECT_EQ(car->GetChildAt(1), wheel);
    EXPECT_TRUE(deleted.empty()) << "deleted only at the synchronisation point";
    // Running the frame deletes the car, and the car deletes the children it still has, in their
    // order.
    threads.RunFrame();
    const std::vector<std::string> expected = {"Body", "Wheel"};
    EXPECT_EQ(deleted, expected);
    EXPECT_EQ(driverRes.GetRefCount(), 1) << "the children lost this resource's reference";
    // Out of the car, the two crew parts have no owner left, so the test deletes them. Their
    // destructors still write to the list, which is alive until the test returns.
    MemDeleteObject(driver);
    MemDeleteObject(codriver);
}

// Contrasts the two ways of ownership: a counted texture gives up one reference, while a component
// without a count is deleted outright.
TEST(ObjectResources, OwnedObjectsAreCountedAndPlainOnesDeletedWhenContentsAreGivenBack)
{
    auto* texture = new ZUN::CTexture2D();
    // The test's own reference keeps the texture alive to the end, so its count can still be read
    // after the resource has let go.
    ObjectRef::AddRef(texture);
    {
        TextureResource r(Id("t"), nullptr);
        r.SetObject(texture);
        EXPECT_EQ(texture->GetRefCount(), 2);
        // Null does not clear the object; giving back the contents is what empties it.
        r.SetObject(nullptr);
        EXPECT_EQ(r.GetObject(), texture) << "a null object leaves the stored one";
        // The copy took no reference, so just one of the two may give the object back; here it is
        // the original, bringing the count from 2 to 1.
        ResourceImpl<ZUN::ITexture> copy(r);
        EXPECT_EQ(copy.GetObject(), texture) << "the copy shares the object, no reference added";
        EXPECT_EQ(texture->GetRefCount(), 2);
        r.ReleaseContents();
        EXPECT_EQ(r.GetObject(), nullptr);
        EXPECT_EQ(texture->GetRefCount(), 1);
    }
    EXPECT_EQ(texture->GetRefCount(), 1) << "destruction leaves the object alone";
    ObjectRef::Release(texture);

    std::vector<std::string> deleted;
    ResourceImpl<GCLib::GraphicComponentInterface> plain(Id("p"), nullptr);
    plain.SetObject(MemNew<Part>("Plain", &deleted));
    // The part is deleted during the call, without a frame having to run as for the car above.
    plain.ReleaseContents();
    EXPECT_EQ(deleted, std::vector<std::string>{"Plain"});
}

// Calls Unload twice, with a holder and without, and checks that the first call changes nothing.
TEST_F(Files, UnloadWaitsForTheLastHolderThenGivesBackContentsAndFiles)
{
    const Handle h = AddWorld("scene");
    std::vector<std::string> deleted;
    ResourceImpl<GCLib::GraphicComponentInterface> r(Id("r"), &manager);
    Resource child(Id("child"), &manager);
    r.AddFile(CObjectId("Scene"));
    // This entry never gets a world, so unloading also has to cope with an entry that has nothing
    // to give back.
    r.AddFile(CObjectId("Never"));
    r.AddChild(&child);
    ASSERT_TRUE(r.ReplaceFile(CObjectId("Scene"), h, true));
    r.SetObject(MemNew<Part>("Object", &deleted));
    r.AddRef();
    r.Unload();
    EXPECT_TRUE(deleted.empty());
    EXPECT_TRUE(manager.IsValidHandle(h));
    // The child stood at 2, one from being added and one from the holder. This release takes it to
    // 1 and the unload takes it to 0.
    r.Release();
    r.Unload();
    EXPECT_EQ(deleted, std::vector<std::string>{"Object"});
    EXPECT_EQ(r.GetChildCount(), 0u);
    EXPECT_EQ(child.GetRefCount(), 0);
    EXPECT_FALSE(manager.IsValidHandle(h)) << "the file went back to the cache";
    // The cache has forgotten the handle, but the entry has its own reference to the world, so the
    // pointer remains usable until the resource is destroyed.
    EXPECT_NE(r.GetFileAt(0).world, nullptr) << "the entry keeps its world until the resource goes";
}

// The created textures' sizes and levels, slot by slot (0: empty).
std::vector<uint32_t> Sizes(const CustomTexturePoolResource& pool)
{
    std::vector<uint32_t> out;
    for (size_t i = 0; i < CustomTexturePoolResource::kSlotCount; ++i) {
        const ZUN::ITexture* t = pool.GetTextureSlot(i);
        // Zero marks an empty slot, so one list of eight numbers shows both which set is present
        // and how large its textures are.
        out.push_back(t ? t->GetWidth() : 0);
    }
    return out;
}

// Slots 0 to 2 are the full set, 3 to 5 the half set, and 6 and 7 the two smaller textures. Asking
// for an empty slot of one set brings that set in and drops the other.
TEST(TexturePool, AFreshPoolHoldsTheFullSetAndSwitchesBetweenFullAndHalfSets)
{
    CustomTexturePoolResource pool(Id("CustomTexturePool"), nullptr);
    EXPECT_EQ(pool.GetTexture(0), nullptr) << "nothing before the pool is made";
    // The sizes land as 2048 in slots 0 to 2, 512 in slot 6 and 256 in slot 7. The half set stays
    // empty until it is asked for.
    ASSERT_TRUE(pool.Initialise(2048, 512, 256));
    EXPECT_EQ(Sizes(pool), (std::vector<uint32_t>{2048, 2048, 2048, 0, 0, 0, 512, 256}));
    // 2048 is 2 to the 11th, so halving down to one texel gives 12 levels; the same count gives 9
    // for 256 and 11 for 1024. Slot 1 has a single level.
    EXPECT_EQ(pool.GetTextureSlot(0)->GetLevels(), 12u) << "the whole chain";
    EXPECT_EQ(pool.GetTextureSlot(1)->GetLevels(), 1u);
    EXPECT_EQ(pool.GetTextureSlot(0)->GetUsage(), 7u);
    EXPECT_EQ(pool.GetTextureSlot(1)->GetUsage(), 6u);
    EXPECT_EQ(pool.GetTextureSlot(7)->GetLevels(), 9u);

    // Serials are compared instead of pointers because a texture made again may land at the
    // address of the old one.
    const uint32_t six = pool.GetTextureSlot(6)->GetSerial();
    const uint32_t zero = pool.GetTextureSlot(0)->GetSerial();
    ASSERT_TRUE(pool.Initialise(2048, 512, 256));
    EXPECT_EQ(pool.GetTextureSlot(0)->GetSerial(), zero) << "initialised once";
    EXPECT_EQ(pool.GetTexture(2), pool.GetTextureSlot(2)) << "a held slot is answered as it is";
    EXPECT_EQ(pool.GetTextureSlot(6)->GetSerial(), six);

    // Slot 4 is empty, so asking for it switches sets: 0 to 2 are emptied and all of 3 to 5 are
    // made at half of 2048, not just the one asked for.
    ZUN::ITexture* half = pool.GetTexture(4);
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(Sizes(pool), (std::vector<uint32_t>{0, 0, 0, 1024, 1024, 1024, 512, 256}));
    EXPECT_EQ(pool.GetTextureSlot(3)->GetLevels(), 11u);
    EXPECT_NE(pool.GetTextureSlot(6)->GetSerial(), six) << "the smaller textures are made again";

    ASSERT_NE(pool.GetTexture(0), nullptr);
    EXPECT_EQ(Sizes(pool), (std::vector<uint32_t>{2048, 2048, 2048, 0, 0, 0, 512, 256}));
    // The last slot is 7; an index past it gives null and switches nothing.
    EXPECT_EQ(pool.GetTexture(8), nullptr);

    CustomTexturePoolResource copy(pool);
    EXPECT_EQ(pool.GetTextureSlot(0)->GetRefCount(), 2) << "the copy holds its own references";
    // The slot list itself is emptied, so the count is 0 and not eight empty slots. The copy's
    // reference remains and keeps the texture alive at 1.
    pool.ReleaseContents();
    EXPECT_EQ(pool.GetSlotCount(), 0u);
    EXPECT_FALSE(pool.IsInitialised());
    EXPECT_EQ(copy.GetTextureSlot(0)->GetRefCount(), 1);
}

TEST(TexturePool, AFailedTextureLeavesThePoolUninitialisedWithWhatWasMade)
{
    // The filter is static and applies to textures made anywhere, so it is taken off again right
    // after the one call it is meant for.
    ZUN::ITexture::SetCreateFilter([](uint32_t, uint32_t width, uint32_t, uint32_t, uint32_t) { return width != 512; });
    CustomTexturePoolResource pool(Id("CustomTexturePool"), nullptr);
    const bool made = pool.Initialise(2048, 512, 256);
    ZUN::ITexture::SetCreateFilter(nullptr);
    EXPECT_FALSE(made);
    EXPECT_FALSE(pool.IsInitialised());
    // Creation stops at the first failure: slot 6 is refused for its 512, and slot 7 stays empty
    // although the filter would have let 256 through.
    EXPECT_EQ(Sizes(pool), (std::vector<uint32_t>{2048, 2048, 2048, 0, 0, 0, 0, 0}));
    // Since the failed try left the pool uninitialised, this call is not answered as already done
    // and fills all the slots of the full set.
    EXPECT_TRUE(pool.Initialise(2048, 512, 256)) << "it may be tried again";
    EXPECT_EQ(Sizes(pool), (std::vector<uint32_t>{2048, 2048, 2048, 0, 0, 0, 512, 256}));
}

// A manager that notes the files-only build it is asked for.
class NotingManager : public IGameGraphicResourceManager {
public:
    bool LoadFilesResource(const ResourceId& resource, const CObjectId& typeId, const ResourceParams& request) override
    {
        seen = resource;
        seenType = typeId;
        // The value is copied into a string of its own, so it can be compared after the call
        // whatever becomes of the request.
        seenKey = request.GetParam(CObjectId("CarId")).c_str();
        return answer;
    }
    ResourceId seen;
    CObjectId seenType;
    std::string seenKey;
    // Settable, so a test can see that the work passes on the target's answer and does not make up
    // its own.
    bool answer = true;
};

TEST(LoadFilesWorks, TheWorkBuildsThroughItsTargetAndAnswersItsResult)
{
    // The deleter goes through MemDeleteObject, as for the parts above, and also runs when an
    // assertion ends the test early.
    std::unique_ptr<WorkBase, void (*)(WorkBase*)> work(LoadFilesWork::Create(),
                                                        [](WorkBase* w) { MemDeleteObject(w); });
    ASSERT_NE(work, nullptr);
    // The id is written out as a number, so a change to it is noticed here.
    EXPECT_EQ(work->GetTypeId(), 0xEEC759015BD60F88ull);
    auto* files = static_cast<LoadFilesWork*>(work.get());
    EXPECT_TRUE(files->GetParams().resource.id.IsEmpty());
    EXPECT_EQ(files->GetParams().resource.instance, -1);
    EXPECT_TRUE(files->GetParams().typeId.IsEmpty());
    EXPECT_EQ(files->GetParams().request.GetParamCount(), 0u);
    EXPECT_EQ(files->GetTarget(), nullptr);
    EXPECT_FALSE(work->Run()) << "no target, nothing built";

    ResourceWorkParams params;
    // Instance 4 differs from the default -1, so a work that dropped the instance on the way would
    // be caught.
    params.resource = {CObjectId("Car12"), 4};
    params.typeId = Names::kCar;
    params.request.AddParam(Names::kCarId, "12");
    NotingManager target;
    // Until it is bound the work has no target and Run answers false; from here on Run passes the
    // resource, type and request to the target.
    files->Bind(&params, &target);
    EXPECT_TRUE(work->Run());
    EXPECT_EQ(target.seen.id, CObjectId("Car12"));
    EXPECT_EQ(target.seen.instance, 4);
    EXPECT_EQ(target.seenType, Names::kCar);
    EXPECT_EQ(target.seenKey, "12");
    // The second run uses the same binding, so the changed result can come only from the target's
    // answer.
    target.answer = false;
    EXPECT_FALSE(work->Run());
}

} // namespace
