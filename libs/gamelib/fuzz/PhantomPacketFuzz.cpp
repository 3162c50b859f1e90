// Fuzz entry for a phantom packet from a peer: any bytes read as the run of records, merged
// into a phantom slot and replayed. A refused packet changes nothing; an accepted one
// leaves at most 10 states in tick order and finite poses.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "game/gamedata/results/AbsVehicleResults.h"
#include "game/phantom/PhantomObject.h"
#include "libs/gamelib/NetPhantomPacket.h"
#include "libs/gamelib/NetPhantomSlot.h"

namespace {

void PhantomPacketCheck(bool ok) { if (!ok) std::abort(); }

bool Finite(const ZUN::GVector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 2048) return 0;
    CAbsVehicleResults results;
    PhantomObject phantom;
    NetPhantomSlot slot;
    slot.Setup({}, &phantom, &results, 500.0f);
    // The receiving race's tick: taken from the packet's last byte so the corpus reaches
    // every merge case.
    const uint32_t tick = size ? data[size - 1] : 0;
    NET::BitStream in(data, uint32_t(size));
    uint32_t sent = 0;
    NetPhantomState states[NetPhantomPacket::kMaxRecords];
    const int n = NetPhantomPacket::Read(in, sent, states);
    if (n < 0) {
        PhantomPacketCheck(slot.GetCount() == NetPhantomSlot::kMaxStates);
        return 0;
    }
    PhantomPacketCheck(n <= NetPhantomPacket::kMaxRecords);
    for (int i = 0; i < n; ++i) PhantomPacketCheck(Finite(states[i].position) && std::isfinite(states[i].distance));
    slot.MergeStates(states, n, tick);
    PhantomPacketCheck(slot.GetCount() >= 1 && slot.GetCount() <= NetPhantomSlot::kMaxStates);
    for (int step = 0; step < 40; ++step) {
        slot.Update(tick + uint32_t(step), 0.04f);
        PhantomPacketCheck(Finite(phantom.GetPosition()));
        PhantomPacketCheck(std::isfinite(results.fRealDistanceFromEnd));
        for (int i = 1; i < slot.GetCount(); ++i) PhantomPacketCheck(slot.GetHeldState(i - 1).tick < slot.GetHeldState(i).tick);
    }
    return 0;
}
