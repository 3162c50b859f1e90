/*
 * Places the drawn object of each detachable car part once per update, from two flags, attached
 * and free, and from the part's physics body when one is bound. Link notifications create the
 * entries, keyed by the anchor id, and supply the flags until a physics part is found; from then
 * on Update reads both flags from that part. An entry is created only by an attached notification,
 * so that one has to come before the free notification for the same part.
 */
#include "game3d/graphic_component/vehicle/AttachPartBehaviour.h"

#include "game3d/graphic_component/gclib/BehaviourInput.h"
#include "game3d/graphic_component/gclib/BufferController.h"
#include "game3d/graphic_component/gclib/GraphicComponentInterface.h"
#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "game3d/graphic_component/vehicle/AttachablePartLink.h"
#include "libs/genericlib/Registry.h"
#include "libs/physics/DetachablePart.h"
#include "libs/physics/Vehicle.h"

namespace GCLib {

namespace {
const ZUN::TRegistrar<GraphicBehaviourInterface, AttachPartBehaviour> s_registerAttachPart(AttachPartBehaviour::kClassId);
}

const ZUN::GMatrix& AttachPartBehaviour::HideMatrix()
{
    static const ZUN::GMatrix s_hide = [] {
        ZUN::GMatrix m = ZUN::GMatrix::IDENTITY;
        m.m[3][1] = 1000.0f;
        return m;
    }();
    return s_hide;
}

ZUN::GMatrix AttachPartBehaviour::RigidInverse(const ZUN::GMatrix& m)
{
    // Holds only for a rotation without scale, where the transpose is the inverse. The translation
    // sits in row 3: with an identity rotation, (5, 0, 2) becomes (-5, 0, -2).
    ZUN::GMatrix out = ZUN::GMatrix::IDENTITY;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) out.m[r][c] = m.m[c][r];
    for (int c = 0; c < 3; ++c)
        out.m[3][c] = -(m.m[3][0] * out.m[0][c] + m.m[3][1] * out.m[1][c] + m.m[3][2] * out.m[2][c]);
    return out;
}

AttachPartBehaviour::AttachedPartEntry* AttachPartBehaviour::FindEntry(const ZUN::CObjectId& id)
{
    for (AttachedPartEntry& e : m_entries)
        if (e.partId == id) return &e;
    return nullptr;
}

void AttachPartBehaviour::BindPhysics(AttachedPartEntry& entry, const AttachablePartLink& link)
{
    // The physics part is looked up by the connected id, not by the anchor id that keys the entry.
    // Without a vehicle nothing is bound, and the next notification for the link tries again.
    if (m_pVehicle && !entry.physicsPart) entry.physicsPart = m_pVehicle->FindDetachablePart(link.connected.Get64());
}

void AttachPartBehaviour::OnAttachedChanged(uint8_t attached, const AttachablePartLink& link)
{
    AttachedPartEntry* entry = FindEntry(link.anchor);
    if (entry) {
        entry->attached = attached;
    } else if (GraphicComponentInterface* owner = GetOwner()) {
        // The first item holding the anchor decides, whether the shown object is found or not.
        ZUN::CObject3d* anchor = nullptr;
        for (size_t i = 0; i < GetItemCount() && !anchor; ++i) {
            const GraphicItem* item = GetItem(i);
            for (size_t j = 0; item && j < item->GetObjectCount() && !anchor; ++j)
                if (item->GetEntry(j).object && item->GetEntry(j).object->GetId() == link.suffixedAnchor.Get64())
                    anchor = item->GetEntry(j).object;
        }
        // An entry needs both objects, which is why Update uses the anchor without a null check.
        ZUN::CObject3d* shown = anchor ? owner->FindObject3d(link.connected) : nullptr;
        if (shown) {
            AttachedPartEntry e;
            e.partId = link.anchor;
            e.anchor = anchor;
            e.shown = shown;
            m_entries.push_back(e);
            // Taken after push_back, which may move the entries; the pointer is not kept beyond
            // this call.
            entry = &m_entries.back();
        }
    }
    if (entry) BindPhysics(*entry, link);
}

void AttachPartBehaviour::OnDetachableFlagChanged(uint8_t free, const AttachablePartLink& link)
{
    AttachedPartEntry* entry = FindEntry(link.anchor);
    if (!entry) return;
    entry->free = free;
    BindPhysics(*entry, link);
}

void AttachPartBehaviour::SetPhysicsVehicle(const Physics::Vehicle* vehicle)
{
    m_pVehicle = vehicle;
    if (!vehicle)
        for (AttachedPartEntry& e : m_entries) e.physicsPart = nullptr;
}

void AttachPartBehaviour::Update(BehaviourInput* input)
{
    bool haveCarInverse = false;
    ZUN::GMatrix carInverse;
    for (AttachedPartEntry& e : m_entries) {
        if (e.physicsPart) {
            e.free = e.physicsPart->IsEnabled() ? 1 : 0;
            e.attached = e.physicsPart->IsAttached() ? 1 : 0;
        }
        if (!e.shown) continue;
        if (!e.attached && !e.free) {
            SetObjectMatrix(e.shown, HideMatrix());
        } else if (e.free) {
            ZUN::GMatrix m = e.physicsPart ? e.physicsPart->GetBodyMatrix() : GetObjectWorldMatrix(e.anchor);
            // A part still attached but moving on its own body is carried from the physics
            // placement of the car to its drawn one: body, times inverse car, times world. Without
            // rotations, a part at x 12 on a car at x 10 that is drawn at x 100 ends up at x 102.
            // A detached part keeps its body matrix unchanged.
            if (e.attached && m_pVehicle) {
                // Computed for the first part that needs it and reused for the others in this
                // update.
                if (!haveCarInverse) {
                    ZUN::GMatrix body = m_pVehicle->m_oReference.m_mRotation;
                    body.m[3][0] = m_pVehicle->m_oReference.m_vPos.x;
                    body.m[3][1] = m_pVehicle->m_oReference.m_vPos.y;
                    body.m[3][2] = m_pVehicle->m_oReference.m_vPos.z;
                    body.m[3][3] = 1.0f;
                    carInverse = RigidInverse(body);
                    haveCarInverse = true;
                }
                const ZUN::GMatrix world = input ? input->m_mWorld : ZUN::GMatrix::IDENTITY;
                ZUN::GMatrix onCar;
                ZUN::GMatrix::Multiply(onCar, m, carInverse);
                ZUN::GMatrix::Multiply(m, onCar, world);
            }
            SetObjectMatrix(e.shown, m);
        } else {
            SetObjectMatrix(e.shown, GetObjectWorldMatrix(e.anchor));
        }
    }
}

} // namespace GCLib
