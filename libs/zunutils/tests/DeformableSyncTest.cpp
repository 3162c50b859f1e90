// The deformable objects reach the engine at the world's synchronisation step: plain objects
// through their local matrix and materials, instances of instancing models through both of
// the model's instance buffers in turn, with the shadow copy refreshed.
#include <gtest/gtest.h>

#include "libs/genericlib/ObjectId.h"
#include "libs/zunutils/DeformableCollidableController.h"
#include "libs/zunutils/DeformableCollidableObj3d.h"
#include "libs/zunutils/DeformableCollidableObj3dManager.h"
#include "platform/render/Effect.h"
#include "platform/render/InstancingLODModel3d.h"
#include "platform/render/LODModel3d.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/ShadowInstanceBufferController.h"

namespace {

using Deformable = CDeformableCollidableObj3d;

// Gives a matrix with uniform scale and no rotation, whose translation can be read back from row
// 3.
ZUN::GMatrix Placed(float x, float y, float z, float scale = 1.0f)
{
    ZUN::GMatrix m;
    m.MakeTransformation(ZUN::GVector3{scale, scale, scale}, ZUN::GQuaternion::IDENTITY, ZUN::GVector3{x, y, z});
    return m;
}

// An instancing model of `count` instances whose entries carry `format`, persistent ids
// 100, 101 ... and translations (i, 0, 0).
struct InstancedModel {
    ZUN::TRef<ZUN::CInstancingLODModel3d> model{new ZUN::CInstancingLODModel3d()};

    InstancedModel(uint32_t count, uint32_t format)
    {
        model->SetUniqueId(77);
        model->AddMesh(ZUN::TRef<ZUN::CMesh>(new ZUN::CMesh()).Get());
        // Both buffers are filled alike, so a later difference between them shows which one a
        // synchronisation wrote.
        for (bool previous : {false, true}) {
            ZUN::CInstanceBuffer* b = model->GetInstanceBuffer(previous);
            b->SetFormat(format);
            b->GetEntries().resize(count);
            for (uint32_t i = 0; i < count; ++i) {
                // The id is the start index plus 100, which lets a test tell an instance's
                // identity from its present place in the buffer.
                b->GetEntries()[i].instanceId = int32_t(100 + i);
                b->GetEntries()[i].translation = ZUN::GVector3{float(i), 0.0f, 0.0f};
            }
        }
    }
    ZUN::CInstanceBuffer& Current() { return *model->GetInstanceBuffer(false); }
    ZUN::CInstanceBuffer& Previous() { return *model->GetInstanceBuffer(true); }
};

// Looks a record up by instance index, so the tests do not depend on the order in which the
// manager stores its records. Gives null when no record has that index.
Deformable* RecordOf(CDeformableCollidableObj3dManager& manager, int32_t instanceIndex)
{
    for (size_t i = 0; i < manager.GetSize(); ++i)
        if (manager.GetAt(i)->GetInstanceIndex() == instanceIndex) return manager.GetAt(i);
    return nullptr;
}

} // namespace

TEST(DeformableSync, InstancesAreReadFromTheModelsBuffer)
{
    const uint32_t format = ZUN::InstanceData::kTranslation | ZUN::InstanceData::kInstanceId;
    InstancedModel m(4, format);
    // Changed before the model is added, and in the current buffer alone. The values read back
    // below therefore show which buffer the records are built from.
    m.Current().GetEntries()[2].translation = ZUN::GVector3{5.0f, 6.0f, 7.0f};
    CDeformableCollidableObj3dManager manager;
    EXPECT_EQ(manager.AddModel(m.model.Get()), 4u);
    EXPECT_FALSE(m.Current().IsLocked()) << "read under one lock, let go after";
    // Reading must take the read lock, so building the records does not claim the buffer for
    // writing.
    EXPECT_EQ(m.Current().GetLastLockMode(), ZUN::CInstanceBuffer::kLockRead);
    Deformable* third = RecordOf(manager, 2);
    ASSERT_NE(third, nullptr);
    EXPECT_TRUE(third->IsInstanced());
    EXPECT_EQ(third->GetInstanceId(), 102);
    // The capability follows the buffer's format bit by bit: translation and persistent id here,
    // with no rotation, scale or morph bits.
    EXPECT_EQ(third->GetCapability(), Deformable::kTranslation | Deformable::kPersistentInstanceId);
    EXPECT_EQ(third->GetMatrix().m[3][0], 5.0f);
    EXPECT_EQ(third->GetMatrix().m[3][2], 7.0f);
    EXPECT_EQ(third->GetObject(), m.model.Get());

    // Other classes: a LOD model gets one record from the object, a plain object none.
    ZUN::TRef<ZUN::CLODModel3d> lod(new ZUN::CLODModel3d());
    // The result is the number of records made: four for the four instances above, one for a LOD
    // model as a whole, and zero for a class the manager does not take.
    EXPECT_EQ(manager.AddModel(lod.Get()), 1u);
    ZUN::TRef<ZUN::CObject3d> plain(new ZUN::CObject3d());
    EXPECT_EQ(manager.AddModel(plain.Get()), 0u);
    manager.Clear();
}

// A changed instance is written into the current buffer at one step, the previous one at the
// next, then leaves the queue; the shadow copy follows each write.
TEST(DeformableSync, AnInstanceChangeReachesBothBuffersThenLeavesTheQueue)
{
    const uint32_t format = ZUN::InstanceData::kTranslation;
    InstancedModel m(3, format);
    ZUN::TRef<ZUN::CShadowInstanceBufferController> shadow(new ZUN::CShadowInstanceBufferController());
    // The shadow controller is attached before the first synchronisation, so that the first write
    // already has a copy to refresh.
    m.model->AddController(shadow.Get());
    CDeformableCollidableObj3dManager manager;
    ASSERT_EQ(manager.AddModel(m.model.Get()), 3u);
    Deformable* record = RecordOf(manager, 1);
    ASSERT_NE(record, nullptr);
    record->SetMatrix(Placed(9.0f, 8.0f, 7.0f));
    EXPECT_EQ(manager.GetFirstWorkList().Count(), 1u);

    // Both references are bound before any swap, so the names stay with the buffers themselves.
    // After the swap below, `other` is the model's current buffer.
    ZUN::CInstanceBuffer& written = m.Current();
    ZUN::CInstanceBuffer& other = m.Previous();
    manager.Synchronize(nullptr);
    EXPECT_EQ(written.GetEntries()[1].translation.x, 9.0f);
    EXPECT_EQ(written.GetEntries()[1].translation.y, 8.0f);
    // Entry 1 still has its starting translation of x = 1, because one step writes just the buffer
    // that is current at that time.
    EXPECT_EQ(other.GetEntries()[1].translation.x, 1.0f) << "the second buffer waits for the next step";
    EXPECT_EQ(written.GetEntries()[0].translation.x, 0.0f) << "other instances untouched";
    EXPECT_FALSE(written.IsLocked());
    // One write step gives one swap of the shadow copy, and the copy covers all three instances,
    // not just the changed one.
    EXPECT_EQ(shadow->GetSwapCount(), 1u);
    ASSERT_EQ(shadow->GetBuffer().GetVertexCount(), 3u);
    EXPECT_EQ(shadow->GetBuffer().GetEntries()[1].translation.x, 9.0f);
    // The record has to stay queued here. If it left after the first write, the other buffer would
    // show the old place again as soon as the engine swapped.
    EXPECT_EQ(manager.GetFirstWorkList().Count(), 1u) << "queued again for the other buffer";
    EXPECT_EQ(manager.GetThirdWorkList().Count(), 1u);

    // The engine swaps its buffers between frames.
    m.model->SwapInstanceBuffers();
    // The second step finds the other buffer current and writes the same matrix there. With both
    // buffers equal the pending bits are cleared and the record is done.
    manager.Synchronize(nullptr);
    EXPECT_EQ(other.GetEntries()[1].translation.x, 9.0f);
    EXPECT_EQ(manager.GetFirstWorkList().Count(), 0u) << "both written: the record leaves the queue";
    EXPECT_EQ(record->GetPending(), 0u);
    m.model->SwapInstanceBuffers();
    // Adding both lock counts makes the check independent of which buffer is current after the
    // swap.
    const uint32_t locks = written.GetLockCount() + other.GetLockCount();
    manager.Synchronize(nullptr);
    EXPECT_EQ(written.GetLockCount() + other.GetLockCount(), locks) << "nothing changed, nothing locked";
    // Run with nothing queued and with null arguments; no result is checked, the call just has to
    // return.
    manager.PrepareInstancingModels(nullptr, nullptr);
    manager.Clear();
}

// Instances moved inside the buffer are found again by their persistent id.
TEST(DeformableSync, AMovedInstanceIsWrittenAtItsNewIndex)
{
    const uint32_t format = ZUN::InstanceData::kTranslation | ZUN::InstanceData::kInstanceId;
    InstancedModel m(4, format);
    CDeformableCollidableObj3dManager manager;
    ASSERT_EQ(manager.AddModel(m.model.Get()), 4u);
    Deformable* record = RecordOf(manager, 1); // id 101
    ASSERT_NE(record, nullptr);
    // After the swap id 101 sits at index 3 and id 103, with x = 3, at index 1. The record still
    // believes it is at index 1.
    std::swap(m.Current().GetEntries()[1], m.Current().GetEntries()[3]);
    record->SetMatrix(Placed(-4.0f, 0.0f, 0.0f));
    manager.Synchronize(nullptr);
    // The step searches for id 101 and corrects the record's index before writing. Writing at the
    // old index would have moved instance 103 to x = -4.
    EXPECT_EQ(record->GetInstanceIndex(), 3);
    EXPECT_EQ(m.Current().GetEntries()[3].instanceId, 101);
    EXPECT_EQ(m.Current().GetEntries()[3].translation.x, -4.0f);
    EXPECT_EQ(m.Current().GetEntries()[1].translation.x, 3.0f) << "the instance now at 1 keeps its place";
    manager.Clear();
}

// A model removed in the frame it was hit: its queued change is dropped, not written.
TEST(DeformableSync, RemovingAModelDropsItsQueuedChange)
{
    // The format has no persistent ids here, so the records are tied to their instances by index
    // alone.
    InstancedModel m(2, ZUN::InstanceData::kTranslation);
    CDeformableCollidableObj3dManager manager;
    ASSERT_EQ(manager.AddModel(m.model.Get()), 2u);
    // Queues a change first, so that the removal meets a record that is still waiting in the work
    // list.
    RecordOf(manager, 0)->SetMatrix(Placed(50.0f, 0.0f, 0.0f));
    manager.RemoveModel(m.model.Get());
    EXPECT_EQ(manager.GetSize(), 0u);
    // The step after the removal must cope with the dropped record: entry 0 keeps its x of 0
    // rather than 50, and both the work list and the list of pending removals end up empty.
    manager.Synchronize(nullptr);
    EXPECT_EQ(m.Current().GetEntries()[0].translation.x, 0.0f);
    EXPECT_EQ(manager.GetFirstWorkList().Count(), 0u);
    EXPECT_EQ(manager.GetPendingRemovals().Count(), 0u);
}

// Plain objects: the matrix reaches the object, morph weights and points its materials.
TEST(DeformableSync, PlainObjectsGetTheirMatrixAndMorphParameters)
{
    auto* effect = new ZUN::CEffect("Morph.fx");
    effect->AddParameterName("g_vMorphPoint");
    ZUN::TRef<ZUN::CEffect> effectRef(effect);
    ZUN::TRef<ZUN::Material> material(new ZUN::Material());
    material->SetEffect(effect);
    // The semantics are used twice: to make room for the parameters in the material, and later to
    // read back what the synchronisation wrote.
    const ZUN::Graphics::ParamSemantic points("g_vMorphPoint"), weights("g_vMeshDeformationWeigth1");
    // 144 bytes are nine vectors of 16 bytes, one for each morph point, which matches the array
    // read back below. The weights take a single vector.
    ASSERT_TRUE(material->AddParam(points, 144));
    ASSERT_TRUE(material->AddParam(weights, 16));
    ZUN::TRef<ZUN::CLODModel3d> object(new ZUN::CLODModel3d());
    object->AddMesh(ZUN::TRef<ZUN::CMesh>(new ZUN::CMesh(material.Get())).Get());
    object->SetUniqueId(5);
    CDeformableCollidableObj3dManager manager;
    ASSERT_EQ(manager.AddModel(object.Get()), 1u);
    Deformable* record = manager.GetAt(0);
    ASSERT_EQ(record->GetMorphKind(), 1);

    EXPECT_TRUE(manager.SetMatrixById(5, Placed(1.0f, 2.0f, 3.0f)));
    // No object with id 6 was added, so the call reports false and changes nothing that is checked
    // later.
    EXPECT_FALSE(manager.SetMatrixById(6, Placed(0.0f, 0.0f, 0.0f)));
    // Adds the transform bits to whatever the morph kind left in the capability and marks them
    // pending. The matrix set by id above is then written in the same step as the morph values.
    record->SetCapability(record->GetCapability() | Deformable::kWholeTransform);
    record->Invalidate(Deformable::kWholeTransform);
    // A radius of 2 must come out as 1 / (2 * 2) = 0.25 in the fourth component of the first
    // vector written.
    record->AddMorphPoint(ZUN::GVector3{0.5f, 0.0f, 0.0f}, 2.0f, 0.25f);
    record->SetMorphWeights(ZUN::GVector4{0.5f, 0.0f, 0.0f, 0.0f}, ZUN::GVector4{}, ZUN::GVector4{});
    manager.Synchronize(nullptr);
    EXPECT_EQ(object->GetLocalMatrix().m[3][1], 2.0f);
    // Zeroed first, so the value checked below can only come from the material.
    ZUN::GVector4 written[9] = {};
    ASSERT_TRUE(material->GetParamRaw(points, written, sizeof(written)));
    EXPECT_NEAR(written[0].w, 0.25f, 1e-6f) << "1 / r squared of the impact";
    ZUN::GVector4 w1;
    ASSERT_TRUE(material->GetParamRaw(weights, &w1, sizeof(w1)));
    EXPECT_EQ(w1.x, 0.5f);
    EXPECT_EQ(record->GetPending(), 0u);
    // A plain object has no second buffer to catch up, so unlike an instance its record leaves the
    // queue after one step.
    EXPECT_EQ(manager.GetFirstWorkList().Count(), 0u) << "a plain record is written once";
    manager.Clear();
}

// The instance's morph weights go to its entry; a format without them turns morphing off.
TEST(DeformableSync, InstanceMorphWeightsFollowTheFormat)
{
    // Runs the same model twice; the one difference is whether its entries have room for morph
    // weights.
    for (bool withWeights : {true, false}) {
        const uint32_t format = ZUN::InstanceData::kTranslation | (withWeights ? ZUN::InstanceData::kMorphWeights : 0u);
        InstancedModel m(2, format);
        auto* effect = new ZUN::CEffect("Morph.fx");
        effect->AddParameterName("g_vMeshAxisX");
        ZUN::TRef<ZUN::CEffect> effectRef(effect);
        ZUN::TRef<ZUN::Material> material(new ZUN::Material());
        material->SetEffect(effect);
        // The mesh with the morph effect must be in place before the model is added, since the
        // records take their morph kind from the effects they find at that moment.
        m.model->SetMesh(0, ZUN::TRef<ZUN::CMesh>(new ZUN::CMesh(material.Get())).Get());
        CDeformableCollidableObj3dManager manager;
        ASSERT_EQ(manager.AddModel(m.model.Get()), 2u);
        Deformable* record = RecordOf(manager, 1);
        // The effect alone would give kind 0. Without weights in the format there is nowhere to
        // write them per instance, so the kind falls back to -1.
        EXPECT_EQ(record->GetMorphKind(), withWeights ? 0 : -1);
        record->SetMorphWeights(ZUN::GVector4{0.75f, 0.0f, 0.0f, 0.0f}, ZUN::GVector4{0.0f, 0.5f, 0.0f, 0.0f},
                                ZUN::GVector4{});
        manager.Synchronize(nullptr);
        // Weights set on a record without morphing are ignored, and the entry keeps its zeros.
        EXPECT_EQ(m.Current().GetEntries()[1].morphWeights[0].x, withWeights ? 0.75f : 0.0f);
        EXPECT_EQ(m.Current().GetEntries()[1].morphWeights[1].y, withWeights ? 0.5f : 0.0f);
        manager.Clear();
    }
}

// The controller links the object to its record: a second look-up reuses the record, the
// graphics read its matrix, and the record's end takes the controller off the object.
TEST(DeformableSync, TheControllerLinksTheObjectToItsRecord)
{
    ZUN::TRef<ZUN::CLODModel3d> object(new ZUN::CLODModel3d());
    // Two managers share one object here, to show that the record belongs to the object and is
    // kept alive by whoever holds it.
    CDeformableCollidableObj3dManager first, second;
    ASSERT_EQ(first.AddModel(object.Get()), 1u);
    Deformable* record = first.GetAt(0);
    DeformableCollidableController* link = DeformableCollidableController::Find(object.Get());
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->GetRecord(), record);
    record->SetMatrix(Placed(3.0f, 0.0f, 0.0f));
    // The controller reads the record directly: the new matrix is visible although no
    // synchronisation has run.
    EXPECT_EQ(link->GetMatrix().m[3][0], 3.0f);
    // The second manager finds the controller on the object and takes its record. A fresh record
    // would start without the matrix and morph state gathered so far.
    ASSERT_EQ(second.AddModel(object.Get()), 1u);
    EXPECT_EQ(second.GetAt(0), record) << "the same record, bends and all";
    // Clearing one manager gives up just its own hold on the record. The controller goes when the
    // last holder lets go, which is the second manager below.
    first.Clear();
    EXPECT_NE(DeformableCollidableController::Find(object.Get()), nullptr) << "still held by the second manager";
    second.Clear();
    EXPECT_EQ(DeformableCollidableController::Find(object.Get()), nullptr) << "gone with the record";
}

// Joints go through the slot table; the box axes of kind 0 and a collision shape's box.
TEST(DeformableSync, JointsFollowTheirSlotsAndTheBoxGivesTheAxes)
{
    // Builds a material whose effect declares one parameter and which has room for its bytes.
    // Without that room there would be nothing to read back after a write.
    auto material = [](const char* parameter, uint32_t bytes) {
        auto* effect = new ZUN::CEffect("Morph.fx");
        effect->AddParameterName(parameter);
        ZUN::TRef<ZUN::CEffect> effectRef(effect);
        ZUN::TRef<ZUN::Material> m(new ZUN::Material());
        m->SetEffect(effect);
        m->AddParam(ZUN::Graphics::ParamSemantic(parameter), bytes);
        return m;
    };
    // 1024 bytes are 64 joints of 16 bytes, so slot 63 in the table below is the last one that
    // fits.
    ZUN::TRef<ZUN::Material> joints = material("g_vMorphJoints", 1024);
    ZUN::TRef<ZUN::CObject3d> skinned(new ZUN::CObject3d());
    skinned->AddMesh(ZUN::TRef<ZUN::CMesh>(new ZUN::CMesh(joints.Get())).Get());
    ZUN::TRef<Deformable> record(Deformable::CreateFromObject(skinned.Get(), -1));
    ASSERT_EQ(record->GetMorphKind(), 3);
    // Entry i of the table is the slot that joint i goes to: the first joint to slot 5, the second
    // to slot 0 and the third to slot 63.
    const int32_t order[3] = {5, 0, 63};
    record->SetJointOrder(order, 3);
    const ZUN::GVector4 given[3] = {{1, 0, 0, 0}, {2, 0, 0, 0}, {3, 0, 0, 0}};
    // The parameter bit must be in the capability, or invalidating it below would leave nothing
    // pending.
    record->SetCapability(record->GetCapability() | Deformable::kMorphParameters);
    record->SetJoints(given, 3);
    CDeformableCollidableObj3dManager manager;
    // This record was created directly rather than by a manager, so it is added and given its
    // owner by hand. The joints were set before there was an owner to queue on, which is why the
    // record is invalidated afterwards.
    manager.Add(record.Get());
    record->SetOwner(&manager);
    record->Invalidate(Deformable::kMorphParameters);
    manager.Synchronize(nullptr);
    ZUN::GVector4 written[64];
    ASSERT_TRUE(joints->GetParamRaw(ZUN::Graphics::ParamSemantic("g_vMorphJoints"), written, sizeof(written)));
    EXPECT_EQ(written[5].x, 1.0f);
    EXPECT_EQ(written[0].x, 2.0f);
    EXPECT_EQ(written[63].x, 3.0f);
    manager.Clear();

    ZUN::TRef<ZUN::Material> box = material("g_vMeshAxisX", 16);
    ZUN::TRef<ZUN::CObject3d> fence(new ZUN::CObject3d());
    ZUN::TRef<ZUN::CMesh> mesh(new ZUN::CMesh(box.Get()));
    // The box runs from 0 to 10 along x, so the fourth component expected below is 1 / 10 = 0.1.
    mesh->SetLocalBoundingBoxSingleInstance(ZUN::GBox{{0, 0, 0}, {10, 1, 1}});
    fence->AddMesh(mesh.Get());
    // Creating the record is enough to write the axis into the material; no synchronisation runs
    // before it is read back.
    ZUN::TRef<Deformable> bent(Deformable::CreateFromObject(fence.Get(), -1));
    ZUN::GBox b;
    ASSERT_TRUE(bent->GetBoundingBox(&b));
    EXPECT_EQ(b.max.x, 10.0f);
    ZUN::GVector4 axis;
    ASSERT_TRUE(box->GetParamRaw(ZUN::Graphics::ParamSemantic("g_vMeshAxisX"), &axis, sizeof(axis)));
    EXPECT_EQ(axis.x, 1.0f);
    EXPECT_FLOAT_EQ(axis.w, 0.1f) << "one over the box's width";

    // A child named "COLLISIONSHAPE" gives the box instead.
    ZUN::TRef<ZUN::CObject3d> shape(new ZUN::CObject3d());
    // The child is recognised by the 64-bit id made from its name, so the test has to set the id
    // in the same way.
    shape->SetId(ZUN::CObjectId("COLLISIONSHAPE").Get64());
    ZUN::TRef<ZUN::CMesh> shapeMesh(new ZUN::CMesh());
    shapeMesh->SetLocalBoundingBoxSingleInstance(ZUN::GBox{{-1, -1, -1}, {1, 1, 1}});
    shape->AddMesh(shapeMesh.Get());
    fence->AddChild(shape.Get());
    // A new record is created now that the child exists. Its box ends at x = 1, from the shape's
    // mesh, where the fence's own mesh would give 10.
    ZUN::TRef<Deformable> shaped(Deformable::CreateFromObject(fence.Get(), -1));
    ASSERT_TRUE(shaped->GetBoundingBox(&b));
    EXPECT_EQ(b.max.x, 1.0f);
}
