// "RealtimePresort": the presorted list of "Presort", from which each frame gathers only
// the visible items, still in presorted order.
#pragma once
#include "libs/renderlib/sections/WRSPlugInPresort.h"

namespace RenderLib {

class CWRSPlugInRealtimePresort : public CWRSPlugInPresort {
public:
    static constexpr uint32_t kClassId = kPlugInRealtimePresort;
    CWRSPlugInRealtimePresort() : CWRSPlugInPresort(true) {}
    uint32_t GetClassId() const override { return kClassId; }
};

} // namespace RenderLib
