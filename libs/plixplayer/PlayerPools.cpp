// The movie object pools.
#include "libs/plixplayer/PlayerPools.h"

#include <algorithm>

#include "libs/plixplayer/Action.h"
#include "libs/plixplayer/BookMark.h"
#include "libs/plixplayer/NavigationObj.h"

// Capacities must be set before a CXR_ZPlayerPools is constructed; later changes reach only pools
// made afterwards.
CXR_ZPlayerPools::Capacities& CXR_ZPlayerPools::Settings()
{
    static Capacities s;
    return s;
}

// A new action class that is allocated from the action pool has to join this list, or it may be
// larger than the block it gets.
size_t CXR_ZPlayerPools::ActionBlockSize()
{
    return std::max({sizeof(CXR_ZActionGoToFrame), sizeof(CXR_ZActionGoToLabel), sizeof(CXR_ZActionNextFrame),
                     sizeof(CXR_ZActionPrevFrame), sizeof(CXR_ZActionPlay), sizeof(CXR_ZActionStop),
                     sizeof(CXR_ZActionStopSounds), sizeof(CXR_ZActionPush), sizeof(CXR_ZActionPop),
                     sizeof(CXR_ZActionGetVariable), sizeof(CXR_ZActionGetMember), sizeof(CXR_ZActionCallMethod),
                     sizeof(CXR_ZActionGetURL), sizeof(CXR_ZActionReference)});
}

// Members are built in the header's order, so each overflow pool exists before the pool that
// points to it and is destroyed after it. Keep that order when adding a pool.
CXR_ZPlayerPools::CXR_ZPlayerPools()
    : m_oPlacedOverflow(sizeof(CXR_ZPlacedObj), 0), m_oPlaced(sizeof(CXR_ZPlacedObj), Settings().placed, &m_oPlacedOverflow),
      m_oNavigationOverflow(sizeof(CXR_ZNavigationObj), 0),
      m_oNavigation(sizeof(CXR_ZNavigationObj), Settings().navigation, &m_oNavigationOverflow),
      m_oBookMarksOverflow(sizeof(CXR_ZBookMark), 0),
      m_oBookMarks(sizeof(CXR_ZBookMark), Settings().bookmarks, &m_oBookMarksOverflow),
      m_oActions(ActionBlockSize(), Settings().actions)
{
}
