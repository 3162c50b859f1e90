// Keeping and putting back every car's replay record around a frame read.
#include "game/race/replay/VehicleRecordsBackup.h"

#include <algorithm>

#include "libs/gamelib/BaseVehicleManager.h"

namespace Replay {

namespace {

// A car's whole record is a few hundred bytes; this holds every car of a race many times
// over, and a record set larger than it is refused rather than grown without bound.
constexpr uint32_t kLargestBackup = 1u << 24;

} // namespace

bool VehicleRecordsBackup::Take(const CXR_BaseVehicleManager& manager)
{
    for (;;) {
        m_oRecords.Rewind();
        for (int i = 0; i < manager.GetVehicleCount(); ++i)
            if (const CXR_BaseVehicle* v = manager.GetVehicle(i)) v->WriteReplay(m_oRecords);
        if (!m_oRecords.WriteFailed()) return true;
        // Grown once for the race's cars, then kept for every later frame.
        const uint32_t grown = std::max<uint32_t>(m_oRecords.GetCapacity(), NET::BitStream::kInlineCapacity) * 2;
        if (grown > kLargestBackup) return false;
        m_oRecords.Resize(grown);
    }
}

void VehicleRecordsBackup::PutBack(CXR_BaseVehicleManager& manager)
{
    m_oRecords.SetCursor(0);
    for (int i = 0; i < manager.GetVehicleCount(); ++i)
        if (CXR_BaseVehicle* v = manager.GetVehicle(i)) v->ReadReplay(m_oRecords);
}

bool VehicleRecordsBackup::ReadAll(CXR_BaseVehicleManager& manager, NET::BitStream& stream)
{
    if (!Take(manager)) return false;
    for (int i = 0; i < manager.GetVehicleCount(); ++i) {
        CXR_BaseVehicle* v = manager.GetVehicle(i);
        if (v && !v->ReadReplay(stream)) {
            PutBack(manager);
            return false;
        }
    }
    return true;
}

} // namespace Replay
