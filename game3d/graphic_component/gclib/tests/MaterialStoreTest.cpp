// Material values a component buffers: written at the synchronisation point by the
// component's synchroniser, never before, and never without one.
#include <gtest/gtest.h>

#include "game3d/graphic_component/gclib/GraphicComponentInterface.h"
#include "game3d/graphic_component/gclib/GraphicConfigRecords.h"
#include "game3d/graphic_component/gclib/MaterialStore.h"
#include "libs/genericlib/Memory.h"
#include "platform/engine/ThreadManager.h"
#include <cstring>
#include <memory>

using GCLib::MaterialStore;
using ZUN::Material;
using ZUN::TRef;
using ZUN::Graphics::ParamSemantic;

namespace {

// Known ids of each kind: a colour (four floats), a float, two floats, a texture slot.
constexpr uint32_t kColour = 0x7B73FD5Eu;
constexpr uint32_t kFloat = 0x25B0F35Cu;
constexpr uint32_t kPair = 0x1468CBBCu;
constexpr uint32_t kTextureSlot = 0x221B895Du;

// The words of each parameter differ, apart from the textures, so a test can tell which word it
// read back. These numbers are the registered values that the reset and sync tests expect to see
// again.
TRef<Material> MakeMaterial()
{
    TRef<Material> m(new Material());
    const float colour[4] = {0.1f, 0.2f, 0.3f, 1.0f};
    const float one = 0.5f;
    const float pair[2] = {7.0f, 8.0f};
    m->AddParam(ParamSemantic::FromId(kColour), 16, colour);
    m->AddParam(ParamSemantic::FromId(kFloat), 4, &one);
    // Goes in through the unknown-parameter call, so the store has to handle both kinds of
    // parameter and Read has to try both.
    m->AddUnknownParam(ParamSemantic::FromId(kPair), 8, pair);
    m->AddResourceSlot(ParamSemantic::FromId(kTextureSlot));
    return m;
}

// Reads one float straight from the material, past the store, which is how the tests see whether a
// value was really written. Words beyond a short parameter read as 0, and -1 means the material
// has no such parameter, so don't use -1 as a test value.
float Read(const Material* m, uint32_t id, int word = 0)
{
    float values[4] = {};
    if (!m->GetParamRaw(ParamSemantic::FromId(id), values, 16) &&
        !m->GetUnknownParamRaw(ParamSemantic::FromId(id), values, 16))
        return -1.0f;
    return values[word];
}

// The thread manager belongs to the fixture and so outlives the stores declared in the test
// bodies. That matters because a synchroniser that was stopped can still be waiting in it for the
// next frame.
class MaterialStores : public ::testing::Test {
protected:
    void Sync() { m_threads.RunFrame(); }
    ZUN::CThreadManager m_threads;
};

// The kind tells what a parameter holds: 1, 2 and 4 are that many floats and 5 is a texture. An id
// outside the table, 0 included, gives -1.
TEST(MaterialStoreIds, SixtyFiveKnownIdsWithTheirKindsAndNoOthers)
{
    struct Case {
        uint32_t id;
        int32_t kind;
    };
    const Case cases[] = {{kColour, 4}, {kFloat, 1}, {kPair, 2}, {kTextureSlot, 5},
                          {0x0FD6C40Cu, 4}, {0x72DA0375u, 1}, {0x74D48C9Bu, 5}, {0x12345678u, -1}, {0u, -1}};
    for (const Case& c : cases) EXPECT_EQ(MaterialStore::GetParameterKind(c.id), c.kind) << std::hex << c.id;
}

// A material is identified by its pointer, and its index is its place in order of registration.
// Registering it again returns the first index.
TEST(MaterialStoreRegistration, OneEntryPerMaterialAndNullRegistersNothing)
{
    MaterialStore store;
    TRef<Material> a = MakeMaterial();
    TRef<Material> b = MakeMaterial();
    a->SetNameId(0xA);
    EXPECT_EQ(store.RegisterMaterial(nullptr), -1);
    EXPECT_EQ(store.RegisterMaterial(a.Get()), 0);
    EXPECT_EQ(store.RegisterMaterial(b.Get()), 1);
    EXPECT_EQ(store.RegisterMaterial(a.Get()), 0);
    EXPECT_EQ(store.GetMaterialCount(), 2u);
    EXPECT_EQ(store.FindMaterial(0xA), 0);
    EXPECT_EQ(store.FindMaterial(0xB), -1);
    // Material a was registered twice, yet releasing lowers its count by just one, so the second
    // registration took no reference.
    const int32_t refs = a->GetRefCount();
    store.ReleaseMaterials();
    EXPECT_EQ(a->GetRefCount(), refs - 1);
    EXPECT_EQ(store.GetMaterialCount(), 0u);
}

TEST(MaterialStoreRegistration, AnObjectsMeshesRegisterTheirMaterialsInOrder)
{
    MaterialStore store;
    TRef<Material> a = MakeMaterial();
    TRef<Material> b = MakeMaterial();
    TRef<Material> other = MakeMaterial();
    TRef<ZUN::CObject3d> object(new ZUN::CObject3d());
    // The order is b, a, b on purpose. Indices follow the first appearance, so b gets 0 and a gets
    // 1, and the repeated b adds no entry.
    object->AddMesh(new ZUN::CMesh(b.Get()));
    object->AddMesh(new ZUN::CMesh(a.Get()));
    object->AddMesh(new ZUN::CMesh(b.Get()));
    store.RegisterObjectMaterials(object.Get());
    EXPECT_EQ(store.GetMaterialCount(), 2u);
    EXPECT_EQ(store.GetMaterial(0), b.Get());
    // Added after registration. Collecting looks materials up without registering them, so this
    // mesh gives -1 and the list still has one index per mesh: 0, 1, 0, -1.
    object->AddMesh(new ZUN::CMesh(other.Get()));
    std::vector<int32_t> indices;
    store.CollectObjectMaterials(object.Get(), &indices);
    EXPECT_EQ(indices, (std::vector<int32_t>{0, 1, 0, -1}));
}

// A value passes through three places: the record's stored value, the pending value waiting for
// the sync, and the material itself. The steps below check each in turn.
TEST_F(MaterialStores, ValuesReachTheMaterialOnlyAtTheSynchronisationPoint)
{
    MaterialStore store;
    TRef<Material> m = MakeMaterial();
    const int32_t index = store.RegisterMaterial(m.Get());
    store.StartSync(&m_threads);
    store.PostSync();
    store.PostSync(); // posted once
    EXPECT_EQ(m_threads.GetSyncCount(), 1u);
    // With no value given, the new record takes the material's current one, so its third word is
    // 0.3.
    const MaterialStore::Handle colour = store.FindOrAddParameter(index, kColour, nullptr, false);
    ASSERT_TRUE(colour.IsValid());
    EXPECT_FLOAT_EQ(store.GetStoredValue(colour)->GetFloat(2), 0.3f);
    store.SetParameterValue(colour, MaterialStore::Value::Float4(1, 1, 1, 0.25f));
    // The material still has its old alpha of 1.0 while 0.25 is already pending. Code that reads
    // the material before the sync sees the old value.
    EXPECT_FLOAT_EQ(Read(m.Get(), kColour, 3), 1.0f);
    EXPECT_FLOAT_EQ(store.GetPendingValue(colour)->GetFloat(3), 0.25f);
    Sync();
    EXPECT_FLOAT_EQ(Read(m.Get(), kColour, 3), 0.25f);
    // All four words are written, not just the changed alpha: the first goes from 0.1 to 1.0.
    EXPECT_FLOAT_EQ(Read(m.Get(), kColour, 0), 1.0f);
    // The material's own value is what GetParameterValue reads.
    MaterialStore::Value now;
    ASSERT_TRUE(store.GetParameterValue(index, kColour, &now));
    EXPECT_FLOAT_EQ(now.GetFloat(3), 0.25f);
    // Ends the synchroniser while both the store and the thread manager are alive.
    store.StopSync();
}

TEST_F(MaterialStores, WithoutASynchroniserNothingIsWritten)
{
    MaterialStore store;
    TRef<Material> m = MakeMaterial();
    const int32_t index = store.RegisterMaterial(m.Get());
    const MaterialStore::Handle h = store.FindOrAddParameter(index, kFloat, nullptr, false);
    store.SetParameterValue(h, MaterialStore::Value::Float(9.0f));
    // With no synchroniser the new value isn't even kept as pending, so the 0.5 taken from the
    // material is still there.
    EXPECT_FLOAT_EQ(store.GetPendingValue(h)->GetFloat(0), 0.5f);
    // Starting one later doesn't bring the lost value back. StartSync has to come before
    // SetParameterValue if the change is to count.
    store.StartSync(&m_threads);
    store.PostSync();
    Sync();
    EXPECT_FLOAT_EQ(Read(m.Get(), kFloat), 0.5f);
    store.StopSync();
}

TEST_F(MaterialStores, ResetAndASyncRestoreTheRegisteredValues)
{
    MaterialStore store;
    TRef<Material> m = MakeMaterial();
    const int32_t index = store.RegisterMaterial(m.Get());
    store.StartSync(&m_threads);
    store.PostSync();
    const MaterialStore::Handle f = store.FindOrAddParameter(index, kFloat, nullptr, false);
    const MaterialStore::Handle pair = store.FindOrAddParameter(index, kPair, nullptr, false);
    ASSERT_TRUE(pair.IsValid());
    // Filled by hand: the kind has to be set along with the words, and two floats take 8 bytes.
    MaterialStore::Value two;
    two.kind = MaterialStore::kValueFloat2;
    const float p[2] = {1.5f, 2.5f};
    std::memcpy(two.words, p, 8);
    store.SetParameterValue(f, MaterialStore::Value::Float(3.0f));
    store.SetParameterValue(pair, two);
    Sync();
    EXPECT_FLOAT_EQ(Read(m.Get(), kFloat), 3.0f);
    EXPECT_FLOAT_EQ(Read(m.Get(), kPair, 1), 2.5f);
    // Takes effect at the next sync like any other change, and puts back what the material held at
    // registration: 0.5 for the float, 7 and 8 for the pair.
    store.ResetMaterials();
    Sync();
    EXPECT_FLOAT_EQ(Read(m.Get(), kFloat), 0.5f);
    EXPECT_FLOAT_EQ(Read(m.Get(), kPair, 0), 7.0f);
    EXPECT_FLOAT_EQ(Read(m.Get(), kPair, 1), 8.0f);
    store.StopSync();
}

TEST_F(MaterialStores, UnknownIdsAndUndeclaredParametersAreNotBuffered)
{
    MaterialStore store;
    TRef<Material> m = MakeMaterial();
    const int32_t index = store.RegisterMaterial(m.Get());
    store.StartSync(&m_threads);
    store.PostSync();
    EXPECT_FALSE(store.FindOrAddParameter(index, 0x12345678u, nullptr, false).IsValid());
    // One material is registered, so index 5 is out of range and must give an invalid handle.
    EXPECT_FALSE(store.FindOrAddParameter(5, kFloat, nullptr, false).IsValid());
    // Known to the store, absent from this material: recorded, never applied.
    const uint32_t absent = 0x26B958FCu;
    const MaterialStore::Handle h = store.FindOrAddParameter(index, absent, nullptr, false);
    ASSERT_TRUE(h.IsValid());
    store.SetParameterValue(h, MaterialStore::Value::Float(1.0f));
    Sync();
    // Writing to a parameter the material lacks must not create it there.
    EXPECT_FALSE(m->HasParam(ParamSemantic::FromId(absent)));
    // HasParameter answers for the material and not for the store's records; a record for this id
    // exists by now and the answer is still false.
    EXPECT_FALSE(store.HasParameter(index, absent));
    EXPECT_TRUE(store.HasParameter(index, kFloat));
    store.StopSync();
}

// The last argument decides only what happens to a record that already exists. With false the
// given value is ignored and 2 stays; with true 4 replaces it. In both cases the existing record
// is used.
TEST(MaterialStoreParameters, OverwriteReplacesTheStoredValueOfAnExistingRecord)
{
    MaterialStore store;
    TRef<Material> m = MakeMaterial();
    const int32_t index = store.RegisterMaterial(m.Get());
    const MaterialStore::Value given = MaterialStore::Value::Float(2.0f);
    const MaterialStore::Handle first = store.FindOrAddParameter(index, kFloat, &given, true);
    EXPECT_FLOAT_EQ(store.FindParameterValue(index, kFloat)->GetFloat(0), 2.0f);
    const MaterialStore::Value later = MaterialStore::Value::Float(4.0f);
    const MaterialStore::Handle again = store.FindOrAddParameter(index, kFloat, &later, false);
    EXPECT_EQ(again.record, first.record);
    EXPECT_FLOAT_EQ(store.FindParameterValue(index, kFloat)->GetFloat(0), 2.0f);
    store.FindOrAddParameter(index, kFloat, &later, true);
    EXPECT_FLOAT_EQ(store.FindParameterValue(index, kFloat)->GetFloat(0), 4.0f);
    // The material has a colour, but no record was made for it. This lookup searches the records
    // only and adds none.
    EXPECT_EQ(store.FindParameterValue(index, kColour), nullptr);
}

// Textures bypass the buffering used for values: there is no synchroniser here, and the material
// holds the texture as soon as SetTexture returns.
TEST(MaterialStoreTextures, TexturesAreSetAtOnceAndReadAsTextures)
{
    MaterialStore store;
    TRef<Material> m = MakeMaterial();
    const int32_t index = store.RegisterMaterial(m.Get());
    TRef<ZUN::CRenderObject> texture(new ZUN::CRenderObject());
    EXPECT_TRUE(store.HasResource(index, kTextureSlot));
    EXPECT_TRUE(store.SetTexture(index, kTextureSlot, texture.Get()));
    EXPECT_EQ(m->GetResource(ParamSemantic::FromId(kTextureSlot)), texture.Get());
    ZUN::Object* read = nullptr;
    EXPECT_TRUE(store.GetTexture(index, kTextureSlot, &read));
    EXPECT_EQ(read, texture.Get());
    // Not a texture slot: nothing is written.
    read = nullptr;
    // The float exists on the material, so the refusal comes from its kind. Resetting the pointer
    // first makes any write to it visible.
    EXPECT_FALSE(store.GetTexture(index, kFloat, &read));
    EXPECT_EQ(read, nullptr);
}

// A material whose effect names its maps ("DiffuseMap", ...) takes a vehicle texture slot it
// lacks in its map of the same role; a slot of no such role, or a map it lacks, takes nothing.
TEST(MaterialStoreTextures, AVehicleSlotTheMaterialLacksGoesToItsNamedMapOfTheSameRole)
{
    using namespace ZUN::Graphics;
    const struct {
        uint32_t slot;
        ParamSemantic map; // the material's map; zero: the texture lands nowhere
    } cases[] = {
        {GCLib::eLAYERTEXTURE0, kSemanticDiffuseMap},
        {GCLib::eNORMALMAP, kSemanticNormalMap},
        {GCLib::eSPECULARMAP, kSemanticSpecularMap},
        {GCLib::eENVCUBEMAP, kSemanticEnvironmentMap},
        {GCLib::eVEHICLEDAMAGEMASKSTEXTURE, ParamSemantic()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.slot);
        // A new store and material for each row, so a texture left by one case can't be taken for
        // the result of the next.
        MaterialStore store;
        TRef<Material> m(new Material());
        // All four maps are present, so a slot sent to the wrong role would find a place to land
        // and be caught.
        for (ParamSemantic map : {kSemanticDiffuseMap, kSemanticNormalMap, kSemanticSpecularMap, kSemanticEnvironmentMap})
            m->AddResourceSlot(map);
        const int32_t index = store.RegisterMaterial(m.Get());
        TRef<ZUN::CRenderObject> texture(new ZUN::CRenderObject());
        // A zero map id marks a slot with no matching role, for which SetTexture must return
        // false.
        EXPECT_EQ(store.SetTexture(index, c.slot, texture.Get()), c.map.GetId() != 0);
        if (c.map.GetId() != 0) EXPECT_EQ(m->GetResource(c.map), texture.Get());
        // Guards against the diffuse map being used as a catch-all: whatever belongs elsewhere, or
        // nowhere, must leave it empty.
        if (c.map != kSemanticDiffuseMap) EXPECT_EQ(m->GetResource(kSemanticDiffuseMap), nullptr);
    }
    // A material without the named map takes nothing.
    MaterialStore store;
    TRef<Material> bare(new Material());
    const int32_t index = store.RegisterMaterial(bare.Get());
    TRef<ZUN::CRenderObject> texture(new ZUN::CRenderObject());
    EXPECT_FALSE(store.SetTexture(index, GCLib::eLAYERTEXTURE0, texture.Get()));
}

// The store can be destroyed while its synchroniser is still listed with the thread manager. The
// synchroniser then ends itself at the next frame and must not reach into the store, which is gone
// by that time.
TEST_F(MaterialStores, AStoppedSynchroniserFinishesAtTheNextSync)
{
    auto store = std::make_unique<MaterialStore>();
    TRef<Material> m = MakeMaterial();
    store->RegisterMaterial(m.Get());
    store->StartSync(&m_threads);
    store->PostSync();
    EXPECT_EQ(m_threads.GetSyncCount(), 1u);
    // Held by a pointer so that it can be destroyed here, ahead of the sync and of the material.
    store.reset();
    Sync();
    EXPECT_EQ(m_threads.GetSyncCount(), 0u);
    // Made but never posted: the store frees it itself.
    MaterialStore unposted;
    // StartSync only creates the synchroniser; PostSync hands it to the thread manager. Without
    // that second step no frame would ever finish it.
    unposted.StartSync(&m_threads);
    EXPECT_TRUE(unposted.HasSynchronizer());
    unposted.StopSync();
    EXPECT_FALSE(unposted.HasSynchronizer());
}

// Counts deletions through a pointer to the test's own counter, since the object can't be asked
// once it is gone.
struct CountedComponent : GCLib::GraphicComponentInterface {
    explicit CountedComponent(int* deleted) : m_pDeleted(deleted) {}
    ~CountedComponent() override { ++*m_pDeleted; }
    int* m_pDeleted;
};

TEST_F(MaterialStores, AReleasedComponentIsDeletedAtTheSynchronisationPoint)
{
    int deleted = 0;
    using Sync = GCLib::GraphicComponentInterface::GCDeleteThreadSync;
    // Within this test Sync is the type declared above and hides the fixture's function of that
    // name, so the hooks are run on m_threads directly.
    m_threads.Add(MemNew<Sync>(MemNew<CountedComponent>(&deleted)));
    // The hooks are run one stage at a time to fix the moment of deletion: the component must
    // survive the first and be gone after the third.
    m_threads.RunFirstHooks();
    EXPECT_EQ(deleted, 0);
    m_threads.RunThirdHooks();
    EXPECT_EQ(deleted, 1);
    // The synchroniser leaves the list once its work is done.
    EXPECT_EQ(m_threads.GetSyncCount(), 0u);
    // One naming no component stays and deletes nothing.
    m_threads.Add(MemNew<Sync>(nullptr));
    m_threads.RunFrame();
    EXPECT_EQ(m_threads.GetSyncCount(), 1u);
}

} // namespace
