// A player statistics module for the flow tests: it counts the loads and login completions it
// is told of and answers "loaded" as the test sets it (loaded unless told otherwise).
#pragma once

#include "game/flow/modules/IPlayerStatsModule.h"

namespace FlowTest {

class ScriptedPlayerStats : public IPlayerStatsModule {
public:
    static constexpr ZUN::TypeDescriptor kOwn{"ScriptedPlayerStatsModule", &IPlayerStatsModule::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }
    void LoadPlayerStats() override { ++loads; }
    bool IsPlayerStatsLoaded() const override { return loaded; }
    void OnLoginComplete() override { ++completions; }

    int loads = 0;
    int completions = 0;
    bool loaded = true;
};

}  // namespace FlowTest
