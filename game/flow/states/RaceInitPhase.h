// Builds the race behind the loading page, one step a frame: the race left over goes, the
// preloaded contexts the race does not show are let go and the ones it shows preloaded, the
// 3D resources build the race, the race controller attaches it, then "INIT_PHASE_1" is
// fired every frame until the machine moves on. With everything ready at once the old race
// goes on update 1, the contexts on update 7 and "INIT_PHASE_1" comes from update 19.
// Every entry starts again from the first step.
#pragma once
#include <cstdint>

#include "fsm/DefaultState.h"

class RaceMacroController;

inline constexpr ZUN::TypeDescriptor kRaceInitPhaseTypeDescriptor{"RaceInitPhase", &kDefaultStateTypeDescriptor};

class RaceInitPhase : public DefaultState {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kRaceInitPhaseTypeDescriptor;
    // The step that waits for the race to be built, and the last one.
    static constexpr int32_t kStepWaitConstructed = 8;
    static constexpr int32_t kStepDone = 11;

    RaceInitPhase(IFSMTransitionHandler* handler, const char* name, CMacroController* owner);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    int32_t GetStep() const { return m_iStep; }
    // The waiting for a race that nobody can build has been reported.
    bool HasReportedMissingResources() const { return m_bReportedMissing; }

protected:
    void OnEnter() override;
    void OnUpdate() override;

private:
    void RunStep();

    RaceMacroController* m_pRace;
    int32_t m_iStep = 0;
    uint32_t m_uiFrameWait = 0;
    bool m_bReportedMissing = false;
};
