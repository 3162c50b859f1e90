// Takes the race down behind the loading page, one step a frame: the race pauses and its
// world is switched off (the step waits until the world has stopped), the race macro
// controller hands the outcome back to the game mode, the preloaded contexts the return
// does not show are let go and the ones it shows preloaded again, then "PROCEED" is fired
// every frame until the machine moves on. With everything idle: pause on update 2, exit on
// 4, release on 6, preloads on 9 and 11, "PROCEED" from 13. The race itself stays until the
// next race is built or the controller goes.
#pragma once
#include <cstdint>

#include "fsm/SavedState.h"
#include "fsm/StateDataPackageHandler.h"

class RaceMacroController;
class ResourcesManager;

inline constexpr ZUN::TypeDescriptor kRaceExitPhaseTypeDescriptor{"RaceExitPhase", &kSavedStateTypeDescriptor};

class RaceExitPhase : public SavedState {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kRaceExitPhaseTypeDescriptor;
    static constexpr int32_t kStepDone = 10;
    // The member of the package the phase hands on: the task the next state waits for,
    // always 0 (none).
    static constexpr const char* kTaskIdMember = "RaceExitPhase_TaskID";

    RaceExitPhase(IFSMTransitionHandler* handler, const char* name, CMacroController* owner);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    void Enter() override;
    void Update() override;
    int32_t GetStep() const { return m_iStep; }
    // The file cache whose unused files the phase purges after the exit (none: the
    // program's graphic resources').
    void SetPurgeTarget(ResourcesManager* target) { m_pPurgeTarget = target; }
    bool HasPackageHandler() const override { return true; }
    StateDataPackageHandler* GetPackageHandler() override { return &m_output; }

private:
    // Writes the task id into the package the phase leaves with.
    class OutputWriter : public StateDataPackageHandler {
    public:
        explicit OutputWriter(const RaceExitPhase& phase) : m_phase(phase) {}

    protected:
        void DeclareOutputPackage(DataPackageBuilder& builder) override;
        void FillOutputPackage(DataPackage& package) override;

    private:
        const RaceExitPhase& m_phase;
    };

    void RunStep();

    RaceMacroController* m_pRace;
    int32_t m_iStep = 0;
    uint32_t m_uiFrameWait = 0;
    int32_t m_iTaskId = 0;
    ResourcesManager* m_pPurgeTarget = nullptr;
    OutputWriter m_output{*this};
};
