// The helper of a single-stage match (and of any match type that is not a multi-stage one).
#pragma once
#include "game/online/session/SessionHelperBase.h"

namespace ONLINE {

class QRSessionHelper : public SessionHelperBase {
public:
    // The online mode of a single stage.
    static constexpr int32_t kModeSingleStage = 101;
    // The standing value of a player who joins a single stage.
    static constexpr int32_t kJoinerStanding = 666;

    using SessionHelperBase::SessionHelperBase;

    // Policy queries on the match attribute "policy".
    int32_t GetSelectionPolicy() const { return GetMatchInt("policy"); }
    bool IsHostSelectionPolicy() const { return GetSelectionPolicy() == kPolicyHost; }
    bool IsVotingSelectionPolicy() const { return GetSelectionPolicy() == kPolicyVoting; }

    // By "OverallPoints" of the players' short statistics, ascending.
    void OrderPlayers(const std::vector<uint64_t>& players, std::vector<OrderedPlayer>& out) const override
    {
        OrderByGameData(players, kOrderByOverallPoints, out);
    }
    // A single stage starts everyone's standing value at 0.
    void OnRaceStarted() override;
    // The joiner gets a grid slot (host) and, in a single stage, the standing value 666
    // from every machine.
    void OnPlayerJoined(NET::CGS_NetPlayer* player) override;
    // Host with the random policy: a random stage of an available rally.
    void ChooseNextStage() override;
    // Host with the voting or host policy: nothing chosen any more.
    void ResetStageChoice() override;
    bool CanHostChooseRally() const override { return IsHostSelectionPolicy(); }

protected:
    // The host may draw a stage now.
    bool IsRandomChoiceHost() const;
    // "rally" quietly, then "track" telling the observers.
    void SetStage(uint32_t rallyFold, uint32_t trackFold);
    // A draw in [0, 1) from the online manager's generator (a local one without it).
    static float Draw();
};

} // namespace ONLINE
