// The statistics manager the online layer's statistics helper owns: one reader, stepped on
// "GSThread" as a helper of the online service owner and on the main thread by the frame.
#pragma once
#include <memory>

#include "libs/network/service/GS_Stats.h"

namespace GameSpy {
class CGS_System;
}

namespace NET {

class CGS_NetStatsManager : public CNetStatsManagerBase {
public:
    // The reader is listed as a helper of `owner` when one is given; `service` is what it
    // asks whether the player is logged in and where the record storage is.
    CGS_NetStatsManager(GameSpy::CGS_System* owner, IStatsService* service);
    ~CGS_NetStatsManager() override;
    CGS_NetStatsManager(const CGS_NetStatsManager&) = delete;
    CGS_NetStatsManager& operator=(const CGS_NetStatsManager&) = delete;

    bool Read(const StatsReadRequest& request, CStatsCallbackHandler* handler) override
    {
        return m_pStats->Read(request, handler);
    }
    void Update(float frameTime) override { m_pStats->Update(frameTime); }
    void Initialise() override { m_pStats->Initialise(); }
    bool IsBusy() const override { return m_pStats->IsBusy(); }
    void Shutdown() override { m_pStats->Shutdown(); }
    void ClearCountCache() { m_pStats->ClearCountCache(); }
    static void SetRuleset(const AtlasRuleset* ruleset) { CGS_Stats::SetRuleset(ruleset); }

    CGS_Stats& GetReader() { return *m_pStats; }

private:
    GameSpy::CGS_System* m_pOwner;
    std::unique_ptr<CGS_Stats> m_pStats;
};

} // namespace NET
