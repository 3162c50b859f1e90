/*
 * Carries what track-object processors have in common: the test for which objects they take, the
 * pooled shapes and body slots, and the restored poses and states waiting to be applied. Restored
 * records go into tables kept sorted by id, one record per id, and are looked up by bisection.
 * Shapes and slots share an index, and ReleaseBodies takes both down together.
 */
#include "game/race/trackobjects/CollidableObjectsProcessor.h"

#include <algorithm>

#include "libs/collisionlib/CollisionShape.h"
#include "libs/collisionlib/CollisionShapeProperties.h"
#include "libs/collisionlib/PhysicsObject.h"
#include "libs/collisionlib/PhysicsWorld.h"
#include "libs/genericlib/Memory.h"

namespace {


// First position whose id is not below the one given, or the count when all are below. Ids 2, 5, 9
// give 1 for id 5 and 2 for id 6. The table must already be in id order.
template <typename Record>
size_t LowerBoundById(const ZUN::CGrowableArray<Record>& table, uint32_t id)
{
    return size_t(std::lower_bound(table.Data(), table.Data() + table.Count(), id,
                                   [](const Record& r, uint32_t v) { return r.id < v; }) -
                  table.Data());
}

// Inserting at the lower bound keeps the order that the bisection relies on; a second record of
// the same id replaces the first, so the latest wins.
template <typename Record>
void PutById(ZUN::CGrowableArray<Record>& table, const Record& record)
{
    const size_t at = LowerBoundById(table, record.id);
    if (at < table.Count() && table[at].id == record.id)
        table[at] = record;
    else
        table.InsertAt(at, record);
}

} // namespace

// A convex hull reaches the default and gets the box kind, although IsPrimitive is false for it.
// The -1 of a mesh fails the range test of PooledShape, which then gives null.
int CollidableObjectsProcessor::ShapeKindOf(int type)
{
    switch (type) {
    case kShapeMesh: return -1;
    case kShapeSphere: return kSphereShapes;
    case kShapeCapsule: return kCapsuleShapes;
    default: return kBoxShapes;
    }
}

bool CollidableObjectsProcessor::IsPrimitive(int type) { return type != kShapeMesh && type != kShapeConvexHull; }

// Releasing calls into the world, so a world that was set must still exist when the processor is
// destroyed.
CollidableObjectsProcessor::~CollidableObjectsProcessor() { ReleaseBodies(); }

bool CollidableObjectsProcessor::AcceptsSizeAndBehaviour(float size, uint32_t behaviour) const
{
    // With limits 1 and 4, size 1 passes and size 4 does not, so neighbouring ranges can share a
    // bound without both taking an object. The negated form also turns away a NaN size.
    if (!(m_fMinDim <= size && size < m_fMaxDim)) return false;
    return m_uiBehaviourType == 0 || (m_uiBehaviourType & behaviour) != 0;
}

void CollidableObjectsProcessor::ClearReplayState(bool full)
{
    m_graphicsMoved.Clear();
    m_restoredState.Clear();
    m_graphicsRecorded.Clear();
    m_restoredTransforms.Clear();
    m_restoredStates.Clear();
    if (!full) return;
    m_keyMoved.Clear();
    m_moving.Clear();
    m_restore.Clear();
}

void CollidableObjectsProcessor::NotifyActivated(size_t slot)
{
    if (m_bNotify && slot < m_slots.Count()) m_oObservers.NotifyAll(&ProcessorObserver::OnObjectActivated, m_slots[slot]);
}

void CollidableObjectsProcessor::NotifyReleased(size_t slot)
{
    if (m_bNotify && slot < m_slots.Count()) m_oObservers.NotifyAll(&ProcessorObserver::OnObjectReleased, m_slots[slot]);
}

// Shapes are appended, so the shape made for i is the one PooledShape returns for slot i, provided
// the kind is filled once.
void CollidableObjectsProcessor::CreatePooledShapes(int kind, size_t count)
{
    if (!m_pWorld || kind < 0 || kind >= kShapeKinds) return;
    m_shapes[kind].Reserve(count);
    for (size_t i = 0; i < count; ++i) {
        Physics::CollisionShape* shape = nullptr;
        if (kind == kSphereShapes) {
            Physics::SphereCollisionShapeProperties p;
            shape = m_pWorld->CreateCollisionShape(p);
        } else if (kind == kCapsuleShapes) {
            Physics::CapsuleCollisionShapeProperties p;
            shape = m_pWorld->CreateCollisionShape(p);
        } else {
            Physics::BoxCollisionShapeProperties p;
            shape = m_pWorld->CreateCollisionShape(p);
        }
        m_shapes[kind].PushBack(shape);
    }
}

Physics::CollisionShape* CollidableObjectsProcessor::PooledShape(int kind, size_t slot) const
{
    if (kind < 0 || kind >= kShapeKinds || slot >= m_shapes[kind].Count()) return nullptr;
    return m_shapes[kind][slot];
}

void CollidableObjectsProcessor::ReleaseBodies()
{
    for (PoolSlot& slot : m_slots) {
        // A body leaves the world before it is freed, and bodies go before the shapes they may
        // use. Emptying the arrays makes a second call do nothing.
        if (slot.body) {
            if (m_pWorld) m_pWorld->RemoveObject(slot.body);
            MemDeleteObject(slot.body);
            slot.body = nullptr;
        }
        slot.object = ZUN::TRef<CDeformableCollidableObj3d>();
    }
    m_slots.Destroy();
    for (auto& kind : m_shapes) {
        for (Physics::CollisionShape* shape : kind) MemDeleteObject(shape);
        kind.Destroy();
    }
}

// The pointer leads into the table, so it holds only until the next insertion or clearing.
CollidableObjectsProcessor::RestoredState* CollidableObjectsProcessor::FindRestoredState(uint32_t id)
{
    const size_t at = LowerBoundById(m_restoredStates, id);
    return at < m_restoredStates.Count() && m_restoredStates[at].id == id ? &m_restoredStates[at] : nullptr;
}

void CollidableObjectsProcessor::PutRestoredState(const RestoredState& state) { PutById(m_restoredStates, state); }

CollidableObjectsProcessor::RestoredTransform* CollidableObjectsProcessor::FindRestoredTransform(uint32_t id)
{
    const size_t at = LowerBoundById(m_restoredTransforms, id);
    return at < m_restoredTransforms.Count() && m_restoredTransforms[at].id == id ? &m_restoredTransforms[at] : nullptr;
}

void CollidableObjectsProcessor::PutRestoredTransform(const RestoredTransform& transform)
{
    PutById(m_restoredTransforms, transform);
}
