// The race construction's last step (at the first hook, one call): the local human's
// cockpit is noted for the windscreen, the wiper module leaves the module list when it is
// not usable (the set-up binds it),
// the resources nobody holds are collected, the race's graphics are told that
// construction is complete, and the race's world is readied (activated: its thread syncs
// run in the engine from the next pass on). Whatever is missing is skipped; the step
// always finishes.
#pragma once
#include "game3d/resources/WorkSequence.h"
#include "libs/genericlib/ObjectId.h"

class CXR_BaseVehicle;
namespace RaceConstruction {
class RaceData;
}

class QEL_FinalStep : public WorkSequence::SequenceStep {
public:
    // The wiper module's class id (our hash of its class name, as the module file writes it).
    static constexpr uint64_t kWiperModuleClassId = ZUN::Hash64("GraphicModule::WiperGraphicModule");

    QEL_FinalStep() : SequenceStep(kFirstHook) {}
    bool Run(WorkSequence::SequenceData* data) override;

    // The first participant flagged human among the racing ones, or null.
    static CXR_BaseVehicle* FindHumanVehicle(const RaceConstruction::RaceData& data);
    // The vehicle whose cockpit the last run set the windscreen up for (null: none).
    CXR_BaseVehicle* GetWindscreenVehicle() const { return m_pWindscreenVehicle; }

private:
    CXR_BaseVehicle* m_pWindscreenVehicle = nullptr;
};
