// Fuzz entry: any bytes as the host's welcome block that a joining machine reads (the match
// maker's reply id first). A block that does not read whole is refused; what is read must
// keep the player list to the players the match maker knows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "libs/onlinelib/OnlineManagerBase.h"
#include "libs/onlinelib/OnlineSessionBase.h"
#include "libs/onlinelib/tests/SessionTestSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SessionTest::ScriptedMatchMaker mm;
    mm.state = ONLINE::OnlineSessionBase::kMMJoining;
    mm.AddPlayer(0x30, true);
    mm.AddPlayer(0x10, false, true);
    mm.AddPlayer(0x20);
    ONLINE::OnlineManagerBase manager(&mm);
    ONLINE::OnlineSessionBase session(&manager);
    NET::BitStream block = NET::BitStream::BitStreamOnBuffer(data, uint32_t(size));
    session.ReadJoinInfo(block);
    std::vector<uint64_t> ids;
    session.GetPlayers().GetIds(ids);
    for (uint64_t id : ids)
        if (!session.FindNetPlayer(id)) std::abort();
    return 0;
}
