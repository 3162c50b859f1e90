// Fuzz entry: any bytes as a message of the game's session (one of 81, 82, 83, 84 and 88 as
// its first byte, or picked by it), arriving at a host from a client and at a spectating
// client from the host and from another client. Game data stays with the match's players,
// grid slots on the grid, the slot table within 16 entries and the race information within
// its bound.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "game/online/session/OnlineSession.h"
#include "libs/network/base/NetworkMemoryPool.h"
#include "libs/network/messages/MessageDispatcher.h"
#include "libs/onlinelib/OnlineManagerBase.h"
#include "libs/onlinelib/tests/SessionTestSupport.h"

namespace {

struct GameSessionMessageSide {
    explicit GameSessionMessageSide(bool host)
    {
        mm.host = host;
        mm.state = ONLINE::OnlineSessionBase::kMMLobby;
        mm.AddPlayer(0x10, host, true);
        mm.AddPlayer(0x20);
        mm.AddPlayer(0x30, !host, false, !host);
        session.SetMatchData(nullptr);
        for (NET::CGS_NetPlayer* p : mm.players) session.OnNetPlayerJoined(p);
    }
    NET::MessageDispatcher dispatcher;
    SessionTest::ScriptedMatchMaker mm;
    ONLINE::OnlineManagerBase manager{&mm};
    ONLINE::CXR_OnlineSession session{&manager, dispatcher};
};

void Check(GameSessionMessageSide& side)
{
    ONLINE::CXR_OnlineSession& s = side.session;
    if (s.GetGameDataCount() > side.mm.players.size()) std::abort();
    for (NET::CGS_NetPlayer* p : side.mm.players) {
        const ONLINE::PlayerGameData* data = s.FindGameData(p->GetId());
        if (data && (data->m_iGridSlot < -1 || data->m_iGridSlot >= ONLINE::CXR_OnlineSession::kGridSlots))
            std::abort();
    }
    if (s.GetSlotTable().size() > ONLINE::MsgSlotTable::kMaxEntries) std::abort();
    if (s.GetRaceInfo().size() > ONLINE::CXR_OnlineSession::kMaxRaceInfo) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    static const bool pool = NET::InitNetworkMemoryPool(0x200000);
    (void)pool;
    static const uint8_t kIds[] = {81, 82, 83, 84, 88};
    std::vector<uint8_t> message(data, data + size);
    bool known = false;
    for (uint8_t id : kIds) known = known || data[0] == id;
    if (!known) message[0] = kIds[data[0] % 5];
    GameSessionMessageSide host(true);
    GameSessionMessageSide client(false);
    host.dispatcher.Dispatch(message.data(), uint32_t(message.size()), host.mm.players[1]);
    client.dispatcher.Dispatch(message.data(), uint32_t(message.size()), client.mm.players[0]);
    client.dispatcher.Dispatch(message.data(), uint32_t(message.size()), client.mm.players[1]);
    Check(host);
    Check(client);
    return 0;
}
