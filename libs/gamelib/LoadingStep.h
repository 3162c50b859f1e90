// The race construction's loading step (on the worker): the track's scene file found
// through its graphics entry, its surface, the race made and set up with the track's extra
// data, checkpoints and markers.
#pragma once
#include <string>

#include "game3d/resources/WorkSequence.h"

class SceneFile;
namespace RaceConstruction {
class RaceData;
}

class QEL_LoadingStep : public WorkSequence::SequenceStep {
public:
    QEL_LoadingStep() : SequenceStep(kWorker) {}
    bool Run(WorkSequence::SequenceData* data) override;

    // Declares the keys of a track's scene file with the extension each names.
    static void DeclareTrackKeys(SceneFile& scene);
    // The surface "AdjFile" names (by its extension: ".adj", ".hmt", ".mht", any case) into
    // the data; none for any other extension. False when a named surface does not load
    // (the reason reported in the data).
    static bool LoadTrackSurface(RaceConstruction::RaceData& data);
    // The race world's files the scene file names ("RenderPipeFile", "EnvFile", "SeqFile",
    // "WorldSettings"), then the light along the track ("SHAlongTrack") when named. False
    // when one is refused; the key, file and reason reported in the data (the race still
    // builds: the world only draws).
    static bool LoadWorld(RaceConstruction::RaceData& data);
};
