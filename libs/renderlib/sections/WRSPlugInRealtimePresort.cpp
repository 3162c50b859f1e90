/*
 * Registers the realtime presort kind under its class id; the list building sits in its base
 * class.
 */
#include "libs/renderlib/sections/WRSPlugInRealtimePresort.h"

#include "libs/renderlib/sections/RenderRegistries.h"

namespace RenderLib {

static ZUN::TRegistrar<CWRSPlugInInterface, CWRSPlugInRealtimePresort, unsigned int>
    s_WRSPlugInRealtimePresortKind(CWRSPlugInRealtimePresort::kClassId);

} // namespace RenderLib
