// The race construction's loading step (on the worker): the track's scene file found
// through its graphics entry, its surface, the race made and set up with the track's extra
// data, checkpoints and markers; in between, the race's built resources (labels, cars,
// cockpit, course markers, dirt, the track's world) go into the race's world and every
// vehicle gets its car and, for the local player, its cockpit.
#pragma once
#include <string>
#include <vector>

#include "game3d/resources/WorkSequence.h"

class SceneFile;
namespace RaceConstruction {
class RaceData;
}
namespace ResourceManagement {
class Resource;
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

    // The phantoms' name labels (when names are shown), the race set's cars, cockpits,
    // phantom cars, course markers (a challenge's signs, else the gates) and dirt textures
    // handed to the race's world; the track's world shown by it (built here, and its key
    // kept in the data, when no set built it) and its reflection. What the graphic resource
    // manager does not hold is skipped.
    virtual void AttachRaceResources(RaceConstruction::RaceData& data);
    // What AttachRaceResources hands to the race's world, in its order (the track apart).
    static void CollectRaceResources(RaceConstruction::RaceData& data, std::vector<ResourceManagement::Resource*>& out);
    // The track's world found, or built and its key kept; shown by the race's world. False,
    // reported in the data, when there is none.
    static bool AttachTrackWorld(RaceConstruction::RaceData& data);
    // Each vehicle's car (vehicle i races for participant i) and the local player's cockpit
    // from the resources their requests name; a vehicle whose car is missing keeps none.
    virtual void AttachVehicleGraphics(RaceConstruction::RaceData& data);
};
