// The race construction's transfer step (at the first hook): the race becomes the current
// race, on the main side, once everything it needs has loaded.
#pragma once
#include "game3d/resources/WorkSequence.h"

namespace RaceConstruction {

class TransferStep : public WorkSequence::SequenceStep {
public:
    TransferStep() : SequenceStep(kFirstHook) {}
    bool Run(WorkSequence::SequenceData* data) override;
};

} // namespace RaceConstruction
