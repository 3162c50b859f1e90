// The start announcement's reader fed any bytes: it takes five integers or refuses.
#include <cstddef>
#include <cstdint>

#include "game3d/graphic_component/netsync/SynchronizationHelper.h"
#include "libs/network/base/BitStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    NET::BitStream s(data, uint32_t(size));
    SynchronizationHelper::StartInfo info;
    if (info.Read(s)) {
        NET::BitStream out;
        info.Write(out);
        if (out.GetByteLength() != 20) __builtin_trap();
    }
    return 0;
}
