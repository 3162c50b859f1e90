/*
 * Runs the movable track objects and carries them through replay and rewind. Update refreshes the
 * spline keys of the entries in the window, carries out pending switches between kinematic and
 * dynamic, repairs the order and then slides the window. Three stream forms exist: dynamics (poses
 * and velocities), graphics (visible poses) and objects (window start plus everything whose key
 * moved). Each restore checks its whole record in staging arrays before using it. Graphics are
 * applied at once, while dynamics and objects wait in the id tables for their ApplyRestored call.
 * Graphics restores leave flags on the entry's track, which the next Update covering that entry
 * acts on.
 */
#include "game/race/trackobjects/DynamicObjectsProcessor.h"

#include <cmath>

#include "game/race/trackobjects/CollidableObjectPropertyMap.h"
#include "game/race/trackobjects/TrackObjectMath.h"
#include "libs/collisionlib/CurveFollower.h"
#include "libs/collisionlib/PhysicsLog.h"
#include "libs/collisionlib/PhysicsObject.h"
#include "libs/collisionlib/PhysicsWorld.h"
#include "libs/network/base/BitStream.h"

namespace {

// Squared angular speed above which a body counts as turning (about 10 degrees a second).
constexpr float kTurningSq = 0.03044773079454899f;
// Fifteen bits hold ids 0 to 32767. CaptureDynamics and RestoreDynamics must use the same width,
// or each later field is read from the wrong bit.
constexpr int kIdBits = 15;
// Bits of one record of each form, after its id.
constexpr uint32_t kPoseBits = (12 + 16) * 8;
// A pose takes 28 bytes or 224 bits, the two velocities 24 bytes or 192 bits.
constexpr uint32_t kVelocityBits = (12 + 12) * 8;

ZUN::GVector3 ReadVector(NET::BitStream& s)
{
    ZUN::GVector3 v;
    s.ReadBytes12(&v);
    return v;
}
ZUN::GQuaternion ReadQuaternion(NET::BitStream& s)
{
    ZUN::GQuaternion q;
    s.ReadBlock16(&q);
    return q;
}
uint32_t BitsLeft(const NET::BitStream& s)
{
    // The values are unsigned, so a cursor past the end would wrap to a huge remainder without
    // this test.
    return s.GetBitLength() > s.GetCursor() ? s.GetBitLength() - s.GetCursor() : 0;
}

ZUN::GVector3 PositionOf(const ZUN::GMatrix& m) { return {m.m[3][0], m.m[3][1], m.m[3][2]}; }

} // namespace

// Either speed is enough: more than 1 unit a second (compared squared), or the turning limit. A
// sleeping body counts as still.
bool DynamicObjectsProcessor::IsMoving(const Physics::Object& body)
{
    if (!body.IsActive()) return false;
    ZUN::GVector3 v, w;
    body.GetLinearVelocity(v);
    body.GetAngularVelocity(w);
    return v.LengthSq() > 1.0f || w.LengthSq() > kTurningSq;
}

bool DynamicObjectsProcessor::IsSlotMoving(const PoolSlot& slot) const
{
    const Physics::Object* body = slot.body;
    if (!body) return false;
    if (!body->IsStatic() && !body->IsKinematic() && body->IsActive()) return true;
    // Bodies with this behaviour bit can count as moving without being simulated, judged by tilt.
    // Element [1][1] is the height of the up axis and does not change when the object turns about
    // the vertical; for an upright, unscaled object 0.002 is a tilt of about 3.6 degrees.
    if (!(body->GetCollisionBehaviourType() & 0x08) || !slot.object.Get()) return false;
    return std::fabs(body->GetGraphicMatrix().m[1][1] - slot.object->GetMatrix().m[1][1]) > 0.002f;
}

// Returns false so that a reader can note the reason and give up in one statement. The restoring
// calls reset the reason first, so it belongs to the latest of them.
bool DynamicObjectsProcessor::Refuse(const char* why)
{
    m_szRefusal = why;
    return false;
}

void DynamicObjectsProcessor::Initialize(Physics::World* world, CollidableObjectPropertyMap& properties)
{
    // Room for one record per object, the most that the count checks of the readers let through.
    // Objects therefore have to be added before this runs for the reservation to cover them.
    const size_t n = m_entries.Count();
    m_graphicsRestored.Reserve(n);
    m_stagedStates.Reserve(n);
    m_stagedTransforms.Reserve(n);
    m_stagedA.Reserve(n);
    m_stagedB.Reserve(n);
    m_previousSlots.Reserve(n);
    SplineCollidableObjectsProcessor::Initialize(world, properties);
    // Reads the slot count after the base call, which is given the chance to set up the pool
    // first.
    m_slotTransforms.Reserve(m_slots.Count());
}

void DynamicObjectsProcessor::AddObject(CDeformableCollidableObj3d* object, CollidableObjectPropertyMap& properties)
{
    AddEntry(object, properties, true);
}

// Gravity is set on the body itself, downwards along y, from the world or from the default
// constant when there is no world. Activating matters because IsMoving reports a sleeping body as
// still.
void DynamicObjectsProcessor::MakeDynamic(Physics::Object& body) const
{
    body.MakeDynamic();
    body.Activate();
    body.SetGravity({0.0f, -(m_pWorld ? m_pWorld->GetGravity() : Physics::World::kGravity), 0.0f});
}

void DynamicObjectsProcessor::Update(CollidableObjectPropertyMap& properties, const CXR_CurveFollower& follower)
{
    const size_t n = m_entries.Count();
    // The loop below dereferences slot bodies and the track of each window entry, so nothing runs
    // until the pool is complete.
    if (!m_bActive || n == 0 || m_slots.Count() < m_uiPoolSize || m_slots.Count() == 0) return;
    const float k = FollowedKey(follower);
    const bool h = IsInFirstHalf(k);
    bool outOfOrder = false;
    float previous = 0.0f;
    for (uint32_t i = 0; i < m_uiPoolSize; ++i) {
        // The window may run over the end of the order: with 10 entries, first 8 and a pool of 4
        // it covers positions 8, 9, 0 and 1.
        WindowEntry& entry = EntryAt(Wrap(int64_t(m_uiFirst) + i));
        MovementTrack& track = *entry.track;
        track.follower.Update(PositionOf(entry.object->GetMatrix()));
        // An object 120 units along the spline has key -120, so ascending keys run from the far
        // end back to the start.
        entry.key = -track.follower.GetDistanceFromStart();
        float w = WrapKey(h, entry.key);
        if (entry.slot >= 0 && size_t(entry.slot) < m_slots.Count()) {
            Physics::Object& body = *m_slots[size_t(entry.slot)].body;
            // Carries out a request left by a graphics restore. The flag stays set until the body
            // is found kinematic. The last call comes after the reset so that activation and
            // gravity are what the body ends up with.
            if (track.dynamicPending && body.IsKinematic()) {
                track.dynamicPending = false;
                body.MakeDynamic();
                body.ResetBody();
                MakeDynamic(body);
            }
            // The opposite request: the body is held where the replay put it and no longer
            // simulated.
            if (track.freezePending && !body.IsKinematic()) {
                track.freezePending = false;
                body.MakeKinematic();
            }
            if (!body.IsStatic() && !(body.GetCollisionBehaviourType() & 0x08)) {
                ZUN::GVector3 p;
                ZUN::GQuaternion q;
                body.GetPose(p, q);
                if (!body.IsKinematic() && IsMoving(body)) {
                    m_moving.Insert(entry.id);
                    // A moving body near the followed car takes the car's own key, so SlideWindow
                    // sees it level with the car. The wrapped key is computed again because the
                    // order test below uses it.
                    if (std::fabs(w - k) < kPinReach) {
                        entry.key = k;
                        w = WrapKey(h, k);
                    }
                } else {
                    // A body at rest leaves its pose here. CaptureGraphics writes it as the first
                    // record of a later movement, and graphics restores compare against it to tell
                    // whether the object has moved yet.
                    track.currentPosition = p;
                    track.currentRotation = q;
                    m_restoredState.Remove(entry.id);
                }
            }
        }
        // Keys are compared in wrapped form, so the jump of the raw key at the start line does not
        // by itself count as disorder.
        if (i > 0 && previous > w) outOfOrder = true;
        previous = w;
    }
    if (outOfOrder) {
        // Exchange passes over the window's runs of the index array: a wrapped window is two
        // runs, from first to the end of the array and from its start to end.
        const auto sortRun = [this](size_t from, size_t to) {
            // Only indices are exchanged, so ids stay valid. Equal keys are not swapped, which
            // keeps pinned entries in their order and lets the loop end.
            for (bool swapped = true; swapped;) {
                swapped = false;
                for (size_t p = from; p + 1 < to; ++p)
                    if (m_entries[m_order[p]].key > m_entries[m_order[p + 1]].key) {
                        std::swap(m_order[p], m_order[p + 1]);
                        swapped = true;
                    }
            }
        };
        // With 10 entries, first 8 and a pool of 4, last is 12: the runs are 8 to 10 and 0 to 2,
        // upper bounds excluded.
        const size_t first = m_uiFirst, last = size_t(m_uiFirst) + m_uiPoolSize;
        if (last <= n) {
            sortRun(first, last);
        } else {
            sortRun(first, n);
            sortRun(0, last - n);
        }
    }
    // Comes last because it works from the refreshed keys and the repaired order.
    SlideWindow(properties, k);
}

// Puts the object, its rest pose, follower and key back to the start together; the key is read
// only after the follower has been placed, or it would describe the old position.
void DynamicObjectsProcessor::RestoreEntryAtInitial(WindowEntry& entry)
{
    MovementTrack& track = *entry.track;
    entry.object->SetMatrix(TrackObjectMath::Compose(track.initialRotation, track.initialPosition));
    track.currentPosition = track.initialPosition;
    track.currentRotation = track.initialRotation;
    PlaceFollower(track.follower, *entry.object, track.initialPosition);
    entry.key = -track.follower.GetDistanceFromStart();
    if (entry.object->GetMorphData()) entry.object->ResetDeformation();
}

void DynamicObjectsProcessor::Restart(CollidableObjectPropertyMap& properties)
{
    if (!m_bActive) return;
    // Entries go back first, so the base restart already finds the initial keys and matrices.
    for (WindowEntry& entry : m_entries)
        if (entry.track) RestoreEntryAtInitial(entry);
    SplineCollidableObjectsProcessor::Restart(properties);
}

// Layout: a presence flag, then each record led by true, then a closing false. The moving set can
// hold ids that have since stopped or lost their body; if all are skipped, the stream has true
// followed by false, and the result is false.
bool DynamicObjectsProcessor::CaptureDynamics(NET::BitStream& stream)
{
    if (m_moving.IsEmpty()) {
        stream.WriteBool(false);
        return false;
    }
    stream.WriteBool(true);
    bool wrote = false;
    for (uint32_t id : m_moving) {
        const WindowEntry& entry = m_entries[id];
        if (entry.slot < 0 || size_t(entry.slot) >= m_slots.Count()) continue;
        const Physics::Object& body = *m_slots[size_t(entry.slot)].body;
        if (!IsMoving(body)) continue;
        // Larger ids do not fit the id field and are left out; the log line is written once per
        // processor, not on each capture.
        if (id >= kDynamicsIdLimit) {
            if (!m_bReportedIdOverflow)
                Physics::g_physicsLog.Log(1, "Track objects: entries from %u on get no dynamics record (15-bit ids)",
                                          kDynamicsIdLimit);
            m_bReportedIdOverflow = true;
            continue;
        }
        ZUN::GVector3 p, w, v;
        ZUN::GQuaternion q;
        body.GetPose(p, q);
        body.GetAngularVelocity(w);
        body.GetLinearVelocity(v);
        stream.WriteBool(true);
        stream.WriteUInt32Bits(id, kIdBits);
        stream.WriteBytes12(&p);
        stream.WriteBlock16(&q);
        stream.WriteBytes12(&w);
        stream.WriteBytes12(&v);
        wrote = true;
    }
    stream.WriteBool(false);
    return wrote;
}

bool DynamicObjectsProcessor::RestoreDynamics(NET::BitStream& stream)
{
    m_szRefusal = "";
    if (!stream.ReadBool() || stream.ReadFailed()) return false;
    // This second flag leads the first record. False here means that the capture had candidates
    // but wrote none, which is no error.
    if (!stream.ReadBool() || stream.ReadFailed()) return false;
    m_stagedStates.Clear();
    do {
        // Checked before reading: 15 + 224 + 192 bits and the flag that follows, 432 in all.
        if (BitsLeft(stream) < kIdBits + kPoseBits + kVelocityBits + 1) return Refuse("dynamics record runs short");
        if (m_stagedStates.Count() >= m_entries.Count()) return Refuse("more dynamics records than objects");
        RestoredState s;
        s.id = stream.ReadUInt32Bits(kIdBits);
        s.position = ReadVector(stream);
        s.rotation = ReadQuaternion(stream);
        s.angularVelocity = ReadVector(stream);
        s.linearVelocity = ReadVector(stream);
        if (s.id >= m_entries.Count()) return Refuse("dynamics record names no object");
        if (!TrackObjectMath::IsFinite(s.position) || !TrackObjectMath::IsFinite(s.rotation) ||
            !TrackObjectMath::IsFinite(s.angularVelocity) || !TrackObjectMath::IsFinite(s.linearVelocity))
            return Refuse("dynamics record holds a value that is not finite");
        m_stagedStates.PushBack(s);
    } while (stream.ReadBool());
    if (stream.ReadFailed()) return Refuse("dynamics record runs short");
    // Reached only when the entire record has passed, so a refused one leaves the restored table
    // as it was.
    for (const RestoredState& s : m_stagedStates) PutRestoredState(s);
    return true;
}

void DynamicObjectsProcessor::ApplyRestoredDynamics(CollidableObjectPropertyMap&)
{
    if (m_slots.Count() < m_uiPoolSize) return;
    for (PoolSlot& slot : m_slots) {
        // Matching goes by slot, so a state whose object has no body at this moment is dropped by
        // the clear below.
        const RestoredState* s = FindRestoredState(slot.entryId);
        if (!s) continue;
        m_restoredState.Insert(slot.entryId);
        // The body has to be dynamic before it gets velocities, since a kinematic one is not
        // driven by them.
        if (slot.body->IsKinematic()) MakeDynamic(*slot.body);
        slot.body->Teleport(s->position, s->rotation);
        slot.body->SetAngularVelocity(s->angularVelocity);
        slot.body->SetLinearVelocity(s->linearVelocity);
    }
    m_restoredStates.Clear();
}

void DynamicObjectsProcessor::CaptureGraphics(NET::BitStream& stream)
{
    m_graphicsMoved.Clear();
    for (const PoolSlot& slot : m_slots)
        if (IsSlotMoving(slot) && slot.entryId < kGraphicsIdLimit) m_graphicsMoved.Insert(slot.entryId);
    if (m_graphicsMoved.IsEmpty()) {
        stream.WriteBool(false);
        return;
    }
    stream.WriteBool(true);
    stream.WriteInt16(int16_t(m_graphicsMoved.Count()));
    for (uint32_t id : m_graphicsMoved) {
        WindowEntry& entry = m_entries[id];
        ZUN::GVector3 p;
        ZUN::GQuaternion q;
        // The first record of an entry is its rest pose, not its present one, so a replay knows
        // where the object stood before it was hit. Later records hold the present pose.
        if (!m_graphicsRecorded.Contains(id)) {
            p = entry.track->currentPosition;
            q = entry.track->currentRotation;
            m_graphicsRecorded.Insert(id);
        } else if (entry.slot < 0) {
            TrackObjectMath::Decompose(entry.object->GetMatrix(), q, p);
        } else {
            const Physics::Object& body = *m_slots[size_t(entry.slot)].body;
            body.GetPose(p, q);
            // The body's origin and the visible object differ by an offset in body space, so it is
            // turned first: offset (0, 1, 0) under a half turn about z lowers the position by 1.
            p = p + TrackObjectMath::Rotate(q, body.GetGraphicOffset());
        }
        stream.WriteInt16(int16_t(id));
        stream.WriteBytes12(&p);
        stream.WriteBlock16(&q);
    }
    m_graphicsMoved.Clear();
}

// An absent record gives true and an empty list, unlike a refusal. Only the given list is written,
// so callers can parse everything before they touch an object.
bool DynamicObjectsProcessor::ParseGraphics(NET::BitStream& stream, ZUN::CGrowableArray<GraphicsRecord>& o_records)
{
    o_records.Clear();
    const bool present = stream.ReadBool();
    if (stream.ReadFailed()) return Refuse("graphics record runs short");
    if (!present) return true;
    // The cast undoes the sign of the 16-bit field: 40000 is read as -25536 and becomes 40000
    // again.
    const uint32_t count = uint16_t(stream.ReadInt16());
    if (stream.ReadFailed()) return Refuse("graphics record runs short");
    if (count > m_entries.Count()) return Refuse("more graphics records than objects");
    // Each record takes 16 + 224 = 240 bits, so a count of 3 needs 720. The product is formed in
    // 64 bits and cannot overflow.
    if (uint64_t(count) * (16 + kPoseBits) > BitsLeft(stream)) return Refuse("graphics record runs short");
    for (uint32_t i = 0; i < count; ++i) {
        GraphicsRecord r;
        r.id = uint16_t(stream.ReadInt16());
        r.position = ReadVector(stream);
        r.rotation = ReadQuaternion(stream);
        if (r.id >= m_entries.Count()) return Refuse("graphics record names no object");
        if (!TrackObjectMath::IsFinite(r.position) || !TrackObjectMath::IsFinite(r.rotation))
            return Refuse("graphics record holds a value that is not finite");
        o_records.PushBack(r);
    }
    return !stream.ReadFailed() || Refuse("graphics record runs short");
}

void DynamicObjectsProcessor::ApplyGraphics(const ZUN::CGrowableArray<GraphicsRecord>& records)
{
    // Remembers which ids this frame set; InterpolateGraphics uses it to tell objects in both
    // frames from those in one.
    m_graphicsRestored.Clear();
    for (const GraphicsRecord& r : records) {
        m_graphicsRestored.Insert(r.id);
        WindowEntry& entry = m_entries[r.id];
        entry.object->SetMatrix(TrackObjectMath::RebuildKeepingScale(entry.object->GetMatrix(), r.rotation, r.position));
        if (entry.slot < 0 || size_t(entry.slot) >= m_slots.Count()) continue;
        // Still at the rest position means that the movement has not begun at this point of the
        // replay, so the body is to be frozen.
        if (r.position.Equals(entry.track->currentPosition)) {
            entry.track->freezePending = true;
            entry.track->dynamicPending = false;
        }
        Physics::Object& body = *m_slots[size_t(entry.slot)].body;
        // Takes the turned offset off again, the reverse of CaptureGraphics, because the record
        // holds the visible position.
        body.Teleport(r.position - TrackObjectMath::Rotate(r.rotation, body.GetGraphicOffset()), r.rotation);
    }
}

void DynamicObjectsProcessor::RestoreGraphics(NET::BitStream& stream)
{
    m_szRefusal = "";
    if (!ParseGraphics(stream, m_stagedA)) return;
    ApplyGraphics(m_stagedA);
}

void DynamicObjectsProcessor::InterpolateGraphics(NET::BitStream& a, NET::BitStream& b, float t, bool forward,
                                                  bool rewindEffect)
{
    m_szRefusal = "";
    if (!std::isfinite(t)) {
        Refuse("blend factor is not finite");
        return;
    }
    // Both frames are parsed before either is applied, so a bad second frame does not leave the
    // scene half changed.
    if (!ParseGraphics(a, m_stagedA) || !ParseGraphics(b, m_stagedB)) return;
    ApplyGraphics(m_stagedA);
    for (const GraphicsRecord& r : m_stagedB) {
        WindowEntry& entry = m_entries[r.id];
        MovementTrack& track = *entry.track;
        ZUN::GVector3 fromPosition;
        ZUN::GQuaternion fromRotation;
        // Present only in the second frame: there is no pose to start from, so both ends of the
        // blend are the same and the object appears there at once. With the rewind effect, going
        // forward makes that pose the rest pose and lets the next capture write it again as a
        // first record.
        if (!m_graphicsRestored.Contains(r.id)) {
            fromPosition = r.position;
            fromRotation = r.rotation;
            if (rewindEffect) {
                if (forward) {
                    track.currentPosition = r.position;
                    track.currentRotation = r.rotation;
                    m_graphicsRecorded.Remove(r.id);
                } else {
                    m_graphicsRecorded.Insert(r.id);
                }
            }
        } else {
            // The matrix still holds the pose ApplyGraphics gave it from the first frame, which is
            // the start of the blend. Removing the id leaves in the set only objects missing from
            // the second frame.
            TrackObjectMath::Decompose(entry.object->GetMatrix(), fromRotation, fromPosition);
            m_graphicsRestored.Remove(r.id);
            if (rewindEffect) m_graphicsRecorded.Insert(r.id);
        }
        // From 10 to 14 with t = 0.25 this gives 11. The factor is not limited to the range 0 to 1
        // here.
        const ZUN::GVector3 position = fromPosition + (r.position - fromPosition) * t;
        ZUN::GQuaternion rotation;
        D3DXQuaternionSlerp(&rotation, &fromRotation, &r.rotation, t);
        // Away from its rest position the body may be simulated again, but only under the rewind
        // effect; plain playback just clears the freeze.
        if (!position.Equals(track.currentPosition)) {
            track.freezePending = false;
            track.dynamicPending = rewindEffect;
        } else {
            track.freezePending = true;
            track.dynamicPending = false;
        }
        entry.object->SetMatrix(TrackObjectMath::RebuildKeepingScale(entry.object->GetMatrix(), rotation, position));
        if (entry.slot >= 0 && size_t(entry.slot) < m_slots.Count()) {
            Physics::Object& body = *m_slots[size_t(entry.slot)].body;
            body.SetGraphicPose(position - TrackObjectMath::Rotate(rotation, body.GetGraphicOffset()), rotation);
        }
    }
    if (!rewindEffect) return;
    // What is left was in the first frame only. Its pose there becomes the rest pose, and the
    // direction decides what the next Update does with the body: simulate it going forward, freeze
    // it going back.
    for (uint32_t id : m_graphicsRestored) {
        WindowEntry& entry = m_entries[id];
        TrackObjectMath::Decompose(entry.object->GetMatrix(), entry.track->currentRotation, entry.track->currentPosition);
        m_graphicsRecorded.Insert(id);
        entry.track->dynamicPending = forward;
        entry.track->freezePending = !forward;
    }
}

void DynamicObjectsProcessor::CaptureObjects(NET::BitStream& stream)
{
    if (m_keyMoved.IsEmpty()) {
        stream.WriteBool(false);
        return;
    }
    stream.WriteBool(true);
    stream.WriteInt16(int16_t(m_uiFirst));
    size_t count = 0;
    // The count precedes the records, so ids too large for the field are taken out of it by the
    // same test that skips them below.
    for (uint32_t id : m_keyMoved) count += id < kGraphicsIdLimit;
    stream.WriteInt16(int16_t(count));
    for (uint32_t id : m_keyMoved) {
        if (id >= kGraphicsIdLimit) continue;
        const WindowEntry& entry = m_entries[id];
        stream.WriteInt16(int16_t(id));
        ZUN::GVector3 p;
        ZUN::GQuaternion q;
        // Without a body the visible pose comes from the object's matrix, and the false flag tells
        // the reader that no offset or velocity follows.
        if (entry.slot < 0 || size_t(entry.slot) >= m_slots.Count()) {
            stream.WriteBool(false);
            TrackObjectMath::Decompose(entry.object->GetMatrix(), q, p);
            stream.WriteBytes12(&p);
            stream.WriteBlock16(&q);
            continue;
        }
        const Physics::Object& body = *m_slots[size_t(entry.slot)].body;
        body.GetPose(p, q);
        const ZUN::GVector3 offset = body.GetGraphicOffset();
        stream.WriteBool(true);
        stream.WriteBytes12(&p);
        stream.WriteBlock16(&q);
        stream.WriteBytes12(&offset);
        // True marks a body at rest and ends the record; false is followed by angular and then
        // linear velocity, the order RestoreObjects reads.
        if (body.IsKinematic() || !body.IsActive()) {
            stream.WriteBool(true);
        } else {
            ZUN::GVector3 w, v;
            body.GetAngularVelocity(w);
            body.GetLinearVelocity(v);
            stream.WriteBool(false);
            stream.WriteBytes12(&w);
            stream.WriteBytes12(&v);
        }
    }
    m_keyMoved.Clear();
}

void DynamicObjectsProcessor::RestoreObjects(NET::BitStream& stream)
{
    m_szRefusal = "";
    const bool present = stream.ReadBool();
    if (stream.ReadFailed() || !present) return;
    const uint32_t first = uint16_t(stream.ReadInt16());
    const uint32_t count = uint16_t(stream.ReadInt16());
    if (stream.ReadFailed()) {
        Refuse("objects record runs short");
        return;
    }
    if (m_entries.Count() == 0 || first >= m_entries.Count()) {
        Refuse("objects record places the window past the objects");
        return;
    }
    // The smallest record has 16 + 1 + 224 = 241 bits. Records with a body are longer, so the loop
    // also tests for a failed read after each one.
    if (count > m_entries.Count() || uint64_t(count) * (16 + 1 + kPoseBits) > BitsLeft(stream)) {
        Refuse("objects record runs short");
        return;
    }
    m_stagedTransforms.Clear();
    m_stagedStates.Clear();
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t id = uint16_t(stream.ReadInt16());
        const bool withBody = stream.ReadBool();
        RestoredState s;
        s.id = id;
        s.position = ReadVector(stream);
        s.rotation = ReadQuaternion(stream);
        RestoredTransform t{id, s.position, s.rotation};
        bool finite = TrackObjectMath::IsFinite(s.position) && TrackObjectMath::IsFinite(s.rotation);
        if (withBody) {
            const ZUN::GVector3 offset = ReadVector(stream);
            finite = finite && TrackObjectMath::IsFinite(offset);
            // False means that velocities follow. Only such bodies get a restored state; the
            // others are restored by transform alone.
            if (!stream.ReadBool()) {
                s.angularVelocity = ReadVector(stream);
                s.linearVelocity = ReadVector(stream);
                finite = finite && TrackObjectMath::IsFinite(s.angularVelocity) &&
                         TrackObjectMath::IsFinite(s.linearVelocity);
                if (m_stagedStates.Count() < m_entries.Count()) m_stagedStates.PushBack(s);
            }
            // The transform wants the visible position, so the turned offset is added; the state
            // keeps the body's own position for Teleport.
            t.position = s.position + TrackObjectMath::Rotate(s.rotation, offset);
        }
        if (stream.ReadFailed()) {
            Refuse("objects record runs short");
            return;
        }
        if (id >= m_entries.Count()) {
            Refuse("objects record names no object");
            return;
        }
        if (!finite) {
            Refuse("objects record holds a value that is not finite");
            return;
        }
        m_stagedTransforms.PushBack(t);
    }
    // The window moves there when the restored objects are applied.
    m_uiRestoredFirst = first;
    // Runs after the last record has been checked, so a refusal above changes neither the restore
    // set nor the tables.
    for (const RestoredTransform& t : m_stagedTransforms) {
        m_restore.Insert(t.id);
        PutRestoredTransform(t);
    }
    for (const RestoredState& s : m_stagedStates) PutRestoredState(s);
}

void DynamicObjectsProcessor::ApplyRestoredObjects(CollidableObjectPropertyMap& properties)
{
    for (uint32_t id : m_restore) {
        WindowEntry& entry = m_entries[id];
        MovementTrack& track = *entry.track;
        track.currentPosition = track.initialPosition;
        track.currentRotation = track.initialRotation;
        m_restoredState.Remove(id);
        ZUN::GVector3 p = track.initialPosition;
        ZUN::GQuaternion q = track.initialRotation;
        // An id in the restore set without a stored transform goes back to its initial pose.
        if (const RestoredTransform* t = FindRestoredTransform(id)) {
            p = t->position;
            q = t->rotation;
        }
        entry.object->SetMatrix(TrackObjectMath::RebuildKeepingScale(entry.object->GetMatrix(), q, p));
        PlaceFollower(track.follower, *entry.object, p);
        entry.key = -track.follower.GetDistanceFromStart();
        if (entry.slot >= 0 && size_t(entry.slot) < m_slots.Count()) {
            // The old body leaves the world and observers hear of it before the entry gives up the
            // slot, since the notification needs the slot number.
            m_pWorld->RemoveObject(m_slots[size_t(entry.slot)].body);
            NotifyReleased(size_t(entry.slot));
            entry.slot = -1;
        }
    }
    m_moving.Clear();
    if (m_uiRestoredFirst < m_entries.Count()) m_uiFirst = m_uiRestoredFirst;
    m_uiRestoredFirst = kNoRestoredFirst;
    if (!m_restore.IsEmpty() && !m_entries.Empty()) {
        // The restored keys may lie anywhere along the track, so the whole order is sorted, not
        // just the window.
        SortAll();
        const uint32_t n = uint32_t(m_entries.Count());
        // A pool as large as the table gives end 0. Otherwise 10 entries, first 8 and a pool of 4
        // give end 2.
        m_uiEnd = m_uiPoolSize == n ? m_uiPoolSize % n : Wrap(int64_t(m_uiFirst) + m_uiPoolSize);
        // Which window entry held which slot: the slots' stored poses follow their entries.
        m_slotTransforms.Clear();
        // The loop below overwrites slot poses while it still needs the old ones of other slots,
        // hence the copies.
        for (const PoolSlot& s : m_slots) {
            PoolSlot copy;
            copy.position = s.position;
            copy.rotation = s.rotation;
            m_slotTransforms.PushBack(std::move(copy));
        }
        for (WindowEntry& e : m_entries) {
            // Pushed in table order, so the array can be indexed by entry id. All slots are
            // cleared here because the window is dealt out anew from slot 0.
            m_previousSlots.PushBack(e.slot);
            e.slot = -1;
        }
        for (uint32_t c = 0; c < m_uiPoolSize && c < m_slots.Count(); ++c) {
            WindowEntry& entry = EntryAt(Wrap(int64_t(m_uiFirst) + c));
            const int32_t had = m_previousSlots[entry.id];
            PoolSlot& slot = m_slots[c];
            slot.body->Teleport(slot.position, slot.rotation);
            slot.body->ResetBody();
            RebindPoolSlot(c, entry.id, entry.object, properties);
            // An entry that had a slot takes its stored pose along: moving from slot 5 to slot 2,
            // it gets the copy of slot 5. Entries that had none skip this.
            if (had >= 0 && size_t(had) < m_slotTransforms.Count()) {
                slot.position = m_slotTransforms[size_t(had)].position;
                slot.rotation = m_slotTransforms[size_t(had)].rotation;
            }
            entry.slot = int32_t(c);
            ApplyTerrainHint(entry);
            NotifyActivated(c);
            // Objects recorded in motion continue from there: dynamic first, then pose and
            // velocities, and back into the moving set, which was emptied above.
            if (const RestoredState* s = FindRestoredState(entry.id)) {
                MakeDynamic(*slot.body);
                slot.body->Teleport(s->position, s->rotation);
                slot.body->SetAngularVelocity(s->angularVelocity);
                slot.body->SetLinearVelocity(s->linearVelocity);
                m_moving.Insert(entry.id);
                m_restoredState.Insert(entry.id);
            }
        }
        m_previousSlots.Clear();
        m_slotTransforms.Clear();
    }
    // States of objects outside the window are dropped too, so they cannot reach a later restore.
    m_restoredStates.Clear();
}
