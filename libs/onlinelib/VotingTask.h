// A vote among up to 255 options (the stages the online menus offer). The host announces
// it, opens it, counts the votes it receives and relays them, and decides; clients vote
// through the host and take what it announces. A player who joins while it runs is told
// when voting opens, or given the whole state of the running vote.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "libs/genericlib/WallTimer.h"
#include "libs/onlinelib/OnlineTask.h"

namespace ONLINE {

struct MsgVotingAnnounce;
struct MsgVotingStart;
struct MsgVotingCast;
struct MsgVotingResults;
struct MsgVotingAnnounceSpectator;

class VotingTask : public OnlineTask {
public:
    // The two votes the online menus hold, for a rally and for a stage; no other key is a
    // vote.
    static constexpr int32_t kKeyRallyVote = 1000;
    static constexpr int32_t kKeyStageVote = 1001;
    static constexpr uint8_t kNone = 255;
    static constexpr uint32_t kAnnounceSeconds = 3;
    static constexpr uint32_t kVotingSeconds = 10;
    // Tied options the draw chooses among; later ties cannot win.
    static constexpr size_t kMaxTied = 32;

    enum EPhase : int32_t {
        kPhaseNone = 0,
        kPhaseSetUp = 1,
        kPhaseAnnounced = 2,
        kPhaseOpen = 3,
        kPhaseDecided = 4,
        kPhaseJoinedOpen = 5,
    };

    static bool IsVoteKey(int32_t key) { return key == kKeyStageVote || key == kKeyRallyVote; }

    explicit VotingTask(int32_t voteKey) : OnlineTask(voteKey) {}

    void StartVote(int32_t voteKey);
    // Copies the options (at most 255), clears the counts, the votes and both choices.
    void SetOptions(const std::vector<int32_t>& options);
    // Host: announces the vote to everyone (no player), or to one player joining before
    // voting opens.
    void Announce(NET::CGS_NetPlayer* player = nullptr);
    // The local player's vote: true when taken (only while voting is open, from a player
    // allowed to vote, for an option offered).
    bool CastLocalVote(uint8_t option);

    int32_t Update() override;
    void OnPlayerJoined(NET::CGS_NetPlayer* player) override;
    void OnPlayerLeft(NET::CGS_NetPlayer* player) override;

    // Messages, their senders already checked by the session.
    void OnMsgVotingAnnounce(const MsgVotingAnnounce& message);
    void OnMsgVotingStart(const MsgVotingStart& message);
    void OnMsgVotingCast(const MsgVotingCast& message);
    void OnMsgVotingResults(const MsgVotingResults& message);
    void OnMsgVotingAnnounceSpectator(const MsgVotingAnnounceSpectator& message);

    uint8_t GetLeadingOption() const;
    int32_t GetLeadingOptionValue() const;
    uint32_t GetTotalVotes() const;
    uint32_t GetSecondsLeft() const;
    uint8_t FindOption(int32_t value) const;
    void ExcludeVoter(uint64_t id);
    void IncludeVoter(uint64_t id);

    int32_t GetPhase() const { return m_iPhase; }
    uint8_t GetResult() const { return m_uResult; }
    uint8_t GetHostChoice() const { return m_uHostChoice; }
    uint8_t GetLocalChoice() const { return m_uLocalChoice; }
    const std::vector<int32_t>& GetOptions() const { return m_aOptions; }
    const std::vector<uint32_t>& GetCounts() const { return m_aCounts; }
    bool IsEligible(uint64_t id) const;
    // The draw among tied options: the options with the most votes, at most the first 32,
    // and a 15-bit random value (0 to 32767) picking one of them.
    static uint8_t PickWinner(const std::vector<uint32_t>& counts, uint32_t random15);

private:
    void OpenVoting();
    void RebuildEligible();
    void WithdrawVote(uint64_t voter);
    void RecordVote(uint64_t voter, uint8_t option);
    void SetResult(uint8_t option);
    // Message 76 with the decided option to everyone.
    void SendResults();
    void SendLateJoinState(NET::CGS_NetPlayer* player);

    int32_t m_iVoteKey = 0;
    WallTimer m_Announce;
    WallTimer m_Vote;
    int32_t m_iPhase = kPhaseNone;
    std::vector<int32_t> m_aOptions;
    std::vector<uint32_t> m_aCounts;
    std::map<uint64_t, uint8_t> m_aVotes;
    uint8_t m_uHostChoice = kNone;
    uint8_t m_uLocalChoice = kNone;
    uint8_t m_uResult = 0;
    std::vector<uint64_t> m_aEligible;
    std::vector<uint64_t> m_aExcluded;
};

} // namespace ONLINE
