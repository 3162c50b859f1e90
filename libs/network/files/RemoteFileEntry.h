// A file of the record storage's file server held in memory: its bytes in a shared
// download buffer (shared with the pages that show it) and its file id.
#pragma once
#include <cstdint>

#include "libs/network/base/OnlineBuffer.h"
#include "libs/network/base/SharedHandle.h"

namespace NET {

struct RemoteFileEntry {
    SharedHandle<OnlineBuffer> m_oBuffer;
    int32_t m_iFileId = -1; // -1: none
};

} // namespace NET
