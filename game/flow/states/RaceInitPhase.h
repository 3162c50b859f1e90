// Builds the race behind the loading page, one step a frame: the race left over goes, the
// preloaded contexts the race does not show are let go and the ones it shows preloaded, the
// 3D resources build the race, the race controller attaches it, then "INIT_PHASE_1" is
// fired every frame until the machine moves on. With everything ready at once the old race
// goes on update 1, the contexts on update 7 and "INIT_PHASE_1" comes from update 19.
// Every entry starts again from the first step.
// A race whose construction was refused or stopped is never built: the reason is reported
// once (stderr and the program's report), the race is marked as left on an error and
// "INIT_FAILED" is fired every frame, so that a flow naming that label leaves the race
// (one that does not waits as before).
#pragma once
#include <cstdint>
#include <string>

#include "fsm/DefaultState.h"

class RaceMacroController;

inline constexpr ZUN::TypeDescriptor kRaceInitPhaseTypeDescriptor{"RaceInitPhase", &kDefaultStateTypeDescriptor};

class RaceInitPhase : public DefaultState {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kRaceInitPhaseTypeDescriptor;
    // The step that waits for the race to be built, and the last one.
    static constexpr int32_t kStepWaitConstructed = 8;
    static constexpr int32_t kStepDone = 11;
    // The step a failed construction ends in.
    static constexpr int32_t kStepFailed = 12;

    RaceInitPhase(IFSMTransitionHandler* handler, const char* name, CMacroController* owner);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    int32_t GetStep() const { return m_iStep; }
    // The waiting for a race that nobody can build has been reported.
    bool HasReportedMissingResources() const { return m_bReportedMissing; }
    // Why the race will not be built; empty while nothing failed.
    const std::string& GetFailure() const { return m_failure; }

protected:
    void OnEnter() override;
    void OnUpdate() override;

private:
    void RunStep();
    void ReportFailure(const std::string& why);

    RaceMacroController* m_pRace;
    int32_t m_iStep = 0;
    uint32_t m_uiFrameWait = 0;
    bool m_bReportedMissing = false;
    std::string m_failure;
};
