// What the players of a match vote on before a race, and the steps from one vote to the
// next: when the host left the rally open the players vote for a rally and then for one of
// its stages; when only the stage is open, for the stage. One manager lives in the game's
// session for the session's whole life. The host decides, starts and advances the votes;
// the other machines follow the host's announcements and results.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "libs/genericlib/IObject.h"

namespace ONLINE {

class OnlineSessionBase;
class VotingTask;

class OLVotingManager : public IObject {
public:
    // What a vote is about (the session's vote keys).
    static constexpr int32_t kKindNone = 0;
    static constexpr int32_t kKindRally = 1000;
    static constexpr int32_t kKindStage = 1001;
    // The match's stage selection policy under which the players vote.
    static constexpr int32_t kPolicyVoting = 1;
    // The super special stage mode: its stage vote offers every super special stage.
    static constexpr int32_t kMatchTypeSuperSpecial = 104;

    explicit OLVotingManager(OnlineSessionBase* session) : m_pSession(session) {}
    ~OLVotingManager() override;
    OLVotingManager(const OLVotingManager&) = delete;
    OLVotingManager& operator=(const OLVotingManager&) = delete;

    // A machine that hears a vote announced (as a player or as a spectator) follows it.
    void Begin(int32_t kind);
    // On entering the lobby: nothing decided, nothing voted.
    void Reset();
    // Host: what is voted in this match (nothing, the stage, or the rally then the stage).
    void DecideVoting();
    // Host: a vote of the next kind with its options (nothing when none is next).
    void StartVote();
    // After a result: the host stores the winner in the match and starts the stage vote
    // after a rally vote; every machine moves on to what is voted next.
    void Advance();
    bool IsFinished() const;
    // Host: announces the prepared vote to everyone.
    void StartNextVote();
    VotingTask* GetTask(int32_t kind) const;
    // The local player's vote for the option of that row of the running vote: true when the
    // vote took it.
    bool CastVote(uint8_t row);

    int32_t GetCurrentKind() const { return m_iCurrent; }
    int32_t GetNextKind() const { return m_iNext; }
    bool IsDecided() const { return m_bDecided; }
    // The options a vote of that kind offers in this match, as 32-bit folded ids in order.
    void CollectOptions(int32_t kind, std::vector<int32_t>& out) const;

    void OnNotify(IObject*, int32_t, uintptr_t) override {}

private:
    uint32_t GetMatchFold(std::string_view name) const;
    // Host: the match attribute takes the folded id, told to everyone when `publish`.
    void SetMatchFold(std::string_view name, uint32_t fold, bool publish);
    // The winning option's value of a decided vote; false when there is none.
    bool GetWinner(int32_t kind, uint32_t& value) const;
    void EndTask(int32_t kind);

    OnlineSessionBase* m_pSession;
    int32_t m_iCurrent = kKindNone;
    int32_t m_iNext = kKindRally;
    bool m_bDecided = false;
    bool m_bObserving = false;
};

} // namespace ONLINE
