/*
 * Runs one vote as a phase machine that the host drives and the clients follow. On the host,
 * StartVote, SetOptions and Announce set it going; Update then opens voting when the announce
 * timer ends and draws the winner when the vote timer ends. A client's Update changes nothing: its
 * phase moves when the start, result or late-join message arrives. Both sides keep a count per
 * option and a map of who voted for what, and a changed vote is withdrawn before it is recorded
 * again, so a voter counts once.
 */
#include "libs/onlinelib/VotingTask.h"

#include <algorithm>

#include "libs/network/match/GS_NetPlayer.h"
#include "libs/onlinelib/OnlineManagerBase.h"
#include "libs/onlinelib/OnlineSessionBase.h"
#include "libs/onlinelib/SessionMessages.h"

namespace ONLINE {

namespace {

constexpr int32_t kEventVote = OnlineSessionBase::kEventVote;
enum EVoteStep : int32_t { kAnnounced = 0, kOpened = 1, kCast = 2, kDecided = 3, kStateSent = 4 };

// Negative values become 0 and large ones 255: -5 gives 0, 400 gives 255.
uint32_t ClampSeconds(int32_t seconds) { return uint32_t(std::clamp(seconds, 0, 255)); }

} // namespace

void VotingTask::StartVote(int32_t voteKey)
{
    m_iVoteKey = voteKey;
    m_iTaskId = voteKey;
    m_iState = kRunning;
    // A host waits in set-up until it calls Announce. A client, or a task without a session, goes
    // straight to the announced phase and waits there for the host's messages.
    m_iPhase = m_pSession && m_pSession->IsHost() ? kPhaseSetUp : kPhaseAnnounced;
}

void VotingTask::SetOptions(const std::vector<int32_t>& options)
{
    // With at most 255 options the indices run from 0 to 254, so they fit a byte and 255 stays
    // free for kNone.
    m_aOptions.assign(options.begin(), options.begin() + std::min<size_t>(options.size(), 255));
    // Counts run parallel to the options, one per index; the range checks elsewhere rely on the
    // equal sizes.
    m_aCounts.assign(m_aOptions.size(), 0);
    m_uHostChoice = kNone;
    m_uLocalChoice = kNone;
    m_aVotes.clear();
}

void VotingTask::Announce(NET::CGS_NetPlayer* player)
{
    if (!m_pSession) return;
    MsgVotingAnnounce message;
    message.m_iVoteKey = m_iVoteKey;
    NET::BitStream stream(16);
    if (!player) {
        message.m_iSeconds = int32_t(kAnnounceSeconds);
        message.Write(stream);
        m_pSession->SendToAll(stream);
        m_Announce.StartSeconds(kAnnounceSeconds);
        // From here Update watches the announce timer and opens voting when it reaches 0.
        m_iPhase = kPhaseAnnounced;
        m_pSession->NotifyValue(kEventVote, kAnnounced);
        return;
    }
    // Once voting is open a joining player needs the whole state, which SendLateJoinState gives.
    if (m_iPhase != kPhaseAnnounced) return;
    const uint32_t left = uint32_t(m_Announce.GetRemainingSeconds());
    message.m_iSeconds = int32_t(left);
    message.Write(stream);
    m_pSession->SendTo(player, stream);
    // The host's timer restarts from the number just sent, so both sides count down from the same
    // value.
    m_Announce.StartSeconds(left);
}

void VotingTask::RebuildEligible()
{
    // The list is a snapshot of the present players minus the excluded ones. Someone who joins
    // later is not added, so the host does not take that player's vote.
    m_aEligible.clear();
    if (!m_pSession) return;
    std::vector<NET::CGS_NetPlayer*> players;
    m_pSession->GetNetPlayers(players);
    for (NET::CGS_NetPlayer* p : players)
        if (p && std::find(m_aExcluded.begin(), m_aExcluded.end(), p->GetId()) == m_aExcluded.end())
            m_aEligible.push_back(p->GetId());
}

bool VotingTask::IsEligible(uint64_t id) const
{
    return std::find(m_aEligible.begin(), m_aEligible.end(), id) != m_aEligible.end();
}

void VotingTask::OpenVoting()
{
    RebuildEligible();
    MsgVotingStart message;
    message.m_iVoteKey = m_iVoteKey;
    message.m_uSeconds = uint8_t(kVotingSeconds);
    message.m_aOptions = m_aOptions;
    // The size follows the option count: 3 options give 8 + 4 * 3 = 20.
    NET::BitStream stream(uint32_t(8 + 4 * m_aOptions.size()));
    message.Write(stream);
    m_pSession->SendToAll(stream);
    m_pSession->NotifyValue(kEventVote, kOpened);
    m_Vote.StartSeconds(kVotingSeconds);
    m_iPhase = kPhaseOpen;
}

void VotingTask::WithdrawVote(uint64_t voter)
{
    auto it = m_aVotes.find(voter);
    if (it == m_aVotes.end()) return;
    // Counts and votes can disagree after a late join, where they come from separate lists of one
    // message. The check for 0 keeps the unsigned count from wrapping round.
    if (it->second < m_aCounts.size() && m_aCounts[it->second] > 0) --m_aCounts[it->second];
    m_aVotes.erase(it);
}

// Adds a vote without taking back an earlier one, so callers run WithdrawVote first. An option out
// of range changes nothing.
void VotingTask::RecordVote(uint64_t voter, uint8_t option)
{
    if (option >= m_aCounts.size()) return;
    if (m_pSession && voter == m_pSession->GetHostPlayerId()) m_uHostChoice = option;
    if (m_pSession && voter == m_pSession->GetLocalPlayerId()) m_uLocalChoice = option;
    ++m_aCounts[option];
    m_aVotes[voter] = option;
}

bool VotingTask::CastLocalVote(uint8_t option)
{
    // A player who joined during the vote is in kPhaseJoinedOpen, not kPhaseOpen, and is refused
    // here.
    if (!m_pSession || m_iPhase != kPhaseOpen || option >= m_aOptions.size()) return false;
    const uint64_t local = m_pSession->GetLocalPlayerId();
    if (!IsEligible(local)) return false;
    // The vote is counted here at once, without waiting for the host. OnMsgVotingCast skips
    // messages with the local id, so a relayed copy does not count again.
    WithdrawVote(local);
    RecordVote(local, option);
    MsgVotingCast message;
    message.m_uiVoterId = local;
    message.m_iVoteKey = m_iVoteKey;
    message.m_iOption = option;
    NET::BitStream stream(20);
    message.Write(stream);
    if (m_pSession->IsHost())
        m_pSession->SendToAll(stream);
    else
        m_pSession->SendToPlayerId(m_pSession->GetHostPlayerId(), stream);
    m_pSession->NotifyValue(kEventVote, kCast);
    return true;
}

// Finds the highest count, gathers the options that have it and draws one. With no votes at all
// the highest count is 0, so all options tie and the draw is among the first 32.
uint8_t VotingTask::PickWinner(const std::vector<uint32_t>& counts, uint32_t random15)
{
    uint32_t most = 0;
    for (uint32_t c : counts) most = std::max(most, c);
    uint8_t tied[kMaxTied];
    size_t n = 0;
    for (size_t i = 0; i < counts.size() && n < kMaxTied; ++i)
        if (counts[i] == most) tied[n++] = uint8_t(i);
    // Happens just when there are no options; the result is then 0.
    if (n == 0) return 0;
    // Scales the random value to an index below n. With 3 tied options, 20000 gives 20000 / 32768
    // * 3 = 1.83, so index 1; the largest value, 32767, gives 2.99, so index 2.
    const size_t k = size_t(double(random15 & 0x7FFF) / 32768.0 * double(n));
    return tied[std::min(k, n - 1)];
}

void VotingTask::SetResult(uint8_t option)
{
    // Phase and result are set before SendResults notifies, so a listener that asks for the
    // leading option then gets the decision.
    m_iPhase = kPhaseDecided;
    m_uResult = option;
    SendResults();
}

void VotingTask::SendResults()
{
    MsgVotingResults message;
    message.m_iVoteKey = m_iVoteKey;
    message.m_iOption = m_uResult;
    NET::BitStream stream(16);
    message.Write(stream);
    m_pSession->SendToAll(stream);
    m_pSession->NotifyValue(kEventVote, kDecided);
}

int32_t VotingTask::Update()
{
    if (!m_pSession || !m_pSession->IsHost()) return m_iState;
    if (m_iPhase == kPhaseAnnounced && m_Announce.GetRemainingSeconds() == 0) {
        OpenVoting();
    } else if (m_iPhase == kPhaseOpen && (m_Vote.GetRemainingSeconds() == 0 || m_aEligible.empty())) {
        OnlineManagerBase* manager = m_pSession->GetManager();
        // Without a manager the random value is 0, which picks the first of the tied options.
        const uint32_t random = manager ? manager->NextRandom15() : 0;
        SetResult(PickWinner(m_aCounts, random));
    }
    return m_iState;
}

void VotingTask::SendLateJoinState(NET::CGS_NetPlayer* player)
{
    MsgVotingAnnounceSpectator message;
    message.m_iVoteKey = m_iVoteKey;
    // The seconds travel in one byte, so they are capped before the cast.
    message.m_uSeconds = uint8_t(std::min<uint64_t>(m_Vote.GetRemainingSeconds(), 255));
    message.m_aOptions = m_aOptions;
    message.m_aCounts.assign(m_aCounts.begin(), m_aCounts.end());
    message.m_uHostChoice = m_uHostChoice;
    message.m_aVotes = m_aVotes;
    // For 3 options and 2 votes this is 16 + 24 + 18 = 58.
    NET::BitStream stream(uint32_t(16 + 8 * m_aOptions.size() + 9 * m_aVotes.size()));
    message.Write(stream);
    m_pSession->SendTo(player, stream);
    m_pSession->NotifyValue(kEventVote, kStateSent);
}

void VotingTask::OnPlayerJoined(NET::CGS_NetPlayer* player)
{
    if (!m_pSession || !m_pSession->IsHost() || !player) return;
    // In the other phases a joining player is sent nothing.
    if (m_iPhase == kPhaseAnnounced)
        Announce(player);
    else if (m_iPhase == kPhaseOpen)
        SendLateJoinState(player);
}

void VotingTask::OnPlayerLeft(NET::CGS_NetPlayer* player)
{
    if (!player || (m_iPhase != kPhaseOpen && m_iPhase != kPhaseJoinedOpen)) return;
    // On the host, removing the last eligible voter makes the next Update decide the vote.
    m_aEligible.erase(std::remove(m_aEligible.begin(), m_aEligible.end(), player->GetId()), m_aEligible.end());
    WithdrawVote(player->GetId());
}

void VotingTask::OnMsgVotingAnnounce(const MsgVotingAnnounce& message)
{
    if (!m_pSession || message.m_iVoteKey != m_iVoteKey) return;
    // The phase stays as it is, because StartVote already put a client into the announced phase.
    m_Announce.StartSeconds(ClampSeconds(message.m_iSeconds));
    m_pSession->NotifyValue(kEventVote, kAnnounced);
}

void VotingTask::OnMsgVotingStart(const MsgVotingStart& message)
{
    if (!m_pSession || message.m_iVoteKey != m_iVoteKey) return;
    // Must come before any vote is recorded: it sizes the counts and clears what an earlier round
    // left.
    SetOptions(message.m_aOptions);
    RebuildEligible();
    m_pSession->NotifyValue(kEventVote, kOpened);
    m_Vote.StartSeconds(message.m_uSeconds);
    m_iPhase = kPhaseOpen;
}

void VotingTask::OnMsgVotingCast(const MsgVotingCast& message)
{
    if (!m_pSession || message.m_uiVoterId == m_pSession->GetLocalPlayerId()) return;
    // The range is checked on the full integer, before the cast to a byte would turn 256 into
    // option 0.
    if (message.m_iVoteKey != m_iVoteKey || message.m_iOption < 0 || size_t(message.m_iOption) >= m_aOptions.size())
        return;
    const bool host = m_pSession->IsHost();
    // Eligibility is the host's decision; clients take the votes it relays without asking their
    // own list.
    if (host && !IsEligible(message.m_uiVoterId)) return;
    WithdrawVote(message.m_uiVoterId);
    RecordVote(message.m_uiVoterId, uint8_t(message.m_iOption));
    if (host) {
        NET::BitStream stream(20);
        message.Write(stream);
        m_pSession->SendToAll(stream);
    }
    m_pSession->NotifyValue(kEventVote, kCast);
}

void VotingTask::OnMsgVotingResults(const MsgVotingResults& message)
{
    if (!m_pSession || message.m_iVoteKey != m_iVoteKey) return;
    // A result for an option this side does not have is dropped, and the phase stays unchanged.
    if (message.m_iOption < 0 || size_t(message.m_iOption) >= m_aOptions.size()) return;
    m_iPhase = kPhaseDecided;
    m_uResult = uint8_t(message.m_iOption);
    m_pSession->NotifyValue(kEventVote, kDecided);
}

void VotingTask::OnMsgVotingAnnounceSpectator(const MsgVotingAnnounceSpectator& message)
{
    if (!m_pSession || message.m_iVoteKey != m_iVoteKey) return;
    m_iState = kRunning;
    m_iPhase = kPhaseJoinedOpen;
    // Clears counts and votes, so it has to run before they are filled from the message.
    SetOptions(message.m_aOptions);
    for (size_t i = 0; i < m_aCounts.size() && i < message.m_aCounts.size(); ++i)
        m_aCounts[i] = uint32_t(std::max(message.m_aCounts[i], 0));
    m_uHostChoice = message.m_uHostChoice < m_aOptions.size() ? message.m_uHostChoice : kNone;
    // The votes go straight into the map. RecordVote would add one to counts that the message
    // already delivered as totals.
    for (const auto& [voter, option] : message.m_aVotes)
        if (option < m_aOptions.size()) m_aVotes[voter] = option;
    m_pSession->NotifyValue(kEventVote, kStateSent);
    m_Vote.StartSeconds(message.m_uSeconds);
}

uint8_t VotingTask::GetLeadingOption() const
{
    if (m_iPhase == kPhaseDecided) return m_uResult;
    if (m_iPhase != kPhaseOpen) return 0;
    // While voting is open a client learns no leader; it sees one when the result arrives.
    if (!m_pSession || !m_pSession->IsHost()) return kNone;
    uint32_t best = 0;
    uint8_t leader = kNone;
    for (size_t i = 0; i < m_aCounts.size(); ++i) {
        // A tie keeps the earlier option unless the later one is the host's choice. With counts 2,
        // 3, 3 and host choice 2 the leader goes 0, 1, 2; with host choice 0 it stays at 1.
        // Without votes it stays kNone. PickWinner does not use the host's choice.
        if (m_aCounts[i] > best || (m_aCounts[i] == best && m_aCounts[i] > 0 && i == m_uHostChoice)) {
            best = m_aCounts[i];
            leader = uint8_t(i);
        }
    }
    return leader;
}

int32_t VotingTask::GetLeadingOptionValue() const
{
    const uint8_t leader = GetLeadingOption();
    // 0 stands for no leader, as kNone lies beyond the largest possible option list.
    return leader < m_aOptions.size() ? m_aOptions[leader] : 0;
}

uint32_t VotingTask::GetTotalVotes() const
{
    uint32_t total = 0;
    for (uint32_t c : m_aCounts) total += c;
    return total;
}

uint32_t VotingTask::GetSecondsLeft() const
{
    if (m_iPhase == kPhaseAnnounced) return uint32_t(m_Announce.GetRemainingSeconds());
    if (m_iPhase == kPhaseOpen || m_iPhase == kPhaseJoinedOpen) return uint32_t(m_Vote.GetRemainingSeconds());
    return 0;
}

uint8_t VotingTask::FindOption(int32_t value) const
{
    // If a value is offered twice, the first index is returned.
    for (size_t i = 0; i < m_aOptions.size(); ++i)
        if (m_aOptions[i] == value) return uint8_t(i);
    return kNone;
}

void VotingTask::ExcludeVoter(uint64_t id)
{
    // Takes effect at the next RebuildEligible, when voting opens; a voter already on the list of
    // an open vote stays there.
    if (std::find(m_aExcluded.begin(), m_aExcluded.end(), id) == m_aExcluded.end()) m_aExcluded.push_back(id);
}

void VotingTask::IncludeVoter(uint64_t id)
{
    m_aExcluded.erase(std::remove(m_aExcluded.begin(), m_aExcluded.end(), id), m_aExcluded.end());
}

} // namespace ONLINE
