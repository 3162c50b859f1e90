/*
 * Registers the settings under the names they are read by, and destroys the element settings,
 * which the array holds as raw pointers.
 */
#include "game/race/replay/ReplayControllerProperties.h"

#include "game/race/replay/ReplayElementProperties.h"
#include "libs/genericlib/Memory.h"

ZUN_METADATA_DEFINE(Replay::ReplayControllerProperties, "Replay::ReplayControllerProperties")
{
    c.Member("FrameRate", &Replay::ReplayControllerProperties::m_iFrameRate);
    c.Member("MaxReplayElements", &Replay::ReplayControllerProperties::m_iMaxReplayElements);
    c.Member("KeyFrameInterval", &Replay::ReplayControllerProperties::m_iKeyFrameInterval);
    c.Member("MaxSlotCount", &Replay::ReplayControllerProperties::m_iMaxSlotCount);
    c.Member("ReplayElementProperties", &Replay::ReplayControllerProperties::m_apReplayElementProperties);
}

namespace Replay {

ReplayControllerProperties::~ReplayControllerProperties()
{
    // The test runs before the decrement, so three entries go as 2, 1, 0 and an empty array makes
    // no pass.
    for (size_t i = m_apReplayElementProperties.Count(); i-- > 0;) MemDeleteObject(m_apReplayElementProperties[i]);
}

} // namespace Replay
