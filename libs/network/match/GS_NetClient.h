// The client record of an online-service match: a client record owning its one player.
#pragma once
#include <memory>

#include "libs/network/match/GS_NetPlayer.h"
#include "libs/network/match/NetClientBase.h"

namespace NET {

class CGS_NetClient : public CNetClientBase {
public:
    CGS_NetClient();
    ~CGS_NetClient() override;

private:
    std::unique_ptr<CGS_NetPlayer> m_pPlayer;
};

} // namespace NET
