// Fuzz entry: any bytes as a session message (id byte first) arriving at a host from a
// client and at a client from the host, while a kick round, a vote and a rematch run. Every
// reader and receiver must hold: tasks keep their bounds, nothing reads past the message.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "libs/genericlib/Memory.h"
#include "libs/network/messages/MessageDispatcher.h"
#include "libs/onlinelib/OnlineManagerBase.h"
#include "libs/onlinelib/OnlineSessionBase.h"
#include "libs/onlinelib/RematchTask.h"
#include "libs/onlinelib/SyncKickTask.h"
#include "libs/onlinelib/VotingTask.h"
#include "libs/onlinelib/tests/SessionTestSupport.h"

namespace {

struct Side {
    explicit Side(bool host)
    {
        mm.host = host;
        mm.state = ONLINE::OnlineSessionBase::kMMLobby;
        mm.AddPlayer(0x10, host, true);
        mm.AddPlayer(0x20, !host);
        session = new ONLINE::OnlineSessionBase(&manager, dispatcher);
        session->StartSyncKick(2, 10, false);
        session->StartRematch({0x10, 0x20}, 5);
        if (host) {
            ONLINE::VotingTask* vote = session->StartVote(1000);
            vote->SetOptions({1, 2, 3});
        }
    }
    ~Side() { delete session; }
    NET::MessageDispatcher dispatcher;
    SessionTest::ScriptedMatchMaker mm;
    ONLINE::OnlineManagerBase manager{&mm};
    ONLINE::OnlineSessionBase* session = nullptr;
};

void Check(ONLINE::OnlineSessionBase& session)
{
    if (session.GetChatLog().GetCount() > ONLINE::SessionChatLog::kMaxLines) std::abort();
    for (int32_t key : {1000, 1001})
        if (auto* vote = static_cast<ONLINE::VotingTask*>(session.FindTask(key))) {
            if (vote->GetOptions().size() > 255 || vote->GetCounts().size() != vote->GetOptions().size()) std::abort();
            const uint8_t leader = vote->GetLeadingOption();
            if (leader != ONLINE::VotingTask::kNone && leader != 0 && leader >= vote->GetOptions().size()) std::abort();
        }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool heap = CreateLockedHeap();
    (void)heap;
    // The records the game's session reads itself.
    if (size > 0 && (data[0] == ONLINE::kMsgSpectatorInfo || data[0] == ONLINE::kMsgSlotTable)) {
        NET::BitStream in = NET::BitStream::BitStreamOnBuffer(data + 1, uint32_t(size - 1));
        if (data[0] == ONLINE::kMsgSpectatorInfo) {
            ONLINE::MsgSpectatorInfo info;
            if (info.Read(in) && info.m_aEntries.size() > ONLINE::MsgSpectatorInfo::kMaxEntries) std::abort();
        } else {
            ONLINE::MsgSlotTable table;
            if (table.Read(in) && table.m_aEntries.size() > ONLINE::MsgSlotTable::kMaxEntries) std::abort();
        }
    }
    Side host(true);
    Side client(false);
    host.dispatcher.Dispatch(data, uint32_t(size), host.mm.players[1]);
    client.dispatcher.Dispatch(data, uint32_t(size), client.mm.players[0]);
    host.session->Update(0.f);
    client.session->Update(0.f);
    Check(*host.session);
    Check(*client.session);
    return 0;
}
