// The pools all movies share for their placed objects, navigation objects, bookmarks and
// script actions. Each but the action pool is followed by an overflow pool of capacity 0,
// so a full pool passes its requests on to the heap.
#pragma once
#include <cstdint>

#include "libs/plixplayer/BlockPool.h"

class CXR_ZPlayerPools {
public:
    // Capacities in blocks, process-wide settings read when a player is made.
    struct Capacities {
        uint32_t placed = 3072;
        uint32_t navigation = 1024;
        uint32_t bookmarks = 512;
        uint32_t actions = 96;
    };
    static Capacities& Settings();
    // One block size that fits every script action.
    static size_t ActionBlockSize();

    CXR_ZPlayerPools();

    CXR_ZBlockPool& Placed() { return m_oPlaced; }
    CXR_ZBlockPool& Navigation() { return m_oNavigation; }
    CXR_ZBlockPool& BookMarks() { return m_oBookMarks; }
    CXR_ZBlockPool& Actions() { return m_oActions; }

private:
    CXR_ZBlockPool m_oPlacedOverflow;
    CXR_ZBlockPool m_oPlaced;
    CXR_ZBlockPool m_oNavigationOverflow;
    CXR_ZBlockPool m_oNavigation;
    CXR_ZBlockPool m_oBookMarksOverflow;
    CXR_ZBlockPool m_oBookMarks;
    CXR_ZBlockPool m_oActions;
};
