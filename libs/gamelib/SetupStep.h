// The race construction's set-up step (on the worker): the race started on its grid with
// its flow, and the track's world streaming from the starting grid.
#pragma once
#include "game3d/resources/WorkSequence.h"

class SceneFile;
namespace ZUN {
class CWorld;
}

class QEL_SetupStep : public WorkSequence::SequenceStep {
public:
    QEL_SetupStep() : SequenceStep(kWorker) {}
    bool Run(WorkSequence::SequenceData* data) override;

    // The track's world ("ScnFile0") streams from its merged list, else from its plain one;
    // nothing streams when neither can be read.
    static void StartStreaming(const SceneFile& scene, ZUN::CWorld* world);
};
