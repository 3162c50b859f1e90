// The online mode's race-event module: the race's end writes the race's statistics (and on the
// host ends the match's game), the final classification finalises the results, the first
// finish's count-down plays the finishing result, a lap or a split refills the race's
// participant table; each forwarded to the online game-mode controller it is bound to.
#pragma once
#include "game/flow/modules/IRaceEventModule.h"

class IOnlineModeHost;

class OnlineRaceEventModule : public IRaceEventModule {
public:
    static constexpr ZUN::TypeDescriptor kOwn{"OnlineRaceEventModule", &IRaceEventModule::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }

    // The controller the events go to (not owned; null: they do nothing).
    void Bind(IOnlineModeHost* controller) { m_pController = controller; }
    IOnlineModeHost* GetController() const { return m_pController; }

    void OnRaceEnded() override;
    void OnRaceEventUnused() override {}
    void OnResultsComplete() override;
    void OnFirstFinishTimer() override;
    // The race's participant table is refilled.
    void OnRaceUpdate() override;

private:
    IOnlineModeHost* m_pController = nullptr;
};
