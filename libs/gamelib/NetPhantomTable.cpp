/*
 * Owns the phantom objects and lends each to the slot of the same index, which replays states onto
 * it. SetupSlot and Clear are where phantoms are created and freed, and both rebind the slot at
 * once so that it does not keep a freed pointer. The count is the highest index set up plus one,
 * and the per-step and grid loops stop there.
 */
#include "libs/gamelib/NetPhantomTable.h"

#include <algorithm>
#include <cmath>

#include "game/phantom/PhantomObject.h"
#include "libs/gamelib/GridPlacer.h"
#include "libs/gamelib/Markers.h"
#include "libs/genericlib/Memory.h"

NetPhantomTable::~NetPhantomTable() { Clear(); }

bool NetPhantomTable::SetupSlot(int index, const NetParticipantKey& key, bool withPhantom,
                                CAbsVehicleResults* results, float startDistance)
{
    if (index < 0 || index >= kMaxSlots) return false;
    // The slot still points at the old phantom until Setup two lines below, so nothing may use the
    // slot in between.
    MemDeleteObject(m_apPhantoms[index]);
    m_apPhantoms[index] = withPhantom ? MemNew<PhantomObject>(&m_factory) : nullptr;
    m_aSlots[index].Setup(key, m_apPhantoms[index], results, startDistance);
    m_iCount = std::max(m_iCount, index + 1);
    return true;
}

void NetPhantomTable::Clear()
{
    for (int i = 0; i < kMaxSlots; ++i) {
        MemDeleteObject(m_apPhantoms[i]);
        m_apPhantoms[i] = nullptr;
        // A fill of 0 leaves no held state, so GetStateAt returns false for the emptied slot.
        m_aSlots[i].Setup(NetParticipantKey{}, nullptr, nullptr, 0.0f, 0);
    }
    m_iCount = 0;
}

void NetPhantomTable::UpdateAll(uint32_t tick, float dt)
{
    for (int i = 0; i < m_iCount; ++i) m_aSlots[i].Update(tick, dt);
}

NetPhantomSlot* NetPhantomTable::GetSlot(int index)
{
    return index >= 0 && index < m_iCount ? &m_aSlots[index] : nullptr;
}

void NetPhantomTable::SetPhantomActive(int index, bool on, float reference)
{
    NetPhantomSlot* slot = GetSlot(index);
    PhantomObject* phantom = slot ? slot->GetPhantom() : nullptr;
    if (!phantom) return;
    phantom->SetVisible(on);
    phantom->SetActive(on);
    if (on) phantom->StartFollower(m_pSpline, reference);
}

bool NetPhantomTable::HidePhantom(int index)
{
    NetPhantomSlot* slot = GetSlot(index);
    if (!slot) return false;
    slot->Hide();
    return true;
}

void NetPhantomTable::ResetToGrid(const MarkerSection& grid, bool offsetBack, const ZUN::GVector3& bodyCentreOffset,
                                  float startDistance)
{
    for (int i = 0; i < m_iCount; ++i) {
        NetPhantomSlot& slot = m_aSlots[i];
        // A slot beyond the last grid point keeps its pose.
        if (!slot.GetPhantom() || size_t(i) >= grid.Point.Count()) continue;
        ZUN::GVector3 at, dir;
        GridPlacer::GridPose(grid.Point[size_t(i)], offsetBack, at, dir);
        const float up = -dir.y;
        // A positive pitch turns the forward axis down, hence the minus above: a direction of (0,
        // -1, 0) gives up = 1 and a quarter turn. The cut-offs also keep asin within its range
        // when rounding takes the value past 1.
        const float pitch = up > 0.9999f ? 1.5707964f : up < -0.9999f ? -1.5707964f : std::asin(up);
        const float yaw = std::atan2(dir.x, dir.z);
        ZUN::GQuaternion rotation;
        D3DXQuaternionRotationYawPitchRoll(&rotation, yaw, pitch, 0.0f);
        ZUN::GMatrix turn;
        D3DXMatrixRotationQuaternion(&turn, &rotation);
        ZUN::GVector3 offset;
        bodyCentreOffset.TransformNormal(offset, turn);
        slot.ResetToPose(at - offset, rotation, startDistance);
    }
}
