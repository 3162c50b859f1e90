// Fuzz entry: any bytes as a championship message of the multi-stage helper (the first byte
// picks 85, 86, 87 or 89), arriving at a host from a client and at a client from the host
// and from a spectator. The series must stay within its bounds and the queue within its size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "game/gamedata/online/OLChampionship.h"
#include "game/online/session/CHSessionHelper.h"
#include "libs/network/messages/MessageDispatcher.h"
#include "libs/onlinelib/OnlineManagerBase.h"
#include "libs/onlinelib/OnlineSessionBase.h"
#include "libs/onlinelib/tests/SessionTestSupport.h"

namespace {

struct Side {
    explicit Side(bool host)
    {
        mm.host = host;
        mm.state = ONLINE::OnlineSessionBase::kMMLobby;
        mm.AddPlayer(0x10, host, true);
        mm.AddPlayer(0x20, !host);
        mm.AddPlayer(0x30, false, false, true);
        session.GetMatchData().m_iMatchType = 103;
        helper.Bind(&session);
        helper.SetChampionship(&series);
        series.Setup(4, 666, true, GameData::OLChampionship::kRuleChampionship);
        series.SetCurrentRaceToFirst();
    }
    NET::MessageDispatcher dispatcher;
    SessionTest::ScriptedMatchMaker mm;
    ONLINE::OnlineManagerBase manager{&mm};
    ONLINE::OnlineSessionBase session{&manager, dispatcher};
    ONLINE::CHSessionHelper helper{dispatcher};
    GameData::OLChampionship series;
};

void Check(const Side& side)
{
    const GameData::OLChampionship& s = side.series;
    if (s.GetRaceCount() > GameData::OLChampionship::kMaxRaces) std::abort();
    if (s.GetParticipantCount() > GameData::OLChampionship::kMaxParticipants) std::abort();
    if (s.GetCurrentRaceIndex() < -1 || s.GetCurrentRaceIndex() > int32_t(s.GetRaceCount())) std::abort();
    if (side.helper.GetQueuedCount() > ONLINE::CHSessionHelper::kMaxQueued) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    static const uint8_t kIds[] = {85, 86, 87, 89};
    std::vector<uint8_t> message(data, data + size);
    message[0] = kIds[data[0] % 4];
    Side host(true);
    Side client(false);
    host.dispatcher.Dispatch(message.data(), uint32_t(message.size()), host.mm.players[1]);
    client.dispatcher.Dispatch(message.data(), uint32_t(message.size()), client.mm.players[0]);
    client.dispatcher.Dispatch(message.data(), uint32_t(message.size()), client.mm.players[2]);
    host.helper.OnRaceFinished();
    uint32_t bytes = 0;
    host.helper.SendQueuedState(0x20, &bytes);
    Check(host);
    Check(client);
    return 0;
}
