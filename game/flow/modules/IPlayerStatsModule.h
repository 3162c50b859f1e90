// The player's online statistics as the online flows need them: loaded once the player is
// logged in, and told when the login is complete.
#pragma once

#include "game/flow/machine/Module.h"

class IPlayerStatsModule : public IModule {
public:
    static constexpr const ZUN::TypeDescriptor& kType = ZUN::kIPlayerStatsModuleTypeDescriptor;

    // Starts reading the local player's statistics from the online service.
    virtual void LoadPlayerStats() = 0;
    // The statistics record reports itself loaded.
    virtual bool IsPlayerStatsLoaded() const = 0;
    // The player is logged in with chat or without it.
    virtual void OnLoginComplete() = 0;
};
