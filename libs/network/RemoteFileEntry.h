// A file of the record storage's file server held in memory: its bytes in a buffer shared
// with the pages that show it, and its file id.
#pragma once
#include <cstdint>

#include "libs/network/OnlineBuffer.h"
#include "libs/network/SharedHandle.h"

namespace NET {

struct RemoteFileEntry {
    SharedHandle<OnlineBuffer> buffer;
    // -1: no file.
    int32_t fileId = -1;
};

} // namespace NET
