// Every car's replay record as it stood before a frame was read: a frame that one car
// refuses puts back the cars that had already taken their part, so a refused frame changes
// no car.
#pragma once
#include <cstdint>

#include "libs/network/base/BitStream.h"

class CXR_BaseVehicleManager;

namespace Replay {

class VehicleRecordsBackup {
public:
    // Keeps every car's record, in manager order. False when they would outgrow the largest
    // backup kept.
    bool Take(const CXR_BaseVehicleManager& manager);
    // Every car back as Take found it.
    void PutBack(CXR_BaseVehicleManager& manager);
    // Every car's record from the stream, all or none: false, with every car as it was, when
    // one refuses its part or the backup cannot be taken.
    bool ReadAll(CXR_BaseVehicleManager& manager, NET::BitStream& stream);

private:
    NET::BitStream m_oRecords;
};

} // namespace Replay
