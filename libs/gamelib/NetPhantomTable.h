// The phantoms of an online race: one slot per race index, each remote participant's slot
// with a phantom object drawn where its owner's states put it.
#pragma once
#include <cstdint>

#include "game/phantom/PhantomStateFactory.h"
#include "libs/gamelib/NetPhantomSlot.h"

class CXR_SampledSpline;
struct MarkerSection;

class NetPhantomTable {
public:
    static constexpr int kMaxSlots = 16;

    NetPhantomTable() = default;
    ~NetPhantomTable();
    NetPhantomTable(const NetPhantomTable&) = delete;
    NetPhantomTable& operator=(const NetPhantomTable&) = delete;

    // Slot `index` for the participant: with a phantom (a remote participant) or without
    // (the local one), its results, 10 states at the start distance. False for an index
    // outside the table.
    bool SetupSlot(int index, const NetParticipantKey& key, bool withPhantom, CAbsVehicleResults* results,
                   float startDistance);
    // Every slot emptied, the phantoms freed.
    void Clear();
    // The track's main spline, which switched-on phantoms follow.
    void SetSpline(const CXR_SampledSpline* spline) { m_pSpline = spline; }

    // Each slot in use one race step on.
    void UpdateAll(uint32_t tick, float dt);
    // Null outside the slots in use.
    NetPhantomSlot* GetSlot(int index);
    const NetPhantomSlot* GetSlot(int index) const
    {
        return index >= 0 && index < m_iCount ? &m_aSlots[index] : nullptr;
    }
    int GetCount() const { return m_iCount; }
    // Visibility; switching on restarts the follower at the phantom's position with the
    // distance given as its start reference. Nothing outside the slots in use.
    void SetPhantomActive(int index, bool on, float reference = 0.0f);
    // Hidden for 2 s (again 2 s when already hidden). False outside the slots in use.
    bool HidePhantom(int index);
    // Every slot with a phantom on the grid entry of its index (see GridPose), turned along
    // the entry's direction without roll, its body centre offset taken off; held states,
    // phantom and dampers on that pose with the start distance.
    void ResetToGrid(const MarkerSection& grid, bool offsetBack, const ZUN::GVector3& bodyCentreOffset,
                     float startDistance);

private:
    NetPhantomSlot m_aSlots[kMaxSlots];
    PhantomObject* m_apPhantoms[kMaxSlots] = {};
    int m_iCount = 0;
    const CXR_SampledSpline* m_pSpline = nullptr;
    NetPhantomStateFactory m_factory;
};
