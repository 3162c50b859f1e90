// The live orders of a running online race, for the split-time bar, the standings list and
// the sector results page: each participant seen through his vehicle results and his
// online player block (the copy his vehicle configuration carries). All four are strict
// orders for stable sorts; ties go by the participant order (type, then player id).
#pragma once
#include <cstdint>

class CAbsVehicleResults;

namespace GameData {

class OLBasePlayerData;

struct OLLiveEntry {
    const CAbsVehicleResults* m_pResults = nullptr;
    const OLBasePlayerData* m_pPlayer = nullptr;
};

// Connected before disconnected; both at the end: the smaller race time; otherwise the
// greater lap, then the smaller distance to the end, then (same lap and distance) the
// smaller list index.
bool CompareLiveStanding(const OLLiveEntry& a, const OLLiveEntry& b);
// At split k (0 to 3) of the partial lap times: a time before none; times within 0.00001
// go by the participant order.
bool CompareSplitTime(uint32_t split, const OLLiveEntry& a, const OLLiveEntry& b);
// The same on entry k of the lap race time table, the times compared as they are.
bool CompareSplitTimeFromTable(uint32_t split, const OLLiveEntry& a, const OLLiveEntry& b);
// Who drove sector k (0 to 4, 4 from the last split to the finish) faster: the split time
// less the previous split's; a sector without time after every sector with one.
bool CompareSectorTime(uint32_t sector, const OLLiveEntry& a, const OLLiveEntry& b);

} // namespace GameData
