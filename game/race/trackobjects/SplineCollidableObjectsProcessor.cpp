/*
 * Lends a pool of physics bodies to the track objects nearest a followed point on the spline.
 * AddEntry gives each object a key, its negated distance from the start; Initialize, which must
 * come after the entries are added, sorts them, fixes the pool size and opens a window [m_uiFirst,
 * m_uiEnd) over m_order that can wrap round its end. SlideWindow moves the window one position at
 * a time: ShouldSlide hands the slot of the leaving entry to the entering one, then RebindPoolSlot
 * turns that slot's body into the new object. Observers are told of the release inside the rebind
 * and of the activation after it.
 */
#include "game/race/trackobjects/SplineCollidableObjectsProcessor.h"

#include <cmath>

#include "game/race/trackobjects/CollidableObjectPropertyMap.h"
#include "game/race/trackobjects/TrackObjectMath.h"
#include "libs/collisionlib/CurveFollower.h"
#include "libs/collisionlib/PhysicsObject.h"
#include "libs/collisionlib/PhysicsWorld.h"
#include "libs/collisionlib/SampledSpline.h"

namespace {

const ZUN::CObjectId kFenceMaterial("Wooden_Fence");

// An object without a bounding box counts as size zero, so AcceptsObject sees a diagonal of 0 for
// it.
ZUN::GVector3 Extents(const CDeformableCollidableObj3d& object)
{
    ZUN::GBox box;
    if (!object.GetBoundingBox(&box)) return ZUN::GVector3::ZERO;
    return box.max - box.min;
}

ZUN::GVector3 PositionOf(const CDeformableCollidableObj3d& object)
{
    const ZUN::GMatrix& m = object.GetMatrix();
    return {m.m[3][0], m.m[3][1], m.m[3][2]};
}

} // namespace

SplineCollidableObjectsProcessor::SplineCollidableObjectsProcessor(const CXR_SampledSpline* spline, void* splineData,
                                                                   uint32_t poolSize, float minDim, float maxDim,
                                                                   uint32_t behaviourType)
    : m_pSpline(spline), m_pSplineData(splineData), m_uiPoolSize(poolSize)
{
    m_fMinDim = minDim;
    m_fMaxDim = maxDim;
    m_uiBehaviourType = behaviourType;
    m_slots.Reserve(poolSize);
    // Scratch flags for ShouldSlide, one per slot, sized here and in Initialize so that sliding
    // does not allocate.
    m_freeSlots.Resize(poolSize);
}

// The hint is a sample index stored with the object. Without a usable one the object is taken as
// it is; with one, an object beyond kHintReach of its sample is taken only if its diagonal reaches
// kSmallObjectDiagonal.
bool SplineCollidableObjectsProcessor::AcceptsObject(const CDeformableCollidableObj3d& object) const
{
    const int32_t hint = object.GetSplineHint();
    if (hint < 0 || !m_pSpline || hint >= m_pSpline->GetSampleCount()) return true;
    const ZUN::GVector3 d = m_pSpline->GetSample(hint).m_vPosition - PositionOf(object);
    if (!(d.Length() > kHintReach)) return true;
    return Extents(object).Length() >= kSmallObjectDiagonal;
}

// Keys run from 0 at the start down to -length, so the first half of the lap is the greater half
// of the keys.
bool SplineCollidableObjectsProcessor::IsInFirstHalf(float key) const
{
    return key > -(m_pSpline ? m_pSpline->GetLength() : 0.0f) * 0.5f;
}

// Brings an entry's key onto the same side of the start line as the followed key, so that plain
// subtraction gives the short way round. On a closed track of length 1000 with the followed key at
// -50, an entry at -980 becomes 20: 70 away, not 930. A window that neither starts at 0 nor wraps
// has no neighbour across the line, so its keys stay as they are.
float SplineCollidableObjectsProcessor::WrapKey(bool inFirstHalf, float key) const
{
    if (!m_pSpline || !m_pSpline->IsClosed() || (0 < m_uiFirst && m_uiFirst <= m_uiEnd)) return key;
    const float length = m_pSpline->GetLength();
    if (inFirstHalf) return key <= -length * 0.5f ? key + length : key;
    return key > -length * 0.5f ? key - length : key;
}

float SplineCollidableObjectsProcessor::FollowedKey(const CXR_CurveFollower& follower)
{
    return kFollowedKeyBehind - follower.GetDistanceFromStart();
}

// A valid hint starts the follower at that sample; otherwise it is initialised from the position
// alone.
void SplineCollidableObjectsProcessor::PlaceFollower(CXR_CurveFollower& follower,
                                                     const CDeformableCollidableObj3d& object,
                                                     const ZUN::GVector3& position) const
{
    const int32_t hint = object.GetSplineHint();
    if (m_pSpline && hint >= 0 && hint < m_pSpline->GetSampleCount())
        follower.InitializeAtSample(m_pSpline, &m_pSpline->GetSample(hint), m_pSplineData, position);
    else
        follower.Initialize(m_pSpline, m_pSplineData, position);
}

bool SplineCollidableObjectsProcessor::AddEntry(CDeformableCollidableObj3d* object,
                                                CollidableObjectPropertyMap& properties, bool withTrack)
{
    if (!object || !m_pSpline || !AcceptsObject(*object)) return false;
    const Physics::ObjectProperties* entry = properties.Find(object->GetObjectIdHash());
    if (!entry || !entry->collisionShape) return false;
    // Noted now because Initialize creates pooled shapes only for the kinds marked here.
    if (IsPrimitive(entry->collisionShapeType)) m_abShapeKindUsed[ShapeKindOf(entry->collisionShapeType)] = true;

    WindowEntry added;
    added.object = object;
    // The id is the entry's index in m_entries, and m_order holds these ids. Sorting may therefore
    // reorder m_order only; moving the entries themselves would break every stored id.
    added.id = uint32_t(m_entries.Count());
    ZUN::GQuaternion rotation;
    ZUN::GVector3 position;
    TrackObjectMath::Decompose(object->GetMatrix(), rotation, position);
    // With a track the follower and the poses are kept for later; without one a temporary follower
    // serves just to work out the key.
    if (withTrack) {
        added.track = std::make_unique<MovementTrack>();
        MovementTrack& track = *added.track;
        track.initialPosition = track.currentPosition = position;
        track.initialRotation = track.currentRotation = rotation;
        PlaceFollower(track.follower, *object, position);
        added.key = -track.follower.GetDistanceFromStart();
    } else {
        CXR_CurveFollower follower;
        PlaceFollower(follower, *object, position);
        added.key = -follower.GetDistanceFromStart();
    }
    m_order.PushBack(added.id);
    m_entries.PushBack(std::move(added));
    return true;
}

void SplineCollidableObjectsProcessor::Initialize(Physics::World* world, CollidableObjectPropertyMap& properties)
{
    m_pWorld = world;
    // With fewer entries than bodies the pool shrinks to match, so the loop below never asks for a
    // position past the last entry.
    if (m_entries.Count() < m_uiPoolSize) {
        m_uiPoolSize = uint32_t(m_entries.Count());
        m_freeSlots.Resize(m_uiPoolSize);
    }
    for (int kind = 0; kind < kShapeKinds; ++kind)
        if (m_abShapeKindUsed[kind]) CreatePooledShapes(kind, m_uiPoolSize);
    // Every id can sit in every set at once: no step grows them.
    for (SortedIdSet* set : {&m_moving, &m_graphicsMoved, &m_keyMoved, &m_restoredState, &m_graphicsRecorded, &m_restore})
        set->Reserve(m_entries.Count());
    m_restoredStates.Reserve(m_entries.Count());
    m_restoredTransforms.Reserve(m_entries.Count());
    SortAll();
    m_uiFirst = 0;
    // The end is exclusive and wraps: 10 entries with a pool of 4 give 4, while 4 entries with a
    // pool of 4 give 0.
    m_uiEnd = m_entries.Count() ? m_uiPoolSize % uint32_t(m_entries.Count()) : 0;
    for (uint32_t i = 0; i < m_uiPoolSize; ++i) {
        WindowEntry& entry = EntryAt(i);
        entry.slot = int32_t(i);
        if (const Physics::ObjectProperties* p = properties.Find(entry.object->GetObjectIdHash()))
            CreatePoolSlot(entry.object, *p, i, entry.id);
        ApplyTerrainHint(entry);
        if (m_slots.Count()) NotifyActivated(i);
    }
    m_bActive = true;
}

void SplineCollidableObjectsProcessor::CreatePoolSlot(CDeformableCollidableObj3d* object,
                                                      const Physics::ObjectProperties& entry, size_t slot, uint32_t id)
{
    if (!entry.collisionShape || !m_pWorld) return;
    ZUN::GQuaternion rotation;
    ZUN::GVector3 translation;
    TrackObjectMath::Decompose(object->GetMatrix(), rotation, translation);
    PoolSlot made;
    // The object's matrix places its graphic origin, while the body has its own; the offset
    // between them is turned by the object's rotation and taken off.
    made.position = translation - TrackObjectMath::Rotate(rotation, entry.graphicOriginOffset);
    made.rotation = rotation;
    made.body = m_pWorld->CreateObject(entry, nullptr);
    if (!made.body) return;
    if (IsPrimitive(entry.collisionShapeType))
        made.body->ChangeShape(PooledShape(ShapeKindOf(entry.collisionShapeType), slot), Extents(*object));
    made.body->Teleport(made.position, made.rotation);
    made.body->SetSceneObject(object);
    m_pWorld->AddObject(made.body, true, 0);
    made.object = ZUN::TRef<CDeformableCollidableObj3d>(object);
    made.entryId = id;
    m_slots.PushBack(std::move(made));
}

// Makes an existing body stand for another object. When the object or its collision shape is
// missing it returns before touching anything, and the slot keeps its old object. The caller must
// follow up with ApplyTerrainHint and NotifyActivated.
void SplineCollidableObjectsProcessor::RebindPoolSlot(size_t slotIndex, uint32_t id, CDeformableCollidableObj3d* object,
                                                      CollidableObjectPropertyMap& properties)
{
    if (slotIndex >= m_slots.Count() || !object) return;
    const Physics::ObjectProperties* entry = properties.Find(object->GetObjectIdHash());
    if (!entry || !entry->collisionShape) return;
    PoolSlot& slot = m_slots[slotIndex];
    Physics::Object* body = slot.body;
    if (body->GetCollisionBehaviourType() & 0x08) {
        // A special object stays where its body left it.
        ZUN::GVector3 p;
        ZUN::GQuaternion q;
        body->GetPose(p, q);
        body->SetGraphicPose(p, q);
        if (CDeformableCollidableObj3d* previous = slot.object.Get()) previous->SetMatrix(body->GetGraphicMatrix());
    }
    m_pWorld->RemoveObject(body);
    // Told before the slot is overwritten, while it still names the old object.
    NotifyReleased(slotIndex);

    ZUN::GQuaternion rotation;
    ZUN::GVector3 translation;
    TrackObjectMath::Decompose(object->GetMatrix(), rotation, translation);
    const ZUN::GVector3& scale = object->GetStoredScale();
    // The offset is scaled per axis like the object: an offset of 0.5 in y at scale 2 becomes 1,
    // so an unrotated object at height 3 gets its body at height 2.
    const ZUN::GVector3 offset{entry->graphicOriginOffset.x * scale.x, entry->graphicOriginOffset.y * scale.y,
                               entry->graphicOriginOffset.z * scale.z};
    body->ApplyPropertiesWithOffset(*entry, offset);
    slot.position = translation - TrackObjectMath::Rotate(rotation, offset);
    slot.rotation = rotation;
    slot.object = ZUN::TRef<CDeformableCollidableObj3d>(object);
    slot.entryId = id;
    body->Teleport(slot.position, slot.rotation);
    body->SetSceneObject(object);

    if (IsPrimitive(entry->collisionShapeType)) {
        const ZUN::GVector3 e = Extents(*object);
        ZUN::GVector3 size{e.x * scale.x, e.y * scale.y, e.z * scale.z};
        // Both mass limits are exclusive. A size of (2, 0.1, 1.5) becomes (2, 0.01, 1.5).
        if (entry->materialId == kFenceMaterial && entry->mass > 80.0f && entry->mass < 120.0f) {
            // A heavy fence board: its thinnest side (the later axis on a tie) is thinner still.
            int thinnest = 0;
            for (int axis = 1; axis < 3; ++axis)
                if ((&size.x)[axis] <= (&size.x)[thinnest]) thinnest = axis;
            (&size.x)[thinnest] /= 10.0f;
        }
        body->ChangeShape(PooledShape(ShapeKindOf(entry->collisionShapeType), slotIndex), size);
    }
    if (!body->IsStatic()) body->AllowSleep();
    // An object whose scene object has flag bit 0 set keeps its slot, but its body stays out of
    // the world.
    if (!(object->GetObject() && (object->GetObject()->GetFlags() & 1u))) m_pWorld->AddObject(body, true, 0);
}

void SplineCollidableObjectsProcessor::ApplyTerrainHint(const WindowEntry& entry)
{
    if (!entry.track || entry.slot < 0 || size_t(entry.slot) >= m_slots.Count()) return;
    if (const CXR_SplineInfo* sample = entry.track->follower.GetCurrentSample())
        m_slots[size_t(entry.slot)].body->SetSurfaceTriangle(sample->m_iTriangle);
}

// The remainder of a negative number is negative in C++, hence the second step: -1 with 10 entries
// gives -1, then 9. An empty list gives 0 instead of dividing by zero.
uint32_t SplineCollidableObjectsProcessor::Wrap(int64_t position) const
{
    const int64_t n = int64_t(m_entries.Count());
    return n ? uint32_t(((position % n) + n) % n) : 0;
}

// Not a pure test: when it returns true the slot has already changed hands, so the caller must
// move the window by one in the same direction. Forward takes in the entry at end and drops the
// one at first; backward takes in the one before first and drops the one before end.
bool SplineCollidableObjectsProcessor::ShouldSlide(uint32_t first, uint32_t end, bool forward, float key)
{
    const int64_t n = int64_t(m_entries.Count());
    const uint32_t entering = forward ? Wrap(end) : Wrap(n + first - 1);
    const uint32_t leaving = forward ? Wrap(first) : Wrap(n + end - 1);
    const bool h = IsInFirstHalf(key);
    // Slides when the entering entry is as near as the leaving one or nearer. Ties slide too,
    // which is why SlideWindow caps its loops.
    if (!(std::fabs(WrapKey(h, EntryAt(leaving).key) - key) >= std::fabs(WrapKey(h, EntryAt(entering).key) - key)))
        return false;
    WindowEntry& in = EntryAt(entering);
    WindowEntry& out = EntryAt(leaving);
    in.slot = out.slot;
    if (out.slot < 0) {
        // The leaving entry had no body: the entering one takes the lowest slot the rest of
        // the window leaves free.
        for (uint8_t& f : m_freeSlots) f = 1;
        const int64_t from = forward ? int64_t(first) + 1 : int64_t(first);
        const int64_t to = forward ? int64_t(end) - 1 : int64_t(end) - 2;
        for (int64_t p = from; p <= to && p < n; ++p) {
            const int32_t s = EntryAt(size_t(p)).slot;
            if (s >= 0 && size_t(s) < m_freeSlots.Count()) m_freeSlots[size_t(s)] = 0;
        }
        for (size_t s = 0; s < m_freeSlots.Count(); ++s)
            if (m_freeSlots[s]) {
                in.slot = int32_t(s);
                break;
            }
    }
    // The object's last pose is saved in its track before the body goes to another object. This
    // has to precede the reset of out.slot, which the test reads.
    if (out.track && out.slot >= 0) {
        TrackObjectMath::Decompose(out.object->GetMatrix(), out.track->currentRotation, out.track->currentPosition);
        m_restoredState.Remove(out.id);
    }
    out.slot = -1;
    m_moving.Remove(out.id);
    return true;
}

// Moves one entry whose key may have changed to its place in ascending order by swapping
// neighbours. Equal keys are not swapped, and the walk stops at either end of m_order without
// wrapping.
void SplineCollidableObjectsProcessor::ResortAt(uint32_t position)
{
    const size_t n = m_order.Count();
    size_t p = position;
    while (p > 0 && m_entries[m_order[p - 1]].key > m_entries[m_order[p]].key) {
        std::swap(m_order[p - 1], m_order[p]);
        --p;
    }
    while (p + 1 < n && m_entries[m_order[p]].key > m_entries[m_order[p + 1]].key) {
        std::swap(m_order[p], m_order[p + 1]);
        ++p;
    }
}

// Forward means towards greater keys, that is, objects nearer the start of the spline; a car
// driving away from the start makes the window slide backward.
bool SplineCollidableObjectsProcessor::SlideForward(CollidableObjectPropertyMap& properties, float key)
{
    if (!ShouldSlide(m_uiFirst, m_uiEnd, true, key)) return false;
    ResortAt(m_uiFirst);
    m_uiFirst = Wrap(int64_t(m_uiFirst) + 1);
    m_uiEnd = Wrap(int64_t(m_uiEnd) + 1);
    // After the step the new entry is the last in the window, one before the exclusive end.
    // Without a slot it joins the window with no body.
    WindowEntry& entry = EntryAt(Wrap(int64_t(m_uiEnd) - 1));
    if (entry.slot >= 0) {
        RebindPoolSlot(size_t(entry.slot), entry.id, entry.object, properties);
        ApplyTerrainHint(entry);
        NotifyActivated(size_t(entry.slot));
    }
    return true;
}

bool SplineCollidableObjectsProcessor::SlideBackward(CollidableObjectPropertyMap& properties, float key)
{
    if (!ShouldSlide(m_uiFirst, m_uiEnd, false, key)) return false;
    m_uiFirst = Wrap(int64_t(m_uiFirst) - 1);
    m_uiEnd = Wrap(int64_t(m_uiEnd) - 1);
    // Once the end has moved back it names the entry that just left, which is put in its sorted
    // place now that it is outside the window.
    ResortAt(m_uiEnd);
    WindowEntry& entry = EntryAt(m_uiFirst);
    if (entry.slot >= 0) {
        RebindPoolSlot(size_t(entry.slot), entry.id, entry.object, properties);
        ApplyTerrainHint(entry);
        NotifyActivated(size_t(entry.slot));
    }
    return true;
}

void SplineCollidableObjectsProcessor::SlideWindow(CollidableObjectPropertyMap& properties, float key)
{
    // When each entry has a body, the entering and leaving entries would be the same one and
    // ShouldSlide would take its slot away. This also returns early for an empty list.
    if (m_entries.Count() <= m_uiPoolSize) return;
    const bool h = IsInFirstHalf(key);
    const float before = WrapKey(h, EntryAt(Wrap(int64_t(m_uiFirst) - 1)).key);
    const float after = WrapKey(h, EntryAt(m_uiEnd).key);
    // One lap of slides at most: keys that tie all round must not keep the window turning.
    const size_t limit = m_entries.Count();
    // The nearer outside neighbour sets the direction: with the key at -100, -180 before the
    // window and -60 after it, the distances are 80 and 40, so it slides forward. A tie goes
    // backward.
    if (std::fabs(key - before) > std::fabs(key - after)) {
        for (size_t i = 0; i < limit && SlideForward(properties, key); ++i) {
        }
    } else {
        for (size_t i = 0; i < limit && SlideBackward(properties, key); ++i) {
        }
    }
}

void SplineCollidableObjectsProcessor::RebuildWindow(CollidableObjectPropertyMap& properties)
{
    for (WindowEntry& e : m_entries) e.slot = -1;
    SortAll();
    m_uiFirst = 0;
    m_uiEnd = m_entries.Count() ? m_uiPoolSize % uint32_t(m_entries.Count()) : 0;
    for (uint32_t i = 0; i < m_uiPoolSize && i < m_slots.Count(); ++i) {
        PoolSlot& slot = m_slots[i];
        // The body returns to the pose it was bound at before the rebind, because RebindPoolSlot
        // writes a special object's body pose back into its matrix and would otherwise keep the
        // displaced one.
        slot.body->Teleport(slot.position, slot.rotation);
        slot.body->ResetBody();
        WindowEntry& entry = EntryAt(i);
        RebindPoolSlot(i, entry.id, entry.object, properties);
        entry.slot = int32_t(i);
        ApplyTerrainHint(entry);
        NotifyActivated(i);
    }
}

// Does nothing until Initialize has finished. The sets are cleared after the rebuild, so no id
// noted before the restart remains in them.
void SplineCollidableObjectsProcessor::Restart(CollidableObjectPropertyMap& properties)
{
    if (!m_bActive) return;
    RebuildWindow(properties);
    m_moving.Clear();
    m_graphicsMoved.Clear();
    m_keyMoved.Clear();
    m_restoredState.Clear();
    m_graphicsRecorded.Clear();
}
