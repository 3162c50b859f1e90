// The helper of a single-stage match (and of any match type that is not a multi-stage one).
#pragma once
#include "game/online/SessionHelperBase.h"

namespace ONLINE {

class QRSessionHelper : public SessionHelperBase {
public:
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
};

} // namespace ONLINE
