// The race construction's set-up step (on the worker): the race started on its grid with
// its flow, the cars' wheels and rims dirtied for the track's surface, the race's opaque
// dynamic meshes ordered, the track's world streaming from the starting grid, and the crews
// players made painted in their colours.
#pragma once
#include <cstdint>

#include "game3d/resources/WorkSequence.h"

class SceneFile;
namespace ResourceManagement {
struct CrewLiveryInfo;
}
namespace ZUN {
class CObjectId;
class CWorld;
} // namespace ZUN
namespace GCLib {
class GraphicComponentInterface;
}
namespace RaceConstruction {
class RaceData;
}

class QEL_SetupStep : public WorkSequence::SequenceStep {
public:
    QEL_SetupStep() : SequenceStep(kWorker) {}
    bool Run(WorkSequence::SequenceData* data) override;

    // The track's world ("ScnFile0") streams from its merged list, else from its plain one;
    // nothing streams when neither can be read.
    static void StartStreaming(const SceneFile& scene, ZUN::CWorld* world);

    // Before the race's graphics are set up: the crews, the wheels' and rims' dirt, the
    // phantoms, the local human's modules and the order of the race's opaque dynamic meshes,
    // the water, the photo mode's and the cars' camera-based level of detail (those above
    // the race core through the installed RaceGraphicsSetUp).
    virtual void BuildRaceGraphics(RaceConstruction::RaceData& data);
    // At the end: the crews (drivers, co-drivers, hands) a player made, in their colours.
    virtual void ColourCrews(RaceConstruction::RaceData& data);

    // The dirt textures of the track's set on each racing car, and its wheels' and rims'
    // materials given the dirt of the track's surface.
    static void AssignDirtTextures(RaceConstruction::RaceData& data);
    // The surface table of a track's "TerranType": 0 gravel (and anything unknown), 1 snow,
    // 2 tarmac.
    static int DirtTableOf(const char* terrainType);
    // The program's mesh priority table decorated with the names of the racing cars, drivers
    // and co-drivers; the race world's "OpaqueDynamicSection" orders by it again.
    static void SetupOpaqueDynamicSection(RaceConstruction::RaceData& data);
    // The crew of that type ("CrewDriver", "CrewCodriver") of each racing participant whose
    // crew is a player's ("999"), painted on its "BaseDriver".
    static void ColourCrew(RaceConstruction::RaceData& data, const ZUN::CObjectId& crewType);
    // The player-made hands ("HandsId" "999") painted on both hands when a racing
    // participant's crew is a player's.
    static void ColourHands(RaceConstruction::RaceData& data);
    // The three colours of the livery on every material of the named object the component
    // knows; false when the object is not there.
    static bool ApplyCustomColours(GCLib::GraphicComponentInterface* component, const char* objectName,
                                   const ResourceManagement::CrewLiveryInfo& livery);

    // The material parameters of the three custom colours, in colour order.
    static constexpr uint32_t kCustomColourParams[3] = {0x35313354u, 0x56313354u, 0x77313354u};
};
