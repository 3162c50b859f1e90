// Fuzz target: datagrams reaching a network manager that has live links (two machines
// linked directly, one through the mesh, one ready to say hello, one nobody knows): the
// control packets, acknowledgements, relaying and forwarding, and data on every channel
// kind, as the manager takes them from its socket.
#include <cstddef>
#include <cstdint>

#include "FuzzChannels.h"
#include "ManagerFuzzRig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    NetFuzz::EnsurePool();
    NetFuzz::ManagerRig rig;
    if (!rig.ready) std::abort();
    rig.Run(data, size);
    return 0;
}
