// Fuzz target: a client record with its player as another machine sends it. A refused
// record changes nothing; an accepted one writes back to the same bits.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "libs/network/base/BitStream.h"
#include "libs/network/match/GS_NetClient.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096) size = 4096;
    NET::BitStream in(data, uint32_t(size));
    NET::CGS_NetClient client;
    client.SetClientId(0x77);
    client.SetSlotIndex(4);
    if (!client.ReadAll(in)) {
        if (client.GetClientId() != 0x77 || client.GetSlotIndex() != 4 || client.GetPlayerCount() != 0) std::abort();
        return 0;
    }
    if (client.GetPlayerCount() < 0 || client.GetPlayerCount() > NET::CNetClientBase::kMaxPlayers) std::abort();
    const uint32_t readBits = in.GetCursor();
    NET::BitStream out;
    client.WriteAll(out);
    if (out.GetBitLength() != readBits) std::abort();
    // Every written bit equals the bit read, but for the name of a player that is not
    // valid, which is neither read nor written.
    for (uint32_t bit = 0; bit < readBits; ++bit) {
        const uint32_t a = (data[bit / 8] >> (7 - bit % 8)) & 1;
        const uint32_t b = (out.GetData()[bit / 8] >> (7 - bit % 8)) & 1;
        if (a != b) std::abort();
    }
    const char16_t* name = client.GetPlayer(0)->GetName();
    if (name[NET::CNetPlayerBase::kNameLength] != 0) std::abort();
    return 0;
}
