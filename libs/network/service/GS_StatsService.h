// The statistics reader's service over the online service owner: reads need a logged-in
// account, and search the record storage of a full login. Asked on the main thread (whether
// logged in) and on "GSThread" (the storage).
#pragma once
#include "libs/network/service/GS_Stats.h"

namespace GameSpy {
class CGS_System;
}

namespace NET {

class GS_StatsService : public IStatsService {
public:
    // The process's service owner when none is given (asked at every call, so that one made
    // later is found).
    explicit GS_StatsService(GameSpy::CGS_System* owner = nullptr) : m_pOwner(owner) {}

    bool IsLoggedIn() const override;
    OnlineKit::RecordStorage* GetRecordStorage() override;

private:
    GameSpy::CGS_System* Owner() const;

    GameSpy::CGS_System* m_pOwner;
};

} // namespace NET
