// Builds an archive reader straight over fuzz bytes held in memory.
#pragma once
#include <cstddef>
#include <cstdint>

#include "libs/genericlib/Memory.h"
#include "libs/iolib/BufferWrapper.h"
#include "libs/iolib/MixerRTLib.h"

inline CMixerRTLib* BuildArchiveOver(const uint8_t* data, size_t size, bool wholeFile)
{
    ScopedCriticalSection g(CMixerRTLib::TableLock());
    CXR_BufferWrapper* file = CXR_BufferWrapper::Create(data, int64_t(size));
    if (!file) return nullptr;
    return MemNew<CMixerRTLib>("FUZZ.MIX", file, wholeFile);
}
