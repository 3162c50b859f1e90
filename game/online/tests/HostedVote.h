// A hosted two-seat game session running a vote on three options, for the voting page's and
// its controller's tests: the local player and a rival seated, the vote announced and open.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "fsm/FSMTransitionHandler.h"
#include "game/online/session/OnlineSession.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/genericlib/PerformanceClock.h"
#include "libs/network/messages/MessageDispatcher.h"
#include "libs/onlinelib/OLVotingManager.h"
#include "libs/onlinelib/OnlineManagerBase.h"
#include "libs/onlinelib/SessionMessages.h"
#include "libs/onlinelib/VotingTask.h"
#include "libs/onlinelib/tests/SessionTestSupport.h"

namespace HostedVoteTest {

constexpr uint64_t kLocal = 0x51, kRival = 0x52;

// The labels a page fired, in order.
struct Labels : IFSMTransitionHandler {
    std::vector<std::string> fired;
    int32_t FireLabel(const char* label) override
    {
        fired.emplace_back(label);
        return 1;
    }
    void ExitDialogState(const char*) override {}
};

struct HostedVote {
    explicit HostedVote(int32_t kind = ONLINE::VotingTask::kKeyStageVote)
    {
        mm.host = true;
        mm.AddPlayer(kLocal, true, true);
        mm.AddPlayer(kRival);
        session.GetVotingManager().Begin(kind);
        vote = session.StartVote(kind);
        vote->SetOptions({21, 22, 23});
        vote->Announce();
        clock.AdvanceMs(ONLINE::VotingTask::kAnnounceSeconds * 1000);
        session.UpdateTasks();
    }
    // The match votes its rally first: a rally vote of those two rallies, announced and open.
    ONLINE::VotingTask* OpenRallyVote(int32_t first = 41, int32_t second = 42)
    {
        session.GetVotingManager().Begin(ONLINE::VotingTask::kKeyRallyVote);
        ONLINE::VotingTask* rally = session.StartVote(ONLINE::VotingTask::kKeyRallyVote);
        rally->SetOptions({first, second});
        rally->Announce();
        clock.AdvanceMs(ONLINE::VotingTask::kAnnounceSeconds * 1000);
        session.UpdateTasks();
        return rally;
    }
    void RivalVotes(int32_t option)
    {
        ONLINE::MsgVotingCast cast;
        cast.m_uiVoterId = kRival;
        cast.m_iVoteKey = vote->GetTaskId();
        cast.m_iOption = option;
        vote->OnMsgVotingCast(cast);
    }
    // The voting time runs out: the host decides.
    void Close()
    {
        clock.AdvanceMs(ONLINE::VotingTask::kVotingSeconds * 1000 + 100);
        session.UpdateTasks();
    }
    ScopedManualClock clock;
    NET::MessageDispatcher dispatcher;
    SessionTest::ScriptedMatchMaker mm;
    ONLINE::OnlineManagerBase manager{&mm};
    ONLINE::CXR_OnlineSession session{&manager, dispatcher};
    ONLINE::VotingTask* vote = nullptr;
    ZUN::CXR_MetadataRegistryContext registry;
    Labels labels;
};

} // namespace HostedVoteTest
